/*
 * Assembles TGA and GTX image files in memory and gives tests a temporary folder to store them in.
 * The folder exists as long as its ScratchFolder object, so returned paths must not outlive it.
 */
#include "imagefiles.h"

#include "base/bytes.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace testimages {

std::vector<std::uint8_t> tga(const TgaHeader& header, const std::vector<std::uint8_t>& pixels)
{
    ByteWriter w;
    // The length takes one byte, so the id may have at most 255 characters.
    w.u8(static_cast<std::uint8_t>(header.id.size()));
    w.u8(0); // no colour map
    w.u8(header.type);
    w.zeros(5); // colour map specification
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
    ByteWriter w;
    w.i32(channels);
    w.i32(width);
    w.i32(height);
    w.i32(format);
    w.bytes(pixels.data(), pixels.size());
    return w.data();
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> serial{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("imagetest-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // Process id and serial keep live folders apart; a leftover from an earlier process with the
    // same id is cleared here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    root_ = dir.string();
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::path(const std::string& relative) const
{
    return (std::filesystem::path(root_) / relative).string();
}

std::string ScratchFolder::write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const
{
    const std::filesystem::path file = path(relative);
    // Parent folders come first, so `relative` may name subfolders that do not exist yet.
    std::filesystem::create_directories(file.parent_path());
    if (!writefileatomic(file.string(), bytes))
        throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

} // namespace testimages
