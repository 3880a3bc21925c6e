#pragma once
// Geometry of ledges and climbing walls shared by the catches, the hanging moves, climbing and
// crawling: which ledge a triangle offers, whether the hands span it, how far to turn onto
// it, and the wall in front of a hanging body.

#include <cstdint>

#include "geometry/box.h"
#include "geometry/sweep.h"
#include "geometry/vector.h"

class CScene;
class CAnimModel;
struct CModelEx;
struct CLocomotionFrame;

// Pi as the hanging code turns by it.
inline constexpr float kLedgePi = 3.1415927f;
// |cos| between the ledge and the hands needed to take hold (about 26 degrees).
inline constexpr float kLedgeParallel = 0.9f;
// A ledge edge more than this below the top of the body is out of the hands' reach.
inline constexpr float kLedgeReach = 15.0f;

// The hero holds a ledge: the flag is set and the record names a world object.
bool isonledge(const CScene& scene, const CAnimModel& hero);

// The edge of `triangle` in its object's triedges_vec joining vertices a and b (either order),
// -1 when none does (the level check refuses such ledges).
std::int32_t ledgeedgeindex(const CModelEx& object, std::int32_t triangle, std::uint32_t a, std::uint32_t b);

// Room to hang: the main box, turned by `turn` about its middle (square to the ledge), raised
// 30 and drawn back one unit, is free in every node.
bool hangroomfree(const CLocomotionFrame& frame, float turn);

// Both hand corners (4 and 6) lie over the segment a-b; their squared distances from it.
bool handsoverledge(const CBox& box, const CVector3f& a, const CVector3f& b, float& d4, float& d6);

// Cosine between the ledge a-b and the hand line 4-6, both flattened onto the ground.
float ledgehandscos(const CBox& box, const CVector3f& a, const CVector3f& b);

// The turn that lays the hands along a-b for the cosine `c`: acos |c|, negated when corner 6
// lies farther than corner 4 from the vertical plane along the ledge through the hero's centre.
float ledgeturn(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b, float c);

// Turns the heading by `angle` and refits the hero's volumes to it.
void turnhero(CAnimModel& hero, float angle, std::uint32_t tick);

// How far the hero must move so that the nearest point of his hand line (corners 4 and 6 of
// `box`) to his position lies on the line a-b.
CVector3f handsontoline(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b);

// Moves the hero so that the front of his ellipsoid stands one unit from the wall the
// probe from the ellipsoid's centre along `probe` meets (gathered triangles, `climbable`
// objects only when asked); false, unmoved, when the probe meets nothing.
bool keepfromwall(CLocomotionFrame& frame, const CVector3f& probe, bool climbableonly);

// The distance of p from the plane through `through` with unit normal n.
float planedistance(const CVector3f& p, const CVector3f& through, const CVector3f& n);
