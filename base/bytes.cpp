/*
 * Decodes and encodes little-endian data in memory, and moves whole files between disk and byte
 * vectors. The reader's typed reads all end in take, which checks the bounds and advances the
 * position; skip and name repeat that check because they don't copy a whole field out. Multi-byte
 * values are put together and split by shifts, so the host's byte order doesn't matter. A
 * ByteReader only points into the bytes it is given, so a vector filled by readwholefile must
 * outlive it unchanged. The file functions report failure through their results.
 */
#include "base/bytes.h"

#include <filesystem>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

bool ByteReader::take(void* dst, std::size_t n)
{
    // pos_ never passes size_, so the subtraction can't wrap, whereas pos_ + n could for a huge n.
    // With size_ 10 and pos_ 8, a read of 4 fails because 4 > 2, and pos_ stays at 8.
    if (failed_ || n > size_ - pos_) {
        failed_ = true;
        std::memset(dst, 0, n);
        return false;
    }
    // A default-built reader has a null data_, which memcpy must not be given even for zero bytes.
    if (n)
        std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::u8(std::uint8_t& v) { return take(&v, 1); }

bool ByteReader::i8(std::int8_t& v)
{
    std::uint8_t b;
    bool r = u8(b);
    v = static_cast<std::int8_t>(b);
    return r;
}

bool ByteReader::u16(std::uint16_t& v)
{
    std::uint8_t b[2];
    bool r = take(b, 2);
    // The bytes 34 12 (hex) give 0x1234.
    v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return r;
}

bool ByteReader::i16(std::int16_t& v)
{
    std::uint16_t u;
    bool r = u16(u);
    v = static_cast<std::int16_t>(u);
    return r;
}

bool ByteReader::u32(std::uint32_t& v)
{
    std::uint8_t b[4];
    bool r = take(b, 4);
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return r;
}

bool ByteReader::i32(std::int32_t& v)
{
    std::uint32_t u;
    bool r = u32(u);
    v = static_cast<std::int32_t>(u);
    return r;
}

bool ByteReader::f32(float& v)
{
    std::uint32_t u;
    bool r = u32(u);
    // Copies the bit pattern instead of converting the number: the bytes 00 00 80 3F give 1.0, not
    // 1065353216.
    std::memcpy(&v, &u, 4);
    return r;
}

bool ByteReader::f32s(float* v, std::size_t n)
{
    bool r = true;
    // f32 stands left of && so that it still runs after a failure and sets the remaining floats to
    // zero.
    for (std::size_t i = 0; i < n; ++i)
        r = f32(v[i]) && r;
    return r;
}

bool ByteReader::bytes(void* dst, std::size_t n) { return take(dst, n); }

bool ByteReader::skip(std::size_t n)
{
    if (failed_ || n > size_ - pos_) {
        failed_ = true;
        return false;
    }
    pos_ += n;
    return true;
}

bool ByteReader::name(std::string& out, std::size_t field)
{
    out.clear();
    if (failed_ || field > size_ - pos_) {
        failed_ = true;
        return false;
    }
    const char* p = reinterpret_cast<const char*>(data_ + pos_);
    std::size_t len = 0;
    while (len < field && p[len] != 0)
        ++len;
    out.assign(p, len);
    // The whole field is passed over, however short the text: an 8-byte field holding "ab" and a
    // zero gives two characters and moves on by 8.
    pos_ += field;
    return true;
}

// After a failed read dst holds an empty string. Bytes behind the terminator keep their old
// contents.
bool ByteReader::name(char* dst, std::size_t field)
{
    std::string s;
    bool r = name(s, field);
    std::memcpy(dst, s.data(), s.size());
    dst[s.size()] = 0;
    return r;
}

// A refused n keeps the value read from the file, so the result must be checked before n sizes
// anything. A minelembytes of 0 turns off the check against the bytes left.
ByteReader::CountResult ByteReader::count(std::uint32_t& n, std::size_t minelembytes, std::uint64_t guard)
{
    if (!u32(n))
        return CountResult::short_data;
    if (n > guard) {
        failed_ = true;
        return CountResult::overguard;
    }
    // Multiplied in 64 bits so that a large count can't wrap to a small product. A count of 1000
    // with 12-byte elements needs 12000 bytes left.
    if (minelembytes && static_cast<std::uint64_t>(n) * minelembytes > size_ - pos_) {
        failed_ = true;
        return CountResult::short_data;
    }
    return CountResult::ok;
}

void ByteWriter::u16(std::uint16_t v)
{
    buf_.push_back(static_cast<std::uint8_t>(v));
    buf_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v)
{
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        buf_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    u32(u);
}

void ByteWriter::f32s(const float* v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        f32(v[i]);
}

// src must not point into this writer's own buffer, which the insert may move.
void ByteWriter::bytes(const void* src, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(src);
    buf_.insert(buf_.end(), p, p + n);
}

// Text that fills the field gets no terminator, a case ByteReader::name accepts.
void ByteWriter::name(const std::string& s, std::size_t field)
{
    std::size_t n = s.size() < field ? s.size() : field;
    bytes(s.data(), n);
    zeros(field - n);
}

// Use out only when the result is ok: after readerror it may hold the part read so far.
WholeFile readwholefilechecked(const std::string& path, std::vector<std::uint8_t>& out)
{
    out.clear();
    // The type and length are asked before the open: opening a pipe without a writer waits
    // for one, and a device has no end.
    std::error_code error;
    // status follows symbolic links, so a link is judged by its target.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return WholeFile::missing;
    if (!std::filesystem::is_regular_file(status))
        return WholeFile::notafile;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error)
        return WholeFile::readerror;
    if (length > wholefilelimit)
        return WholeFile::toolarge;
    // Closed on every way out.
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rb"));
    std::FILE* f = file.get();
    if (!f)
        return WholeFile::missing;
    try {
        // Read straight into storage of the file's length: no chunk copies and no growth of
        // the vector (every new block of a large one is fresh memory the system must map). A
        // file that grows meanwhile is read on in chunks, up to the limit.
        out.resize(static_cast<std::size_t>(length));
        const std::size_t got = length ? std::fread(out.data(), 1, out.size(), f) : 0;
        out.resize(got);
        // A file that shrank since its length was asked still counts as ok, with the bytes it had.
        if (got < length)
            return std::ferror(f) ? WholeFile::readerror : WholeFile::ok;
        std::uint8_t chunk[65536];
        for (;;) {
            const std::size_t more = std::fread(chunk, 1, sizeof chunk, f);
            // Checked before the chunk is appended, so out never grows past the limit.
            if (out.size() + more > wholefilelimit) {
                out.clear();
                return WholeFile::toolarge;
            }
            out.insert(out.end(), chunk, chunk + more);
            // A short chunk means the end or an error. If exactly 65536 bytes were left, one more
            // round reads 0 and stops here.
            if (more < sizeof chunk)
                return std::ferror(f) ? WholeFile::readerror : WholeFile::ok;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as toolarge, with out left empty, instead of being
        // thrown.
        out = {};
        return WholeFile::toolarge;
    }
}

std::string wholefilereason(WholeFile result)
{
    switch (result) {
    case WholeFile::ok:
        return "read";
    case WholeFile::missing:
        return "cannot be opened";
    case WholeFile::notafile:
        return "not a regular file";
    case WholeFile::toolarge:
        // Shifting by 20 turns bytes into megabytes: 2^29 gives 512.
        return "larger than " + std::to_string(wholefilelimit >> 20) + " MB";
    case WholeFile::readerror:
        return "cannot be read";
    }
    return "cannot be read";
}

bool readwholefile(const std::string& path, std::vector<std::uint8_t>& out)
{
    return readwholefilechecked(path, out) == WholeFile::ok;
}

bool writefileatomic(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Kept beside the target because a rename can't cross file systems.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool good = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before && so that the flush and the close below happen even after a failed
    // write.
    good = std::fflush(f) == 0 && good;
    good = std::fclose(f) == 0 && good;
    // The old file stays untouched up to this point, and the temporary one is closed before it
    // takes the name.
    if (good)
        good = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!good)
        std::remove(temp.c_str());
    return good;
}

// Writes in place without a temporary file, so a failure midway can leave part of the bytes
// appended.
bool appendtofile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f)
        return false;
    bool good = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    good = std::fflush(f) == 0 && good;
    good = std::fclose(f) == 0 && good;
    return good;
}
