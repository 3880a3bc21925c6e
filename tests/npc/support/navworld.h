#pragma once
// Walkers on a grid built in code: the real grid build over an octree root cube with its
// minimum corner at the origin, so cell (x, z) spans [100 x, 100 x + 100) x [100 z, 100 z + 100).
// Shared by the navigation tests and benchmark.

#include <cstdint>

#include "npc/npc.h"
#include "npc/worldgridbuild.h"
#include "scene/scene.h"
#include "tests/npc/support/gridlevels.h"
#include "tools/samplelevels.h"

namespace navworld {

inline constexpr float kHeadHeight = 170.0f;

// Centre of cell (x, z) on the ground.
inline CVector3f centre(float x, float z) { return {100.0f * x + 50.0f, 0.0f, 100.0f * z + 50.0f}; }

inline std::uint32_t cellindex(const CScene& scene, std::uint32_t x, std::uint32_t z) { return x + z * scene.worldgrid.side; }

inline CCell& cell(CScene& scene, std::uint32_t x, std::uint32_t z) { return scene.worldgrid.cells_vec[cellindex(scene, x, z)]; }

// A body standing at `position`, facing -z (its side axis is -x), its head bone 170 above
// its feet and its collision axes fitted.
inline CAnimModel body(const CVector3f& position)
{
    CAnimModel b = samplelevel::makeminimalhero(position);
    b.bones_vec[static_cast<std::size_t>(CAnimModel::bone_head)].position = {0.0f, kHeadHeight, 0.0f};
    b.refreshrootpose(0);
    return b;
}

// A scene with a grid of `side` x `side` cells (the border, its two rings, free cells inside)
// and the hero far off the grid.
inline CScene gridscene(std::uint32_t side)
{
    // The build counts trunc(edge x 0.01f) + 2 cells a side: half a cell more keeps the count whole.
    CScene scene = gridlevels::levelwithroot(0.0f, 0.0f, 0.0f, static_cast<float>(side - 2) * 100.0f + 50.0f);
    buildworldgrid(scene);
    scene.hero = body({-50000.0f, 0.0f, -50000.0f});
    return scene;
}

// A standing walker on the centre of cell (x, z), whose path is that cell, that has just
// come to a stand at tick 0 and waits the template's 5000 ms.
inline CNPC walker(std::uint32_t x, std::uint32_t z)
{
    CNPC_Template t;
    t.animmodel = body(centre(static_cast<float>(x), static_cast<float>(z)));
    t.properties.iswalker = 1;
    t.walkstarted = 0;
    t.currentcell = {x, z};
    t.path_vec = {{x, z}};
    return CNPC(t);
}

inline std::int32_t& legsmotion(CNPC& npc)
{
    CAnimModel& b = npc.animmodel;
    return b.bones_vec[b.legbonesids_vec[0]].currid;
}

}  // namespace navworld
