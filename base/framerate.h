#pragma once
// The rate the game shows and steps its frames at; the physics that predicts a flight frame by
// frame steps at the same rate.

inline constexpr int kFramesPerSecond = 26;
