// buildlevel [--game DIR] LEVEL: builds levels/LEVEL/level.lbn of the game folder DIR (the
// working directory by default) from the level's authoring text.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/oncebox.h"
#include "platform/headless/headless.h"
#include "scene/levelunload.h"
#include "shell/ogl.h"
#include "tools/buildlevel.h"

namespace {

// The exit code 2 marks a command line that was not understood, while a failed build or an
// unusable folder ends with 1, so a script can tell them apart.
int usage()
{
    std::fprintf(stderr, "usage: buildlevel [--game DIR] LEVEL\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder = ".", level;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing "--game" without a folder fails this test, then fails the next for its
        // leading dash, and ends in the usage text. A second level name ends there too.
        if (arg == "--game" && i + 1 < argc)
            folder = argv[++i];
        else if (level.empty() && !arg.empty() && arg[0] != '-')
            level = arg;
        else
            return usage();
    }
    if (level.empty())
        return usage();
    std::error_code ec;
    // Must come before the build, which finds its files by paths relative to the working
    // directory.
    std::filesystem::current_path(folder, ec);
    if (ec) {
        std::fprintf(stderr, "buildlevel: cannot open the game folder %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    // The import needs a GL context for its textures; the headless one draws offscreen.
    if (!platform::createwindow("buildlevel", 64, 64, 24)) {
        std::fprintf(stderr, "buildlevel: no offscreen GL context\n");
        return 1;
    }
    screenwidth = 1024;
    screenheight = 768;
    std::string error;
    bool built = false;
    std::vector<FileFault> faults;
    {
        // The inner scope ends the COGL's life before destroywindow, so its destructor still runs
        // with the GL context there.
        COGL app;
        built = levelbuild::buildlevel(app, level, error);
        faults = filefaults();
    }
    platform::destroywindow();
    // Each box takes its fault off `faults`, so the boxes are gone through in order.
    for (const platform::headless::Box& box : platform::headless::messageboxes())
        std::fprintf(stderr, "buildlevel: %s\n", levelbuild::withitsfile(box.text, faults).c_str());
    if (!error.empty())
        std::fprintf(stderr, "buildlevel: %s\n", error.c_str());
    if (!built)
        return 1;
    std::printf("buildlevel: wrote levels/%s/level.lbn\n", level.c_str());
    return 0;
}
