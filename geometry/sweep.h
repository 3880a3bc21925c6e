#pragma once
#include <cstdint>
#include <vector>
#include "anim/animmodel.h"
#include "geometry/vector.h"

class CScene;
struct CModelEx;

// Swept-ellipsoid nearest hit: a character's collision ellipsoid moved by a motion through
// the world triangles gathered near it, worked out in the ellipsoid's unit space.

// The nearest hit of one query. It accumulates over sweeps: a hit replaces it only with a
// strictly smaller t, so callers reset it (to a default record) before a fresh query.
struct CCollResult {
    std::uint8_t flag = 0;           // the callers' own; sweeps never write it
    std::uint8_t hit = 0;            // something was hit
    std::uint8_t edgehit = 0;        // an edge or corner was hit; a nearer face hit keeps it
    std::int32_t model = -1;         // owner of the hit triangle: into models_vec, or scenedoors
    std::uint8_t isdoor = 0;         //   when this is set
    std::int32_t kind = 0;           // kind_none, kind_face, kind_edge, kind_corner
    std::int32_t triangle = -1;      // into the owner's trifaces_vec
    std::int32_t edge = -1;          // of an edge or corner hit, into triedges_vec
    float t = 1000000.0f;            // fraction of the motion at the contact
    CVector3f point;                 // world space

    static constexpr std::int32_t kind_none = 0;
    static constexpr std::int32_t kind_face = 1;
    static constexpr std::int32_t kind_edge = 2;
    static constexpr std::int32_t kind_corner = 3;

    friend bool operator==(const CCollResult&, const CCollResult&) = default;
};

// The world object owning the hit triangle; null while nothing was hit.
const CModelEx* collresultmodel(const CScene& scene, const CCollResult& result);

// A gathered triangle names its owner in one index space: world models first, then the
// doors' objects (index models_vec.size() + door).
CAnimModel::CCollBBoxTri makecollbboxtri(const CScene& scene, std::int32_t modelindex, bool isdoor,
                                         std::uint32_t triangle);
const CModelEx& collbboxtrimodel(const CScene& scene, const CAnimModel::CCollBBoxTri& record);
bool collbboxtriisdoor(const CScene& scene, const CAnimModel::CCollBBoxTri& record);

// Works out the reach of every triangle of the world objects and doors, which the sweeps'
// early reject reads; the level load calls it once the level stands.
void buildcollisionreach(CScene& scene);

// Refills the character's gathered-triangle list with every triangle that the listed nodes
// hold for the collision-enabled world models and doors whose boxes meet the character's
// enlarged box (built beforehand). Boxes only; triangles listed by several nodes repeat.
void collectcollbboxtris(const CScene& scene, CAnimModel& character, const std::vector<std::uint32_t>& nodes);

// Sweeps the ellipsoid (placed beforehand) by `motion` against the gathered triangles and
// keeps the nearest contact in `result`. Returns the result's hit flag.
bool sweepcollbboxtris(const CScene& scene, const CAnimModel& character, const CVector3f& motion,
                       CCollResult& result);
// The same, testing every gathered triangle in full: the plain form the one above, which
// passes over triangles outside the box the ellipsoid sweeps, is held to.
bool sweepcollbboxtrisplain(const CScene& scene, const CAnimModel& character, const CVector3f& motion,
                            CCollResult& result);

// The nine edge and corner tests of one triangle (edge k, then its two ends, k = 0, 1, 2)
// for the ellipsoid moved by the world motion `motion`; a test counts only when strictly
// earlier than `bound`, which it then lowers. Writes the world contact point, the local
// edge and the kind of the best test; true when any test counted.
bool sweepedgecollision(const CAnimModel& character, const CVector3f& motion, CVector3f& point, float& bound,
                        std::int32_t& localedge, const CModelEx& model, std::int32_t triangle, std::int32_t& kind);

// A sphere of squared radius r2, its centre moving from `start` by t v, first touching the
// segment p0 .. p0 + e, t in [0, 1]: true with t, the touching point and the centre then.
bool sweepellipsoidedge(const CVector3f& start, const CVector3f& v, const CVector3f& p0, const CVector3f& e,
                        CVector3f& point, CVector3f& centre, float r2, float& t);

// The sphere of squared radius r2 at the origin moving by t v, first touching p, t in
// [0, 1]: true with t; the touching point is p.
bool sweepellipsoidvertex(const CVector3f& v, const CVector3f& p, CVector3f& point, float r2, float& t);
