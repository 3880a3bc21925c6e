#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shellsupport.h"

// One record of the finished-levels file: the name, zero-padded to 256 bytes.
std::vector<std::uint8_t> levelrecord(const std::string& name);

// The records of the finished-levels file, each followed by "|", its padding checked.
std::string recordnames(const std::vector<std::uint8_t>& file);
