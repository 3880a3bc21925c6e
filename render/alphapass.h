#pragma once
// The frame is drawn twice: the opaque pass lets only fragments of alpha 0.5 and more through
// its alpha test, the translucent pass only those below. A draw none of whose fragments can
// pass the running pass's test is left out of it: what reaches the screen stays the same.
// Each texture's alpha range is classified when it is made; each draw multiplies it by the
// alpha of the colours that modulate it.

#include <cstddef>
#include <cstdint>
#include <span>

// Every fragment of a draw has its alpha in [lo, hi]. The full range says nothing is known.
struct AlphaRange {
    float lo = 0.0f;
    float hi = 1.0f;
};

// Fragments the two ranges' product can give: texture alpha modulated by a colour or by the
// layer beneath it (both lie in [0, 1]).
AlphaRange operator*(AlphaRange a, AlphaRange b);

enum class AlphaPass : std::uint8_t {
    all,          // no split: everything is drawn
    opaque,       // alpha test passes alpha of 0.5 and more
    translucent,  // alpha test passes alpha below 0.5
};

// The pass the drawers run in; the frame driver sets it around each pass.
void setalphapass(AlphaPass pass);
AlphaPass alphapass();

// Whether draws are left out at all (on by default). Off, every draw reaches GL as it would
// without the classification: the frame both ways must look the same.
void setskipdraws(bool on);
bool skipdraws();
// How many draws were left out so far (every answer of "cannot show" below counts one).
std::uint64_t drawsleftout();

// False only when no fragment whose alpha lies in `range` can pass the running pass's alpha
// test, with a margin for the rounding of filtering and modulation near 0.5. A range holding
// NaN can pass.
bool passcanshow(AlphaRange range);

// The colours' part: false only when no corner alpha in `colours` (RGBA per corner, the
// corners named by `corners`, or the first `count` corners), modulating texture alpha in
// `texture`, can give a fragment that passes the running pass's test. Interpolation stays
// between the corners' values; GL clamps them to [0, 1] first.
bool cornerscanshow(AlphaRange texture, std::span<const float> colours, std::span<const std::uint32_t> corners);
bool cornerscanshow(AlphaRange texture, std::span<const float> colours, std::size_t count);
// The same as cornerscanshow, by taking the corners' whole alpha range first: the plain form
// the faster one above is held to.
bool cornerscanshowplain(AlphaRange texture, std::span<const float> colours, std::span<const std::uint32_t> corners);

// The alpha a texture's fragments can have, from the image it is made of: `internalformat` is
// the texture's (GL_RGB8, GL_RGBA8, GL_LUMINANCE8), `format` the pixels' layout. Without an
// alpha channel every texel's alpha is 1. With one, its largest texel alpha bounds the
// fragments from above (filtering and mipmaps only average texels); from below nothing is
// promised, since a clamped edge or corner mixes in the transparent border.
AlphaRange imagealpharange(std::int32_t internalformat, std::int32_t format, std::span<const std::uint8_t> pixels);

// The classification of each texture name, kept beside GL's texture objects.
void settexturealpha(std::uint32_t texture, AlphaRange range);
// The full range for a texture never classified (or forgotten).
AlphaRange texturealpha(std::uint32_t texture);
void forgettexturealpha(std::uint32_t texture);
// A new GL context starts with no texture: names start again from 1.
void forgetalltexturealpha();
