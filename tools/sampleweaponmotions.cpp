#include "tools/sampleweaponmotions.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "tools/samplelevels.h"

namespace samplelevel {

namespace {

constexpr float kDegree = 0.017453292f;

// The rotation that turns a limb hanging straight down (-y) to point along `to`.
CQuaternion fromdown(const CVector3f& to)
{
    const CVector3f d = normalised(to);
    const CVector3f down{0.0f, -1.0f, 0.0f};
    const CVector3f axis = cross(down, d);
    const float w = 1.0f + dot(down, d);
    const float len = std::sqrt(w * w + dot(axis, axis));
    return {w / len, axis.x / len, axis.y / len, axis.z / len};
}

// Pitch about his left-right axis (+x): positive tips the muzzle down.
CQuaternion pitch(float degrees)
{
    const float half = degrees * kDegree * 0.5f;
    return {std::cos(half), std::sin(half), 0.0f, 0.0f};
}

struct Arm {
    CVector3f upper{0.0f, -1.0f, 0.0f};
    CVector3f fore{0.0f, -1.0f, 0.0f};
    CQuaternion hand;  // also turns the weapon's axes on the right hand
};

// His right arm first; +x is his left, +z his front.
struct Pose {
    Arm right, left;
};

const Pose kRest{};
// The right hand down at the holster on his thigh.
const Pose kReach{{{-0.15f, -1.0f, -0.15f}, {0.1f, -1.0f, 0.2f}, {}}, {}};
// Ready: the weapon held low in front, muzzle a little down.
const Pose kReady{{{-0.1f, -0.95f, 0.3f}, {0.15f, -0.25f, 1.0f}, pitch(15.0f)},
                  {{0.1f, -1.0f, 0.25f}, {-0.2f, -0.5f, 1.0f}, {}}};
// Aiming: the right arm straight ahead at shoulder height with the weapon level and
// pointing forward, the left hand under it.
const Pose kAim{{{0.05f, 0.0f, 1.0f}, {0.05f, 0.0f, 1.0f}, {}},
                {{-0.45f, -0.35f, 0.8f}, {-0.6f, 0.25f, 0.75f}, {}}};
// A shot's kick: forearm and muzzle thrown up.
const Pose kRecoil{{{0.05f, 0.1f, 1.0f}, {0.05f, 0.35f, 1.0f}, pitch(-20.0f)},
                   {{-0.45f, -0.25f, 0.8f}, {-0.6f, 0.4f, 0.75f}, pitch(-10.0f)}};
// Reloading: the left hand at his belt for a magazine, then at the weapon.
const Pose kAtBelt{{{-0.1f, -0.9f, 0.4f}, {0.35f, -0.2f, 1.0f}, pitch(25.0f)},
                   {{0.1f, -1.0f, -0.1f}, {0.1f, -1.0f, 0.2f}, {}}};
const Pose kAtWeapon{{{-0.1f, -0.9f, 0.4f}, {0.35f, -0.2f, 1.0f}, pitch(25.0f)},
                     {{-0.3f, -0.7f, 0.6f}, {-0.7f, 0.1f, 0.7f}, {}}};

struct Key {
    std::uint32_t time;
    const Pose* pose;
};

// The keyed rotation of bone `b` in `pose`: the arms' chains, the fingers with their hand,
// every other bone as bound.
CQuaternion bonerotation(std::int32_t b, const Pose& pose)
{
    const auto chain = [&](const Arm& arm, std::int32_t first) -> CQuaternion {
        if (b == first + 1)
            return fromdown(arm.upper);
        if (b == first + 2)
            return fromdown(arm.fore);
        if (b >= first + 3 && b <= first + 9)
            return arm.hand;
        return {};
    };
    if (b >= 12 && b <= 20)
        return chain(pose.right, 11);
    if (b >= 22 && b <= 30)
        return chain(pose.left, 21);
    return {};
}

CAnimotion weapontrack(std::int32_t id, std::int32_t b, const std::vector<Key>& keys)
{
    CAnimotion motion;
    motion.id = id;
    for (const Key& k : keys) {
        CRotKey rot;
        rot.time = k.time;
        rot.rot = bonerotation(b, *k.pose);
        motion.transforms.animrot.rotkeys.push_back(rot);
        CPosKey pos;
        pos.time = k.time;
        motion.transforms.animpos.poskeys.push_back(pos);
        CScaleKey scale;
        scale.time = k.time;
        scale.scale = {1.0f, 1.0f, 1.0f};
        motion.transforms.animscale.scalekeys.push_back(scale);
    }
    return motion;
}

// The ten steps of one weapon type, in weaponanimoid's step order. Heavier weapons kick
// longer and take longer to reload.
std::vector<std::vector<Key>> weaponsteps(std::int32_t type)
{
    constexpr std::uint32_t firing[5] = {150, 220, 300, 90, 120};
    constexpr std::uint32_t reload[5] = {900, 1000, 1400, 900, 1100};
    const std::uint32_t f = firing[type];
    const std::uint32_t r = reload[type];
    return {
        {{0, &kRest}, {250, &kReach}},                                              // unholster 1
        {{0, &kReach}, {300, &kReady}},                                             // unholster 2
        {{0, &kReady}},                                                             // ready hold
        {{0, &kReady}, {r * 3 / 10, &kAtBelt}, {r * 7 / 10, &kAtWeapon}, {r, &kReady}},  // reload
        {{0, &kReady}, {200, &kAim}},                                               // raise to aim
        {{0, &kAim}},                                                               // aim hold
        {{0, &kAim}, {f * 3 / 10, &kRecoil}, {f, &kAim}},                           // firing
        {{0, &kAim}, {200, &kReady}},                                               // lower
        {{0, &kReady}, {300, &kReach}},                                             // holster 1
        {{0, &kReach}, {250, &kRest}},                                              // holster 2
    };
}

} // namespace

void addweaponmotions(CAnimModel& character)
{
    for (std::int32_t type = 0; type < 5; ++type) {
        const std::vector<std::vector<Key>> steps = weaponsteps(type);
        for (std::int32_t step = 0; step < 10; ++step) {
            const std::int32_t id = weaponanimoid(type, step);
            for (std::size_t b = 0; b < character.bones_vec.size(); ++b)
                character.bones_vec[b].animotions_vec.push_back(
                    weapontrack(id, static_cast<std::int32_t>(b), steps[static_cast<std::size_t>(step)]));
        }
    }
}

} // namespace samplelevel
