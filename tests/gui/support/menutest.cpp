/*
 * Sets the global screen size for an object's lifetime, writes configuration and single-colour
 * image bytes field by field, and turns upward y values into window rows.
 */
#include "menutest.h"

#include "base/bytes.h"
#include "gui/guitextures.h"
#include "shell/ogl.h"

namespace menutest {

// The old sizes are saved before the body overwrites the globals, so nested screens must end in
// reverse order.
Screen::Screen(int width, int height)
    : width_(screenwidth), height_(screenheight), fwidth_(fscreenwidth), fheight_(fscreenheight)
{
    screenwidth = width;
    screenheight = height;
    fscreenwidth = static_cast<float>(width);
    fscreenheight = static_cast<float>(height);
}

Screen::~Screen()
{
    screenwidth = width_;
    screenheight = height_;
    fscreenwidth = fwidth_;
    fscreenheight = fheight_;
}

Bytes configbytes(std::int32_t width, std::int32_t height, std::int32_t reserved, std::int32_t volume)
{
    ByteWriter w;
    w.i32(width);
    w.i32(height);
    w.i32(reserved);
    w.i32(volume);
    return w.data();
}

Bytes solidgtx(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    constexpr std::int32_t glrgba = 0x1908;
    ByteWriter w;
    w.i32(4);
    w.i32(width);
    w.i32(height);
    w.i32(glrgba);
    for (int i = 0; i < width * height; ++i) {
        w.u8(r);
        w.u8(g);
        w.u8(b);
        w.u8(a);
    }
    return w.data();
}

void buildmenus(CGuiEngine& gui) { loadguitextures(gui, 1); }

// On a screen 600 high, y = 100 gives row 500.
int row(int y) { return screenheight - y; }

} // namespace menutest
