// A civilian moved by its root motion against the world and kept on the ground.
#include "anim/animmodel.h"
#include "npc/npcframe.h"
#include "scene/scene.h"

void npccollisionresponse(CScene&, CNPC& npc, const std::vector<std::uint32_t>&)
{
    const CAnimModel& body = npc.animmodel;
    if (body.flags[CAnimModel::flag_isdead] || body.flags[CAnimModel::flag_isalerted])
        return;
}
