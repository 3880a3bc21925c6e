#pragma once
// Writers of the level file's item template and character records: the mirror of
// scene/levelreaders_items.h and scene/levelreaders_chars.h, field by field.

#include <array>
#include <string>

#include "anim/animmodel.h"
#include "npc/npc.h"
#include "scene/itemtemplates.h"
#include "tools/levelwriter.h"

void writeammunitionpackprops(LevelWriter& w, const CAmmunitionPackProperties& props);
void writesmallhealthpackprops(LevelWriter& w, const CSmallHealthPackProperties& props);
void writeletterprops(LevelWriter& w, const CLetterProperties& props);
void writevaluableprops(LevelWriter& w, const CValuablesProperties& props);
void writebackpackprops(LevelWriter& w, const CBackPackProperties& props);
// The shot sound is not stored: the reader derives it from the weapon type.
void writeweaponprops(LevelWriter& w, const CWeaponProperties& props);

// The image paths of the letters reader's previous, next and close buttons.
using LetterButtonPaths = std::array<std::string, 3>;

// A character record; the hero's carries the three button paths after its weapons.
void writeanimmodel(LevelWriter& w, const CAnimModel& model, const LetterButtonPaths* letterbuttons);
// A civilian template record; its character carries no buttons.
void writenpctemplate(LevelWriter& w, const CNPC_Template& templ);
