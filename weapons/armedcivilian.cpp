// The armed civilian's aim and shot with its weapon raised.
#include "weapons/armedcivilian.h"

#include <array>
#include <cstddef>

#include "anim/animmodel.h"
#include "anim/motionswitch.h"
#include "base/random.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "render/cameraupdate.h"
#include "scene/itemtemplates.h"
#include "scene/worldrecords.h"
#include "weapons/weaponhandling.h"

namespace {

constexpr std::int32_t kAimState = 4;
constexpr std::uint32_t kBlastLife = 150;  // ms
constexpr std::uint32_t kBlastFade = 100;  // ms
// With an interval of 300 ms, shots come at least 5300 ms apart.
constexpr float kExtraWait = 5000.0f;      // ms on top of the weapon's own interval

bool onguard(std::int32_t id)
{
    return id == SQ_LEGS_ONGUARD_POSTURE || id == ST_LEGS_ONGUARD_POSTURE_1 || id == ST_LEGS_ONGUARD_POSTURE_2;
}

CVector3f column(const CMatrix4x4f& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

} // namespace

// `d2` is a squared distance, so the bands end at 1000 and 10000 units. Shuffling a ten-slot list
// and taking its first entry makes the slot counts the odds: outcome 2, the unshifted aim point,
// fills eight slots near, five in the middle band and one far off.
std::int32_t civilianaimoutcome(float d2)
{
    static constexpr std::array<std::int32_t, 10> near{2, 2, 2, 2, 2, 2, 2, 2, 1, 3};
    static constexpr std::array<std::int32_t, 10> middle{2, 2, 2, 2, 2, 5, 1, 1, 3, 3};
    static constexpr std::array<std::int32_t, 10> far{2, 5, 1, 1, 3, 3, 4, 4, 6, 6};
    std::array<std::int32_t, 10> list = d2 <= 1000000.0f ? near : d2 <= 100000000.0f ? middle : far;
    gameshuffle(list);
    return list[0];
}

// Starts from the hero's third torso bone, or from his position alone when that bone is missing,
// and shifts by whole semi-axes of his collision ellipsoid. Outcome 2 and unlisted values give the
// unshifted point.
CVector3f civilianaimpoint(const CAnimModel& hero, std::int32_t outcome)
{
    CVector3f B = hero.position;
    if (hero.torsobonesids_vec.size() > 2 && hero.torsobonesids_vec[2] < hero.bones_vec.size())
        B = B + hero.bones_vec[hero.torsobonesids_vec[2]].position;
    const CVector3f A1 = hero.collsphere.semiaxes[0];
    const CVector3f A2 = hero.collsphere.semiaxes[1];
    switch (outcome) {
    case 1: return B - A1;
    case 3: return B + A1;
    case 4: return B - A1 - A2;
    case 5: return B - A2;
    case 6: return B + A1 - A2;
    default: return B;
    }
}

// Works in order: guard pose, muzzle, line of fire, shot, then the check that ends the aim.
// Outside the aim state or guard pose it returns at once, leaving the owner's shot fields and
// `mouseaim` as they were.
void updatecivilianweapon(CAnimModelAccess::CWeapon& weapon, CAnimModel& owner, std::uint32_t tick,
                          const CWeaponProperties& properties, const std::vector<const CModelEx*>& blocking,
                          const CAnimModel& hero, std::int32_t weaponsequence, CBillBoardsManager& billboards,
                          const std::vector<std::uint32_t>& gunblasttextures)
{
    if (weaponsequence != kAimState || owner.bones_vec.empty() || !onguard(owner.bones_vec[0].currid))
        return;
    const CMatrix4x4f& M = weapon.weaponmatrix;
    const CVector3f& a = properties.ammuorigpoint;
    // The muzzle offset is in the weapon's own axes: an offset of (0, 0, 30) moves the origin by
    // 30 times column 2, the axis the shot direction is taken from.
    owner.shotorigin = column(M, 3) + column(M, 0) * a.x + column(M, 1) * a.y + column(M, 2) * a.z;
    owner.shotdirection = cameraunit(column(M, 2));

    const CVector3f toward = hero.position - owner.position;
    // Between unit vectors 0.5 is the cosine of 60 degrees, so the hero must be within 60 degrees
    // of the barrel's direction.
    bool clear = dot(cameraunit(toward), owner.shotdirection) >= 0.5f;
    if (clear) {
        owner.shotvector = owner.shotdirection * properties.range;
        float t = 0.0f;
        for (const CModelEx* object : blocking)
            if (BoxCollision(object->modelbox, owner.shotorigin, owner.shotvector, t)) {
                clear = false;
                break;
            }
    }
    // Unsigned subtraction survives the tick counter's wrap: from 4294967000 to 5000 it gives 5296
    // ms.
    if (clear && static_cast<float>(tick - weapon.lastshottick) >= properties.regeneratetime + kExtraWait &&
        weapon.ammunition != 0) {
        gamesrand(platform::tickcount());
        const std::int32_t outcome = civilianaimoutcome(dot(toward, toward));
        // Replaces the barrel's direction used for the test above, so the shot leaves the muzzle
        // towards the drawn aim point.
        owner.shotdirection = cameraunit(civilianaimpoint(hero, outcome) - owner.shotorigin);
        owner.shotvector = owner.shotdirection * properties.range;
        owner.fired = 1;
        weapon.lastshottick = tick;
        playshotsound(properties.shotsound);
        --weapon.ammunition;
        addgunblast(owner.shotorigin, tick, kBlastLife, kBlastFade, billboards, gunblasttextures);
        switchupperbodyatonce(owner, properties.firing_animo);
    }

    // Reached with or without a shot; the aim ends once the first leg bone plays something other
    // than a guard posture.
    const auto& legs = owner.legbonesids_vec;
    if (!legs.empty() && legs.front() < owner.bones_vec.size() && !onguard(owner.bones_vec[legs.front()].currid))
        weapon.mouseaim = 0;
}
