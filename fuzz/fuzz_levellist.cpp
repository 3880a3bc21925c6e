// The finished-levels list ("ldata.lbn") read against a levels folder of the sample
// levels' names.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzzsupport.h"
#include "gui/guiengine.h"
#include "platform/headless/headless.h"
#include "tools/gamefolder.h"

namespace {
// One engine serves all inputs, so what loadlevellist leaves in it is still there when the next
// input is read.
CGuiEngine engine;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::filesystem::path folder = fuzzsupport::enterscratchfolder("levellist", argc, argv);
    // These folders must exist before the first input is read.
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels())
        std::filesystem::create_directories(folder / "levels" / level.name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bare name lands in the scratch folder because LLVMFuzzerInitialize made that the working
    // folder; writefile truncates, so no bytes of the previous input remain.
    fuzzsupport::writefile("ldata.lbn", data, size);
    engine.loadlevellist();
    fuzzsupport::require(engine.levelfinished_vec.size() == engine.levelnames_vec.size(),
                         "the finished flags do not match the level rows");
    platform::headless::clearmessageboxes();
    return 0;
}
