#pragma once
// A carried weapon made from its template: the hero's pickups and the armed civilians'
// spawn build it alike.

#include <cstdint>
#include <vector>

#include "anim/animmodelaccess.h"
#include "scene/itemtemplates.h"

// GL texture of a mesh's first layer's first frame; 0 for a mesh without one.
std::uint32_t firstframetexture(const CModel& mesh);

// The first three axis points, as many as both lists hold.
void copyaxes(std::vector<CVector3f>& to, const std::vector<CVector3f>& from);

// Makes `weapon` an owned weapon of template `templ`, index `index` in the scene's weapon
// templates: its bones, mesh texture, type, attachment and effect points, axes, motions and
// a copy of the mesh with fresh render vertices appended. Ammunition, packs, shot interval
// and damage are left to the caller.
void fillcarriedweapon(CAnimModelAccess::CWeapon& weapon, const CWeaponProperties& templ, std::int32_t index);
