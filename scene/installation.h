#pragma once
// The first frame's installation: every level under "levels" without a grid file gets its
// navigation grid baked and written, under a progress screen.

#include <cstdint>
#include <string>
#include <vector>

class COGL;
class CWorldGrid;

// Room kept free on the disk beyond the grid file itself.
inline constexpr std::uint64_t installspacemargin = 10485760;

// Does the installation's work while app.makeworldgbn.busy is set, then clears it; later
// calls return at once. Each level folder without "world.gbn" is loaded, its grid built
// and, when the file system holding the folder has room, written; then it is unloaded.
// A level that cannot be loaded is reported by the load and skipped. When the free space
// cannot be asked or is short, the player is told, the quit flag is set and the rest is
// left for the next start. Needs the GL context and the menus' screen projection.
void makeworldgbn(COGL& app);

// One progress screen: "Please wait as installation completes..." and the percent, centred,
// presented at once.
void drawinstallprogress(COGL& app);

// Names of the folders under "levels" that hold no "world.gbn", in listing order; files
// are not levels. False (the list empty) when "levels" cannot be opened.
bool levelswithoutgrid(std::vector<std::string>& names);

// The progress screen's line for a percentage, e.g. "Please wait as installation completes... 25%".
std::string installprogresstext(std::int32_t progress);

// Percent added after each of the four steps of a level: 100 / (4 x levels), truncated.
std::int32_t installprogressstep(std::size_t levels);

// Whether `freebytes` holds the grid file and the margin (strictly more is needed). When
// not, `message` tells the player how many megabytes are missing.
bool installspacesuffices(std::uint64_t freebytes, const CWorldGrid& grid, std::string& message);
