#pragma once
#include <cstdint>

// The game's one pseudo-random generator: the classic C runtime rule, so the same
// seed gives the same draws on every machine.
inline constexpr int gamerandmax = 32767;

// Restarts the sequence (the game seeds it from the tick count before each decision).
void gamesrand(std::uint32_t seed);

// Next draw in 0..gamerandmax.
int gamerand();
