/*
 * Steps a civilian through drawing a weapon, aiming it at the hero and putting it away again, as a
 * state machine whose state lives in the civilian between calls. A call handles one state at most,
 * and most steps wait until the arms motion has finished before starting the next upper-body
 * motion. While the target pose is held, the weapon's pitch, a head bone's overlay and the body's
 * heading are recomputed from the hero's position. Leaving that pose releases the aim before the
 * lowering motion starts.
 */
#include "npc/npcweaponsequence.h"

#include <algorithm>
#include <cmath>

#include "anim/motionswitch.h"
#include "geometry/quaternion.h"
#include "npc/npc.h"
#include "npc/npcreactions.h"

namespace {

bool armsend(const CAnimModel& m)
{
    // Takes a fresh snapshot, so it sees a motion switched earlier in the same step; index 2 is
    // the arms group.
    return takenpcsnapshot(m).finished[2] != 0;
}

bool legsonguard(const CAnimModel& m)
{
    if (m.legbonesids_vec.empty() || m.legbonesids_vec.front() >= m.bones_vec.size())
        return false;
    // Tests the motion the first leg bone is playing, not the wanted slot, so the draw waits until
    // the guard stance has really begun.
    const std::int32_t id = m.bones_vec[m.legbonesids_vec.front()].currid;
    return id == SQ_LEGS_ONGUARD_POSTURE || id == ST_LEGS_ONGUARD_POSTURE_1 || id == ST_LEGS_ONGUARD_POSTURE_2;
}

// Position plus the third torso bone's position; the position alone for a shorter chain.
CVector3f chest(const CAnimModel& m)
{
    if (m.torsobonesids_vec.size() < 3 || m.torsobonesids_vec[2] >= m.bones_vec.size())
        return m.position;
    return m.position + m.bones_vec[m.torsobonesids_vec[2]].position;
}

// v without its part along `normal` (a zero normal leaves v as it is).
CVector3f ontoplane(const CVector3f& v, const CVector3f& normal)
{
    const float len = length(normal);
    if (len == 0.0f)
        return v;
    const CVector3f n{normal.x / len, normal.y / len, normal.z / len};
    const float k = dot(v, n);
    return v - CVector3f{n.x * k, n.y * k, n.z * k};
}

void aimathero(CAnimModel& m, CAnimModelAccess::CWeapon& weapon, const CAnimModel& hero)
{
    const auto& axes = m.collsphere.semiaxes;
    const CVector3f f = unit(axes[2]);
    const CVector3f p = unit(ontoplane(chest(hero) - chest(m), axes[0]));
    float c = dot(p, f);
    // Pitch follows only within 60 degrees of straight ahead; beyond that the last pitch and head
    // overlay stay.
    if (c > 0.5f) {
        c = std::min(c, 1.0f);
        float theta = std::acos(c);
        const float upl = length(axes[1]);
        const CVector3f u = upl == 0.0f ? CVector3f{} : CVector3f{axes[1].x / upl, axes[1].y / upl, axes[1].z / upl};
        if (dot(u, p) > 0.0f)
            theta = -theta;
        // Positive when the hero is higher: at 30 degrees above, c is 0.866, theta becomes -0.524
        // and pitch +0.524.
        weapon.pitch = -theta;
        if (m.headbonesids_vec.size() > 1 && m.headbonesids_vec[1] < m.bones_vec.size()) {
            const CVector3f k = unit(axes[0]);
            const float s = std::sin(weapon.pitch / 2.0f);
            m.bones_vec[m.headbonesids_vec[1]].aimrot = {std::cos(weapon.pitch / 2.0f), k.x * s, k.y * s, k.z * s};
        }
    }

    const CVector3f d = hero.position - m.position;
    if (d.x == 0.0f || d.z == 0.0f)
        return;
    const CVector3f h = unit(ontoplane(d, axes[1]));
    // The clamp keeps rounding from pushing the dot product outside acos's domain, which would
    // give a NaN heading.
    float psi = std::acos(std::clamp(dot(h, f), -1.0f, 1.0f));
    const CQuaternion q{std::cos(psi / 2.0f), 0.0f, std::sin(psi / 2.0f), 0.0f};
    // acos gives no sign, so the positive turn is tried first and flipped if it misses the hero's
    // direction by more than about one degree.
    const CVector3f turned = rotatebyquaternion(q, f);
    // Signed, not its size: a hero square to one side must not turn the civilian away.
    if (dot(h, turned) < 0.9998477f)
        psi = -psi;
    // The spawn and the path steering turn only the quaternion: the angle follows it.
    const float angle = 2.0f * std::atan2(m.globalrot.rotation.y, m.globalrot.rotation.w);
    m.globalrot.setangle(angle + psi);
}

} // namespace

void updateweaponsequence(CNPC& npc, CAnimModelAccess::CWeapon& weapon, const CAnimModel& hero, std::uint32_t)
{
    CAnimModel& m = npc.animmodel;
    const auto& ids = weapon.animoids;
    using W = CAnimModelAccess::CWeapon;
    std::int32_t& state = npc.weaponseqstate;
    switch (state) {
    case -1:
        if (legsonguard(m)) {
            state = 0;
            switchupperbodyatonce(m, ids[W::animo_unholster1]);
        }
        return;
    case 0:
        if (armsend(m)) {
            state = 1;
            switchupperbodyatonce(m, ids[W::animo_unholster2]);
        }
        return;
    case 1:
        if (armsend(m)) {
            // Until the legs are on guard the state stays 1 and the pose is started again each
            // time it ends.
            if (legsonguard(m))
                state = 2;
            switchupperbodyatonce(m, ids[W::animo_unholsterpose]);
        }
        return;
    case 2:
        if (armsend(m)) {
            state = 3;
            switchupperbodyatonce(m, ids[W::animo_totarget]);
        }
        return;
    case 3:
        if (armsend(m)) {
            state = 4;
            switchupperbodyatonce(m, ids[W::animo_targetpose]);
        }
        return;
    case 4:
        if (weapon.mouseaim) {
            aimathero(m, weapon, hero);
        } else {
            state = 5;
            // Set again so that the next pass through state 4 aims instead of leaving at once.
            weapon.mouseaim = 1;
            releasenpcaim(m, weapon);
            switchupperbodyatonce(m, ids[W::animo_fromtarget]);
        }
        return;
    case 5:
        if (armsend(m)) {
            // Repeating goes back to 1, skipping both unholster motions since the weapon is
            // already out.
            state = npc.repeatweaponseq ? 1 : 6;
            switchupperbodyatonce(m, ids[W::animo_unholsterpose]);
        }
        return;
    case 6:
        if (armsend(m)) {
            state = 7;
            switchupperbodyatonce(m, ids[W::animo_holster2]);
        }
        return;
    case 7:
        if (armsend(m)) {
            state = -1;
            putupperbodyinstep(m);
        }
        return;
    default:
        return;
    }
}
