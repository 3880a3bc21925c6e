#pragma once
// The armed civilian's weapon sequence: draw, ready, raise, aim at the hero, lower, holster.

#include <cstdint>

#include "anim/animmodelaccess.h"

class CNPC;
class CAnimModel;

// One row of the sequence for `weapon` (the civilian's current weapon): each state waits
// for the arms' motion to end; state 4 turns the civilian toward the hero and tilts its
// head at the hero's chest while the weapon's aim flag is set.
void updateweaponsequence(CNPC& npc, CAnimModelAccess::CWeapon& weapon, const CAnimModel& hero, std::uint32_t tick);
