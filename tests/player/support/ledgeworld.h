#pragma once
#include <cstdint>
#include <vector>

#include "anim/animmodel.h"
#include "geometry/sightline.h"
#include "player/airborne.h"
#include "player/locomotionframe.h"
#include "tests/player/support/heroworld.h"

// Worlds with ledges for the hanging tests: closed solids whose rims are the ledges the level
// build would find, and a hero whose volumes turn with his heading.
namespace ledgeworld {

// A closed mesh from vertices and triangles (outward winding), its shared edges built and its
// ledges found as a level build finds them.
CModelEx solid(const std::vector<CVector3f>& verts, const std::vector<collisionworld::Tri>& tris);
// An axis-aligned block from `lo` to `hi`.
CModelEx block(const CVector3f& lo, const CVector3f& hi);
// An L-shaped block, top at `top`: the square [0, 400] x [0, 400] in x, z without the
// quarter [200, 400] x [200, 400]; its rim on z = 0 is split in two at x = 200.
CModelEx lblock(float top);
// A climbable (or not) slab 50 deep from y -100 to `top`, its face towards -z spanning x0..x1
// on z = 0, turned by `yaw` about the y axis through the origin.
CModelEx turnedwall(float yaw, float x0, float x1, bool climbable, float top = 600.0f);

// The edge of `mesh` joining a and b, -1 when none.
std::int32_t edgeof(const CModel& mesh, std::uint32_t a, std::uint32_t b);
// The vertex of `mesh` at p, -1 when none.
std::int32_t vertexat(const CModel& mesh, const CVector3f& p);

// Gives the hero pose helpers for standing, hanging and squatting (the squat 100 high and
// 60 by 60) and a root motion of still keys, so that a turn refits his volumes.
void makeposable(CAnimModel& hero);

// Hangs the hero of `world` on the ledge a-b of model `model`: flag and record set, his
// hands on its line, two units back, turned by `yaw`.
void hangon(heroworld::World& world, std::int32_t model, std::uint32_t a, std::uint32_t b);

// A frame of the world's hero with `legs` in both slots and the triangles around him gathered.
CLocomotionFrame framefor(heroworld::World& world, std::int32_t legs);

// The faces the hints gather, gathered round the world's hero from its octree nodes as the hints
// gather them each frame, a thousand units every way.
CSightFaces hintfaces(const heroworld::World& world);

}  // namespace ledgeworld
