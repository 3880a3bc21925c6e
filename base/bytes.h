#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bounds-checked little-endian reader over a file held whole in memory. The first
// short read puts it into a failed state: that read and every later one yield zero
// and report false, so a caller may read a whole record and check once.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    bool ok() const { return !failed_; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return failed_ ? 0 : size_ - pos_; }
    std::size_t size() const { return size_; }

    bool u8(std::uint8_t& v);
    bool i8(std::int8_t& v);
    bool u16(std::uint16_t& v);
    bool i16(std::int16_t& v);
    bool u32(std::uint32_t& v);
    bool i32(std::int32_t& v);
    bool f32(float& v);
    bool f32s(float* v, std::size_t n);
    bool bytes(void* dst, std::size_t n);
    bool skip(std::size_t n);

    // A fixed name field of `field` bytes that may lack its terminator: at most
    // `field` bytes are taken, up to the first zero.
    bool name(std::string& out, std::size_t field);
    // The same into a char array of at least field + 1 bytes, always terminated.
    bool name(char* dst, std::size_t field);

    // A 32-bit element count for a list whose elements take at least `minelembytes`
    // bytes each in the file: refused (and the reader failed) when it exceeds `guard`
    // or when the bytes left cannot hold that many elements.
    enum class CountResult { ok, overguard, short_data };
    CountResult count(std::uint32_t& n, std::size_t minelembytes, std::uint64_t guard);

    // Marks the reader failed, e.g. when a decoded value is out of range.
    void fail() { failed_ = true; }

private:
    bool take(void* dst, std::size_t n);

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Little-endian writer into a growing buffer: the mirror of ByteReader.
class ByteWriter {
public:
    void u8(std::uint8_t v) { buf_.push_back(v); }
    void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
    void u16(std::uint16_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v);
    void f32s(const float* v, std::size_t n);
    void bytes(const void* src, std::size_t n);
    void zeros(std::size_t n) { buf_.insert(buf_.end(), n, 0); }
    // A fixed name field: the text cut to `field` bytes, zero-padded.
    void name(const std::string& s, std::size_t field);

    const std::vector<std::uint8_t>& data() const { return buf_; }
    std::vector<std::uint8_t>& data() { return buf_; }
    std::size_t size() const { return buf_.size(); }

private:
    std::vector<std::uint8_t> buf_;
};

// The largest file read whole: past it a file is refused before any byte is taken.
constexpr std::uint64_t wholefilelimit = std::uint64_t{1} << 29;

// How a whole-file read ended. Only regular files are opened, so a device, a named pipe or
// a socket can neither block the read nor feed it without end.
enum class WholeFile { ok, missing, notafile, toolarge, readerror };

// Reads a whole file of at most wholefilelimit bytes into memory; never throws. A folder
// counts as missing, as it could never be opened for reading.
WholeFile readwholefilechecked(const std::string& path, std::vector<std::uint8_t>& out);

// The reason for a message naming the file: "not a regular file", "larger than ...".
std::string wholefilereason(WholeFile result);

// readwholefilechecked, true when it gave the file.
bool readwholefile(const std::string& path, std::vector<std::uint8_t>& out);

// Replaces a file whole: written to a temporary file in the same folder with every
// write and the close checked, then renamed over the old one, so a failure never
// leaves a truncated file. False (and no temporary left) on any failure.
bool writefileatomic(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Appends bytes to a file (created when missing), checking the write and the close.
bool appendtofile(const std::string& path, const std::vector<std::uint8_t>& bytes);
