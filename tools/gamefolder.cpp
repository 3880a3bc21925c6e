/*
 * Makes the sample game folder in memory as a list of relative paths with their bytes, then writes
 * it out file by file. The images, cursors and sounds come first, drawn while the label font is
 * open, then each level's record file, then the authoring text. Building ends before the first
 * file is written, so an exception from the levels or their text leaves the files on disk as they
 * were. Each write reports whether the bytes on disk changed, and that decides whether a level's
 * old grid is removed.
 */
#include "tools/gamefolder.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/bytes.h"
#include "tools/heroauthoring.h"
#include "tools/itemauthoring.h"
#include "tools/levelauthoring.h"
#include "tools/gamefolder_canvas.h"

namespace gamefolder {

namespace {

GameFile textfile(const authoringtext::TextFile& file)
{
    return {file.path, std::vector<std::uint8_t>(file.text.begin(), file.text.end())};
}

} // namespace

bool writegamefile(const std::filesystem::path& folder, const GameFile& file, bool& written, std::string& error)
{
    // Cleared first, so an early return, whether for a failure or for equal bytes, reports that
    // nothing was written.
    written = false;
    const std::filesystem::path path = folder / file.path;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "Cannot make the folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::vector<std::uint8_t> old;
    // A file that is missing or cannot be read counts as different and goes on to the write.
    if (readwholefile(path.string(), old) && old == file.bytes)
        return true;
    if (!writefileatomic(path.string(), file.bytes)) {
        error = "Cannot write " + path.string();
        return false;
    }
    written = true;
    return true;
}

std::vector<GameFile> authoringfiles(const std::vector<SampleLevel>& levels)
{
    std::vector<GameFile> files;
    for (const SampleLevel& level : levels)
        for (const authoringtext::TextFile& file : authoringtext::levelfiles(level.name, level.level.scene))
            files.push_back(textfile(file));
    // One fog file, one hero and one set of items serve every text build: the default level's.
    if (levels.empty())
        return files;
    // Needs at least one level, which the return above makes sure of. The order of `levels`
    // therefore decides whose fog, hero and items are used.
    const CScene& first = levels.front().level.scene;
    files.push_back(textfile(authoringtext::fogfile(first.atmosphere.fog)));
    for (const authoringtext::TextFile& file : authoringtext::herofiles(first.hero, first.maps_vec))
        files.push_back(textfile(file));
    for (const authoringtext::TextFile& file : authoringtext::itemfiles(first))
        files.push_back(textfile(file));
    // The civilians of the first level that has any.
    const auto civilians = std::find_if(levels.begin(), levels.end(), [](const SampleLevel& level) {
        return !level.level.scene.NPC_templates_vec.empty();
    });
    // With no civilians in any level their files are left out, and that is no error.
    if (civilians != levels.end())
        for (const authoringtext::TextFile& file : authoringtext::civilianfiles(civilians->level.scene))
            files.push_back(textfile(file));
    return files;
}

std::vector<GameFile> assetfiles()
{
    std::vector<GameFile> files = menuimages();
    for (GameFile& f : levelimages())
        files.push_back(std::move(f));
    files.push_back({staticcursorpath, staticcursor()});
    files.push_back({busycursorpath, busycursor()});
    for (int type = 0; type < 5; ++type)
        files.push_back(shotsound(type));
    return files;
}

bool writegamefolder(const std::string& folder, std::string& error)
{
    const std::filesystem::path root(folder);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        error = "Cannot make the folder " + folder + ": " + ec.message();
        return false;
    }
    // The labels are drawn in the font the game itself will find from this folder.
    const bool font = openlabelfont(folder);
    // Has to run between opening and closing the font. When opening failed the images are still
    // made, because drawlabel then draws nothing.
    std::vector<GameFile> files = assetfiles();
    closelabelfont();
    // This is a warning: the work goes on and the result can still be true. A later failure
    // replaces the text.
    if (!font)
        error = "No outline font found: the menu buttons are drawn without labels";
    try {
        const std::vector<SampleLevel> levels = samplelevels();
        for (const SampleLevel& level : levels)
            files.push_back({"levels/" + level.name + "/level.lbn", writelevel(level.level)});
        for (GameFile& file : authoringfiles(levels))
            files.push_back(std::move(file));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    std::string failure;
    for (const GameFile& file : files) {
        bool written = false;
        if (!writegamefile(root, file, written, failure)) {
            error = failure;
            return false;
        }
        // A level's grid takes its extent from the level's octree: a grid left from an
        // older level file would be stale, and the installation only builds missing ones.
        const std::filesystem::path path(file.path);
        // The grid goes only when the level file's bytes changed, so a second run over the same
        // folder keeps the grids the game has built.
        if (written && path.filename() == "level.lbn") {
            const std::filesystem::path grid = root / path.parent_path() / "world.gbn";
            // A grid that does not exist leaves `ec` clear, so a first run passes here.
            std::filesystem::remove(grid, ec);
            if (ec) {
                error = "Cannot remove " + grid.string() + ": " + ec.message();
                return false;
            }
        }
    }
    return true;
}

} // namespace gamefolder
