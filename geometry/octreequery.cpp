#include "geometry/octreequery.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include "anim/animmodel.h"
#include "geometry/trireach.h"
#include "scene/octree.h"
#include "scene/scene.h"
#include "scene/worldrecords.h"
#include "shell/ogl.h"

namespace {

// Plain points for the clipping buffers: nothing to initialise per call.
struct ClipPoint {
    float x, y, z;
};

// Each plane adds at most one point per edge, so a triangle grows to at most 3 * 2^6 points
// over six planes, whatever the rounding does.
constexpr std::size_t kMaxClipPoints = 3u << 6;

float planedistance(const CPlane& plane, const ClipPoint& p)
{
    return plane.distance({p.x, p.y, p.z});
}

// One edge P_i -> P_j against the plane itself (n . p + d = 0). False when the edge runs
// along the plane or meets it too far beyond its ends.
bool clipcrossing(const CPlane& plane, const ClipPoint& pi, const ClipPoint& pj, ClipPoint& out)
{
    const CVector3f a(pi.x, pi.y, pi.z);
    const CVector3f d = CVector3f(pj.x, pj.y, pj.z) - a;
    const float den = dot(plane.unitnormal(), d);
    if (den == 0.0f)
        return false;
    float s = -plane.distance(a) / den;
    if (s > 1.001f || s < -1.001f)
        return false;
    if (s > 1.0f)
        s = 1.0f;
    else if (s < -1.0f)
        s = -1.0f;
    const CVector3f x = a + d * s;
    out = {x.x, x.y, x.z};
    return true;
}

}  // namespace

void collectplayeroctreenodes(CScene& scene, const CAnimModel& character, std::vector<std::uint32_t>& nodes)
{
    CBox& q = scene.querybox;
    q = CBox{};
    q.axes = {CVector3f(queryboxsize, 0.0f, 0.0f), CVector3f(0.0f, queryboxsize, 0.0f),
              CVector3f(0.0f, 0.0f, queryboxsize)};
    q.centre = character.position + character.centreoffset;
    q.computecorners();
    q.setupfaces();
    q.computeplanes();
    collectoctreenodesinbox(scene, q, nodes, 0);
}

void collectoctreenodesinbox(const CScene& scene, const CBox& box, std::vector<std::uint32_t>& nodes,
                             std::uint32_t node)
{
    // Also covers a level without nodes: there is no root to start from.
    if (node >= scene.octreenodes_vec.size())
        return;
    const COctreeNode& n = scene.octreenodes_vec[node];
    if (box.outsideplanes(n.box))
        return;
    if (!n.childnodes_vec.empty()) {
        for (std::uint32_t child : n.childnodes_vec)
            collectoctreenodesinbox(scene, box, nodes, child);
        return;
    }
    nodes.push_back(node);
}

bool boxoutsidevolume(const CBox& volume, const CBox& box)
{
    return volume.outsideplanes(box);
}

bool pointinsidevolume(const CBox& volume, const CVector3f& p, float margin)
{
    for (const CPlane& plane : volume.planes)
        if (!(plane.distance(p) > margin))
            return false;
    return true;
}

bool triangleoutsidevolume(const CBox& volume, const CModelEx& model, std::int32_t triangle, float margin)
{
    const CModel& mesh = model.model;
    const CTriangle& tri = mesh.trifaces_vec[static_cast<std::size_t>(triangle)];
    ClipPoint buffers[2][kMaxClipPoints];
    ClipPoint* poly = buffers[0];
    ClipPoint* next = buffers[1];
    std::size_t count = 3;
    for (std::size_t k = 0; k < 3; ++k) {
        const CVector3f& v = mesh.verts_vec[tri.vertindices[k]];
        poly[k] = {v.x, v.y, v.z};
    }

    for (const CPlane& plane : volume.planes) {
        std::size_t emitted = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const ClipPoint& pi = poly[i];
            const ClipPoint& pj = poly[(i + 1) % count];
            const bool iin = planedistance(plane, pi) >= margin;
            const bool jin = planedistance(plane, pj) >= margin;
            if (iin)
                next[emitted++] = pi;
            if (iin != jin && clipcrossing(plane, pi, pj, next[emitted]))
                ++emitted;
        }
        std::swap(poly, next);
        count = emitted;
        if (count == 0)
            return true;
    }
    return false;
}

namespace {

// The volume test under `node`; with `reach`, a triangle whose reach lies beyond lo..hi is
// passed over without clipping it.
bool volumefree(const CScene& scene, const CBox& volume, const CVector3f* reach, std::int32_t node)
{
    // A level without nodes (or a node that is not there) holds no triangle.
    if (node < 0 || static_cast<std::size_t>(node) >= scene.octreenodes_vec.size())
        return true;
    const COctreeNode& n = scene.octreenodes_vec[static_cast<std::size_t>(node)];
    if (boxoutsidevolume(volume, n.box))
        return true;
    if (!n.childnodes_vec.empty()) {
        for (std::uint32_t child : n.childnodes_vec)
            if (!volumefree(scene, volume, reach, static_cast<std::int32_t>(child)))
                return false;
        return true;
    }
    for (const COctreeNode::CModel_Octree_Rep& rep : n.model_octree_rep_vec) {
        const CModelEx& model = scene.models_vec[static_cast<std::size_t>(rep.modelindex)];
        if (boxoutsidevolume(volume, model.modelbox))
            continue;
        const CTriReach* table = reach ? model.trireach_table.of(model.model) : nullptr;
        for (std::uint32_t t : rep.face_indices_vec) {
            if (table && reachoutside(table[t], reach[0], reach[1]))
                continue;
            if (!triangleoutsidevolume(volume, model, static_cast<std::int32_t>(t), 0.0f))
                return false;
        }
    }
    return true;
}

}  // namespace

bool isvolumefree(const CScene& scene, const CBox& volume, std::int32_t node)
{
    return volumefree(scene, volume, nullptr, node);
}

bool isvolumefreewithin(const CScene& scene, const CBox& volume, std::int32_t node)
{
    CVector3f reach[2] = {volume.corners[0], volume.corners[0]};
    for (const CVector3f& c : volume.corners) {
        reach[0] = {std::min(reach[0].x, c.x), std::min(reach[0].y, c.y), std::min(reach[0].z, c.z)};
        reach[1] = {std::max(reach[1].x, c.x), std::max(reach[1].y, c.y), std::max(reach[1].z, c.z)};
    }
    // Wider by far more than the rounding of planes worked out from these corners.
    const float far = std::max({std::fabs(reach[0].x), std::fabs(reach[0].y), std::fabs(reach[0].z),
                                std::fabs(reach[1].x), std::fabs(reach[1].y), std::fabs(reach[1].z)});
    const float margin = 0.5f + 0.001f * far;
    reach[0] = reach[0] - CVector3f{margin, margin, margin};
    reach[1] = reach[1] + CVector3f{margin, margin, margin};
    return volumefree(scene, volume, reach, node);
}
