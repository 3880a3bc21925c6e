#pragma once
// The steps of a frame's hints after the edge stop, each writing its part of a `CMoveHints`
// record. `updatemovehints` runs them into the scene's record; they may also be run into a
// record of one's own, its edge stop set as wanted, to work the words out afresh without
// stepping the scene's.

#include "player/movehints.h"

class CScene;

// The world near him into `hints`: the octree leaves round him, the faces the movement collides
// with there, their hang edges, and a fresh frame of the table of ways. The steps below read it.
void gathermoveworld(const CScene& scene, CMoveHints& hints);

// The move words into `hints.move`, by the edge stop `hints` holds: while he hangs from a ledge
// or climbs, that D must stay held and Up with it takes him up; while a door he used is stopped
// because he stands in its swing, "Ctrl" once a press would set it going, else the taps back out
// of its swing (or on, stepped out of reach) and then Ctrl; "hold D, then Up+D: climb" while a climbable
// wall rises before him within a step, "hold D: hang" before a rim D would catch; the jump,
// hang-down, edge, door and blocked words; empty otherwise.
void workoutmovewords(const CScene& scene, CMoveHints& hints);

// The item hint into `hints` (`hasitem`, `itemnear`, `item`, `reach`): "Ctrl" over an item a
// press takes now; under the faint icon of one a step or two away, the way it lies ("ahead",
// "behind", "left" or "right") and the keys that take him onto it, after a colon (none while he
// is in a step a press would wait for); empty with no hint.
void workoutitemhint(const CScene& scene, CMoveHints& hints);

// The count lines into `hints.valuables` and `hints.items`, after the item hint: "N left" of the
// valuables and "items: N left" of the other items a press would take, each with the way the
// nearest lies from him ("N left (nearest: ahead, 4 m)"; "behind", "left", "right"; ", up high"
// or ", below" after the distance when it lies well above or below him); empty once none is
// left. The item the item hint shows a step or two away is named the way its step words say.
void workoutitemsleft(const CScene& scene, CMoveHints& hints);
