// Stand-in for the civilians' behaviour until that work arrives: it does the least the
// rest of the frame relies on; this file goes when it comes.
#include "npc/npcbehaviour.h"
#include "scene/scene.h"

void updatenpcbehaviour(CScene&, CNPC&, std::uint32_t, const std::vector<std::uint32_t>&)
{
    // No motion is chosen: a civilian plays what its slots hold.
}
