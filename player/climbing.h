#pragma once
// Steps of the climbing and crawling families that tests and the dispatch reach separately.

#include <cstdint>
#include <vector>

#include "geometry/vector.h"

struct CLocomotionFrame;
struct CModelEx;

// A hang entry of a gathered world triangle (doors carry none), in gathered order.
struct CGatheredLedge {
    const CModelEx* object = nullptr;
    std::int32_t objectindex = -1;
    std::int32_t triangle = -1;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    CVector3f A;
    CVector3f B;
};
std::vector<CGatheredLedge> gatheredledges(const CLocomotionFrame& frame);

// A civilian stands where this frame's root motion takes the hero.
bool civilianinway(const CLocomotionFrame& frame);

// The immediate motion change with the upper body following whether or not it was in step.
void switchwholebodynow(CLocomotionFrame& frame, std::int32_t motion, std::int32_t posture, bool selectdata = true);

// How the climb's sweep along the wall ended.
enum class ClimbSweep {
    free,            // nothing in the way of `motion` (as slid along the wall)
    stopatcontact,   // an obstacle that is not the climbed wall; the hit record holds it
    stopinplace,     // an edge or a corner ahead of the body's front
    gaveup,          // too many slides: the frame leaves everything as it was
};
ClimbSweep climbsweep(CLocomotionFrame& frame, CVector3f& motion);

// An up-climb taking hold of the nearest ledge its hands reach this frame: true when caught
// (the hero turned square to it, hanging, the ledge recorded).
bool climbledgecatch(CLocomotionFrame& frame, const CVector3f& motion);

// The even climbable wall in front of the body moved by `motion`: true with the hero moved
// and kept one unit from it; false leaves the position.
bool climbwalltest(CLocomotionFrame& frame, const CVector3f& motion);

// A backward crawl lowering the hero over a ledge behind him, from where the frame began
// (`start`) with the crawl's `motion`: true when he took hold of it.
bool backcrawlledgecatch(CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion);
