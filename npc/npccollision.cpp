// A civilian moved by its root motion against the world and kept on the ground, with the
// hero's ground move and floor settle.
#include <cstddef>
#include <cstdint>

#include "anim/animmodel.h"
#include "npc/npc.h"
#include "npc/npcframe.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

// The civilian comes to a stand where it is: the walk ends at its current cell and the next
// one waits; legs (and the upper body when it was in step) switch at once.
void stopinplace(CLocomotionFrame& frame, CNPC& npc)
{
    const std::int64_t keep = std::int64_t{npc.pathindex} + 1;
    if (keep >= 0 && npc.path_vec.size() > static_cast<std::size_t>(keep))
        npc.path_vec.resize(static_cast<std::size_t>(keep));
    npc.walkwaittime = 5000;
    const std::int32_t motion = npc.properties.iswalker ? ST_STAND : npc.activity;
    switchmotionnow(frame, motion, posture_standing);
}

}  // namespace

void npccollisionresponse(CScene& scene, CNPC& npc, const std::vector<std::uint32_t>& nodes)
{
    CAnimModel& body = npc.animmodel;
    if (body.flags[CAnimModel::flag_isdead] || body.flags[CAnimModel::flag_isalerted])
        return;
    CLocomotionFrame frame{scene, body, nodes, 0, body.legsmotion, body.armsmotion, {}};
    CVector3f trial = body.position;
    CVector3f motion = body.rootdisplacement;

    if (groundmove(frame, trial, motion) == GroundMove::blocked) {
        body.position = trial + motion * frame.hitrecord.t - unit(motion);
        stopinplace(frame, npc);
        return;
    }
    // The placement is made once until walkable ground is found under some civilian again;
    // a level starts with a fresh scene, so it starts clear.
    switch (floorsettle(frame, trial, motion, scene.npcplacementflag)) {
    case FloorSettle::settled:
        return;
    case FloorSettle::nothingbelow:
        npc.removeflag = 1;
        break;
    case FloorSettle::stopped:
    case FloorSettle::caught:
        break;
    }
    stopinplace(frame, npc);
}
