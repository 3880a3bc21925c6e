#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

// The game's one pseudo-random generator: the classic C runtime rule, so the same
// seed gives the same draws on every machine.
inline constexpr int gamerandmax = 32767;

// Restarts the sequence (the game seeds it from the tick count before each decision).
void gamesrand(std::uint32_t seed);

// Next draw in 0..gamerandmax.
int gamerand();

// The standard shuffle on the game's generator: entry i (i = 1 .. n - 1 in turn) swaps with
// entry draw mod (i + 1). n - 1 draws, none for a list of one entry.
template <class List>
void gameshuffle(List& list)
{
    for (std::size_t i = 1; i < std::size(list); ++i)
        std::swap(list[i], list[static_cast<std::size_t>(gamerand()) % (i + 1)]);
}
