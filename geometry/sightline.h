#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "geometry/sweep.h"
#include "geometry/trireach.h"
#include "geometry/vector.h"

class CScene;
struct CBox;
struct CModelEx;
struct CTriangle;

// Whether a straight line passes through a face the game collides with: a face of a
// collision-tested world model (`colltest`) or of a collision-tested door where its swing has
// put it, so a shut door blocks and an open one does not. The fixed view's line of sight and
// the movement hints' ways ask the same question here. World faces are found through the
// octree's leaves; every triangle's reach is tested against the line's box before the triangle
// (its corners, in a level made in code without the reach tables the load works out).

// The segment a-b: its middle and half its run, as the triangle test takes it, and the box
// round it. A triangle whose corners all lie beyond the box along one axis is not crossed.
struct CSightLine {
    CSightLine(const CVector3f& a, const CVector3f& b);
    CVector3f a, b, middle, half, lo, hi;
};

// An octree leaf and the box aligned with the world's axes round its cube.
struct CSightLeaf {
    CVector3f lo, hi;
    std::uint32_t node = 0;
};

// The box aligned with the world's axes round an oriented box, from its centre and axes.
void boxreach(const CBox& box, CVector3f& lo, CVector3f& hi);

// Whether the boxes lo..hi lie apart along one axis (touching is not apart).
inline bool boxesapart(const CVector3f& alo, const CVector3f& ahi, const CVector3f& blo, const CVector3f& bhi)
{
    return ahi.x < blo.x || alo.x > bhi.x || ahi.y < blo.y || alo.y > bhi.y || ahi.z < blo.z || alo.z > bhi.z;
}

// The line is blocked by a world face listed in one of `leaves` or by a door. Every triangle
// looked at is counted in `facesread` when given.
bool sightblockedamong(const CScene& scene, const std::vector<CSightLeaf>& leaves, const CSightLine& line,
                       std::size_t* facesread = nullptr);

// The same question with the leaves found down the octree from its root: those whose cubes
// the line's box meets.
bool sightblocked(const CScene& scene, const CVector3f& a, const CVector3f& b, std::size_t* facesread = nullptr);

// The faces the movement itself collides with that reach into one box: those the contact
// correction and the sweeps gather (`forcollisiontriangles`: the collision-tested models the
// nodes list and the collision-tested doors they list, where their swing has put them), put once
// into square cells of the ground plan, for many short lines near one place (the movement hints
// ask hundreds in a frame round the hero, where a leaf lists thousands of faces): a line reads
// only the faces of the cells its box covers, each once. Gathered again whenever the world moves
// (every frame); the lists keep their room, so a gather allocates nothing once grown.
class CSightFaces {
public:
    // The faces of the octree nodes `nodes` whose reach meets the box `volume`.
    void gather(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& volume);
    // Whether the line crosses one of those faces; a line reaching out of the box is answered
    // from the same nodes' faces round the line. Every triangle looked at is counted in
    // `facesread` when given.
    bool blocked(const CScene& scene, const CSightLine& line, std::size_t* facesread = nullptr) const;
    // The nearest crossing of the segment from `from` along `along` (0 <= t <= 1) with one of
    // those faces, only of climbable world models when `climbableonly` (a door is never one):
    // the segment probe of the movement (`segmentprobe`) asked of the faces gathered here.
    CCollResult nearest(const CScene& scene, const CVector3f& from, const CVector3f& along,
                        bool climbableonly) const;

private:
    struct Face {
        CTriReach reach;
        const CTriangle* triangle = nullptr;
        const CModelEx* object = nullptr;
        std::int32_t owner = 0;      // into models_vec, or scenedoors for a door
        std::uint32_t index = 0;     // into the owner's trifaces_vec
        bool isdoor = false;
        std::uint8_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // its first and last cells along each axis
    };
    static constexpr int kCells = 20;  // along each axis of the ground plan
    void cellsof(const CVector3f& lo, const CVector3f& hi, int& x0, int& z0, int& x1, int& z1) const;
    // Whether lo..hi lies within the gathered box, so that the cells answer for it.
    bool covers(const CVector3f& lo, const CVector3f& hi) const;
    // visit(face) for each face gathered, or (out of the box) found afresh in the nodes, whose
    // cells meet lo..hi, each once; stops at the first visit that returns true, and returns it.
    template <class Visit>
    bool facesin(const CScene& scene, const CVector3f& lo, const CVector3f& hi, Visit&& visit) const;

    CVector3f lo_, hi_;
    float perx_ = 1.0f, perz_ = 1.0f;  // cells a unit
    bool gathered_ = false;
    std::vector<std::uint32_t> nodes_;
    std::vector<Face> faces_;
    std::vector<std::uint32_t> cellstart_, cellfaces_;
    std::vector<std::int32_t> doors_;  // the doors gathered: a door listed by several nodes once
};

