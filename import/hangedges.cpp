/*
 * Finds the ledges of a scene's models by putting their shared edges through a chain of tests,
 * then flags those left and links their two triangles. Nothing is cleared first, so a second run
 * over the same mesh appends the links again.
 */
#include "import/hangedges.h"

#include <cstdint>

#include "scene/scene.h"

namespace {

constexpr float kLeastLength = 100.0f;
constexpr float kMostSlope = 0.1f;
constexpr float kCos30 = 0.8660254f;

}  // namespace

void findhangedges(CScene& scene)
{
    for (CModelEx& object : scene.models_vec)
        findhangedges(object.model, scene.downvector);
}

void findhangedges(CModel& m, const CVector3f& down)
{
    for (CModel::CTriEdges& edge : m.triedges_vec) {
        // Measured afresh rather than trusting the stored length.
        const float l = length(edge.edgevector);
        if (l < kLeastLength)
            continue;
        CVector3f along = edge.edgevector;
        if (l > 0.00001f)
            along = along * (1.0f / l);
        // The cosine of the angle to down: an edge 200 long that drops 30 gives 0.15 and is
        // skipped, a drop of 15 gives 0.075 and stays.
        const float h = dot(along, down);
        if (h > kMostSlope || h < -kMostSlope)
            continue;
        // The size test also guards the two indexed reads below.
        if (edge.crease >= kCos30 || edge.sharingtris_vec.size() != 2)
            continue;
        const std::uint32_t s0 = edge.sharingtris_vec[0];
        const std::uint32_t s1 = edge.sharingtris_vec[1];
        // Positive means the face looks down. With a = 0.5, b = -0.9 passes and b = -0.5 is
        // refused; two upright walls, both 0, pass.
        const float a = dot(m.trifaces_vec[s0].plane.unitnormal(), down);
        const float b = dot(m.trifaces_vec[s1].plane.unitnormal(), down);
        // An underside is refused unless the other face is a floor.
        if ((a > 0.0f && b > -kCos30) || (b > 0.0f && a > -kCos30))
            continue;
        edge.hangable = 1;
        m.trifaces_vec.edit()[s0].neighhangtris_vec.push_back({s1, edge.vertindex0, edge.vertindex1});
        m.trifaces_vec.edit()[s1].neighhangtris_vec.push_back({s0, edge.vertindex0, edge.vertindex1});
    }
}
