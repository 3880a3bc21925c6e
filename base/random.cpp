/*
 * Steps one shared 32-bit state and returns its bits 16 to 30, so state 1 draws 41 first.
 */
#include "base/random.h"

namespace {
std::uint32_t randstate = 1;
}

void gamesrand(std::uint32_t seed) { randstate = seed; }

int gamerand()
{
    randstate = randstate * 214013u + 2531011u;
    return static_cast<int>((randstate >> 16) & 0x7FFFu);
}
