// Image files and their textures: the first byte picks the name (bit 0: ".gtx" instead of
// ".tga", bit 1: "_NMM_" in it, no mipmaps), the rest is the file.

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "platform/headless/headless.h"
#include "render/image.h"
#include "render/maps.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::enterscratchfolder("image", argc, argv);
    fuzzsupport::require(platform::headless::createcontext(16, 16), "no offscreen GL context");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string name = std::string("image") + (data[0] & 2 ? "_NMM_" : "") + (data[0] & 1 ? ".gtx" : ".tga");
    fuzzsupport::writefile(name, data + 1, size - 1);
    CMaps entry(name);
    createtexture(entry, loadimage(entry.path));
    if (entry.texid != 0)
        glDeleteTextures(1, &entry.texid);
    platform::headless::clearmessageboxes();
    return 0;
}
