#pragma once
// A small scene for shot resolution built in code: the shot runs from (0, 100, 0) along +z
// for 2048 units, so a thing crossed at z lies at t = z / 2048.

#include <cstdint>

#include "scene/scene.h"

namespace shotworld {

constexpr CVector3f kOrigin{0.0f, 100.0f, 0.0f};
constexpr CVector3f kShot{0.0f, 0.0f, 2048.0f};
constexpr float kImpact = 20.0f;

// An empty scene with one weapon (impact 20, grade `grade`, type 1) and a hero far off the
// shot's path carrying it; the root leaf is listed as visible and lists nothing yet.
CScene makescene(std::int32_t grade = 0);

// A wall across the shot at z, spanning x, y in [-500, 500], listed by the visible leaf.
std::uint32_t addwall(CScene& scene, float z);

// A visible civilian whose box and ellipsoid (semi-axes 32, 90, 32) face the shot at
// z - 32... z + 32 around x = 0, y = 100, with 33 bones all at its position (bone 0 wins the
// search) and bone groups legs 0-7, torso 8-10, arms 11-30, head 31-32.
std::uint32_t addcivilian(CScene& scene, float frontz, bool armed = false);

// The civilian's bone `bone` placed on the shot's line, so its bone search chooses it.
void aimatbone(CScene& scene, std::uint32_t civilian, std::int32_t bone);

// The hero moved onto the shot's line with its front at z.
void placehero(CScene& scene, float frontz);

// The shooter carries weapon 0 as its current weapon and has fired along the shot.
void arm(CAnimModel& shooter);

}  // namespace shotworld
