#pragma once
// Rolling ground for the benchmarks: n x n quads of 100 units as world model 0, under a
// root node whose children are leaves over 8 x 8 blocks of quads, each listing its block's
// triangles. Needs the collision tests' world builders compiled into the program.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/geometry/support/collisionworld.h"

namespace terrainworld {

constexpr float kCell = 100.0f;

// Gently rolling ground: every triangle is a real slope, none degenerate.
inline float groundheight(float x, float z)
{
    return 20.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f);
}

// Builds the ground into an empty scene; returns the leaves' node indices.
inline std::vector<std::int32_t> addterrain(CScene& scene, int n)
{
    using namespace collisionworld;
    const float half = 0.5f * static_cast<float>(n) * kCell;
    std::vector<CVector3f> verts;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = static_cast<float>(i) * kCell - half;
            const float z = static_cast<float>(j) * kCell - half;
            verts.push_back({x, groundheight(x, z), z});
        }
    std::vector<Tri> tris;
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            tris.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    addmodel(scene, makemesh(verts, tris));

    // Root over everything, leaves over 8 x 8 blocks.
    addleaf(scene, makecube({}, 2.0f * half + 1000.0f), {});
    scene.octreenodes_vec[0].model_octree_rep_vec.clear();
    std::vector<std::int32_t> leaves;
    const int blocks = (n + 7) / 8;
    for (int bj = 0; bj < blocks; ++bj)
        for (int bi = 0; bi < blocks; ++bi) {
            COctreeNode leaf;
            leaf.nodeindex = static_cast<std::uint32_t>(scene.octreenodes_vec.size());
            const float edge = 8.0f * kCell;
            leaf.box = makecube({(static_cast<float>(bi) + 0.5f) * edge - half, 0.0f,
                                 (static_cast<float>(bj) + 0.5f) * edge - half},
                                edge);
            COctreeNode::CModel_Octree_Rep rep;
            rep.modelindex = 0;
            for (int j = bj * 8; j < std::min(n, bj * 8 + 8); ++j)
                for (int i = bi * 8; i < std::min(n, bi * 8 + 8); ++i) {
                    rep.face_indices_vec.push_back(static_cast<std::uint32_t>(2 * (j * n + i)));
                    rep.face_indices_vec.push_back(static_cast<std::uint32_t>(2 * (j * n + i) + 1));
                }
            leaf.model_octree_rep_vec.push_back(rep);
            scene.octreenodes_vec[0].childnodes_vec.push_back(leaf.nodeindex);
            leaves.push_back(static_cast<std::int32_t>(leaf.nodeindex));
            scene.octreenodes_vec.push_back(leaf);
        }
    return leaves;
}

}  // namespace terrainworld
