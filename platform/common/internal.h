#pragma once
// Shared between the two backends; never included by game code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// One decoded cursor image, straight (not premultiplied) RGBA rows from the top.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotx = 0;
    int hoty = 0;
    std::vector<std::uint8_t> rgba;
};

// A loaded cursor: one image, or the frames of an animated cursor shown in `steps`
// order, each for its own time.
struct CursorData {
    struct Step {
        std::size_t frame = 0;
        std::uint32_t ms = 0;
    };
    std::vector<CursorImage> frames;
    std::vector<Step> steps; // empty for a still cursor
    std::uint32_t cycle = 0; // sum of the steps' times

    // The frame to show at `tick` (the animation runs from tick 0 on).
    std::size_t frameat(std::uint32_t tick) const;
};

// An animated cursor holds at most this many frames of at most this many decoded bytes
// in all; a file past either is refused.
inline constexpr std::size_t maxanimframes = 256;
inline constexpr std::size_t maxanimbytes = std::size_t{32} << 20;

// Decoders of cursor files held whole in memory; false (and `out` untouched) on any
// malformed, truncated or unsupported content.
bool parsecurfile(const std::vector<std::uint8_t>& bytes, CursorImage& out);
bool parseanifile(const std::vector<std::uint8_t>& bytes, CursorData& out);
// Either kind, told apart by content.
bool parsecursorfile(const std::vector<std::uint8_t>& bytes, CursorData& out);

// Reads a whole file; false when it cannot be opened or read.
bool readfilebytes(const std::string& path, std::vector<std::uint8_t>& out);

// ASCII letters compared without case, as the original file system does.
bool sameignoringcase(const std::string& a, const std::string& b);

// True when something exists at the path.
bool pathexists(const std::string& path);

// The backend's hook when a cursor is released (drops what it built from it).
void backendforgetcursor(CursorHandle cursor);

// Classic show-cursor display counter.
class ShowCounter {
public:
    int step(bool show) { return show ? ++count_ : --count_; }
    int count() const { return count_; }
    bool visible() const { return count_ >= 0; }
    void reset() { count_ = 0; }

private:
    int count_ = 0;
};

// Little-endian reader over bytes in memory: a short read fails the reader for good and
// yields zeros, so a record can be read whole and checked once.
class LeReader {
public:
    LeReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
    const std::uint8_t* here() const { return data_ + pos_; }
    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::uint32_t u32be();
    bool skip(std::size_t n);
    void fail() { ok_ = false; }

private:
    std::uint64_t take(std::size_t n);
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace platform
