#pragma once
// Motions and rotations for skeleton tests built on the sample hero.

#include <cmath>
#include <cstdint>
#include <vector>

#include "anim/animmodel.h"

namespace animtest {

inline CQuaternion turnabouty(float angle) { return {std::cos(angle / 2.0f), 0.0f, std::sin(angle / 2.0f), 0.0f}; }
inline CQuaternion turnaboutx(float angle) { return {std::cos(angle / 2.0f), std::sin(angle / 2.0f), 0.0f, 0.0f}; }
inline CQuaternion turnaboutz(float angle) { return {std::cos(angle / 2.0f), 0.0f, 0.0f, std::sin(angle / 2.0f)}; }

// A motion whose three tracks hold a key at each of `times` (identity rotation, zero
// position, unit scale), finished like every motion fresh from a level.
CAnimotion timedmotion(std::int32_t id, const std::vector<std::uint32_t>& times);

// Appends `motion` to every bone of the character; gives its index.
std::int32_t addmotion(CAnimModel& character, const CAnimotion& motion);

// Sets the start and the elapsed time of each of the motion's tracks.
void settrack(CAnimotion& motion, std::uint32_t start, std::uint32_t elapsed);

} // namespace animtest
