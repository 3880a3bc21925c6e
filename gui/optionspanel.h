#pragma once
#include <cstdint>

// The screen sizes the Options panel offers, by index: 640x480, 800x600, 1024x768.
struct CResolution {
    std::int32_t width;
    std::int32_t height;
    const char* name;
};
inline constexpr CResolution resolutions[] = {{640, 480, "640x480"}, {800, 600, "800x600"}, {1024, 768, "1024x768"}};

// Index of a configured screen width; a width the panel does not offer counts as 800x600.
std::uint32_t resolutionindex(std::int32_t width);
