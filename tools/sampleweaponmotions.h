#pragma once
// The weapon handling's upper-body motions for characters of the sample skeleton.

#include "anim/animmodel.h"

namespace samplelevel {

// Adds to every bone of a character with the 33-bone sample skeleton (samplelevels.h) the
// ten motions of each of the five weapon types, ids weaponanimoid(type, step): drawing from
// the right thigh in two halves, the ready hold, the reload, raising to the aim, the aim
// pose (the weapon level and straight ahead, both hands on it), the recoil of a shot,
// lowering, and holstering in two halves back to the arms at rest. Only the arms move; the
// rest of the body keeps the bind pose, as these play on the upper body alone. The two holds
// are single-key poses: they end on every frame, so the handling reads the buttons at once.
void addweaponmotions(CAnimModel& character);

} // namespace samplelevel
