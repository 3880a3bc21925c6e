#include "shell/pauseshift.h"

#include <algorithm>
#include <vector>

#include "scene/scene.h"

namespace {

// A track start of 0 tells the motion switch that the track has not started; it is a
// mark, not a time.
void shiftstart(std::uint32_t& starttime, std::uint32_t pause)
{
    if (starttime != 0)
        starttime += pause;
}

// The three tracks of the motion each bone plays now.
void shiftbones(std::vector<CBone>& bones, std::uint32_t pause)
{
    for (CBone& bone : bones) {
        // Motion switches change the index at run time; one out of range plays nothing.
        if (bone.currindex < 0 || static_cast<std::size_t>(bone.currindex) >= bone.animotions_vec.size())
            continue;
        CTransforms& tracks = bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].transforms;
        shiftstart(tracks.animrot.starttime, pause);
        shiftstart(tracks.animpos.starttime, pause);
        shiftstart(tracks.animscale.starttime, pause);
    }
}

// Without these a hero paused in mid-air would fall through the whole pause in one step,
// and the vitals would ramp by it.
void shifthero(CAnimModel& hero, std::uint32_t pause)
{
    shiftbones(hero.bones_vec, pause);
    hero.jumpphysc.lasttick += pause;
    hero.fallphysc.lasttick += pause;
    hero.globalrot.lastturntick += pause;
    hero.animmodelaccess.vitalstick += pause;
}

void shiftcivilian(CNPC& npc, std::uint32_t pause)
{
    npc.lastseentime += pause;
    npc.waitstarttime += pause;
    npc.deathtime += pause;
    npc.alarmtime += pause;
    npc.posetime += pause;
    shiftbones(npc.animmodel.bones_vec, pause);
    npc.staringcontrol.starttime += pause;
    if (npc.autoanimchange.isactive) {
        for (CNPC::CAutoAnimChange::CAnimChangeData& rule : npc.autoanimchange.animchangedata_vec)
            rule.lastchangetime += pause;
    }
}

void shiftbillboard(CBillBoard& billboard, std::uint32_t pause)
{
    billboard.starttick += pause;
    if (billboard.animatematrix)
        billboard.lastmatrixstep += pause;
    if (billboard.animatetextures)
        billboard.lasttexturechange += pause;
    // Without it a billboard would restart its path on resuming, a to-and-fro one turning
    // back mid-run. (Growth follows the age, which the start tick carries.)
    if (billboard.haspath)
        billboard.lastpathrestart += pause;
}

} // namespace

void pauseshift(CScene& scene, std::uint32_t pause)
{
    shifthero(scene.hero, pause);
    for (CNPC& npc : scene.NPCs_vec)
        shiftcivilian(npc, pause);
    for (CBillBoard& billboard : scene.billboardsmanager.billboards_vec)
        shiftbillboard(billboard, pause);

    // The list names a door once for every visible leaf that holds it.
    std::vector<std::uint32_t> doors = scene.visibledoors_vec;
    std::sort(doors.begin(), doors.end());
    doors.erase(std::unique(doors.begin(), doors.end()), doors.end());
    for (std::uint32_t index : doors) {
        if (index >= scene.scenedoors.size())
            continue;
        std::int32_t& lasttick = scene.scenedoors[index].lasttick;
        lasttick = static_cast<std::int32_t>(static_cast<std::uint32_t>(lasttick) + pause);
    }
}
