// Stand-ins for the civilians' navigation and behaviour until that work arrives: each does
// the least the rest of the frame relies on; this file goes when they come.
#include "npc/npcbehaviour.h"
#include "npc/npcnavigation.h"
#include "scene/scene.h"

void updatenpcnavigation(CScene&, CNPC&, std::uint32_t)
{
    // No walk is started or followed: a civilian walks only where its motion takes it.
}

void updatenpcbehaviour(CScene&, CNPC&, std::uint32_t, const std::vector<std::uint32_t>&)
{
    // No motion is chosen: a civilian plays what its slots hold.
}
