#include "base/bytes.h"
#include "gui/guiengine.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

const char* const levelsfolder = "levels";
const char* const finishedfile = "ldata.lbn";
const char* const finishedmark = "-Finished";

// One record of the finished-levels file: a name padded with zeros, which a full-length
// name fills without a terminator.
constexpr std::size_t recordbytes = 256;

void errorbox(const std::string& text) { platform::messagebox("ERROR", text, platform::BoxIcon::error); }

// A folder entry can name a level when it has a name before its extension: this keeps
// hidden folders such as ".git" out of the list.
bool namesalevel(const platform::DirEntry& entry)
{
    return entry.isdirectory && !entry.name.empty() && entry.name.find_last_of('.') != 0;
}

// Whether the working folder holds an entry of this name, and of which kind: the
// listing tells a missing file from one that cannot be read.
enum class Entry { missing, file, folder };
Entry inworkingfolder(const std::string& name)
{
    for (const platform::DirEntry& e : platform::listdirectory(".")) {
        if (e.name == name)
            return e.isdirectory ? Entry::folder : Entry::file;
    }
    return Entry::missing;
}

} // namespace

void CGuiEngine::loadlevellist()
{
    levelnames_vec.clear();
    levelfinished_vec.clear();

    // The listing comes sorted by name; the folders alone are levels.
    const std::string folder = platform::resolvepath(levelsfolder);
    const std::vector<platform::DirEntry> entries = platform::listdirectory(folder);
    if (entries.empty() && inworkingfolder(folder) != Entry::folder)
        errorbox("Unable to open levels directory");
    for (const platform::DirEntry& entry : entries) {
        if (namesalevel(entry))
            levelnames_vec.push_back(entry.name);
    }
    levelfinished_vec.assign(levelnames_vec.size(), 0);

    std::vector<std::uint8_t> file;
    if (!readwholefile(finishedfile, file)) {
        // Never recreate a file that exists: it holds every level the player finished.
        if (inworkingfolder(finishedfile) != Entry::missing)
            errorbox("unable to read ldata.lbn");
        else if (!appendtofile(finishedfile, {}))
            errorbox("unable to create ldata.lbn");
        return;
    }

    ByteReader reader(file);
    while (reader.remaining() > 0) {
        // A short last record reads as if padded with zeros.
        std::string name;
        const std::size_t take = std::min(recordbytes, reader.remaining());
        reader.name(name, take);
        const auto row = std::find(levelnames_vec.begin(), levelnames_vec.end(), name);
        if (row != levelnames_vec.end())
            levelfinished_vec[static_cast<std::size_t>(row - levelnames_vec.begin())] = 1;
    }
}

std::string CGuiEngine::levelrowtext(std::size_t row) const
{
    if (row >= levelnames_vec.size())
        return {};
    const bool finished = row < levelfinished_vec.size() && levelfinished_vec[row] != 0;
    return finished ? levelnames_vec[row] + finishedmark : levelnames_vec[row];
}

bool CGuiEngine::recordfinishedlevel(const std::string& levelname)
{
    ByteWriter record;
    record.name(levelname, recordbytes);
    if (!appendtofile(finishedfile, record.data())) {
        // The list must not show a level as finished that the next start will not.
        errorbox("unable to open ldata.lbn");
        return false;
    }
    const auto row = std::find(levelnames_vec.begin(), levelnames_vec.end(), levelname);
    if (row != levelnames_vec.end()) {
        levelfinished_vec.resize(levelnames_vec.size(), 0);
        levelfinished_vec[static_cast<std::size_t>(row - levelnames_vec.begin())] = 1;
    }
    return true;
}
