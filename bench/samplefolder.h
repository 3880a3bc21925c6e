#pragma once
// What the benchmarks that run the real level load share: the sample game folder and the
// processor clocks.

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/gamefolder.h"
#include "tools/gamefolder_images.h"
#include "tools/levelwriter_level.h"

namespace benchsupport {

// The sample game folder written into the temporary folder `name`, which becomes the working
// folder; the first start's installation bakes its grids there. Also sets a two-core player's
// software renderer (LP_NUM_THREADS 2 unless the environment says otherwise), read when the
// first context is made.
inline void entersamplefolder(const std::string& name)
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
    setenv("LP_NUM_THREADS", "2", 0);
}

// The processor time of every thread of the process, the renderer's included, in
// milliseconds: the work a frame costs, whatever else the machine runs meanwhile.
inline double processcpums()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The processor time of the calling thread alone: the game's own work, without the
// renderer's threads.
inline double threadcpums()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

} // namespace benchsupport
