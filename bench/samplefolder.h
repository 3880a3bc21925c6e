#pragma once
// The sample game folder for the benchmarks that load a level as the game does.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/gamefolder.h"
#include "tools/gamefolder_images.h"
#include "tools/levelwriter_level.h"

// Writes the sample levels and their images into the temporary folder `name`, emptied first,
// and makes it the working folder; the first start's installation bakes the grids there.
inline void writesamplefolder(const std::string& name)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root);
    std::vector<gamefolder::GameFile> files = gamefolder::levelimages();
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels())
        files.push_back({"levels/" + level.name + "/level.lbn", writelevel(level.level)});
    for (const gamefolder::GameFile& file : files) {
        const std::filesystem::path path = root / file.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    }
    std::filesystem::current_path(root);
}
