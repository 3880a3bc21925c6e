#include "geometry/sweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include "geometry/collgather.h"
#include "geometry/sphere.h"
#include "geometry/triangle.h"
#include "geometry/trireach.h"
#include "scene/scene.h"

namespace {

// Bound of a triangle whose plane is not met within the motion: any edge or corner counts.
constexpr float kNoPlaneContact = 10000000.0f;

bool earlier(float t, float bound)
{
    return t >= 0.0f && t <= 1.0f && t < bound;
}

// The smaller root of a t^2 + b t + c = 0 when it lies in [0, 1].
bool firstrootinmotion(float a, float b, float c, float& t)
{
    if (a == 0.0f)
        return false;
    const float disc = b * b - 4.0f * a * c;
    if (!(disc >= 0.0f))
        return false;
    const float root = (-std::sqrt(disc) - b) / (2.0f * a);
    if (!(root >= 0.0f && root <= 1.0f))
        return false;
    t = root;
    return true;
}

void setowner(const CScene& scene, const CAnimModel::CCollBBoxTri& record, CCollResult& result)
{
    const bool isdoor = collbboxtriisdoor(scene, record);
    const std::size_t index = isdoor ? record.model_index - scene.models_vec.size() : record.model_index;
    result.model = static_cast<std::int32_t>(index);
    result.isdoor = isdoor ? 1 : 0;
}

// World box the ellipsoid covers while it moves by a motion, with a margin.
struct SweptBox {
    CVector3f lo, hi;
};

// `fromunit` takes the unit sphere at the origin to the ellipsoid: its translation is the
// centre and its rows' lengths the ellipsoid's half extents along the world axes.
bool sweptbox(const CMatrix4x4f& fromunit, const CVector3f& motion, SweptBox& box)
{
    const float* m = fromunit.m;
    const CVector3f centre{m[12], m[13], m[14]};
    CVector3f half;
    for (int i = 0; i < 3; ++i) {
        const float h = std::sqrt(m[i] * m[i] + m[4 + i] * m[4 + i] + m[8 + i] * m[8 + i]);
        (&half.x)[i] = h * 1.01f + 1.0f;
    }
    const CVector3f end = centre + motion;
    box.lo = {std::min(centre.x, end.x) - half.x, std::min(centre.y, end.y) - half.y,
              std::min(centre.z, end.z) - half.z};
    box.hi = {std::max(centre.x, end.x) + half.x, std::max(centre.y, end.y) + half.y,
              std::max(centre.z, end.z) + half.z};
    // Anything not finite leaves every triangle to the full tests.
    return std::isfinite(box.lo.x) && std::isfinite(box.lo.y) && std::isfinite(box.lo.z) &&
           std::isfinite(box.hi.x) && std::isfinite(box.hi.y) && std::isfinite(box.hi.z);
}

}  // namespace

const CModelEx* collresultmodel(const CScene& scene, const CCollResult& result)
{
    if (result.model < 0)
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(result.model);
    return result.isdoor ? &scene.scenedoors[index].modelex : &scene.models_vec[index];
}

CAnimModel::CCollBBoxTri makecollbboxtri(const CScene& scene, std::int32_t modelindex, bool isdoor,
                                         std::uint32_t triangle)
{
    CAnimModel::CCollBBoxTri record;
    record.model_index = static_cast<std::uint32_t>(modelindex);
    if (isdoor)
        record.model_index += static_cast<std::uint32_t>(scene.models_vec.size());
    record.tri_index = triangle;
    return record;
}

bool collbboxtriisdoor(const CScene& scene, const CAnimModel::CCollBBoxTri& record)
{
    return record.model_index >= scene.models_vec.size();
}

const CModelEx& collbboxtrimodel(const CScene& scene, const CAnimModel::CCollBBoxTri& record)
{
    if (collbboxtriisdoor(scene, record))
        return scene.scenedoors[record.model_index - scene.models_vec.size()].modelex;
    return scene.models_vec[record.model_index];
}

void buildcollisionreach(CScene& scene)
{
    for (CModelEx& model : scene.models_vec)
        model.trireach_table.build(model.model);
    for (CPhyscAnimModel_Door& door : scene.scenedoors)
        door.modelex.trireach_table.build(door.modelex.model);
}

void collectcollbboxtris(const CScene& scene, CAnimModel& character, const std::vector<std::uint32_t>& nodes)
{
    character.collbboxtris_vec.clear();
    forcollisiontriangles(scene, character.enlargedbox, nodes,
                          [&](const CModelEx&, std::int32_t modelindex, bool isdoor, std::uint32_t t) {
                              character.collbboxtris_vec.push_back(makecollbboxtri(scene, modelindex, isdoor, t));
                          });
}

namespace {

// The plane of every triangle goes into unit space through the same matrix: inverted once per sweep.
struct SweepSetup {
    CMatrix4x4f inverse;
    CMatrix4x4f planematrix;
    bool planescarried = false;
};

SweepSetup sweepsetup(const CSphere& sphere)
{
    SweepSetup setup;
    setup.inverse = sphere.tounit;
    setup.planescarried = setup.inverse.invert();
    setup.planematrix = transposed(setup.inverse);
    return setup;
}

// One gathered triangle against the moving ellipsoid: its face, else its edges and corners,
// kept in `result` when nearer than what it holds.
void sweeptriangle(const CScene& scene, const CAnimModel& character, const SweepSetup& setup, const CVector3f& motion,
                   const CAnimModel::CCollBBoxTri& record, const CModelEx& model, CCollResult& result)
{
    const CTriangle& tri = model.model.trifaces_vec[record.tri_index];
    const std::int32_t triangle = static_cast<std::int32_t>(record.tri_index);

    float planet = 0.0f;
    CVector3f planepoint;
    const bool planecontact = setup.planescarried && sweepellipsoidplane(character.collsphere, setup.planematrix,
                                                                         tri.plane, motion, planepoint, planet);
    if (planecontact && pointontriangleface(tri, planepoint)) {
        // A face hit hides the triangle's edges and corners.
        if (planet < result.t) {
            result.hit = 1;
            setowner(scene, record, result);
            result.kind = CCollResult::kind_face;
            result.triangle = triangle;
            result.t = planet;
            result.point = planepoint;
        }
        return;
    }

    // Met outside the triangle: an edge or corner counts only before the plane contact.
    float bound = planecontact ? planet : kNoPlaneContact;
    CVector3f point;
    std::int32_t localedge = 0;
    std::int32_t kind = CCollResult::kind_none;
    if (sweepedgecollision(character, motion, point, bound, localedge, model, triangle, kind) && bound < result.t) {
        result.hit = 1;
        result.edgehit = 1;
        setowner(scene, record, result);
        result.kind = kind;
        result.triangle = triangle;
        result.edge = static_cast<std::int32_t>(tri.edges_vec[static_cast<std::size_t>(localedge)]);
        result.t = bound;
        result.point = point;
    }
}

}  // namespace

bool sweepcollbboxtris(const CScene& scene, const CAnimModel& character, const CVector3f& motion,
                       CCollResult& result)
{
    const SweepSetup setup = sweepsetup(character.collsphere);
    // A triangle wholly outside the box the moving ellipsoid sweeps cannot be met by its face,
    // edges or corners; the box's margin is far above the rounding of the tests.
    SweptBox swept;
    const bool boxed = setup.planescarried && sweptbox(setup.inverse, motion, swept);
    for (const CAnimModel::CCollBBoxTri& record : character.collbboxtris_vec) {
        const CModelEx& model = collbboxtrimodel(scene, record);
        if (boxed && reachoutside(model.trireach_table.at(model.model, record.tri_index), swept.lo, swept.hi))
            continue;
        sweeptriangle(scene, character, setup, motion, record, model, result);
    }
    return result.hit != 0;
}

bool sweepcollbboxtrisplain(const CScene& scene, const CAnimModel& character, const CVector3f& motion,
                            CCollResult& result)
{
    const SweepSetup setup = sweepsetup(character.collsphere);
    for (const CAnimModel::CCollBBoxTri& record : character.collbboxtris_vec)
        sweeptriangle(scene, character, setup, motion, record, collbboxtrimodel(scene, record), result);
    return result.hit != 0;
}

bool sweepedgecollision(const CAnimModel& character, const CVector3f& motion, CVector3f& point, float& bound,
                        std::int32_t& localedge, const CModelEx& model, std::int32_t triangle, std::int32_t& kind)
{
    const CMatrix4x4f& W = character.collsphere.tounit;
    const CMatrix4x4f& U = character.collsphere.fromunit;
    const CVector3f unitmotion = transformdirection(W, motion);
    const CModel& mesh = model.model;
    const CTriangle& tri = mesh.trifaces_vec[static_cast<std::size_t>(triangle)];

    bool any = false;
    auto take = [&](bool met, float t, const CVector3f& contact, std::size_t k, std::int32_t what) {
        if (!met || !earlier(t, bound))
            return;
        bound = t;
        localedge = static_cast<std::int32_t>(k);
        point = transformpoint(U, contact);
        kind = what;
        any = true;
    };
    for (std::size_t k = 0; k < 3; ++k) {
        const CModel::CTriEdges& edge = mesh.triedges_vec[tri.edges_vec[k]];
        const CVector3f p0 = transformpoint(W, mesh.verts_vec[edge.vertindex0]);
        const CVector3f p1 = transformpoint(W, mesh.verts_vec[edge.vertindex1]);
        CVector3f contact, centre;
        float t = 0.0f;
        bool met = sweepellipsoidedge(CVector3f(), unitmotion, p0, p1 - p0, contact, centre, 1.0f, t);
        take(met, t, contact, k, CCollResult::kind_edge);
        met = sweepellipsoidvertex(unitmotion, p0, contact, 1.0f, t);
        take(met, t, contact, k, CCollResult::kind_corner);
        met = sweepellipsoidvertex(unitmotion, p1, contact, 1.0f, t);
        take(met, t, contact, k, CCollResult::kind_corner);
    }
    return any;
}

bool sweepellipsoidedge(const CVector3f& start, const CVector3f& v, const CVector3f& p0, const CVector3f& e,
                        CVector3f& point, CVector3f& centre, float r2, float& t)
{
    // The time at which the centre is r from the edge's line.
    const CVector3f p = p0 - start;
    const float ee = lengthsq(e);
    const float ve = dot(v, e);
    const float pe = dot(p, e);
    const float a = ee * lengthsq(v) - ve * ve;
    const float b = -2.0f * ee * dot(v, p) + 2.0f * ve * pe;
    const float c = ee * lengthsq(p) - pe * pe - r2 * ee;
    float tt = 0.0f;
    if (!firstrootinmotion(a, b, c, tt))
        return false;
    // Then limited to the segment.
    const CVector3f m = start + v * tt;
    const CVector3f w = m - p0;
    const CVector3f foot = projectonto(w, e);
    const float ratio = length(foot) / std::sqrt(ee);
    if (!(ratio >= 0.0f && ratio <= 1.0f) || !(dot(w, e) >= 0.0f))
        return false;
    centre = m;
    point = p0 + foot;
    t = tt;
    return true;
}

bool sweepellipsoidvertex(const CVector3f& v, const CVector3f& p, CVector3f& point, float r2, float& t)
{
    float tt = 0.0f;
    if (!firstrootinmotion(lengthsq(v), -2.0f * dot(v, p), lengthsq(p) - r2, tt))
        return false;
    point = p;
    t = tt;
    return true;
}
