#pragma once
// The sample game folder: everything the game reads at start-up and when a level loads,
// made in code. Nothing of it comes from elsewhere.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/gamefolder_images.h"
#include "tools/levelwriter_level.h"

namespace gamefolder {

inline constexpr const char* staticcursorpath = "images/static_cursor.cur";
inline constexpr const char* busycursorpath = "images/anim_cursor.ani";

// The normal cursor: a 32 x 32 arrow with its hot spot at the tip (.cur).
std::vector<std::uint8_t> staticcursor();
// The busy cursor: a ring of dots turning in eight frames, 100 ms each (.ani).
std::vector<std::uint8_t> busycursor();

// The shot sound of weapon type 0 to 4: its path and a short mono 16-bit PCM wave.
GameFile shotsound(int weapontype);

// Where the hero starts in both yards: on the path's centre line at this z, facing +z down it.
inline constexpr float yardherostartz = -1200.0f;
// Berettas lie on his way a few steps ahead of the start, and a magazine for them further down
// the path's centre line (the dusk yard turns them over with the rest of the layout). Both lie
// where a walk straight down the path with the use key held passes over them: the use key
// reaches only about a body's width across, which turns by the arrow keys hardly line up with.
inline constexpr CVector3f startweaponspot{0.0f, 1.0f, yardherostartz + 130.0f};
inline constexpr CVector3f startammospot{0.0f, 1.0f, yardherostartz + 300.0f};
// The backpack by the west wall lies on open ground, well clear of the low wall's steps: from
// a step beside it a player stands too high above it to reach down to it.
inline constexpr CVector3f westbackpackspot{-1350.0f, 1.0f, 420.0f};

// Where the hero starts in the town: at the south end of its main street, facing north.
inline constexpr float townherostartz = -5800.0f;

// One level of the folder: its directory name under "levels" and its contents.
struct SampleLevel {
    std::string name;
    LevelDescription level;
};
// The default level ("Tolvan2", the one Begin loads) first, then the others.
std::vector<SampleLevel> samplelevels();
// The town the townsfolk walk: a square and streets 13,000 units across, up to 12 of them at once.
LevelDescription town();

// Every file of the folder but the levels, their paths relative to it. Button labels and
// the letter page's text need the label font open (openlabelfont).
std::vector<GameFile> assetfiles();

// The authoring text of the levels (each level's own files under its folder) and the
// files every text build shares: the fog of the first level and the hero.
std::vector<GameFile> authoringfiles(const std::vector<SampleLevel>& levels);

// Writes one file of the folder, its folders made, unless it already holds exactly these
// bytes; `written` tells which. Replaced whole, so a failed write never leaves it cut short.
bool writegamefile(const std::filesystem::path& folder, const GameFile& file, bool& written, std::string& error);

// Writes the whole folder, creating what is missing. A file that already holds the same
// bytes is left untouched, so a second run changes nothing; the files the game writes
// itself (its configuration, level records and world grids) are never touched, except that
// rewriting a level's "level.lbn" removes its "world.gbn" for the game to build anew. False with
// the reason in `error` when something cannot be written; true otherwise, with `error`
// holding a warning when the folder is complete but lacks something (the button labels,
// when no outline font is installed).
bool writegamefolder(const std::string& folder, std::string& error);

} // namespace gamefolder
