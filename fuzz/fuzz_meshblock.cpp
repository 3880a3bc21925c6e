// The keyword scanner, the mesh block and its material files: files as a bundle, the first
// read as an item template's property file, the way the level build reads a valuable's.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "import/itemimport.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/scene.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::enterscratchfolder("meshblock", argc, argv);
    fuzzsupport::require(platform::headless::createcontext(16, 16), "no offscreen GL context");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::writebundle(data, size);
    CScene scene;
    loadvaluablesproperties(scene, {"valuable.env"});
    for (const CValuablesProperties& t : scene.worldvaluables_vec) {
        const CModel& mesh = t.valuablemesh;
        for (const CTriangle& tri : mesh.trifaces_vec)
            for (std::uint32_t v : tri.vertindices)
                fuzzsupport::require(v < mesh.verts_vec.size(), "a kept face names a vertex that is not there");
    }
    deletetextures(scene.maps_vec);
    platform::headless::clearmessageboxes();
    return 0;
}
