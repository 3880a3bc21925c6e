/*
 * Turns the held keys into motion changes, which it leaves as requests: target ids in the legs,
 * torso, arms and head slots, and finished bytes on bones that must leave their motion at once. No
 * bone is switched here; the root, for one, picks up its slot and byte in updaterootbone. The
 * state of the first leg and first arm bone is captured before a rule acts, and comparing the two
 * decides whether the upper body follows the legs. The chosen rule moves curanimodata_index,
 * through which the turn check and later calls read.
 */
#include "anim/keyrules.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "anim/animmodel.h"
#include "base/oncebox.h"

namespace {

// Jumps, falls, the bump, hang-when-falling, the hang-and-squat transitions and the
// deaths run to their end whatever keys are held.
constexpr std::array<std::int32_t, 23> kUninterruptible = {19,  20,  21,  30,  34,  37,  38,  46,
                                                           49,  64,  65,  66,  87,  88,  89,  116,
                                                           117, 118, 119, 120, 121, 122, 123};
constexpr std::array<std::int32_t, 8> kHangingTargets = {47, 48, 57, 58, 59, 61, 62, 63};
constexpr std::array<std::int32_t, 7> kSlideJumpTargets = {19, 20, 21, 37, 38, 64, 65};
// Has to stay in kHangingTargets: applyledgerule tests the target again after replacing it with
// this id, and would otherwise clear the on-ledge flag at once.
constexpr std::int32_t kHang = 47;
constexpr float kLongestTurnStep = 112.0f;  // ms of turning a long frame or a pause may give

template <std::size_t N>
bool listed(const std::array<std::int32_t, N>& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

CAnimotion& currentmotion(CAnimModel& character, std::uint32_t bone)
{
    CBone& b = character.bones_vec[bone];
    return b.animotions_vec[static_cast<std::size_t>(b.currindex)];
}

void markfinished(CAnimModel& character, const std::vector<std::uint32_t>& bones, std::size_t from = 0)
{
    for (std::size_t i = from; i < bones.size(); ++i)
        currentmotion(character, bones[i]).finished = 1;
}

// The legs and the root switch at their next update.
void marklegsfinished(CAnimModel& character)
{
    markfinished(character, character.legbonesids_vec);
    currentmotion(character, character.torsobonesids_vec.front()).finished = 1;
}

std::int32_t postureof(const CAnimModel& character, std::int32_t dataindex)
{
    return character.animodata_vec[static_cast<std::size_t>(dataindex)].posture;
}

// The whole-body target's posture, switch bytes and physics starts.
void applybodysettings(CAnimModel& character, const CPressedKeysSettings& rule)
{
    // Set before applyledgerule runs, which therefore tests the posture of the target and not the
    // one being left.
    character.posture = postureof(character, rule.instepanimodata_index);
    for (const CPressedKeysSettings::CCollTestConfigData& sw : rule.colltestconfigdata_vec)
        character.flags[static_cast<std::size_t>(sw.index)] = sw.value;
    // Only requests the physics: CJumpPhysc::step launches when it next finds `restart` set. A
    // fall also drops its old velocities.
    for (std::int32_t call : rule.funccalls_vec) {
        if (call == 0) {
            character.jumpphysc.restart = 1;
        } else if (call == 1) {
            character.fallphysc.restart = 1;
            character.fallphysc.fallvelocity = CVector3f{};
            character.fallphysc.carriedvelocity = CVector3f{};
        }
    }
}

// A hanging character led to a motion of the hanging posture that is not a hang keeps
// hanging; led anywhere else it has left the ledge.
void applyledgerule(CAnimModel& character, std::int32_t& target, std::int32_t& dataindex)
{
    // A reference into flags, so a switch byte the rule has just written already counts. With the
    // byte set, target 12 under a hanging posture becomes 47 and the byte stays; target 12 under
    // another posture is kept and the byte is cleared.
    std::uint8_t& onledge = character.flags[CAnimModel::flag_onledge];
    if (onledge && character.posture == posture_hanging && !listed(kHangingTargets, target)) {
        target = kHang;
        character.selectanimodata(kHang);
        // Handed back because the caller stores dataindex as curanimodata_index afterwards and
        // would undo the selection with the rule's own index.
        dataindex = character.curanimodata_index;
    }
    if (onledge && !listed(kHangingTargets, target))
        onledge = 0;
}

// `legsid` is the captured id: legsmotion already holds the target when this runs, so the slide
// could no longer be read from it.
void applysliderule(CAnimModel& character, std::int32_t legsid, std::int32_t target)
{
    if ((legsid == ST_FRONT_SLIDE || legsid == ST_BACK_SLIDE) && listed(kSlideJumpTargets, target)) {
        character.flags[CAnimModel::flag_slidejump] = 1;
        character.slidejumpmotion = legsid;
    }
}

struct Captured {
    std::int32_t id;
    bool finished;
};

void applyinstep(CAnimModel& character, const CPressedKeysSettings& rule, const Captured& legs, const Captured& arms)
{
    std::int32_t target = rule.instepanimoid;
    std::int32_t dataindex = rule.instepanimodata_index;
    const bool upperinstep = arms.id == legs.id;
    if (rule.immediate) {
        applybodysettings(character, rule);
        applyledgerule(character, target, dataindex);
        marklegsfinished(character);
        character.legsmotion = target;
        applysliderule(character, legs.id, target);
        if (upperinstep) {
            markfinished(character, character.torsobonesids_vec, 1);
            markfinished(character, character.armbonesids_vec);
            markfinished(character, character.headbonesids_vec);
            character.armsmotion = character.torsomotion = character.headmotion = target;
        }
        character.curanimodata_index = dataindex;
        return;
    }
    // Deferred: each body part takes the target once its own motion has ended.
    bool changed = false;
    // Example: the legs have ended and the arms have not, so the legs slot, posture and motion
    // data move on while the three upper slots wait. The motion data goes with the legs alone.
    if (legs.finished) {
        applybodysettings(character, rule);
        applyledgerule(character, target, dataindex);
        character.legsmotion = target;
        changed = true;
    }
    if (upperinstep && arms.finished)
        character.armsmotion = character.torsomotion = character.headmotion = target;
    if (changed)
        character.curanimodata_index = dataindex;
}

// Leaves the three upper slots untouched, so the arms play on. The rule's flag bytes and physics
// starts are not applied on this path.
void applylegsonly(CAnimModel& character, const CPressedKeysSettings& rule, const Captured& legs)
{
    character.posture = postureof(character, rule.legsanimodata_index);
    if (rule.immediate) {
        marklegsfinished(character);
        character.legsmotion = rule.legsanimoid;
        applysliderule(character, legs.id, rule.legsanimoid);
        character.curanimodata_index = rule.legsanimodata_index;
    } else if (legs.finished) {
        character.legsmotion = rule.legsanimoid;
        character.curanimodata_index = rule.legsanimodata_index;
    }
}

// A quarter turn per second; `sign` -1 turns right, 1 left.
void turn(CAnimModel::CGlobalRot& heading, std::uint32_t now, float sign)
{
    // The clamp matters because lastturntick is stamped on turning and may be old. A 16 ms frame
    // turns by about 0.025 rad (1.4 degrees); a gap of two seconds counts as 112 ms, about 0.176
    // rad (10 degrees).
    const float dt = std::min(static_cast<float>(now - heading.lastturntick), kLongestTurnStep);
    heading.setangle(heading.angle + sign * (dt * 1.5707963f * 0.001f));
    heading.lastturntick = now;
}

}  // namespace

void CAnimModel::selectanimodata(std::int32_t motionid)
{
    for (std::size_t i = 0; i < animodata_vec.size(); ++i) {
        if (animodata_vec[i].animoid == motionid) {
            curanimodata_index = static_cast<std::int32_t>(i);
            return;
        }
    }
}

void ombrelkeyboardupdate(CAnimModel& character, const std::vector<std::string>& keynames, std::uint8_t rightarrow,
                          std::uint8_t leftarrow, const std::uint32_t& now)
{
    const CAnimotion& legsmotion = currentmotion(character, character.legbonesids_vec.front());
    const CAnimotion& armsmotion = currentmotion(character, character.armbonesids_vec.front());
    const Captured legs{legsmotion.id, legsmotion.finished != 0};
    const Captured arms{armsmotion.id, armsmotion.finished != 0};
    if (listed(kUninterruptible, legs.id) || character.flags[CAnimModel::flag_isdead])
        return;

    const std::vector<CPressedKeysSettings>& rules =
        character.animodata_vec[static_cast<std::size_t>(character.curanimodata_index)].pressedkeyssettings_vec;
    // An empty key list is matched like any other, so holding no key needs a rule without key
    // names; otherwise the box is shown.
    const auto match = std::find_if(rules.begin(), rules.end(), [&](const CPressedKeysSettings& rule) {
        return rule.enabled && rule.pressedkeys_vec == keynames;
    });
    if (match == rules.end()) {
        showboxonce("ERROR", "Animotion Sync Error: - ombrelkeyboardupdate(...)");
    } else if (!match->needsinstep || arms.id == legs.id) {
        applyinstep(character, *match, legs, arms);
    } else {
        applylegsonly(character, *match, legs);
    }

    // Looked up again because the rule may have moved the index: turning obeys the new motion
    // data.
    if (!character.animodata_vec[static_cast<std::size_t>(character.curanimodata_index)].turnallowed)
        return;
    // With both arrows held the right one wins: the first turn stamps lastturntick with `now`,
    // which leaves the second a dt of 0.
    if (rightarrow)
        turn(character.globalrot, now, -1.0f);
    if (leftarrow)
        turn(character.globalrot, now, 1.0f);
}
