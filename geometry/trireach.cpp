#include "geometry/trireach.h"

#include <cmath>
#include <limits>
#include "render/model.h"

namespace {

// The box round the points taken, an axis on which one is not a number not-a-number at both ends.
class ReachOf {
public:
    void take(const CVector3f& p)
    {
        for (int i = 0; i < 3; ++i) {
            const float v = p[i];
            nan_[i] = nan_[i] || std::isnan(v);
            lo_[i] = v < lo_[i] ? v : lo_[i];
            hi_[i] = v > hi_[i] ? v : hi_[i];
        }
    }
    CTriReach reach() const
    {
        CTriReach out;
        for (int i = 0; i < 3; ++i) {
            out.lo[i] = nan_[i] ? std::numeric_limits<float>::quiet_NaN() : lo_[i];
            out.hi[i] = nan_[i] ? std::numeric_limits<float>::quiet_NaN() : hi_[i];
        }
        return out;
    }

private:
    static constexpr float inf = std::numeric_limits<float>::infinity();
    float lo_[3] = {inf, inf, inf}, hi_[3] = {-inf, -inf, -inf};
    bool nan_[3] = {false, false, false};
};

} // namespace

CTriReach trireach(const CModel& mesh, std::uint32_t triangle)
{
    const CTriangle& tri = mesh.trifaces_vec[triangle];
    ReachOf reach;
    for (const CVector3f& p : tri.cornerpoints)
        reach.take(p);
    for (std::uint32_t e : tri.edges_vec) {
        const CModel::CTriEdges& edge = mesh.triedges_vec[e];
        reach.take(mesh.verts_vec[edge.vertindex0]);
        reach.take(mesh.verts_vec[edge.vertindex1]);
    }
    return reach.reach();
}

CTriReach cornerreach(const CTriangle& tri)
{
    ReachOf reach;
    for (const CVector3f& p : tri.cornerpoints)
        reach.take(p);
    return reach.reach();
}

void CTriReachTable::build(const CModel& mesh)
{
    const std::size_t count = mesh.trifaces_vec.size();
    reach_vec.clear();
    reach_vec.reserve(count);
    for (std::size_t t = 0; t < count; ++t)
        reach_vec.push_back(trireach(mesh, static_cast<std::uint32_t>(t)));
}
