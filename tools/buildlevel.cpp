#include "tools/buildlevel.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/oncebox.h"
#include "import/leveltext.h"
#include "render/texturetable.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/ogl.h"
#include "tools/levelwriter_level.h"

namespace levelbuild {

bool buildlevel(COGL& app, const std::string& levelname, std::string& error)
{
    // The level file holds no grid: none is built, and the scene moves to the writer uncopied.
    // What a reader reported and went on from would be written as if it were meant.
    if (!loadleveltext(app, levelname, false, ReaderFaults::refuse))
        return false;
    LevelDescription level;
    deletetextures(app.gameworld.maps_vec);
    level.scene = std::move(app.gameworld);
    unloadlevel(app);
    const std::filesystem::path folder = std::filesystem::path(levelsfolder) / levelname;
    // The old grid goes first: it was baked from the old level, and if it cannot go the old
    // level is left as it was. A missing grid is baked again at installation.
    std::error_code ec;
    std::filesystem::remove(folder / "world.gbn", ec);
    if (ec) {
        error = "Cannot remove " + (folder / "world.gbn").string() + ": " + ec.message();
        return false;
    }
    if (!writelevelfile(folder.string(), level)) {
        error = "Cannot write " + (folder / "level.lbn").string();
        return false;
    }
    return true;
}

std::string withitsfile(const std::string& text, std::vector<FileFault>& faults)
{
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->text != text)
            continue;
        const FileFault fault = *it;
        faults.erase(it);
        if (fault.file.empty() || text.find(fault.file) != std::string::npos)
            return text;
        // Appended one by one: GCC 12 warns falsely of an overlap in string + string.
        std::string named = fault.file;
        if (fault.line) {
            named += ':';
            named += std::to_string(fault.line);
        }
        named += ": ";
        named += text;
        return named;
    }
    return text;
}

} // namespace levelbuild
