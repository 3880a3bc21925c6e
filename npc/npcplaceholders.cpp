// Stand-in for the civilians' frame until that work arrives: it does the least the rest of
// the frame relies on; this file goes when it comes.
#include "npc/npcupdate.h"
#include "scene/scene.h"

void updatenpcs(CScene& scene, std::uint32_t, const std::vector<std::uint32_t>&)
{
    // No civilian is seen, so none is drawn.
    scene.visiblenpcs_vec.clear();
}
