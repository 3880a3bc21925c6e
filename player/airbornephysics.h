#pragma once
// The hero's physics in the air that needs no world: the fall clock, the velocities advanced
// at the end of a flying frame, the one fall-damage rule and the room a spin jump needs.

#include <array>
#include <cstdint>

#include "anim/animmodel.h"
#include "base/framerate.h"
#include "geometry/vector.h"

// Falls shorter than this cost nothing; longer ones cost the whole height.
inline constexpr float kSafeFall = 90.0f;
inline constexpr float kFallDamagePerUnit = 0.05f;
// A jump past its drop limit falls on carrying this share of its last frame's run.
inline constexpr float kJumpCarryIntoFall = 0.6f;
// A jump still rising this near its start height flies on over a floor it touches.
inline constexpr float kWayUpReach = 30.0f;
// How long a frame of flight lasts: the physics steps the flight once a frame.
inline constexpr float kFlightStepSeconds = 1.0f / static_cast<float>(kFramesPerSecond);

// Whether a fall of `height` costs health: the one rule for every landing.
inline bool fallhurts(float height) { return height > kSafeFall; }

// The flight of one of the hero's jump motions as its physics steps it, in his own axes: the
// run-up carries him `runup` forward before the take-off; from there the motion's launch
// velocity (`forward` and `up`, units a second) and gravity draw the arc, sampled once a frame;
// once he is lower than the take-off by more than `droplimit`, the jump turns into a fall.
struct JumpArc {
    bool valid = false;         // the hero has the motion in his jump table
    float runup = 0.0f;
    CVector3f runupat;          // the run-up's whole root travel, in his own axes
    float forward = 0.0f;
    float up = 0.0f;
    float gravity = 0.0f;       // downwards, above 0
    float droplimit = 0.0f;
    float step = kFlightStepSeconds;
};

// How far the root motion of `motion` carries him from its start to `until` ms in (the whole
// motion by default), in his own axes (+x his left, +z his front); nothing without the motion.
CVector3f roottravel(const CAnimModel& hero, std::int32_t motion, std::uint32_t until = UINT32_MAX);

// The arc of `motion` from the hero's loaded jump table and run-up motion.
JumpArc jumparc(const CAnimModel& hero, std::int32_t motion);

// After `seconds` of flight: how far forward of where he stood he is, and how high over the
// take-off.
float arcforward(const JumpArc& arc, float seconds);
float archeight(const JumpArc& arc, float seconds);

// How far below the take-off the jump turns into a fall: the first frame past the drop limit.
float arcfallstart(const JumpArc& arc);

// How far forward of where he stood his feet come down through `depth` below the take-off, over
// open ground: along the arc to where it turns into a fall, then falling on, carrying its share
// of the jump's run, frame by frame.
float arcfallreach(const JumpArc& arc, float depth);

// How high over the take-off the arc lifts his feet at its top.
float arctop(const JumpArc& arc);

// One step of the fall record for a hero at `position` at tick `now`: the displacement of the
// frame. A set `restart` first restarts the clock here and takes `position` as the fall start.
CVector3f fallphysicsstep(CAnimModel::CFallPhysc& fall, const CVector3f& position, std::uint32_t now);

// The fall restarted: its clock and start are taken at the next step, with `velocity` and 0.6
// of `carried` carried along.
void restartfall(CAnimModel::CFallPhysc& fall, const CVector3f& velocity = {}, const CVector3f& carried = {});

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
