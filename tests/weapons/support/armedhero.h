#pragma once
// A small armed hero for the weapon tests: 33 bones that all hold the same short motions,
// the usual body-part lists, and one owned weapon with its ten motions.

#include <cstdint>
#include <string>

#include "anim/animmodel.h"
#include "scene/itemtemplates.h"

namespace weapontest {

// The weapon's ten motions use ids kFirstWeaponMotion to kFirstWeaponMotion + 9, in the
// template's order; every bone also holds ST_STAND (0) and a jump (kJumpMotion).
constexpr std::int32_t kFirstWeaponMotion = 200;
constexpr std::int32_t kJumpMotion = 20;
constexpr std::int32_t kHolsterBone = 5;
constexpr std::int32_t kHandBone = 15;

// The hero standing at (100, 0, 50) with every bone at a distinct position, the weapon
// owned, current and holstered. Bone rotations are the identity.
CAnimModel armedhero();

// The weapon's template: one shot per 100 ms, range 1000, muzzle at 10 along the weapon's
// forward axis, firing motion the tenth weapon motion, sound `sound`.
CWeaponProperties pistol(const std::string& sound);

// The hero's weapon.
CAnimModelAccess::CWeapon& heldweapon(CAnimModel& hero);

// The motion the bone plays now.
std::int32_t playing(const CAnimModel& hero, std::uint32_t bone);

// Marks every bone's current motion finished or not.
void setfinished(CAnimModel& hero, bool finished);

} // namespace weapontest
