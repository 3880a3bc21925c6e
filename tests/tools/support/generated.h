#pragma once
// The sample game folder, written once per test program under the temporary folder and
// removed at exit; tests read it and must not change it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/scratchfolder.h"

namespace generated {

// The folder's root (the generator's run succeeded, or the program stops with its reason).
const std::filesystem::path& folder();

// The bytes of a file of the folder; empty when it is missing.
std::vector<std::uint8_t> bytes(const std::string& relative);

// The fifteen menu image paths the menu build loads.
std::vector<std::string> menuimagepaths();

using testsupport::ScratchFolder;

} // namespace generated
