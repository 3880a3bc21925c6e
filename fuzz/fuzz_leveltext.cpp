// The whole text build of a level, as buildlevel runs it: "levels/L/cfg.txt" and the
// model, door, light and fog files of a bundle, through the shared edges, the octree, the
// ledges and the level check, leniently as the game loads it and strictly as the build does.
// A refused build leaves the scene empty.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "import/leveltext.h"
#include "import/octreebuild.h"
#include "platform/headless/headless.h"
#include "scene/levelunload.h"
#include "shell/ogl.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::enterscratchfolder("leveltext", argc, argv);
    fuzzsupport::require(platform::headless::createcontext(16, 16), "no offscreen GL context");
    screenwidth = 1024;
    screenheight = 768;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::writebundle(data, size);
    COGL app;
    // Half the inputs as the level build reads them, refusing what the game reads past.
    const ReaderFaults faults = size % 2 ? ReaderFaults::refuse : ReaderFaults::keep;
    if (loadleveltext(app, "L", true, faults)) {
        const CScene& scene = app.gameworld;
        std::uint64_t faces = 0, held = scene.octreenodes_vec.size();
        for (const CModelEx& object : scene.models_vec)
            faces += object.model.trifaces_vec.size();
        for (const COctreeNode& node : scene.octreenodes_vec)
            for (const COctreeNode::CModel_Octree_Rep& rep : node.model_octree_rep_vec)
                held += rep.face_indices_vec.size();
        fuzzsupport::require(held <= kOctreeRoomPerFace * faces, "the octree holds more than its room");
        unloadlevel(app);
    }
    else
        fuzzsupport::require(app.gameworld.models_vec.empty() && app.gameworld.maps_vec.empty(),
                             "a refused build left part of a level");
    platform::headless::clearmessageboxes();
    return 0;
}
