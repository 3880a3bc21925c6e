/*
 * Chooses a civilian's motions after shots and hits, and carries it through death, the dropping of
 * its weapon and the fading of its body. Decisions are made from a snapshot of the motion slots
 * and their finished flags, while changes are written to the model, so a slot changed in this
 * frame doesn't alter a choice still to be made. Armed and plain civilians have separate rules but
 * share the passing-out steps. The alarm, pose and death times link one frame to the next, and a
 * motion is either queued in the slots or switched at once.
 */
#include "npc/npcreactions.h"

#include <cmath>

#include "base/random.h"

#include "anim/motionswitch.h"
#include "geometry/contact.h"
#include "geometry/matrix.h"
#include "geometry/octreequery.h"
#include "geometry/quaternion.h"
#include "npc/npc.h"
#include "scene/scene.h"
#include "weapons/carriedweapon.h"

namespace {

// The first bone stands for its whole body part. An empty list, a bad bone number or no current
// motion reads as 0, not finished, so a step that waits for the motion's end keeps waiting.
std::uint8_t firstfinished(const CAnimModel& m, const std::vector<std::uint32_t>& ids)
{
    if (ids.empty() || ids.front() >= m.bones_vec.size())
        return 0;
    const CBone& bone = m.bones_vec[ids.front()];
    if (bone.currindex < 0 || static_cast<std::size_t>(bone.currindex) >= bone.animotions_vec.size())
        return 0;
    return bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished;
}

// A range test: it relies on the shot motions being numbered consecutively, and any number placed
// between the two ends counts as one.
bool isshotreaction(std::int32_t m) { return m >= ST_RIGHTLEG_SHOT && m <= ST_HEAD_SHOT; }
bool issquatting(std::int32_t activity) { return activity == NPC_STATIONARY_2 || activity == NPC_STATIONARY_3; }
bool isstanding(std::int32_t activity)
{
    return activity == NPC_STATIONARY_1 || activity == NPC_WALK || activity == NPC_SLOWRUN;
}

void setall(CAnimModel& m, std::int32_t motion)
{
    m.legsmotion = m.torsomotion = m.armsmotion = m.headmotion = motion;
}

void rootstep(CAnimModel& m) { m.position = m.position + m.rootdisplacement; }

// Posture class and all four slots, the change coming at each part's motion end.
void settle(CAnimModel& m, std::int32_t posture, std::int32_t motion)
{
    m.posture = posture;
    setall(m, motion);
}

// The immediate counterpart of settle, used where a hit or an alarm must interrupt the running
// motion.
void atonce(CAnimModel& m, std::int32_t posture, std::int32_t motion)
{
    switchatonce(m, motion);
    m.posture = posture;
}

// Takes one draw from the game's random sequence per call, so it is called only at the moment a
// guard posture is really chosen.
std::int32_t randomguard() { return gamerand() % 2 == 0 ? ST_LEGS_ONGUARD_POSTURE_1 : ST_LEGS_ONGUARD_POSTURE_2; }

// The walkers go back to standing, the stationary standing civilians to their motion.
std::int32_t standingreturn(std::int32_t activity)
{
    return activity == NPC_STATIONARY_1 ? NPC_STATIONARY_1 : ST_STAND;
}

// The passing-out motions of one posture.
struct PassOut {
    std::int32_t posture;
    std::int32_t falling;  // passing out
    std::int32_t lying;    // the passed-out posture
    std::int32_t rising;   // getting up from it
};

constexpr PassOut squatpassout{posture_squatting, SQ_PASSINGOUT, SQ_PASSOUT_POSTURE, SQ_FROM_PASSINGOUT};
constexpr PassOut standpassout{posture_standing, ST_PASSINGOUT, ST_PASSOUT_POSTURE, ST_FROM_PASSINGOUT};

// A hit on a civilian falling or lying: the fall goes on into the passed-out posture, which
// is kept. False when the legs are in neither motion.
bool staypassedout(CAnimModel& m, const NpcSnapshot& s, const PassOut& p)
{
    const std::int32_t L = s.legs();
    if (L != p.falling && L != p.lying)
        return false;
    // Legs lying with an unfinished motion need no change, but the answer is still true, so the
    // caller starts no other reaction.
    if (s.legsfinished()) settle(m, p.posture, p.lying);
    else if (L == p.falling) rootstep(m);
    return true;
}

// No new hit on a civilian falling or lying: the fall ends lying, and after 10 s it gets up.
// `stepwhilelying` moves it by its root while it lies. False when the legs are in neither.
bool recoverfrompassout(CNPC& npc, std::uint32_t now, const NpcSnapshot& s, const PassOut& p, bool stepwhilelying)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = s.legs();
    if (L == p.falling) {
        // The falling motion carries the body along, so its root displacement is applied until the
        // motion ends and the lying posture takes over.
        if (s.legsfinished()) settle(m, p.posture, p.lying);
        else rootstep(m);
        return true;
    }
    if (L != p.lying)
        return false;
    // Both conditions must hold: with posetime 50000 it still lies at 60000, and gets up from
    // 60001 on, at the first frame where the legs' motion is finished.
    if (npctimedout(s, now, npc.posetime, 10000)) {
        npc.posetime = 0;
        settle(m, p.posture, p.rising);
    } else {
        if (stepwhilelying) rootstep(m);
        settle(m, p.posture, p.lying);
    }
    return true;
}

void armedsquatting(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                    const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = s.legs();
    const bool F = s.legsfinished();
    const std::int32_t r = npc.reaction;
    if (r == ONGUARD || r == NONE) {
        // Being on guard or having no request lets a passed-out civilian recover first; guard
        // handling starts only once the legs are out of the fall and the lying posture.
        if (recoverfrompassout(npc, now, s, squatpassout, r == NONE))
            return;
        if (L == SQ_FROM_PASSINGOUT) {
            if (F) {
                m.posture = posture_squatting;
                // Only the legs slot is written in the guard steps; torso, arms and head keep what
                // they have.
                m.legsmotion = SQ_LEGS_ONGUARD_POSTURE;
            } else {
                rootstep(m);
            }
        } else if (L == SQ_LEGS_ONGUARD_POSTURE) {
            if (r == NONE) {
                if (npctimedout(s, now, npc.alarmtime, 10000)) {
                    collgeomcorrect(scene, m, nodes);
                    m.flags[CAnimModel::flag_isalerted] = 0;
                    npc.alarmtime = 0;
                    m.posture = posture_squatting;
                    // The activity value doubles as a motion number, so ending the alert puts the
                    // legs straight back into the civilian's usual motion.
                    m.legsmotion = npc.activity;
                } else {
                    rootstep(m);
                    m.posture = posture_squatting;
                    m.legsmotion = SQ_LEGS_ONGUARD_POSTURE;
                }
            }
        } else if (r == ONGUARD) {
            m.posture = posture_squatting;
            m.legsmotion = SQ_LEGS_ONGUARD_POSTURE;
        }
        return;
    }
    // A shot reaction: any hit while squatting makes it pass out.
    if (staypassedout(m, s, squatpassout))
        return;
    if (L == SQ_FROM_PASSINGOUT) {
        atonce(m, posture_squatting, SQ_PASSOUT_POSTURE);
    } else {
        // Starts the clock that recoverfrompassout measures. Hits that land during the fall or
        // while it lies are caught above and don't restart it.
        npc.posetime = now;
        atonce(m, posture_squatting, SQ_PASSINGOUT);
    }
}

void armedstanding(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                   const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = s.legs();
    const bool F = s.legsfinished();
    const std::int32_t r = npc.reaction;
    if (r == ONGUARD || r == NONE) {
        if (recoverfrompassout(npc, now, s, standpassout, true))
            return;
        // The end of a shot reaction and the end of getting up lead to the same place, one of the
        // two standing guard postures.
        if (isshotreaction(L) || L == ST_FROM_PASSINGOUT) {
            if (F) {
                collgeomcorrect(scene, m, nodes);
                m.posture = posture_standing;
                m.legsmotion = randomguard();
            } else {
                rootstep(m);
            }
        } else if (L == ST_LEGS_ONGUARD_POSTURE_1 || L == ST_LEGS_ONGUARD_POSTURE_2) {
            // A standing guard request keeps the civilian in its posture and does not test the
            // alarm; only without one can ten seconds end the alert.
            if (r == ONGUARD) {
                collgeomcorrect(scene, m, nodes);
            } else if (npctimedout(s, now, npc.alarmtime, 10000)) {
                collgeomcorrect(scene, m, nodes);
                m.flags[CAnimModel::flag_isalerted] = 0;
                m.posture = posture_standing;
                m.legsmotion = standingreturn(npc.activity);
            } else {
                rootstep(m);
            }
        } else if (r == ONGUARD) {
            m.posture = posture_standing;
            m.legsmotion = randomguard();
        }
        return;
    }
    if (staypassedout(m, s, standpassout))
        return;
    // A second hit while the first one's motion still runs knocks it down. Otherwise the reaction
    // value is itself the motion to play, so the branch below passes r on directly.
    if (isshotreaction(L)) {
        collgeomcorrect(scene, m, nodes);
        npc.posetime = now;
        atonce(m, posture_standing, ST_PASSINGOUT);
    } else {
        atonce(m, posture_standing, r);
    }
}

void plainnorequest(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                    const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = s.legs();
    const bool F = s.legsfinished();
    // One test serves the whole switch: the legs' motion must be finished and more than 20 seconds
    // must have passed since the alarm. With the alarm at 100000, a civilian in cover stays at
    // 120000 and may leave from 120001.
    const bool late = npctimedout(s, now, npc.alarmtime, 20000);
    // Each case is one link of a chain keyed by the legs' motion: a shot reaction leads to cover,
    // cover to getting up, and that to the usual activity. A fall runs likewise through lying and
    // rising.
    switch (L) {
    case ST_TO_TAKECOVER_SHOTSFIRED:
    case ST_TAKECOVER_SHOTSFIRED_POSTURE:
        if (late) {
            npc.alarmtime = 0;
            settle(m, posture_standing, ST_FROM_TAKECOVER_SHOTSFIRED);
        } else if (L == ST_TO_TAKECOVER_SHOTSFIRED) {
            rootstep(m);
            settle(m, posture_standing, F ? ST_TAKECOVER_SHOTSFIRED_POSTURE : ST_TO_TAKECOVER_SHOTSFIRED);
        } else {
            settle(m, posture_standing, ST_TAKECOVER_SHOTSFIRED_POSTURE);
        }
        return;
    case ST_FROM_TAKECOVER_SHOTSFIRED:
    case ST_FROM_PASSINGOUT:
        if (!F) {
            rootstep(m);
            return;
        }
        collgeomcorrect(scene, m, nodes);
        m.flags[CAnimModel::flag_isalerted] = 0;
        m.posture = posture_standing;
        // Walkers get the plain stand. The slots stay as they are for an activity that is neither
        // walking nor the standing one.
        if (npc.activity == NPC_WALK || npc.activity == NPC_SLOWRUN) setall(m, ST_STAND);
        else if (npc.activity == NPC_STATIONARY_1) setall(m, NPC_STATIONARY_1);
        return;
    case SQ_TAKECOVER_SHOTSFIRED_POSTURE:
        if (late) {
            collgeomcorrect(scene, m, nodes);
            m.flags[CAnimModel::flag_isalerted] = 0;
            npc.alarmtime = 0;
            settle(m, posture_squatting, npc.activity);
        } else {
            settle(m, posture_squatting, SQ_TAKECOVER_SHOTSFIRED_POSTURE);
        }
        return;
    case ST_PASSINGOUT:
        if (F) settle(m, posture_standing, ST_PASSOUT_POSTURE);
        else rootstep(m);
        return;
    case ST_PASSOUT_POSTURE:
        settle(m, posture_standing, late ? ST_FROM_PASSINGOUT : ST_PASSOUT_POSTURE);
        return;
    case SQ_PASSINGOUT:
        if (F) settle(m, posture_squatting, SQ_PASSOUT_POSTURE);
        else rootstep(m);
        return;
    case SQ_PASSOUT_POSTURE:
        settle(m, posture_squatting, late ? SQ_FROM_PASSINGOUT : SQ_PASSOUT_POSTURE);
        return;
    case SQ_FROM_PASSINGOUT:
        if (!F) {
            rootstep(m);
            return;
        }
        collgeomcorrect(scene, m, nodes);
        m.flags[CAnimModel::flag_isalerted] = 0;
        npc.alarmtime = 0;
        settle(m, posture_squatting, npc.activity);
        return;
    // Walking, standing and other everyday motions land here and stay untouched; of the rest only
    // a shot reaction goes on, into cover.
    default:
        if (isshotreaction(L)) {
            if (F) {
                collgeomcorrect(scene, m, nodes);
                settle(m, posture_standing, ST_TO_TAKECOVER_SHOTSFIRED);
            } else {
                rootstep(m);
            }
        }
        return;
    }
}

void plaincover(CScene& scene, CNPC& npc, const std::vector<std::uint32_t>& nodes, const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = s.legs();
    const bool F = s.legsfinished();
    // The range covers twelve consecutive walk motions, the start value and the eleven after it.
    // Walking and standing are interrupted at once; the branches below mostly wait for the running
    // motion to end.
    if ((L >= ST_FW_RIGHTFOOT_WALK_START && L <= ST_FW_RIGHTFOOT_WALK_START + 11) || L == ST_STAND ||
        L == NPC_STATIONARY_1) {
        atonce(m, posture_standing, ST_TO_TAKECOVER_SHOTSFIRED);
    } else if (L == ST_TO_TAKECOVER_SHOTSFIRED || L == ST_TAKECOVER_SHOTSFIRED_POSTURE) {
        if (F) settle(m, posture_standing, ST_TAKECOVER_SHOTSFIRED_POSTURE);
        else if (L == ST_TO_TAKECOVER_SHOTSFIRED) rootstep(m);
    } else if (isshotreaction(L) || L == ST_FROM_PASSINGOUT || L == ST_FROM_TAKECOVER_SHOTSFIRED) {
        if (F) {
            collgeomcorrect(scene, m, nodes);
            settle(m, posture_standing, ST_TO_TAKECOVER_SHOTSFIRED);
        } else if (!isshotreaction(L)) {
            rootstep(m);
        }
    } else {
        // The result isn't needed: in any leg motion other than falling or lying, nothing is
        // changed.
        staypassedout(m, s, standpassout);
    }
}

void plainsquatcover(CNPC& npc, const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = s.legs();
    const bool F = s.legsfinished();
    if (staypassedout(m, s, squatpassout))
        return;
    // Getting up is played to its end before cover; any other motion is cut short.
    if (L == SQ_FROM_PASSINGOUT) {
        if (F) settle(m, posture_squatting, SQ_TAKECOVER_SHOTSFIRED_POSTURE);
        else rootstep(m);
    } else {
        atonce(m, posture_squatting, SQ_TAKECOVER_SHOTSFIRED_POSTURE);
    }
}

void plainhit(CScene& scene, CNPC& npc, const std::vector<std::uint32_t>& nodes, const NpcSnapshot& s)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = s.legs();
    if (issquatting(npc.activity)) {
        if (!staypassedout(m, s, squatpassout))
            atonce(m, posture_squatting, L == SQ_FROM_PASSINGOUT ? SQ_PASSOUT_POSTURE : SQ_PASSINGOUT);
        return;
    }
    if (!isstanding(npc.activity) || staypassedout(m, s, standpassout))
        return;
    // As with armed civilians, a second hit during a shot reaction makes it pass out. No pose time
    // is set here, because the plain recovery counts from the alarm time.
    if (isshotreaction(L)) {
        atonce(m, posture_standing, ST_PASSINGOUT);
    } else {
        collgeomcorrect(scene, m, nodes);
        atonce(m, posture_standing, npc.reaction);
    }
}

// Every vertex to world by `matrix`, face planes and vertex normals rebuilt there.
void meshtoworld(CModel& mesh, const CMatrix4x4f& matrix)
{
    // The vertices must come first, since the planes below are built from their world positions.
    // Run this once per mesh: a second call would apply the matrix to world coordinates.
    for (CVector3f& v : mesh.verts_vec)
        v = transformpoint(matrix, v);
    // Cleared because the face normals are summed into them below.
    for (CVector3f& n : mesh.vertnormals_vec)
        n = CVector3f{};
    const std::size_t nv = mesh.verts_vec.size();
    const std::size_t nn = mesh.vertnormals_vec.size();
    for (CTriangle& t : mesh.trifaces_vec.edit()) {
        if (t.vertindices[0] >= nv || t.vertindices[1] >= nv || t.vertindices[2] >= nv)
            continue;
        const CVector3f& v0 = mesh.verts_vec[t.vertindices[0]];
        const CVector3f A = mesh.verts_vec[t.vertindices[1]] - v0;
        const CVector3f B = mesh.verts_vec[t.vertindices[2]] - v0;
        // This is B x A: edges A = (1, 0, 0) and B = (0, 1, 0) give (0, 0, -1). Its length is
        // twice the triangle's area, so larger faces weigh more in the vertex normals it is added
        // to.
        const CVector3f n{B.y * A.z - B.z * A.y, B.z * A.x - B.x * A.z, B.x * A.y - B.y * A.x};
        const float d = -dot(n, v0);
        const float len = length(n);
        t.plane = CPlane{};
        t.plane.equation = {n.x, n.y, n.z, d};
        // A face without area keeps the default unit plane, which avoids a division by zero.
        if (len > 0.0f)
            t.plane.unitequation = {n.x / len, n.y / len, n.z / len, d / len};
        for (std::uint32_t ni : t.normalindices)
            if (ni < nn)
                mesh.vertnormals_vec[ni] = mesh.vertnormals_vec[ni] + n;
    }
    for (CVector3f& n : mesh.vertnormals_vec)
        n = unit(n);
}

CMatrix4x4f placement(const std::array<CVector3f, 3>& axes, const CVector3f& position)
{
    CMatrix4x4f M;
    // The axes become the columns, so a local point (0, 0, 1) lands at the position plus the third
    // axis.
    for (int c = 0; c < 3; ++c) {
        M.at(0, c) = axes[static_cast<std::size_t>(c)].x;
        M.at(1, c) = axes[static_cast<std::size_t>(c)].y;
        M.at(2, c) = axes[static_cast<std::size_t>(c)].z;
        M.at(3, c) = 0.0f;
    }
    M.at(0, 3) = position.x;
    M.at(1, 3) = position.y;
    M.at(2, 3) = position.z;
    M.at(3, 3) = 1.0f;
    return M;
}

// The first frame node holding `p`; else the first octree leaf that does (the root's own
// item lists are never drawn nor picked up), else the root.
std::uint32_t dropnode(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CVector3f& p)
{
    for (std::uint32_t n : nodes)
        if (n < scene.octreenodes_vec.size() && pointinsidevolume(scene.octreenodes_vec[n].box, p, 0.0f))
            return n;
    for (std::size_t n = 0; n < scene.octreenodes_vec.size(); ++n) {
        const auto& node = scene.octreenodes_vec[n];
        if (node.childnodes_vec.empty() && pointinsidevolume(node.box, p, 0.0f))
            return static_cast<std::uint32_t>(n);
    }
    // Also the answer for an empty octree, so callers must still check it against the node count.
    return 0;
}

} // namespace

NpcSnapshot takenpcsnapshot(const CAnimModel& m)
{
    NpcSnapshot s;
    // The order is legs, torso, arms, head, and the finished flags follow the same order. Take the
    // snapshot before the frame's reactions write to the slots.
    s.slots = {m.legsmotion, m.torsomotion, m.armsmotion, m.headmotion};
    s.finished = {firstfinished(m, m.legbonesids_vec), firstfinished(m, m.torsobonesids_vec),
                  firstfinished(m, m.armbonesids_vec), firstfinished(m, m.headbonesids_vec)};
    return s;
}

bool npctimedout(const NpcSnapshot& snap, std::uint32_t now, std::uint32_t since, std::uint32_t limit)
{
    // Unsigned subtraction stays right across a wrap of the clock: from 4294967290 to 10 is 16.
    // The limit itself is not yet late, only more than it.
    return snap.legsfinished() && now - since > limit;
}

void armedreactions(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                    const NpcSnapshot& snap)
{
    const std::int32_t r = npc.reaction;
    // Anything but no request, on guard or a shot motion is ignored. The reaction is left in place
    // here, unlike in plainreactions.
    if (r != NONE && r != ONGUARD && !isshotreaction(r))
        return;
    if (issquatting(npc.activity))
        armedsquatting(scene, npc, now, nodes, snap);
    else if (isstanding(npc.activity))
        armedstanding(scene, npc, now, nodes, snap);
}

void plainreactions(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                    const NpcSnapshot& snap)
{
    const std::int32_t r = npc.reaction;
    if (r == NONE)
        plainnorequest(scene, npc, now, nodes, snap);
    else if (r == ST_TO_TAKECOVER_SHOTSFIRED)
        plaincover(scene, npc, nodes, snap);
    else if (r == SQ_TAKECOVER_SHOTSFIRED_POSTURE)
        plainsquatcover(npc, snap);
    else if (isshotreaction(r))
        plainhit(scene, npc, nodes, snap);
    // A plain civilian's request lasts one frame. Left standing, it would be handled again in the
    // next frame and keep plainnorequest, which ends the alert, from running.
    npc.reaction = NONE;
}

void fadenpc(CNPC& npc, std::uint32_t now)
{
    const double t = static_cast<double>(now - npc.deathtime);
    if (t <= static_cast<double>(npc.deadbodydelay))
        return;
    // With a delay of 5000 and a fade time of 2000, alpha is 0.5 at 6000 ms after death. Below
    // 0.05, just after 6900 ms, the body is made fully transparent and flagged for removenpcs.
    const float alpha = static_cast<float>(1.0 - (t - npc.deadbodydelay) / npc.fadetime);
    npc.animmodel.alpha = alpha;
    if (alpha < 0.05f) {
        npc.animmodel.alpha = 0.0f;
        npc.removeflag = 1;
    }
}

void releasenpcaim(CAnimModel& m, CAnimModelAccess::CWeapon& weapon)
{
    auto reset = [&](std::size_t b) {
        if (b < m.bones_vec.size())
            m.bones_vec[b].aimrot = CQuaternion{};
    };
    // These bone numbers are fixed, so they hold only for a skeleton laid out this way; the check
    // in reset skips the ones a smaller skeleton lacks. Bones 21 and 31 are passed over unless the
    // head list names them.
    for (std::size_t b = 12; b <= 20; ++b) reset(b);
    for (std::size_t b = 22; b <= 30; ++b) reset(b);
    if (m.headbonesids_vec.size() > 1)
        reset(m.headbonesids_vec[1]);
    reset(32);
    weapon.aimrots = {CQuaternion{}, CQuaternion{}};
    weapon.pitch = 0.0f;
}

void dropnpcweapon(CScene& scene, CNPC& npc, const std::vector<std::uint32_t>& nodes)
{
    CAnimModel& m = npc.animmodel;
    auto& access = m.animmodelaccess;
    const std::int32_t index = access.curweapon_index;
    // No current weapon means nothing to drop, which also makes a repeated call harmless after the
    // index is set to -1 at the end.
    if (index < 0 || static_cast<std::size_t>(index) >= access.weapons_vec.size())
        return;
    const CAnimModelAccess::CWeapon& weapon = access.weapons_vec[static_cast<std::size_t>(index)];
    if (weapon.template_index < 0 || static_cast<std::size_t>(weapon.template_index) >= scene.worldweapons.size())
        return;
    const CWeaponProperties& P = scene.worldweapons[static_cast<std::size_t>(weapon.template_index)];

    auto& world = scene.worldaccess;
    world.weapons_vec.emplace_back();
    // Kept as an index because the octree lists refer to weapons by number, and the ammunition
    // loop below uses it too.
    const std::uint32_t windex = static_cast<std::uint32_t>(world.weapons_vec.size() - 1);
    CScene::CWorldAccess::CWorldWeapon& W = world.weapons_vec.back();
    W.propertyindex = weapon.template_index;
    W.texid = firstframetexture(P.weaponmesh);
    W.weapontype = P.weapontype;
    W.ammunition = weapon.ammunition;
    W.model = P.weaponmesh;

    const auto& raw = m.collsphere.semiaxes;
    // The unit axes give the orientation, while the raw ones keep their length for the height
    // below.
    const std::array<CVector3f, 3> axes{unit(raw[0]), unit(raw[1]), unit(raw[2])};
    // Standing, the weapon starts one upright semiaxis below the body's position and is raised by
    // 10: position height 100 and semiaxis 90 give 20. Squatting, it lies 10 above the position.
    W.position = m.posture == posture_squatting ? m.position + CVector3f{0.0f, 10.0f, 0.0f}
                                                : m.position - raw[1] + CVector3f{0.0f, 10.0f, 0.0f};
    W.worldmatrix = placement(axes, W.position);
    meshtoworld(W.model, W.worldmatrix);

    // The node is looked up by the body's position, not the weapon's, and the ammunition packs go
    // into the same one.
    const std::uint32_t N = dropnode(scene, nodes, m.position);
    if (N < scene.octreenodes_vec.size()) {
        auto& list = scene.octreenodes_vec[N].worldaccess_weapons_index_vec;
        list.push_back(windex);
        W.octreenode_index = static_cast<std::int32_t>(N);
        // The slot is the entry's place in the node's list, so the item and the list point at each
        // other. Code that moves entries in the list must update the slots as well.
        W.octreenode_slot = static_cast<std::int32_t>(list.size() - 1);
    }

    const std::size_t n = weapon.ammunitionpacks_vec.size();
    // The packs are spread evenly on a circle of radius 100 around the weapon: four packs stand a
    // quarter turn apart, the first along z. Without packs the step is 0, avoiding a division by
    // zero.
    const float step = n == 0 ? 0.0f : 6.2831855f / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& entry = weapon.ammunitionpacks_vec[i];
        world.ammunitionpacks_vec.emplace_back();
        const std::uint32_t aindex = static_cast<std::uint32_t>(world.ammunitionpacks_vec.size() - 1);
        CScene::CWorldAccess::CAmmunitionPack& A = world.ammunitionpacks_vec.back();
        A.weapontype = world.weapons_vec[windex].weapontype;
        A.propertyindex = entry.template_index;
        A.amount = entry.ammunition;
        // A pack with an invalid template is still added with its amount, but without the
        // template's texture and mesh.
        if (entry.template_index >= 0 &&
            static_cast<std::size_t>(entry.template_index) < scene.worldammunitionpacks_vec.size()) {
            const auto& T = scene.worldammunitionpacks_vec[static_cast<std::size_t>(entry.template_index)];
            A.texid = firstframetexture(T.ammunitionpackmesh);
            A.model = T.ammunitionpackmesh;
        }
        const float a = static_cast<float>(i) * step;
        // A quaternion holds half the angle, here for a turn of a about the y axis.
        const CQuaternion q{std::cos(a / 2.0f), 0.0f, std::sin(a / 2.0f), 0.0f};
        A.position = world.weapons_vec[windex].position + rotatebyquaternion(q, CVector3f{0.0f, 0.0f, 100.0f});
        A.worldmatrix = placement(axes, A.position);
        meshtoworld(A.model, A.worldmatrix);
        if (N < scene.octreenodes_vec.size()) {
            auto& list = scene.octreenodes_vec[N].worldaccess_ammunitionpacks_index_vec;
            list.push_back(aindex);
            A.octreenode_index = static_cast<std::int32_t>(N);
            A.octreenode_slot = static_cast<std::int32_t>(list.size() - 1);
        }
    }
    // `weapon` refers into this list, so it may be emptied only after the packs have been read.
    access.weapons_vec.clear();
    access.curweapon_index = -1;
}

void npcdeathcheck(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                   const NpcSnapshot& snap)
{
    CAnimModel& m = npc.animmodel;
    const std::int32_t L = snap.legs();
    const bool F = snap.legsfinished();
    // The death motions are handled before the health test: a body in its final pose keeps it, and
    // a falling one moves by its root until the pose takes over.
    if (L == DEATH_UPRIGHT_POSE || L == DEATH_SQUOTED_POSE) {
        if (F) settle(m, posture_standing, L);
        return;
    }
    if (L == DEATH_UPRIGHT || L == DEATH_SQUOTED) {
        rootstep(m);
        if (F) settle(m, posture_standing, L == DEATH_UPRIGHT ? DEATH_UPRIGHT_POSE : DEATH_SQUOTED_POSE);
        return;
    }
    auto& access = m.animmodelaccess;
    // Dies once: a body already dead never counts or drops again.
    if (access.health >= 1.0f || m.flags[CAnimModel::flag_isdead])
        return;
    access.health = 0.0f;
    m.flags[CAnimModel::flag_isdead] = 1;
    // Only deaths credited to the hero enter the counts, split into armed and plain.
    if (npc.hitbyhero) {
        if (npc.isarmed) scene.npcspawndata.armedkilled += 1.0f;
        else scene.npcspawndata.plainkilled += 1.0f;
    }
    // Stops the walking and the automatic motion changes, so neither takes over from the death
    // motion. The death time is what fadenpc counts from.
    npc.properties.iswalker = 0;
    npc.autoanimchange.isactive = 0;
    npc.deathtime = now;
    if (npc.isarmed) {
        // The handling state is the hero's; a civilian aims in its weapon sequence.
        const std::int32_t index = access.curweapon_index;
        // Must come before the drop, which empties the weapon list this entry lives in.
        if (npc.weaponseqstate == 4 && index >= 0 && static_cast<std::size_t>(index) < access.weapons_vec.size())
            releasenpcaim(m, access.weapons_vec[static_cast<std::size_t>(index)]);
        dropnpcweapon(scene, npc, nodes);
    }
    std::int32_t D = 0;
    if (m.posture == posture_squatting)
        D = L == SQ_PASSOUT_POSTURE ? DEATH_SQUOTED_POSE : DEATH_SQUOTED;
    else
        D = L == ST_PASSOUT_POSTURE ? DEATH_UPRIGHT_POSE : DEATH_UPRIGHT;
    // The geometry is corrected only before a real fall, not when the body merely changes from
    // lying passed out to lying dead.
    if (D == DEATH_UPRIGHT || D == DEATH_SQUOTED)
        collgeomcorrect(scene, m, nodes);
    switchatonce(m, D);
}
