#include "render/alphapass.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace {

// Fragments within this of 0.5 may round either way in filtering, modulation and the test.
constexpr float kMargin = 4.0f / 255.0f;
constexpr float kBelow = 0.5f - kMargin;  // every fragment under this fails the opaque test
constexpr float kAbove = 0.5f + kMargin;  // every fragment from this on fails the translucent test

AlphaPass runningpass = AlphaPass::all;
bool skipping = true;
std::uint64_t leftout = 0;
// Indexed by texture name; names GL hands out are small and dense.
std::vector<AlphaRange> textureclasses;

// GL clamps a corner's colour into [0, 1] before it is interpolated.
float clampedalpha(float a) { return a > 1.0f ? 1.0f : a; }

// Whether one corner's alpha can give a passing fragment with the texture's range.
bool cornershows(AlphaPass pass, AlphaRange texture, float alpha)
{
    const float a = clampedalpha(alpha);
    if (pass == AlphaPass::opaque)
        return !(a * texture.hi < kBelow);
    return !(a * texture.lo >= kAbove);
}

template <typename CornerAt>
bool anycornershows(AlphaRange texture, std::size_t count, CornerAt corner)
{
    if (!skipping || runningpass == AlphaPass::all)
        return true;
    const AlphaPass pass = runningpass;
    for (std::size_t i = 0; i < count; ++i)
        if (cornershows(pass, texture, corner(i)))
            return true;
    ++leftout;
    return false;
}

}  // namespace

AlphaRange operator*(AlphaRange a, AlphaRange b) { return {a.lo * b.lo, a.hi * b.hi}; }

void setalphapass(AlphaPass pass) { runningpass = pass; }
AlphaPass alphapass() { return runningpass; }
void setskipdraws(bool on) { skipping = on; }
std::uint64_t drawsleftout() { return leftout; }
bool skipdraws() { return skipping; }

bool passcanshow(AlphaRange range)
{
    if (!skipping)
        return true;
    bool shows = true;
    switch (runningpass) {
    case AlphaPass::opaque:
        shows = !(range.hi < kBelow);
        break;
    case AlphaPass::translucent:
        shows = !(range.lo >= kAbove);
        break;
    case AlphaPass::all:
        break;
    }
    leftout += shows ? 0 : 1;
    return shows;
}

bool cornerscanshow(AlphaRange texture, std::span<const float> colours, std::span<const std::uint32_t> corners)
{
    return anycornershows(texture, corners.size(), [&](std::size_t i) { return colours[4 * corners[i] + 3]; });
}

bool cornerscanshow(AlphaRange texture, std::span<const float> colours, std::size_t count)
{
    return anycornershows(texture, count, [&](std::size_t i) { return colours[4 * i + 3]; });
}

bool cornerscanshowplain(AlphaRange texture, std::span<const float> colours, std::span<const std::uint32_t> corners)
{
    if (corners.empty())
        return !skipping || runningpass == AlphaPass::all;  // nothing a test could pass
    AlphaRange colour{1.0f, 0.0f};
    for (std::uint32_t c : corners) {
        const float a = colours[4 * c + 3];
        if (a != a)
            return true;  // GL's clamp of NaN is not defined: it may show anywhere
        colour.lo = std::min(colour.lo, std::clamp(a, 0.0f, 1.0f));
        colour.hi = std::max(colour.hi, std::clamp(a, 0.0f, 1.0f));
    }
    return passcanshow(texture * colour);
}

AlphaRange imagealpharange(std::int32_t internalformat, std::int32_t format, std::span<const std::uint8_t> pixels)
{
    if (internalformat != GL_RGBA8)
        return {1.0f, 1.0f};
    if (format != GL_RGBA)
        return {};
    std::uint8_t most = 0;
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        most = std::max(most, pixels[i]);
    return {0.0f, static_cast<float>(most) / 255.0f};
}

void settexturealpha(std::uint32_t texture, AlphaRange range)
{
    if (texture >= textureclasses.size())
        textureclasses.resize(static_cast<std::size_t>(texture) + 1);
    textureclasses[texture] = range;
}

AlphaRange texturealpha(std::uint32_t texture)
{
    return texture < textureclasses.size() ? textureclasses[texture] : AlphaRange{};
}

void forgettexturealpha(std::uint32_t texture)
{
    if (texture < textureclasses.size())
        textureclasses[texture] = AlphaRange{};
}

void forgetalltexturealpha() { textureclasses.clear(); }
