#pragma once
#include <cstdint>
#include <vector>

#include "anim/animmodel.h"
#include "geometry/sweep.h"
#include "npc/npc.h"
#include "scene/scene.h"
#include "tests/geometry/support/collisionworld.h"

// A hero on a small collision world, with a world grid and civilians when a test wants them.
namespace heroworld {

// Bones: 0 root (first torso bone), 1 and 2 legs, 3 second torso bone, 4 arm, 5 head; each
// plays one unfinished motion. Motion data for 0, 1, 2, 30, 46 and 124, in that order.
void addbones(CAnimModel& character);

// A standing hero whose ellipsoid has semi-axes r, its feet (position) at `feet`, body height
// 2 r.y, collision tests on, at ease (all slots ST_STAND).
CAnimModel makehero(const CVector3f& feet, const CVector3f& r = {30.0f, 90.0f, 30.0f});

// The world: the models under one root leaf, the hero, and tick 1000.
struct World {
    CScene scene;
    std::vector<std::uint32_t> nodes{0};
    std::uint32_t tick = 1000;

    World(std::vector<CModelEx> models, const CVector3f& feet, const CVector3f& r = {30.0f, 90.0f, 30.0f});
    CAnimModel& hero() { return scene.hero; }
    // One locomotion frame with the legs (and, unless given, the upper body) wanting `legs`.
    void run(std::int32_t legs, std::int32_t arms);
    void run(std::int32_t legs) { run(legs, legs); }
    // Only finished-bytes and slots tell a switch: which bones were marked this frame.
    bool finished(std::uint32_t bone) const;
    void clearfinished();
};

// Sets the body height so that the contact of the hero's sweep by `motion` (gathering with
// `reach`) from his position rises as near `rise` above his feet as a float allows; that
// contact (kind 0 when nothing was met).
CCollResult tunerise(World& world, const CVector3f& motion, const CVector3f& reach, float rise);

// A side x side grid of free cells from `origin`, 100 units each, neighbours the touching
// cells clockwise from the upper left.
void makegrid(CScene& scene, std::uint32_t side, const CVector2f& origin = {0.0f, 0.0f});

// A civilian at `position`, in `cell`, walking `path` from `pathindex` when `walker`.
CNPC makenpc(const CVector3f& position, const CVector2ui& cell, bool walker, std::vector<CVector2ui> path,
             std::int32_t pathindex = 0);

}  // namespace heroworld
