// The level file reader with its validation: any bytes as "level.lbn" (the images it
// names are missing, so each resolves to no texture).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/levelfile.h"
#include "scene/scene.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::enterscratchfolder("level", argc, argv);
    fuzzsupport::require(platform::headless::createcontext(16, 16), "no offscreen GL context");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    CScene scene;
    std::uint32_t limit = 0;
    if (readlevelbin(scene, bytes, limit))
        deletetextures(scene.maps_vec);
    else
        fuzzsupport::require(scene.maps_vec.empty(), "a refused level kept texture table entries");
    platform::headless::clearmessageboxes();
    return 0;
}
