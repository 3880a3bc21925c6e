/*
 * Once a frame this settles what the hero's playing motions and his vitals lead to.
 * updateplayerstate copies the legs' and arms' motions first, and every later step decides from
 * those copies, so a switch made early in the frame does not change what the later steps see.
 * Death is handled first, then exhaustion and stamina, then the follow-up of the legs' motion or
 * the weapon's events, then an idle upper body is brought back in step. The stamina and health
 * steps share one clock, which is wound on last.
 */
#include <algorithm>
#include <cstddef>

#include "anim/animmodel.h"
#include "anim/motionswitch.h"
#include "geometry/collvolumes.h"
#include "platform/platform.h"
#include "player/civiliansinway.h"
#include "player/locomotionframe.h"
#include "player/playercontrol.h"
#include "player/usekey.h"
#include "scene/scene.h"

namespace {

// The test against this is strict, so a step comes after 51 ms at the earliest. A long frame still
// gives one step, with no catching up.
constexpr std::uint32_t kVitalsStepMs = 50;
// Milliseconds of turning one call may apply, so a stale lastturntick cannot spin him: at most 112
// * 0.00157 = 0.176 radians, about 10 degrees.
constexpr float kLongestTurnStep = 112.0f;

// The current motion of one bone, as the frame found it.
struct CPlaying {
    std::int32_t id = NONE;
    bool finished = false;
};

// The group's first bone speaks for the whole group, so the group must not be empty;
// updateplayerstate checks that before calling.
CPlaying playing(const CAnimModel& hero, const std::vector<std::uint32_t>& group)
{
    const CBone& bone = hero.bones_vec[group.front()];
    return {bone.currid, bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished != 0};
}

void markfinished(CAnimModel& hero, std::uint32_t bone)
{
    CBone& b = hero.bones_vec[bone];
    b.animotions_vec[static_cast<std::size_t>(b.currindex)].finished = 1;
}

void marklegsfinished(CAnimModel& hero)
{
    for (std::uint32_t bone : hero.legbonesids_vec)
        markfinished(hero, bone);
    if (!hero.torsobonesids_vec.empty())
        markfinished(hero, hero.torsobonesids_vec.front());
}

// Writes the three motion slots only; the motion the bones are playing is not touched here.
void setupperslots(CAnimModel& hero, std::int32_t motion)
{
    hero.armsmotion = motion;
    hero.torsomotion = motion;
    hero.headmotion = motion;
}

// Whole body at once onto `motion`, without a root switch request or new motion data: the
// death motions.
void switchwholebody(CAnimModel& hero, std::int32_t motion)
{
    marklegsfinished(hero);
    hero.posture = posture_standing;
    hero.legsmotion = motion;
    switchupperbodynow(hero, motion);
}

void carryrootmotion(CAnimModel& hero) { hero.position = hero.position + hero.rootdisplacement; }

CVector3f forwardvector(const CAnimModel& hero) { return unit(hero.collsphere.semiaxes[2]); }

// The point of the line through a and b nearest p; a itself when the two ends coincide.
CVector3f nearestonline(const CVector3f& a, const CVector3f& b, const CVector3f& p)
{
    const CVector3f ab = b - a;
    const float lensq = dot(ab, ab);
    if (lensq < 1e-10f)
        return a;
    return a + ab * (dot(p - a, ab) / lensq);
}

// Turns at 90 degrees a second: 16 ms give about 0.025 radians. Since the tick is stored at once,
// a second call in the same frame turns by nothing, so with both arrows held the right one, asked
// first, wins.
void turnby(CAnimModel::CGlobalRot& heading, std::uint32_t now, float sign)
{
    const float dt = std::min(static_cast<float>(now - heading.lastturntick), kLongestTurnStep);
    heading.setangle(heading.angle + sign * (dt * 1.5707963f * 0.001f));
    heading.lastturntick = now;
}

// Relies on the fast run ids lying in one unbroken range.
bool isfastrun(std::int32_t legs) { return legs >= ST_FF_RIGHTFOOT_FASTRUN_START && legs <= ST_FF_LEFTFOOT_FASTRUN_CONTINUE; }

// Runs through death in stages: health under 1 starts a death motion, its end leads to the
// matching pose, and the pose then renews itself. The pose and death ranges are tested before
// health, otherwise a dead hero would start dying again each frame.
void dieorposeon(CScene& scene, const CPlaying& legs)
{
    CAnimModel& hero = scene.hero;
    if (legs.id >= DEATH_UPRIGHT_POSE && legs.id <= DEATH_FALL_POSE) {
        if (legs.finished) {
            hero.posture = posture_standing;
            hero.legsmotion = legs.id;
            setupperslots(hero, legs.id);
        }
        return;
    }
    if (legs.id >= DEATH_UPRIGHT && legs.id <= DEATH_FALL) {
        carryrootmotion(hero);
        if (legs.finished) {
            hero.posture = posture_standing;
            // Each pose's id must stay four above that of its death motion.
            hero.legsmotion = legs.id + 4;
            setupperslots(hero, legs.id + 4);
        }
        return;
    }
    CAnimModelAccess& access = hero.animmodelaccess;
    if (access.health >= 1.0f)
        return;
    // Any rest below 1 is dropped, so 0.4 becomes 0. Where a case below returns without switching,
    // the zero health brings the next frame back here to try again.
    access.health = 0.0f;
    hero.flags[CAnimModel::flag_isdead] = 1;
    switch (hero.posture) {
    case posture_standing:
        // In the air or bumping, the death waits for the landing.
        if (legs.id == 19 || legs.id == 20 || legs.id == 21 || legs.id == ST_FALLING || legs.id == 34 ||
            legs.id == 37 || legs.id == 38 || legs.id == ST_BUMPONJUMP)
            return;
        switchwholebody(hero, DEATH_UPRIGHT);
        return;
    case posture_hanging: {
        // These motions play on first; the letting go is tried again next frame.
        if (legs.id == 86 || legs.id == 87 || legs.id == HA_SQ_TOHANG)
            return;
        // He lets go and drops from rest; the death follows the landing.
        marklegsfinished(hero);
        hero.posture = posture_standing;
        hero.selectanimodata(ST_FALLING);
        hero.legsmotion = ST_FALLING;
        CAnimModel::CFallPhysc& fall = hero.fallphysc;
        fall.restart = 1;
        fall.fallvelocity = CVector3f{};
        fall.carriedvelocity = CVector3f{};
        switchupperbodynow(hero, ST_FALLING);
        return;
    }
    case posture_squatting:
        if (legs.id == 88)
            return;
        switchwholebody(hero, legs.id == SQ_SQUOTED || legs.id == 91 ? DEATH_SQUOTED : DEATH_CRAWLS);
        return;
    default:
        return;
    }
}

// Null when the index is out of range, such as -1, or the weapon is not owned. The pointer goes
// into weapons_vec and holds only while that vector is not resized.
CAnimModelAccess::CWeapon* ownedweapon(CAnimModelAccess& access)
{
    const std::int32_t index = access.curweapon_index;
    if (index < 0 || static_cast<std::size_t>(index) >= access.weapons_vec.size())
        return nullptr;
    CAnimModelAccess::CWeapon& weapon = access.weapons_vec[static_cast<std::size_t>(index)];
    return weapon.owned != 0 ? &weapon : nullptr;
}

void upperbodyevents(CAnimModel& hero, const CPlaying& arms)
{
    CAnimModelAccess& access = hero.animmodelaccess;
    // Only a finished shield ends the events here; while it plays the weapon's still run.
    if (arms.id == SHIELDFACEANDHEAD && arms.finished) {
        // The death test has already run this frame, so a loss that brings health under 1 takes
        // effect in the next.
        access.health -= 2.0f;
        putupperbodyinstep(hero);
        return;
    }
    CAnimModelAccess::CWeapon* weapon = ownedweapon(access);
    if (weapon == nullptr)
        return;
    using Animo = CAnimModelAccess::CWeapon;
    const std::int32_t reload = weapon->animoids[Animo::animo_reload];
    if (arms.id == reload || arms.id == weapon->animoids[Animo::animo_firing]) {
        if (!arms.finished)
            return;
        if (arms.id == reload) {
            hero.flags[CAnimModel::flag_armaimoff] = 0;
            // A firing motion sharing the reload's id ends here too: no pack, nothing loaded.
            if (!weapon->ammunitionpacks_vec.empty()) {
                // The pack's count replaces the old one and is not added: 3 rounds left and a pack
                // of 12 give 12.
                weapon->ammunition = weapon->ammunitionpacks_vec.back().ammunition;
                weapon->ammunitionpacks_vec.pop_back();
            }
        }
        switchupperbodynow(hero, weapon->animoids[Animo::animo_targetpose]);
        return;
    }
    // Reached only when the arms play neither the shot nor the reload, so the last shot plays out
    // before the reload begins.
    if (weapon->ammunition == 0 && !weapon->ammunitionpacks_vec.empty()) {
        hero.flags[CAnimModel::flag_armaimoff] = 1;
        switchupperbodynow(hero, reload);
    }
}

// The follow-ups of the motions that need one, by the legs' motion of the frame's start.
void completemotion(CScene& scene, std::uint32_t tick, const CPlaying& legs, const CPlaying& arms)
{
    CAnimModel& hero = scene.hero;
    // The arms count as ready only if they played the legs' motion to its end; arms busy with
    // something else keep their own motion.
    const bool upperready = arms.id == legs.id && arms.finished;
    const auto follow = [&](std::int32_t posture, std::int32_t next, bool upper) {
        if (legs.finished) {
            hero.posture = posture;
            hero.selectanimodata(next);
            hero.legsmotion = next;
        }
        if (upper)
            setupperslots(hero, next);
    };
    // Moves him two units back against his facing. The collision volumes and root pose are
    // refreshed because they follow from the position.
    const auto stepback = [&] {
        hero.position = hero.position - forwardvector(hero) * 2.0f;
        setcollvolumespos(hero, hero.position + hero.centreoffset);
        hero.refreshrootpose(tick);
    };
    switch (legs.id) {
    case ST_SQUOTING_TOPICK:
        if (!legs.finished) {
            carryrootmotion(hero);
            completesquatpick(scene, tick);
        }
        follow(posture_standing, ST_STAND, upperready && legs.finished);
        return;
    case 88:
        carryrootmotion(hero);
        if (legs.finished) {
            // The back bottom edge of the box laid on the ledge, two units onto it.
            const CVector3f q = nearestonline(hero.mainbox.corners[0], hero.mainbox.corners[3], hero.position);
            // q is the point on the box's edge line nearest him and m the ledge point nearest q.
            // Adding m - q lays the edge on the ledge, and the two units forward come on top.
            const CVector3f m = nearestonline(hero.edgehangdata.edgepoints[0], hero.edgehangdata.edgepoints[1], q);
            hero.position = hero.position + (m - q) + forwardvector(hero) * 2.0f;
        }
        follow(posture_squatting, SQ_SQUOTED, upperready);
        return;
    case 86:
        follow(posture_hanging, HA_CLIMB_HANG, upperready);
        return;
    case 91:
    case 32:
    case 31:
    case 56:
    case 60:
        carryrootmotion(hero);
        return;
    case HA_SQ_TOHANG:
    case HA_HANG_SWING:
        if (legs.id == HA_SQ_TOHANG)
            carryrootmotion(hero);
        if (legs.finished)
            stepback();
        follow(posture_hanging, HA_HANG, upperready);
        return;
    default:
        // Shield, shot and reload events run only from here, so they wait while the legs play one
        // of the motions listed above.
        upperbodyevents(hero, arms);
        return;
    }
}

bool weapondrawn(const CAnimModelAccess& access)
{
    const std::int32_t index = access.curweapon_index;
    if (index < 0 || static_cast<std::size_t>(index) >= access.weapons_vec.size())
        return false;
    const CAnimModelAccess::CWeapon& weapon = access.weapons_vec[static_cast<std::size_t>(index)];
    return weapon.owned != 0 && weapon.state != -1;
}

}  // namespace

// Expects to run once a frame. Without leg or arm bones it does nothing, not even the vitals.
void updateplayerstate(CScene& scene, std::uint32_t tick)
{
    CAnimModel& hero = scene.hero;
    CAnimModelAccess& access = hero.animmodelaccess;
    if (hero.legbonesids_vec.empty() || hero.armbonesids_vec.empty())
        return;
    const CPlaying legs = playing(hero, hero.legbonesids_vec);
    const CPlaying arms = playing(hero, hero.armbonesids_vec);

    dieorposeon(scene, legs);

    if (access.stamina >= 1.0f) {
        hero.flags[CAnimModel::flag_isexhausted] = 0;
    } else {
        hero.flags[CAnimModel::flag_isexhausted] = 1;
        if (isfastrun(legs.id)) {
            // The key rules do not turn a run that is running out; the arrows do it here.
            if (platform::keydown(platform::key_right))
                turnby(hero.globalrot, tick, -1.0f);
            if (platform::keydown(platform::key_left))
                turnby(hero.globalrot, tick, 1.0f);
            // The slow run takes up on the other foot: right-foot fast run ids, which must come
            // before the left-foot ones, lead to the left-foot slow run and the rest to the right.
            // Legs and arms each change over only when their own stride has finished.
            const std::int32_t slow = legs.id <= ST_FF_RIGHTFOOT_FASTRUN_CONTINUE ? ST_FS_LEFTFOOT_SLOWRUN_CONTINUE
                                                                                  : ST_FS_RIGHTFOOT_SLOWRUN_CONTINUE;
            if (legs.finished) {
                hero.posture = posture_standing;
                hero.selectanimodata(slow);
                hero.legsmotion = slow;
            }
            if (arms.id == legs.id && arms.finished)
                setupperslots(hero, slow);
        }
    }

    // Decided once, as stamina is stepped before the motions' follow-ups and health after them.
    // The unsigned difference stays right when the tick counter wraps.
    const bool vitalsdue = tick - access.vitalstick > kVitalsStepMs;
    if (vitalsdue) {
        if (isfastrun(legs.id)) {
            // A share is lost, not a fixed amount: 100 falls to 98.5, and after some 305 steps it
            // is under 1, which counts as exhausted.
            access.stamina *= 0.985f;
        } else if (hero.posture != posture_hanging && !(legs.id >= 9 && legs.id <= 13 && legs.id != 11)) {
            // Health is the ceiling. A gain may pass it by less than 0.1 until the next step cuts
            // it back: with health 50, 49.95 goes to 50.05 and then to 50.
            if (access.stamina >= access.health)
                access.stamina = access.health;
            else
                access.stamina += 0.1f;
        }
    }

    completemotion(scene, tick, legs, arms);

    // Arms left on a motion of their own rejoin the legs, unless the shield is playing or a drawn
    // weapon needs them.
    if (arms.id != legs.id && arms.id != SHIELDFACEANDHEAD && !weapondrawn(access)) {
        putupperbodyinstep(hero);
    }

    clearplayercell(scene, ClearMode::perframe);

    if (vitalsdue) {
        // A very slow decline: 100 becomes 99.9995 in one step.
        access.health *= 0.999995f;
        access.vitalstick = tick;
    }
}
