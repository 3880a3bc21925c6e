#include "scene/levelfolders.h"

bool listlevelsfolder(std::vector<platform::DirEntry>& entries)
{
    return platform::listdirectory(levelsfolder, entries);
}

bool findleveldirectory(const std::string& levelname, std::string& path)
{
    path.clear();
    std::vector<platform::DirEntry> entries;
    if (!listlevelsfolder(entries)) {
        platform::messagebox("ERROR", "Unable To Open Levels Directory", platform::BoxIcon::error);
        return false;
    }
    // Entry names hold no '/', so only a name of the folder itself can match.
    for (const platform::DirEntry& entry : entries) {
        if (entry.name == levelname) {
            path = std::string(levelsfolder) + "/" + entry.name;
            break;
        }
    }
    return true;
}
