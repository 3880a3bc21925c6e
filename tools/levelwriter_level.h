#pragma once
// Writer of a whole level file (level.lbn) from a level described in code: every section the
// level loader reads, in its order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tools/levelwriter_items.h"

// Number of sections of a level file.
inline constexpr std::size_t kLevelSectionCount = 28;

// A level as the file stores it. Texture names in the scene are turned into the paths the
// file holds through the scene's own texture table (maps_vec), so a table entry per texture
// name used is all a description needs; texture name 0 with no entry is written as an empty
// path. The sky box is written as one reference when its texture has a path, else none.
struct LevelDescription {
    CScene scene;
    LetterButtonPaths letterbuttons{"images/prev_letter_NMM_.tga", "images/next_letter_NMM_.tga",
                                    "images/resume_letter_NMM_.tga"};
    std::uint32_t npclimit = 0;   // civilians the level may hold at once
};

// The file image. With `sectionends` the byte offset after each of the 28 sections is
// appended to it, in file order.
std::vector<std::uint8_t> writelevel(const LevelDescription& level, std::vector<std::size_t>* sectionends = nullptr);

// Writes "<leveldirectory>/level.lbn" (the folder must exist), replacing any old file whole.
bool writelevelfile(const std::string& leveldirectory, const LevelDescription& level);
