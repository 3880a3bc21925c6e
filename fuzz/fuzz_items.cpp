// The item side of a level build: weapon property files with their light and emitter files,
// the other item templates, the placements and the weapon attachment nodes, as a bundle of
// files under the names the level build reads, in its order.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "import/animmodelloader.h"
#include "import/itemimport.h"
#include "import/leveltext.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/scene.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::enterscratchfolder("items", argc, argv);
    fuzzsupport::require(platform::headless::createcontext(16, 16), "no offscreen GL context");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::writebundle(data, size);
    const ItemFileNames& items = itemfilenames();
    CScene scene;
    {
        ImportScope scope;
        CAnimModelLoader loader;   // no bind pose: every link is to a bone that is not there
        loadweaponproperties(scene, items.weapons);
        loadammunitionpackproperties(scene, items.ammunitionpacks);
        loadsmallhealthpackproperties(scene, items.smallhealthpacks);
        loadletterproperties(scene, items.letters);
        loadvaluablesproperties(scene, items.valuables);
        loadworldaccessories(scene, items.placements);
        loadanimmodelaccessories(items.attachments, scene, loader);
    }
    deletetextures(scene.maps_vec);
    platform::headless::clearmessageboxes();
    return 0;
}
