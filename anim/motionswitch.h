#pragma once
#include <cstdint>

class CAnimModel;
struct CBone;

// Leaves the bone's current motion (finished cleared, cursors back to the start) and makes
// the motion at its nextindex current under its wantedid, chaining each track's start to
// the end of the old one: an old motion that never started makes the new one start at its
// own start times, one whose last key is at 0 (a pose) makes that track start `now`.
void switchbonemotion(CBone& bone, std::uint32_t now);

// The index of the first motion of `bone` with id `id`, or -1.
std::int32_t findmotion(const CBone& bone, std::int32_t id);

// Shows the box for a wanted motion that the bone lacks (once a level, then logged).
void reportmissingmotion();

// Marks finished the current motion of every upper-body bone (the torso chain past the
// root, the arms, the head) and writes `motion` into the torso, arms and head slots, so the
// bone update of this frame starts it there.
void switchupperbodyatonce(CAnimModel& character, std::int32_t motion);

// The same for the whole body: the root and legs as well, and all four slots.
void switchatonce(CAnimModel& character, std::int32_t motion);

// The upper body takes over the legs' slot and the first leg bone's current motion at its
// phase: finished byte, key cursors, start and elapsed times of every track. A bone that
// lacks the legs' motion index keeps its own; a track too short for the copied cursors
// starts its key search afresh from the copied start time.
void putupperbodyinstep(CAnimModel& character);
