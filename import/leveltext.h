#pragma once
// The text mode of the level load: a level built from its authoring files into the running
// scene, ending with the same check as a level read from its record file.

#include <string>
#include <vector>

class COGL;
class TextStream;

// The lists of a level's "cfg.txt".
struct LevelConfig {
    std::vector<std::string> lightfilenames;
    std::vector<std::string> modelfilenames;   // world models and doors, as listed
    std::vector<std::string> skyboxtexnames;
};

// Reads the three sections of "cfg.txt" (`filename` in messages): each name is the first
// word of a line after its section's count line. A count that is missing, unreadable or
// negative gives no names, as does a section search that ends at a "NONE" line. False after
// one box when a section's line is missing, a count is past its guard, or a section lists
// fewer names than its count (the file ends, or a keyword line comes first).
bool readlevelconfig(TextStream& file, const std::string& filename, LevelConfig& config);

// Splits the listed models: a path holding "PhyscAnimModel_Door" anywhere is a door file.
void splitdoorfiles(std::vector<std::string>& modelfiles, std::vector<std::string>& doorfiles);

// The item files every text build reads from the game folder, whatever the level.
struct ItemFileNames {
    std::vector<std::string> weapons;         // weapon property files
    std::vector<std::string> ammunitionpacks;
    std::vector<std::string> smallhealthpacks;
    std::vector<std::string> letters;
    std::vector<std::string> valuables;
    std::vector<std::string> placements;      // item placements
    std::vector<std::string> attachments;     // the hero's weapon attachment nodes
};
const ItemFileNames& itemfilenames();

// The civilian template files every text build reads, one for each kind in kind order:
// old man, old woman, young man, young woman, child.
const std::vector<std::string>& npctemplatefiles();
// The same files in the order the text build reads them, and so the order of the templates
// it makes: the old woman's first, then the old man's, the young man's, the young woman's
// and the child's.
const std::vector<std::string>& npctemplatereadorder();

// What becomes of a level whose readers showed an error box and went on (an item without its
// mesh, a civilian template left out): the game's load keeps the rest, the level build, which
// would write the level file from it, refuses it.
enum class ReaderFaults { keep, refuse };

// Builds the level named `levelname` from its text files into app.gameworld (empty). The
// level's folder under "levels" gives only "cfg.txt"; every other file is opened from the
// game folder. False after one message when a file cannot be used or the built level fails
// its check, and with ReaderFaults::refuse after any reader's box: the scene is then empty
// and the textures the build made are deleted. Without `buildgrid` the world grid is left
// empty (a level file does not hold it); a level too wide for one is refused either way.
// Images that fail go through the show-once-per-load rule of FileBoxLoad.
bool loadleveltext(COGL& app, const std::string& levelname, bool buildgrid = true,
                   ReaderFaults faults = ReaderFaults::keep);
