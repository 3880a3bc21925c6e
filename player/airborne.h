#pragma once
// The jump and fall family: one frame of a hero in the air, from the physics step through the
// horizontal and vertical sweeps to the end of the frame.

#include <cstdint>

#include "geometry/vector.h"

struct CLocomotionFrame;
struct CBox;

// What the stages of one airborne frame hand on to each other.
struct CAirborneFrame {
    CLocomotionFrame& frame;
    CVector3f P;                // trial position
    CVector3f D;                // horizontal step
    CVector3f V;                // vertical step
    bool jumped = false;        // the jump physics ran (a fall's did otherwise)
    bool keepflying = false;
    bool motionchanged = false;
    int reentries = 0;          // re-runs as a fall in this frame
};

// Ground jumps, hang jumps, spin jumps and the falls by legs motion.
bool isgroundjump(std::int32_t legs);
bool ishangjump(std::int32_t legs);
bool isspinjump(std::int32_t legs);
bool isjumpmotion(std::int32_t legs);

// The box touches no world triangle in any of the frame's octree leaves (first failure stops).
bool roomfree(const CLocomotionFrame& frame, const CBox& box);

// The stages, in the order a frame runs them.
void runup(CLocomotionFrame& frame);
void hangcatchtoggle(CAirborneFrame& air);
// A jump past its drop limit: true when it became a fall that must run at once.
bool droplimitpassed(CAirborneFrame& air);
void flightsweep(CAirborneFrame& air);
// True when the spin jump met a ceiling it has no room under and bumped.
bool spinjumpceiling(CAirborneFrame& air);
void verticalstage(CAirborneFrame& air);

// Catches in the air at walls and ledges: the climbing wall met by the flight (true when
// caught), the ledge at the edge it met, and the catches of a hang jump that met nothing on
// its way up or down (they end the frame themselves).
enum class LedgeGrab { nottried, nocatch, caught, fell };
bool climbwallgrab(CAirborneFrame& air);
LedgeGrab ledgegrab(CAirborneFrame& air);
void hangjumpcatch(CAirborneFrame& air);
