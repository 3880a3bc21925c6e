/*
 * Boxes the points that the sweep tests read from a triangle, one box per triangle, so that a
 * sweep can reject by box first.
 */
#include "geometry/trireach.h"

#include <cmath>
#include <limits>
#include "render/model.h"

CTriReach trireach(const CModel& mesh, std::uint32_t triangle)
{
    const CTriangle& tri = mesh.trifaces_vec[triangle];
    constexpr float inf = std::numeric_limits<float>::infinity();
    float lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
    bool nan[3] = {false, false, false};
    const auto take = [&](const CVector3f& p) {
        for (int i = 0; i < 3; ++i) {
            const float v = p[i];
            nan[i] = nan[i] || std::isnan(v);
            // A NaN fails both comparisons and would leave the bounds untouched, hence the
            // separate flags.
            lo[i] = v < lo[i] ? v : lo[i];
            hi[i] = v > hi[i] ? v : hi[i];
        }
    };
    for (const CVector3f& p : tri.cornerpoints)
        take(p);
    // Edge ends come from verts_vec, not cornerpoints, so both sets must be inside the box.
    for (std::uint32_t e : tri.edges_vec) {
        const CModel::CTriEdges& edge = mesh.triedges_vec[e];
        take(mesh.verts_vec[edge.vertindex0]);
        take(mesh.verts_vec[edge.vertindex1]);
    }
    CTriReach reach;
    for (int i = 0; i < 3; ++i) {
        reach.lo[i] = nan[i] ? std::numeric_limits<float>::quiet_NaN() : lo[i];
        reach.hi[i] = nan[i] ? std::numeric_limits<float>::quiet_NaN() : hi[i];
    }
    return reach;
}

void CTriReachTable::build(const CModel& mesh)
{
    const std::size_t count = mesh.trifaces_vec.size();
    // Rebuilding starts afresh, and entries keep triangle order because at() looks them up by
    // triangle index.
    reach_vec.clear();
    reach_vec.reserve(count);
    for (std::size_t t = 0; t < count; ++t)
        reach_vec.push_back(trireach(mesh, static_cast<std::uint32_t>(t)));
}
