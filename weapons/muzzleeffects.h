#pragma once
// What a resolved shot shows at the muzzle.

#include <cstdint>

class CAnimModel;
class CScene;

// The burst of the shooter's current weapon's emitter at its hand, and a short light from
// the shot origin on the world corners of the visible leaves that it reaches. No current
// weapon shows nothing.
void addmuzzleeffects(CScene& scene, const CAnimModel& shooter, std::uint32_t now);

// A stored light life in ms as a whole count: truncated, 0 for a negative or undefined
// value, at most the largest signed 32-bit count.
std::uint32_t muzzlelightlife(float lifetime);
