#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "npc/worldgrid.h"

// The level's navigation grid file "world.gbn", beside its level file: the grid
// whole in member order, little-endian and packed, no header magic.

// Writes `grid` to `leveldirectory` + "/world.gbn" ("levels/<name>"). The file is
// replaced atomically, so a failed write never leaves a truncated grid that a later
// start would take as installed. On failure shows the message and returns false.
bool writeworldgbn(const std::string& leveldirectory, const CWorldGrid& grid);

// Reads `leveldirectory` + "/world.gbn" into `grid`, which must be empty (as after
// an unload). The file is checked whole before anything is taken: a missing,
// truncated or inconsistent file shows its message, leaves `grid` empty and
// returns false, and the level runs as if it had no grid file.
bool loadworldgbn(const std::string& leveldirectory, CWorldGrid& grid);

// The file image of a grid, and its decoding (no message; false for a bad image,
// `grid` then left as it was). Shared by the reader, the writer and tests.
std::vector<std::uint8_t> encodeworldgrid(const CWorldGrid& grid);
bool decodeworldgrid(const std::vector<std::uint8_t>& bytes, CWorldGrid& grid);

// Estimated file size in bytes, for the installation's free-space check. It leaves
// out the two record counts and every list's count field; worldgbnfilesize gives
// the exact size.
double bytesize(const CWorldGrid& grid);
std::uint64_t worldgbnfilesize(const CWorldGrid& grid);
