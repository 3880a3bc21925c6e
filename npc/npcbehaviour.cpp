/*
 * Runs one frame of a civilian, choosing what its legs, torso, arms and head play next. A snapshot
 * of the motions and their finished marks is taken first, and later steps test against it while
 * writing new motions into the model, so an early write does not mislead a later test. Calm
 * civilians walk or play idle changes, then the arms are served, the alert is rolled and reactions
 * follow, with the death check last. The frame loop runs navigation beforehand, and the walk
 * branch reads the path index it leaves.
 */
#include "npc/npcbehaviour.h"

#include "anim/motionswitch.h"
#include "base/random.h"
#include "npc/npc.h"
#include "npc/npcreactions.h"
#include "npc/npcweaponsequence.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace {

using CWeapon = CAnimModelAccess::CWeapon;

// Returns a reference into the bone's own list, so setting finished through it changes the model.
// Neither index is checked: the bone must exist and currindex must lie inside animotions_vec.
CAnimotion& current(CAnimModel& m, std::uint32_t bone)
{
    CBone& b = m.bones_vec[bone];
    return b.animotions_vec[static_cast<std::size_t>(b.currindex)];
}

std::int32_t firstbonemotion(const CAnimModel& m, const std::vector<std::uint32_t>& ids)
{
    if (ids.empty() || ids.front() >= m.bones_vec.size())
        return NONE;
    return m.bones_vec[ids.front()].currid;
}

// Alternates the feet: legs at 3 go on to 7, 4, 7, and legs at 9 to 13, 10, 13. A motion outside
// the table comes back unchanged.
std::int32_t nextfoot(std::int32_t legs)
{
    switch (legs) {
    case 3: case 4: return 7;
    case 6: case 7: return 4;
    case 9: case 10: return 13;
    case 12: case 13: return 10;
    case 5: case 8: case 11: case 14: return ST_STAND;
    default: return legs;
    }
}

void footcycle(CNPC& npc, std::uint32_t now, const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    // A walk start marks the standing motion finished: the cycle waits until the legs
    // actually play the motion in their slot, or the start motion would be skipped.
    if (!s.legsfinished() || firstbonemotion(m, m.legbonesids_vec) != s.legs())
        return;
    // A motion outside the cycle is written back unchanged, and the upper body in step takes
    // it too.
    const std::int32_t next = nextfoot(s.legs());
    m.legsmotion = next;
    // The wait for the next walk counts from here. Comparing with the old motion keeps a civilian
    // that already stands from restarting the wait every frame, which would hold off navigation's
    // next walk.
    if (next != s.legs() && next == ST_STAND)
        npc.waitstarttime = now;
    if (s.slots[0] == s.slots[2])
        m.torsomotion = m.armsmotion = m.headmotion = next;
}

void endwalk(CScene& scene, CNPC& npc, std::uint32_t now, const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    const auto& grid = scene.worldgrid;
    if (npc.pathindex >= 0 && static_cast<std::size_t>(npc.pathindex) < npc.path_vec.size()) {
        const CVector2ui cell = npc.path_vec[static_cast<std::size_t>(npc.pathindex)];
        // Cells lie row by row: with side 10, cell (3, 2) is index 23. The test on cell.x is
        // needed because x = 12 in row 2 would give 32, a valid index in the wrong row.
        const std::uint64_t index = std::uint64_t{cell.y} * grid.side + cell.x;
        if (cell.x < grid.side && index < grid.cells_vec.size()) {
            m.position.x = grid.cells_vec[index].centre.x;
            // The centre is a flat pair whose y holds the world's z.
            m.position.z = grid.cells_vec[index].centre.y;
        }
    }
    npc.waitstarttime = now;
    npc.walkstarted = 0;
    if (!m.bones_vec.empty())
        m.bones_vec[0].switchrequest = 1;
    for (std::uint32_t b : m.legbonesids_vec)
        current(m, b).finished = 1;
    if (!m.torsobonesids_vec.empty())
        current(m, m.torsobonesids_vec.front()).finished = 1;
    m.legsmotion = ST_STAND;
    if (s.slots[0] == s.slots[2])
        switchupperbodyatonce(m, ST_STAND);
}

// Which snapshot slot a body part code compares and whether that part is ready; -1 never.
std::int32_t watchedslot(const CNPC::CAutoAnimChange::CAnimChangeData& rule, const NpcSnapshot& s)
{
    // Codes and slots differ in order: slots run legs, torso, arms, head, but code 2 means the
    // arms and code 3 the torso. Codes 0 and 5 need their parts to share one motion and take the
    // legs' finished mark for all of them.
    const auto& v = s.slots;
    switch (rule.bodypartid) {
    case 0: return v[0] == v[1] && v[0] == v[2] && v[0] == v[3] && s.finished[0] ? 0 : -1;
    case 1: return s.finished[0] ? 0 : -1;
    case 2: return s.finished[2] ? 2 : -1;
    case 3: return s.finished[1] ? 1 : -1;
    case 4: return s.finished[3] ? 3 : -1;
    case 5: return v[0] == v[1] && v[0] == v[2] && s.finished[0] ? 0 : -1;
    default: return -1;
    }
}

void writechange(CAnimModel& m, std::int32_t bodypart, std::int32_t motion)
{
    switch (bodypart) {
    case 0: m.legsmotion = m.torsomotion = m.armsmotion = m.headmotion = motion; return;
    case 1: m.legsmotion = motion; return;
    case 2: m.armsmotion = motion; return;
    case 3: m.torsomotion = motion; return;
    case 4: m.headmotion = motion; return;
    case 5: m.legsmotion = m.torsomotion = m.armsmotion = motion; return;
    default: return;
    }
}

void idlechanges(CNPC& npc, std::uint32_t now, const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    auto& rules = npc.autoanimchange.animchangedata_vec;
    const std::size_t n = rules.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Draws with replacement, so of three rules one may come up twice and another not at all.
        // Without rules the loop never runs, which avoids a remainder by zero.
        auto& rule = rules[static_cast<unsigned>(gamerand()) % n];
        const std::int32_t slot = watchedslot(rule, s);
        // A rule without change motions has nothing to play: never due.
        if (slot < 0 || rule.changeanims_vec.empty() || s.slots[static_cast<std::size_t>(slot)] != rule.animo0ofchange ||
            !(now - rule.lastchangetime > rule.interval))
            continue;
        // In random mode a due rule starts one time in four; a failed roll ends the draws for this
        // frame, not just for this rule.
        if (npc.autoanimchange.israndomactive && gamerand() % 4 != 3)
            break;
        const std::size_t count = rule.changeanims_vec.size();
        // In sequence the index advances before use: with three motions and index 0, the next
        // played are 1, 2, then 0.
        if (rule.randomchoosing)
            rule.changeindex = static_cast<std::uint32_t>(static_cast<unsigned>(gamerand()) % count);
        else
            rule.changeindex = rule.changeindex + 1 < count ? rule.changeindex + 1 : 0;
        writechange(m, rule.bodypartid, rule.changeanims_vec[rule.changeindex]);
        break;
    }
    std::int32_t* slots[4] = {&m.legsmotion, &m.torsomotion, &m.armsmotion, &m.headmotion};
    for (std::size_t part : {0u, 1u, 2u, 3u}) {
        if (!s.finished[part])
            continue;
        for (auto& rule : rules)
            for (std::int32_t motion : rule.changeanims_vec)
                if (motion == s.slots[part]) {
                    // The interval is thus counted from the end of a change. The break leaves only
                    // the motion loop, so if several rules list this motion, each is stamped and
                    // the last one's base motion stays.
                    rule.lastchangetime = now;
                    *slots[part] = rule.animo0ofchange;
                    break;
                }
    }
}

// An empty weapon with packs left starts the reload motion, and the pack is spent only once that
// motion has finished. Firing also ends in the target pose, from which a later frame can begin the
// reload.
void reload(CAnimModel& m, const NpcSnapshot& s)
{
    auto& access = m.animmodelaccess;
    if (access.curweapon_index < 0 || static_cast<std::size_t>(access.curweapon_index) >= access.weapons_vec.size())
        return;
    CWeapon& w = access.weapons_vec[static_cast<std::size_t>(access.curweapon_index)];
    if (!w.owned)
        return;
    const std::int32_t arms = s.slots[2];
    const std::int32_t firing = w.animoids[CWeapon::animo_firing];
    const std::int32_t reloading = w.animoids[CWeapon::animo_reload];
    if (arms == firing || arms == reloading) {
        if (m.armbonesids_vec.empty() || !current(m, m.armbonesids_vec.front()).finished)
            return;
        if (arms == firing) {
            m.flags[CAnimModel::flag_armaimoff] = 0;
        } else if (!w.ammunitionpacks_vec.empty()) {
            w.ammunition = w.ammunitionpacks_vec.back().ammunition;
            w.ammunitionpacks_vec.pop_back();
        }
        switchupperbodyatonce(m, w.animoids[CWeapon::animo_targetpose]);
    } else if (w.ammunition == 0 && !w.ammunitionpacks_vec.empty()) {
        m.flags[CAnimModel::flag_armaimoff] = 1;
        switchupperbodyatonce(m, reloading);
    }
}

bool quietroot(std::int32_t id)
{
    return id == ST_STAND || (id >= 3 && id <= 8) || (id >= 24 && id <= 29) || id == 33 || id == 35 || id == 36 ||
           (id >= 39 && id <= 44);
}

} // namespace

// Sums what makes the hero alarming. With no kills, a quiet hero in front without a drawn weapon
// scores 10 + 10 + 0.001 = 20.001; drawing an owned weapon makes it 70.001.
float npcalertscore(const CScene& scene, const CNPC& npc)
{
    const CAnimModel& hero = scene.hero;
    const CAnimModel& m = npc.animmodel;
    const auto& counts = scene.npcspawndata;
    const CVector3f d = hero.position - m.position;
    float S = 50.0f * counts.plainkilled / counts.plainspawned;
    S += 2.0f * counts.armedkilled / counts.armedspawned;
    S += dot(unit(m.collsphere.semiaxes[2]), unit(d)) > 0.0f ? 10.0f : 0.0f;
    S += 10.0f;
    const bool quiet = !hero.bones_vec.empty() && quietroot(hero.bones_vec[0].currid);
    S += quiet ? 0.0f : 10.0f;
    const auto& access = hero.animmodelaccess;
    bool drawn = false;
    if (access.curweapon_index >= 0 && static_cast<std::size_t>(access.curweapon_index) < access.weapons_vec.size()) {
        const CWeapon& w = access.weapons_vec[static_cast<std::size_t>(access.curweapon_index)];
        drawn = w.owned && w.state >= 1 && w.state <= 5;
    }
    S += drawn ? 50.0f : 0.0f;
    // Tips round scores over a whole divisor: 20 would give odds of 5, but 20.001 gives 4.9998,
    // cut to 4.
    S += 0.001f;
    return S;
}

// Gives n for a one-in-n chance: 30.001 yields 3 and 70.001 yields 1, a certain alert. Without the
// cap a score of 150 would be cut to 0, which npcalert treats as no alert.
std::int32_t npcalertodds(float score)
{
    return static_cast<std::int32_t>(100.0f / (score > 100.0f ? 100.0f : score));
}

void npcalert(const CScene& scene, CNPC& npc, std::uint32_t now)
{
    const CVector3f d = scene.hero.position - npc.animmodel.position;
    // Compares squares: the hero must be closer than 2000 units.
    if (dot(d, d) >= 4000000.0f)
        return;
    const std::int32_t n = npcalertodds(npcalertscore(scene, npc));
    if (n <= 0 || static_cast<unsigned>(gamerand()) % static_cast<unsigned>(n) != 0)
        return;
    npc.reaction = ONGUARD;
    npc.animmodel.flags[CAnimModel::flag_isalerted] = 1;
    npc.alarmtime = now;
    // Dropping the turn makes updatenpcbones stop treating the head as supplied by the stare.
    if (npc.staringcontrol.isturned) {
        npc.staringcontrol.isturned = 0;
        npc.staringcontrol.state = 0;
    }
}

void updatenpcbehaviour(CScene& scene, CNPC& npc, std::uint32_t tick, const std::vector<std::uint32_t>& nodes)
{
    CAnimModel& m = npc.animmodel;
    const NpcSnapshot s = takenpcsnapshot(m);
    gamesrand(platform::tickcount());

    if (!m.flags[CAnimModel::flag_isalerted]) {
        if (npc.properties.iswalker) {
            const auto cells = static_cast<std::int64_t>(npc.path_vec.size());
            // The walk ends on the path's last cell, so a one-cell path ends in the frame it
            // starts. The signed count makes the last index of an empty path -1 instead of a huge
            // value.
            if (!npc.walkstarted || (npc.pathindex >= 0 && npc.pathindex < cells - 1))
                footcycle(npc, tick, s);
            else
                endwalk(scene, npc, tick, s);
        } else if (npc.autoanimchange.isactive) {
            idlechanges(npc, tick, s);
        }
    }

    if (firstbonemotion(m, m.armbonesids_vec) == SHIELDFACEANDHEAD) {
        if (current(m, m.armbonesids_vec.front()).finished)
            putupperbodyinstep(m);
    } else if (!m.armbonesids_vec.empty()) {
        reload(m, s);
    }

    if (npc.isarmed && npc.reaction == NONE)
        npcalert(scene, npc, tick);

    if (m.flags[CAnimModel::flag_isdead]) {
        fadenpc(npc, tick);
    } else if (npc.isarmed) {
        armedreactions(scene, npc, tick, nodes, s);
        const std::int32_t L = s.legs();
        // The range is tested on the snapshot, so a leg motion chosen by the reactions above
        // counts from a later frame. Within it the weapon sequence rests, and the upper body
        // rejoins the legs once the arms finish.
        if (L >= ST_RIGHTLEG_SHOT && L <= SQ_PASSOUT_POSTURE) {
            if (!m.armbonesids_vec.empty() && current(m, m.armbonesids_vec.front()).finished)
                putupperbodyinstep(m);
        } else {
            auto& access = m.animmodelaccess;
            if (access.curweapon_index >= 0 &&
                static_cast<std::size_t>(access.curweapon_index) < access.weapons_vec.size())
                updateweaponsequence(npc, access.weapons_vec[static_cast<std::size_t>(access.curweapon_index)],
                                     scene.hero, tick);
        }
        // Cleared each frame so that the alert can be rolled again on the next one.
        npc.reaction = NONE;
    } else {
        plainreactions(scene, npc, tick, nodes, s);
    }

    npcdeathcheck(scene, npc, tick, nodes, s);
}
