#pragma once
// A scratch game folder that tests run in: made under the temporary folder, made the working
// directory (game paths are relative to it), and on destruction the old working directory
// restored and the folder removed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/levelwriter_level.h"

namespace loadtest {

class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }

    // A file at `relative`, its folders made.
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    // "levels/<name>/level.lbn" of the level.
    void writelevel(const std::string& name, const LevelDescription& level) const;
    // A 2 x 2 grey image at each path (".tga"), so a level that names them loads quietly.
    void writeimages(const std::vector<std::string>& paths) const;
    // Every image the sample floor level names.
    void writefloorlevelimages() const;

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// Texts of the message boxes shown since the last clear, each checked to be an error box.
std::vector<std::string> errorboxtexts();

} // namespace loadtest
