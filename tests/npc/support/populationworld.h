#pragma once
// Levels built in code for the civilian spawner and removal: a grid of typed cells, civilian
// templates on the sample skeleton with the motions a spawn asks for, and the camera and
// hero placed over the grid. Header only: the population benchmark builds the same levels.

#include <cstdint>
#include <vector>

#include "npc/npc.h"
#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace popworld {

// A side x side grid from (0, 0) whose cells all have `type`, with their neighbours in the
// grid's order ((x-1, z+1) first, (x-1, z) last), centres and corners.
inline CWorldGrid makegrid(std::uint32_t side, std::int32_t type = CELL_FREE)
{
    CWorldGrid grid;
    grid.side = side;
    grid.cells_vec.resize(static_cast<std::size_t>(side) * side);
    static constexpr int around[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    for (std::uint32_t z = 0; z < side; ++z) {
        for (std::uint32_t x = 0; x < side; ++x) {
            CCell& c = grid.cells_vec[x + z * side];
            c.x = x;
            c.z = z;
            c.type = type;
            const float x0 = 100.0f * static_cast<float>(x), z0 = 100.0f * static_cast<float>(z);
            c.corners = {CVector2f{x0, z0 + 100.0f}, CVector2f{x0 + 100.0f, z0 + 100.0f}, CVector2f{x0 + 100.0f, z0},
                         CVector2f{x0, z0}};
            c.centre = {x0 + 50.0f, z0 + 50.0f};
            for (const auto& d : around) {
                const std::int64_t nx = static_cast<std::int64_t>(x) + d[0];
                const std::int64_t nz = static_cast<std::int64_t>(z) + d[1];
                if (nx >= 0 && nz >= 0 && nx < side && nz < side)
                    c.neighbours_vec.push_back(static_cast<std::uint32_t>(nx + nz * side));
            }
        }
    }
    return grid;
}

inline std::uint32_t cellindex(const CWorldGrid& grid, std::uint32_t x, std::uint32_t z) { return x + z * grid.side; }

inline void settype(CWorldGrid& grid, std::uint32_t x, std::uint32_t z, std::int32_t type)
{
    grid.cells_vec[cellindex(grid, x, z)].type = type;
}

// One key per track at time 0, finished.
inline CAnimotion pose(std::int32_t id)
{
    CAnimotion motion;
    motion.id = id;
    motion.transforms.animrot.rotkeys.push_back({});
    motion.transforms.animpos.poskeys.push_back({});
    motion.transforms.animscale.scalekeys.push_back({0, {1.0f, 1.0f, 1.0f}});
    return motion;
}

// An idle rule of the body on `base`.
inline CNPC::CAutoAnimChange::CAnimChangeData rule(std::int32_t base)
{
    CNPC::CAutoAnimChange::CAnimChangeData r;
    r.bodypartid = 0;
    r.animo0ofchange = base;
    r.changeanims_vec = {ST_STAND};
    return r;
}

// A civilian of `kind` on the 33-bone sample skeleton with the spawn's motions (walk and
// slow-run starts, the three standing activities) and idle rules on `bases`.
inline CNPC_Template civilian(std::int32_t kind = 1, const std::vector<std::int32_t>& bases = {NPC_STATIONARY_1})
{
    CNPC_Template t;
    t.npctype = kind;
    t.animmodel = samplelevel::makeminimalhero();
    for (std::int32_t id : {ST_FW_RIGHTFOOT_WALK_START, ST_FS_RIGHTFOOT_SLOWRUN_START, NPC_STATIONARY_1,
                            NPC_STATIONARY_2, NPC_STATIONARY_3})
        for (CBone& bone : t.animmodel.bones_vec)
            bone.animotions_vec.push_back(pose(id));
    for (std::int32_t base : bases)
        t.autoanimchange.animchangedata_vec.push_back(rule(base));
    return t;
}

// A level over a side x side grid of free cells: the hero stands in cell `hero`, the camera's
// eye is over his cell looking along +x, so the candidates lie 50 cells ahead (and 30 degrees
// to either side); one template.
inline CScene spawnlevel(std::uint32_t side = 60, const CVector2ui& hero = {5, 30})
{
    CScene scene;
    scene.worldgrid = makegrid(side);
    const CVector3f at{100.0f * static_cast<float>(hero.x) + 50.0f, 0.0f,
                       100.0f * static_cast<float>(hero.y) + 50.0f};
    scene.hero.position = at;
    scene.camera.eye = at + CVector3f{0.0f, 200.0f, 0.0f};
    scene.camera.center = at + CVector3f{100.0f, 150.0f, 0.0f};
    scene.NPC_templates_vec.push_back(civilian());
    return scene;
}

}  // namespace popworld
