#pragma once
// The levels folder of the game folder and the look-up of one level's folder in it, shared
// by the level load of both modes and the installation.

#include <string>
#include <vector>

#include "platform/platform.h"

// Folder of the levels, relative to the game folder.
inline constexpr const char* levelsfolder = "levels";

// The entries of the levels folder, sorted by name; false when the folder cannot be opened.
bool listlevelsfolder(std::vector<platform::DirEntry>& entries);

// Path of the level folder: "levels/" and the entry of "levels" whose name equals
// `levelname` byte for byte (case-sensitive, whole name); empty when none does. A matching
// file gives its path too, which then fails to open as a level. When "levels" itself
// cannot be opened, shows "Unable To Open Levels Directory" and returns false.
bool findleveldirectory(const std::string& levelname, std::string& path);
