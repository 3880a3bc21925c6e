/*
 * Puts together a whole level in memory and returns it as a file path with the written bytes. A
 * minimal level supplies the starting scene, which gets two world meshes, the grass as walkable
 * and the blocks as obstacle, then one valuable and the hero. The texture ids come from one table
 * laid over the scene's own maps_vec. Hang edges and the octree are worked out from the scene, so
 * each of those calls has to follow the meshes it depends on.
 */
#include "tests/play/support/blocklevel.h"

#include "import/hangedges.h"
#include "import/octreebuild.h"
#include "tools/gamefolder_images.h"
#include "tools/gamefolder_levelparts.h"
#include "tools/levelwriter_level.h"
#include "tools/samplehero.h"
#include "tools/samplelevels.h"

namespace testsupport {

gamefolder::GameFile blocklevel(const std::string& name, const std::vector<LevelBlock>& blocks)
{
    namespace imagepath = gamefolder::imagepath;
    LevelDescription level = samplelevel::makeminimallevel();
    CScene& s = level.scene;
    gamefolder::TextureTable tex(s.maps_vec);
    s.crosshair_texid = tex(imagepath::crosshair);
    s.skybox.texid = tex(imagepath::daysky);
    s.sceneambient = {0.5f, 0.5f, 0.5f};
    const gamefolder::Lighting light;
    gamefolder::MeshBuilder grass("grass", tex(imagepath::grass), 200.0f);
    grass.floor(-3000.0f, -3000.0f, 3000.0f, 3000.0f, 0.0f);
    s.models_vec.push_back(gamefolder::worldobject(grass.build(&light), gamefolder::walkable, false));
    gamefolder::MeshBuilder brick("blocks", tex(imagepath::brick), 200.0f);
    for (const LevelBlock& b : blocks)
        brick.box({b.x0, 0.0f, b.z}, {b.x1, b.top, b.z + b.depth});
    s.models_vec.push_back(gamefolder::worldobject(brick.build(&light), gamefolder::obstacle, false));
    // Both meshes have to be in models_vec by now, since the scene is all this call is given.
    findhangedges(s);

    CValuablesProperties gold;
    gold.name = "GOLD_BAR";
    gold.hudtexid = tex(imagepath::valuableicon);
    gold.valuablemesh = gamefolder::itemmesh("GOLD_BAR", tex(imagepath::gold), {{{-10, 0, -5}, {10, 8, 5}}});
    s.worldvaluables_vec.push_back(gold);
    CScene::CWorldAccess::CValuable bar;
    bar.propertyindex = 0;
    bar.worth = 1000;
    bar.texid = gold.hudtexid;
    // About 2546 units from the hero at the origin, yet inside the grass, which ends at 3000 each
    // way.
    bar.position = {-1800.0f, 1.0f, 1800.0f};
    bar.worldmatrix = gamefolder::placement(bar.position, 0.0f);
    bar.model = gamefolder::placedmesh(gold.valuablemesh, bar.worldmatrix);
    s.worldaccess.valuables_vec.push_back(bar);

    s.hero = samplehero::makehero({0.0f, samplehero::pelvisheight, 0.0f}, tex(imagepath::herocloth));
    // Drops whatever nodes the minimal level came with, so the build starts from an empty list.
    s.octreenodes_vec.clear();
    buildworldoctree(s);
    return {"levels/" + name + "/level.lbn", writelevel(level)};
}

} // namespace testsupport
