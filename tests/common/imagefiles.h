#pragma once
// Image files for tests, built byte by byte, and a scratch folder to hold them.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/scratchfolder.h"

namespace testimages {

struct TgaHeader {
    std::uint8_t type = 2; // uncompressed true colour
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bits = 24;
    std::string id;              // image id field
    std::uint8_t descriptor = 0; // 0x20: top-left origin
};

std::vector<std::uint8_t> tga(const TgaHeader& header, const std::vector<std::uint8_t>& pixels);
std::vector<std::uint8_t> gtx(std::int32_t channels, std::int32_t width, std::int32_t height,
                              std::int32_t format, const std::vector<std::uint8_t>& pixels);

using testsupport::ScratchFolder;

} // namespace testimages
