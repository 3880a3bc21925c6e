/*
 * Builds and reads back the 256-byte records of the finished-levels file.
 */
#include "hudsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

std::vector<std::uint8_t> levelrecord(const std::string& name)
{
    std::vector<std::uint8_t> record(256, 0);
    std::copy(name.begin(), name.end(), record.begin());
    return record;
}

std::string recordnames(const std::vector<std::uint8_t>& file)
{
    EXPECT_EQ(file.size() % 256, 0u) << "whole records only";
    std::string names;
    // A partial record at the end is not read; the size check above reports it. Records for "A"
    // and "B" come back as "A|B|".
    for (std::size_t at = 0; at + 256 <= file.size(); at += 256) {
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(at);
        const auto end = std::find(begin, begin + 256, 0);
        EXPECT_TRUE(std::all_of(end, begin + 256, [](std::uint8_t b) { return b == 0; })) << "zero padding";
        names += std::string(begin, end) + "|";
    }
    return names;
}
