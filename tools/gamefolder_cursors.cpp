// Cursor files: a .cur holding one 32-bit bitmap with its mask, and an .ani whose frames
// are such .cur files.

#include <cmath>
#include <numbers>

#include "base/bytes.h"
#include "tools/gamefolder.h"
#include "tools/gamefolder_canvas.h"

namespace gamefolder {

namespace {

constexpr int cursorside = 32;

// A cursor file of one image: directory, entry, then the bitmap (colour rows and the
// transparency mask, both bottom row first).
std::vector<std::uint8_t> curfile(const Canvas& image, int hotx, int hoty)
{
    const int w = image.width(), h = image.height();
    const std::vector<std::uint8_t> colours = pixelbytes(image, true, true);
    const int maskrow = ((w + 31) / 32) * 4;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskrow) * h, 0);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            if (image.at(x, h - 1 - row).a < 0.5f / 255.0f)
                mask[static_cast<std::size_t>(row) * maskrow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));

    constexpr std::uint32_t headerbytes = 6 + 16;
    const std::uint32_t bitmapbytes = static_cast<std::uint32_t>(40 + colours.size() + mask.size());
    ByteWriter out;
    out.u16(0); // reserved
    out.u16(2); // cursor
    out.u16(1); // one image
    out.u8(static_cast<std::uint8_t>(w));
    out.u8(static_cast<std::uint8_t>(h));
    out.u8(0); // no palette
    out.u8(0);
    out.u16(static_cast<std::uint16_t>(hotx));
    out.u16(static_cast<std::uint16_t>(hoty));
    out.u32(bitmapbytes);
    out.u32(headerbytes);
    out.u32(40);
    out.i32(w);
    out.i32(2 * h); // colours and mask together
    out.u16(1);     // planes
    out.u16(32);    // bits per pixel
    out.u32(0);     // uncompressed
    out.u32(static_cast<std::uint32_t>(colours.size() + mask.size()));
    out.zeros(16);  // resolution, palette counts
    out.bytes(colours.data(), colours.size());
    out.bytes(mask.data(), mask.size());
    return std::move(out.data());
}

// A RIFF chunk: tag, length, body and the pad byte that keeps chunks on even offsets.
void chunk(ByteWriter& out, const char tag[4], const std::vector<std::uint8_t>& body)
{
    out.bytes(tag, 4);
    out.u32(static_cast<std::uint32_t>(body.size()));
    out.bytes(body.data(), body.size());
    if (body.size() % 2)
        out.u8(0);
}

Canvas busyframe(int frame, int frames)
{
    Canvas c(cursorside, cursorside);
    const double centre = cursorside / 2.0;
    for (int i = 0; i < frames; ++i) {
        const double a = 2 * std::numbers::pi * i / frames;
        const double x = centre + 10 * std::cos(a), y = centre + 10 * std::sin(a);
        // The dot at the frame's place is brightest; the ones behind it fade.
        const int behind = (frame - i + frames) % frames;
        const float light = 1.0f - static_cast<float>(behind) / frames;
        c.fill(ellipse(x, y, 4, 4), {0.0f, 0.0f, 0.0f, 0.9f});
        c.fill(ellipse(x, y, 3, 3), mix(rgb(60, 70, 110), rgb(250, 250, 255), light));
    }
    return c;
}

} // namespace

std::vector<std::uint8_t> staticcursor()
{
    Canvas c(cursorside, cursorside);
    const Contour arrow{{1, 1}, {1, 24}, {7, 18.5}, {11, 27.5}, {14.5, 26}, {10.5, 17}, {18, 17}};
    const std::vector<float> mask = coverage(cursorside, cursorside, polygon(arrow));
    c.fillmask(grow(mask, cursorside, cursorside, 1), rgb(0, 0, 0));
    c.fillmask(mask, rgb(255, 255, 255));
    return curfile(c, 1, 1);
}

std::vector<std::uint8_t> busycursor()
{
    constexpr int frames = 8;
    constexpr std::uint32_t jiffies = 6; // 1/60 s each: 100 ms a frame

    ByteWriter header;
    header.u32(36); // header size
    header.u32(frames);
    header.u32(frames); // steps
    header.zeros(16);   // width, height, bits, planes: taken from the frames
    header.u32(jiffies);
    header.u32(1); // frames are icon files, shown in order

    ByteWriter framelist;
    framelist.bytes("fram", 4);
    for (int f = 0; f < frames; ++f)
        chunk(framelist, "icon", curfile(busyframe(f, frames), cursorside / 2, cursorside / 2));

    ByteWriter body;
    body.bytes("ACON", 4);
    chunk(body, "anih", header.data());
    chunk(body, "LIST", framelist.data());

    ByteWriter out;
    chunk(out, "RIFF", body.data());
    return std::move(out.data());
}

} // namespace gamefolder
