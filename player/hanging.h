#pragma once
// The hanging family: a hero holding a ledge or hanging under a climbable overhang moves,
// strafes, turns the corners of his ledge, keeps square to it and climbs up onto it.

#include <cstdint>

#include "geometry/vector.h"

class CAnimModel;
struct CLocomotionFrame;

// Which kind of corner a pass goes round: past the ledge's end, or into a wall.
enum class LedgeCorner { outer, inner };

// The right hang strafes and the left ones.
bool isrighthangstrafe(std::int32_t legs);
bool islefthangstrafe(std::int32_t legs);

// The motion re-aimed along the hand line, keeping its length.
CVector3f lockledgestrafe(const CAnimModel& hero, const CVector3f& motion);

// After a strafe that met nothing, with the trial position `trial`: hands snapped onto the
// ledge and the body kept from the wall, or round an outer corner, or stopped at the end.
void holdledge(CLocomotionFrame& frame, const CVector3f& trial);

// The position in the held edge's neighbour list of the first hangable edge of non-zero
// length ending at vertex `s`; -1 when none.
std::int32_t findnextledgeedge(const CAnimModel& hero, const CLocomotionFrame& frame, std::uint32_t s);

// Turns and re-places the hero onto the neighbour edge `next` at vertex `s`; `away` runs
// along the held edge away from `s`. The new edge becomes the held ledge.
void passledgecorner(CLocomotionFrame& frame, std::uint32_t s, const CVector3f& away, std::int32_t next,
                     LedgeCorner corner);

// The overhang: keeps the hero one unit under a climbable ceiling, swings or drops him.
void ceilinghold(CLocomotionFrame& frame, CVector3f trial, const CVector3f& motion);

// The static byte of the overhang's one re-attachment; it outlives levels. Tests reset it.
bool ceilingreattached();
void setceilingreattached(bool value);
