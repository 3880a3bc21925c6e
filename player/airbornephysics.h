#pragma once
// The hero's physics in the air that needs no world: the fall clock, the velocities advanced
// at the end of a flying frame, the one fall-damage rule and the room a spin jump needs.

#include <array>
#include <cstdint>

#include "anim/animmodel.h"
#include "geometry/vector.h"

// Falls shorter than this cost nothing; longer ones cost the whole height.
inline constexpr float kSafeFall = 90.0f;
inline constexpr float kFallDamagePerUnit = 0.05f;

// One step of the fall record for a hero at `position` at tick `now`: the displacement of the
// frame. A set `restart` first restarts the clock here and takes `position` as the fall start.
CVector3f fallphysicsstep(CAnimModel::CFallPhysc& fall, const CVector3f& position, std::uint32_t now);

// A frame that kept its motion speeds the fall, or the jump, up by gravity over its step.
void advancefall(CAnimModel::CFallPhysc& fall);
void advancejump(CAnimModel::CJumpPhysc& jump);

// Health the landing of `family` at height `y` costs: only a plain fall of more than 90
// units hurts, by 0.05 per unit of the whole height. The health is taken and kept at 0 or
// above; the damage is returned.
float falldamage(CAnimModel& hero, std::int32_t family, float y);

// The room a spin jump's body needs under a ceiling `d` above the centre `Q`: 2w wide along
// x and z, `H` high, its top at the ceiling. The top corners sit 0.01 above the ceiling so a
// flat ceiling always counts as inside.
std::array<CVector3f, 8> ceilingboxcorners(const CVector3f& Q, float w, float H, float d);
