/*
 * Builds TGA and GTX image files in memory; neither builder checks the pixel bytes against the
 * stated size.
 */
#include "tests/common/imagefiles.h"

#include "base/bytes.h"

namespace testimages {

std::vector<std::uint8_t> tga(const TgaHeader& header, const std::vector<std::uint8_t>& pixels)
{
    ByteWriter w;
    // The length field is one byte, so the id must not exceed 255 characters.
    w.u8(static_cast<std::uint8_t>(header.id.size()));
    w.u8(0); // no colour map
    w.u8(header.type);
    w.zeros(5); // colour map fields
    w.u16(0);   // x origin
    w.u16(0);   // y origin
    w.u16(header.width);
    w.u16(header.height);
    w.u8(header.bits);
    w.u8(header.descriptor);
    w.bytes(header.id.data(), header.id.size());
    w.bytes(pixels.data(), pixels.size());
    return w.data();
}

std::vector<std::uint8_t> gtx(std::int32_t channels, std::int32_t width, std::int32_t height,
                              std::int32_t format, const std::vector<std::uint8_t>& pixels)
{
    // Four 32-bit values make a 16-byte header, and the pixels follow unchanged.
    ByteWriter w;
    w.i32(channels);
    w.i32(width);
    w.i32(height);
    w.i32(format);
    w.bytes(pixels.data(), pixels.size());
    return w.data();
}

} // namespace testimages
