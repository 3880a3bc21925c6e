// The civilian templates with the character files each names, as a bundle of files under
// the template names the level build reads.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "import/itemimport.h"
#include "import/leveltext.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/scene.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::enterscratchfolder("civilians", argc, argv);
    fuzzsupport::require(platform::headless::createcontext(16, 16), "no offscreen GL context");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::writebundle(data, size);
    CScene scene;
    loadnpctemplates(scene, npctemplatefiles());
    deletetextures(scene.maps_vec);
    platform::headless::clearmessageboxes();
    return 0;
}
