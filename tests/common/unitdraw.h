#pragma once
// Header only: benchmarks use it without the test support library.

#include <cstdint>

namespace testsupport {

// A fixed stream of numbers in [0, 1) from a seed: the same every run, so a case that fails
// fails again.
struct UnitDraw {
    std::uint32_t state = 1;
    float operator()()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

}  // namespace testsupport
