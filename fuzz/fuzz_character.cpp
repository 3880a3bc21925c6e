// The character import: bind pose, motion files, skin mesh with its material, vertex
// weights, pose helpers and motion rules, as a bundle of files under the hero's names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "import/animmodelloader.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::enterscratchfolder("character", argc, argv);
    fuzzsupport::require(platform::headless::createcontext(16, 16), "no offscreen GL context");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> motions = heromotionfiles();
    static const std::vector<std::string> helpers{"STAND.hel", "HANG.hel", "SQUOTE.hel"};
    fuzzsupport::writebundle(data, size);
    std::vector<CMaps> table;
    {
        CAnimModelLoader loader;
        CAnimModel hero;
        loader.loadanimmodel("POSITION0.ano", "vertweightdata.wei", "skinmesh.msh", motions, helpers, hero,
                             "animofile.rtf", table);
    }
    deletetextures(table);
    platform::headless::clearmessageboxes();
    return 0;
}
