#pragma once
// The squat-to-pick pickup, finished from the vitals step while its motion plays.

#include <cstdint>

class CScene;

// Takes the item the pending squat pickup names once the root of the squat motion reached
// its pick key (or any later key: a long frame may jump past the window), then spends the
// pickup. `ending` is set in the frame the squat motion is found finished: the pickup is
// then spent whether or not it was taken.
void completesquatpick(CScene& scene, std::uint32_t tick, bool ending);
