// Cursor files, still (.cur) and animated (.ani), told apart by content as the loader does.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/common/internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    platform::CursorData cursor;
    // A refused file is a normal outcome; the checks below apply only to cursors the parser
    // accepted.
    if (!platform::parsecursorfile(bytes, cursor))
        return 0;
    std::size_t decoded = 0;
    for (const platform::CursorImage& image : cursor.frames) {
        // Four bytes per pixel, so 32 x 32 needs 4096; the cast comes first so that the whole
        // product is computed in size_t.
        fuzzsupport::require(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4,
                             "a frame's pixels do not match its size");
        decoded += image.rgba.size();
    }
    // A single frame is exempt from both limits; with two or more, the frame count and the summed
    // pixel bytes must each hold.
    fuzzsupport::require(cursor.frames.size() == 1 || (cursor.frames.size() <= platform::maxanimframes &&
                                                       decoded <= platform::maxanimbytes),
                         "an animated cursor past its limits was taken");
    for (const platform::CursorData::Step& step : cursor.steps)
        fuzzsupport::require(step.frame < cursor.frames.size(), "a step names a missing frame");
    return 0;
}
