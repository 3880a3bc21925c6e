/*
 * Moves bones from one motion to another in two ways. On the usual path findmotion turns the
 * wanted id into nextindex and switchbonemotion makes that motion current; updaterootbone does
 * this for the root, and the at-once functions hasten it by setting finished bytes and slots.
 * putupperbodyinstep instead writes the bones directly, copying the first leg bone's motion index
 * and phase. On both paths the key cursors of the motion being left are reset.
 */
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

// Example: a start of 1000 and an elapsedtime of 480 give 1480 even when `now` is 1490, so the 10
// ms of overshoot are played in the new motion and loops do not drift.
template <class Track>
std::uint32_t chainedstart(const Track& old, std::uint32_t lastkey, bool unstarted, std::uint32_t now)
{
    if (lastkey == 0)
        return now;
    return unstarted ? old.starttime : old.starttime + old.elapsedtime;
}

}  // namespace

// The caller must have checked currindex and nextindex, which are used here as they are.
void switchbonemotion(CBone& bone, std::uint32_t now)
{
    CAnimotion& old = bone.animotions_vec[static_cast<std::size_t>(bone.currindex)];
    CTransforms& t = old.transforms;
    old.finished = 0;
    t.animpos.prevkey = t.animrot.prevkey = t.animscale.prevkey = -1;
    t.animpos.currkey = t.animrot.currkey = t.animscale.currkey = 0;

    // A start time of 0 means never started. One such track is enough to set this for all three,
    // and the elapsed times are then left out.
    bool unstarted = false;
    for (std::uint32_t* start : {&t.animpos.starttime, &t.animrot.starttime, &t.animscale.starttime}) {
        if (*start == 0) {
            *start = now;
            unstarted = true;
        }
    }
    // The next motion may be this one: read everything before writing.
    const std::uint32_t pos = chainedstart(t.animpos, lastkeytime(t.animpos.poskeys.get()), unstarted, now);
    const std::uint32_t rot = chainedstart(t.animrot, lastkeytime(t.animrot.rotkeys.get()), unstarted, now);
    const std::uint32_t scale = chainedstart(t.animscale, lastkeytime(t.animscale.scalekeys.get()), unstarted, now);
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

namespace {

CAnimotion& currentmotion(CAnimModel& character, std::uint32_t bone)
{
    CBone& b = character.bones_vec[bone];
    return b.animotions_vec[static_cast<std::size_t>(b.currindex)];
}

// Entry 0 of the torso list is the root, which moves with the legs, hence the start at 1.
template <class Visit>
void forupperbody(CAnimModel& character, Visit visit)
{
    for (std::size_t i = 1; i < character.torsobonesids_vec.size(); ++i)
        visit(character.torsobonesids_vec[i]);
    for (std::uint32_t bone : character.armbonesids_vec)
        visit(bone);
    for (std::uint32_t bone : character.headbonesids_vec)
        visit(bone);
}

// A track shorter than the one copied from seeks its keys from the copied start time rather
// than sit on a cursor pair that names no interval.
template <class Track>
void copycursors(Track& to, const Track& from, std::size_t keys)
{
    to.prevkey = from.prevkey;
    to.currkey = from.currkey;
    to.starttime = from.starttime;
    to.elapsedtime = from.elapsedtime;
    // Example: the legs stand at key 5 and this track has 3 keys, so the cursors go back to -1 and
    // 0; with 6 keys they are kept. A track without keys is reset too.
    if (to.currkey < 0 || static_cast<std::size_t>(to.currkey) >= keys) {
        to.prevkey = -1;
        to.currkey = 0;
    }
}

}  // namespace

void switchupperbodyatonce(CAnimModel& character, std::int32_t motion)
{
    forupperbody(character, [&](std::uint32_t bone) { currentmotion(character, bone).finished = 1; });
    character.torsomotion = character.armsmotion = character.headmotion = motion;
}

void switchatonce(CAnimModel& character, std::int32_t motion)
{
    if (!character.torsobonesids_vec.empty())
        currentmotion(character, character.torsobonesids_vec.front()).finished = 1;
    for (std::uint32_t bone : character.legbonesids_vec)
        currentmotion(character, bone).finished = 1;
    switchupperbodyatonce(character, motion);
    character.legsmotion = motion;
}

void putupperbodyinstep(CAnimModel& character)
{
    character.torsomotion = character.armsmotion = character.headmotion = character.legsmotion;
    const CBone& leg = character.bones_vec[character.legbonesids_vec.front()];
    // Bones are matched by motion index and not by id, so an index has to mean the same motion in
    // the leg and in the upper bones.
    const std::size_t legindex = static_cast<std::size_t>(leg.currindex);
    const CAnimotion& legmotion = leg.animotions_vec[legindex];
    forupperbody(character, [&](std::uint32_t index) {
        CBone& bone = character.bones_vec[index];
        // A bone without the legs' motion keeps its own.
        if (legindex >= bone.animotions_vec.size())
            return;
        // The reset comes before the copy: a bone already on the legs' index has `old` and `now`
        // in the same entry, and the other order would wipe the copied phase.
        CAnimotion& old = bone.animotions_vec[static_cast<std::size_t>(bone.currindex)];
        old.finished = 0;
        CTransforms& t = old.transforms;
        t.animrot.prevkey = t.animpos.prevkey = t.animscale.prevkey = -1;
        t.animrot.currkey = t.animpos.currkey = t.animscale.currkey = 0;
        bone.currid = leg.currid;
        bone.currindex = leg.currindex;
        CAnimotion& now = bone.animotions_vec[static_cast<std::size_t>(bone.currindex)];
        now.finished = legmotion.finished;
        copycursors(now.transforms.animrot, legmotion.transforms.animrot, now.transforms.animrot.rotkeys.size());
        copycursors(now.transforms.animpos, legmotion.transforms.animpos, now.transforms.animpos.poskeys.size());
        copycursors(now.transforms.animscale, legmotion.transforms.animscale, now.transforms.animscale.scalekeys.size());
    });
}
