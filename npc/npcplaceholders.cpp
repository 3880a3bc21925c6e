// Stand-ins for the civilians' frame, removal and spawning until that work arrives. Each
// does the least the rest of the frame relies on; this file goes when they come.
#include "npc/npcpopulation.h"
#include "npc/npcupdate.h"
#include "scene/scene.h"

void updatenpcs(CScene& scene, std::uint32_t, const std::vector<std::uint32_t>&)
{
    // No civilian is seen, so none is drawn.
    scene.visiblenpcs_vec.clear();
}

void removenpcs(CScene&, std::uint32_t)
{
    // Nothing spawns yet, so nothing is there to go.
}

void spawnnpcs(CScene&, std::uint32_t, const std::vector<std::uint32_t>&)
{
    // No civilian is spawned.
}
