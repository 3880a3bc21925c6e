// The configuration file ("gamcfg.cfg"): whatever it holds, the game starts with a window
// it can open and a volume in range.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzzsupport.h"
#include "shell/gameconfig.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    folder = fuzzsupport::enterscratchfolder("config", argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::writefile(gameconfigpath(folder.string()), data, size);
    CGameConfig config;
    fuzzsupport::require(config.loadorcreate(folder.string()), "an existing configuration was not taken");
    fuzzsupport::require(config.screenwidth > 0 && config.screenheight > 0, "a window size the game cannot open");
    fuzzsupport::require(config.volume >= 0 && config.volume <= 100, "a volume out of range");
    return 0;
}
