#pragma once
// The armed civilian's part of the carried-weapon step.

#include <cstdint>
#include <vector>

#include "anim/animmodelaccess.h"

class CAnimModel;
struct CBillBoardsManager;
struct CModelEx;
struct CWeaponProperties;

// The civilian's aim and shot with a weapon in hand, after the weapon is placed: follows
// `weaponsequence`, tests its line of fire against `blocking` and may fire at `hero`.
void updatecivilianweapon(CAnimModelAccess::CWeapon& weapon, CAnimModel& owner, std::uint32_t tick,
                          const CWeaponProperties& properties, const std::vector<const CModelEx*>& blocking,
                          const CAnimModel& hero, std::int32_t weaponsequence, CBillBoardsManager& billboards,
                          const std::vector<std::uint32_t>& gunblasttextures);
