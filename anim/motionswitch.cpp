#include "anim/motionswitch.h"

#include <cstddef>

#include "anim/animmodel.h"
#include "base/oncebox.h"

namespace {

// A track without keys (a bone that never moves) ends at 0 like a pose.
template <class Key>
std::uint32_t lastkeytime(const std::vector<Key>& keys)
{
    return keys.empty() ? 0 : keys.back().time;
}

template <class Track>
std::uint32_t chainedstart(const Track& old, std::uint32_t lastkey, bool unstarted, std::uint32_t now)
{
    if (lastkey == 0)
        return now;
    return unstarted ? old.starttime : old.starttime + old.elapsedtime;
}

}  // namespace

void switchbonemotion(CBone& bone, std::uint32_t now)
{
    CAnimotion& old = bone.animotions_vec[static_cast<std::size_t>(bone.currindex)];
    CTransforms& t = old.transforms;
    old.finished = 0;
    t.animpos.prevkey = t.animrot.prevkey = t.animscale.prevkey = -1;
    t.animpos.currkey = t.animrot.currkey = t.animscale.currkey = 0;

    bool unstarted = false;
    for (std::uint32_t* start : {&t.animpos.starttime, &t.animrot.starttime, &t.animscale.starttime}) {
        if (*start == 0) {
            *start = now;
            unstarted = true;
        }
    }
    // The next motion may be this one: read everything before writing.
    const std::uint32_t pos = chainedstart(t.animpos, lastkeytime(t.animpos.poskeys), unstarted, now);
    const std::uint32_t rot = chainedstart(t.animrot, lastkeytime(t.animrot.rotkeys), unstarted, now);
    const std::uint32_t scale = chainedstart(t.animscale, lastkeytime(t.animscale.scalekeys), unstarted, now);
    CTransforms& next = bone.animotions_vec[static_cast<std::size_t>(bone.nextindex)].transforms;
    next.animpos.starttime = pos;
    next.animrot.starttime = rot;
    next.animscale.starttime = scale;

    bone.currid = bone.wantedid;
    bone.currindex = bone.nextindex;
}

std::int32_t findmotion(const CBone& bone, std::int32_t id)
{
    for (std::size_t k = 0; k < bone.animotions_vec.size(); ++k) {
        if (bone.animotions_vec[k].id == id)
            return static_cast<std::int32_t>(k);
    }
    return -1;
}

void reportmissingmotion() { showboxonce("ERROR", "animotion not found: at updatebones(...)"); }
