/*
 * Turns the current GL matrices into six inward-facing frustum planes, then walks the octree
 * against them and gathers the leaves that are not culled. updatefrustum must run after the view's
 * matrices are loaded and before collectvisibleleaves, which would otherwise test against stale
 * planes.
 */
#include <GL/gl.h>

#include "render/camera.h"
#include "scene/octree.h"

void CCamera::updatefrustum()
{
    glGetFloatv(GL_PROJECTION_MATRIX, projectionmatrix.m);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewmatrix.m);
    clipmatrix = transposed(projectionmatrix * modelviewmatrix);

    // Row i of projection x modelview sits at clipmatrix.m[4i .. 4i + 3].
    const float* r = clipmatrix.m;
    // A clip-space point is inside when -w <= x <= w: w + x >= 0 makes row 3 plus row 0 the left
    // plane, w - x >= 0 the right.
    const auto setplane = [&](int plane, int row, float sign) {
        const float* a = r + 12;
        const float* b = r + 4 * row;
        frustumplanes[static_cast<std::size_t>(plane)].setequation(
            {a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]}, a[3] + sign * b[3]);
    };
    setplane(0, 0, 1.0f);   // left
    setplane(1, 0, -1.0f);  // right
    setplane(2, 1, 1.0f);   // bottom
    setplane(3, 1, -1.0f);  // top
    setplane(4, 2, -1.0f);  // far
    setplane(5, 2, 1.0f);   // near
}

void CCamera::culloctree(std::int32_t node, const std::vector<COctreeNode>& nodes)
{
    const COctreeNode& n = nodes[static_cast<std::size_t>(node)];
    // Drops the whole subtree, so child boxes must lie within their parent's.
    if (boxoutsideplanes(frustumplanes, n.box))
        return;
    if (n.childnodes_vec.empty()) {
        visibleleaves_vec.push_back(node);
        return;
    }
    for (std::uint32_t child : n.childnodes_vec)
        culloctree(static_cast<std::int32_t>(child), nodes);
}

void CCamera::collectvisibleleaves(const std::vector<std::uint32_t>& candidates, const std::vector<COctreeNode>& nodes)
{
    visibleleaves_vec.clear();
    for (std::uint32_t leaf : candidates)
        culloctree(static_cast<std::int32_t>(leaf), nodes);
}
