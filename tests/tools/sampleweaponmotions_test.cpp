#include "tools/sampleweaponmotions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

CQuaternion lastrotation(const CAnimModel& c, std::size_t bone, std::int32_t id, std::size_t key = SIZE_MAX)
{
    for (const CAnimotion& m : c.bones_vec[bone].animotions_vec)
        if (m.id == id) {
            const auto& keys = m.transforms.animrot.rotkeys;
            return keys[key == SIZE_MAX ? keys.size() - 1 : key].rot;
        }
    ADD_FAILURE() << "no motion " << id << " on bone " << bone;
    return {};
}

const CAnimotion* findmotion(const CAnimModel& c, std::size_t bone, std::int32_t id)
{
    for (const CAnimotion& m : c.bones_vec[bone].animotions_vec)
        if (m.id == id)
            return &m;
    return nullptr;
}

// Where the right hand sits at the end of motion `id`, from the bind offsets turned by the
// keyed rotations down the arm.
CVector3f righthand(const CAnimModel& c, std::int32_t id)
{
    using samplelevel::bindposition;
    const CVector3f shoulder = bindposition(12);
    const CVector3f elbow = shoulder + rotatebyquaternion(lastrotation(c, 12, id), bindposition(13) - bindposition(12));
    return elbow + rotatebyquaternion(lastrotation(c, 13, id), bindposition(14) - bindposition(13));
}

CAnimModel armed()
{
    CAnimModel c = samplelevel::makeminimalhero();
    samplelevel::addweaponmotions(c);
    return c;
}

class SampleWeaponMotions : public testing::TestWithParam<std::int32_t> {};

// Aiming, the weapon (the right hand's axes) points straight ahead and level from a hand
// held out at shoulder height, so a shot at pitch 0 goes where the hero faces.
TEST_P(SampleWeaponMotions, TheAimPoseHoldsTheWeaponLevelAndForward)
{
    const CAnimModel c = armed();
    const std::int32_t type = GetParam();
    for (const std::int32_t step : {4, 5}) {
        const std::int32_t id = weaponanimoid(type, step);
        const CVector3f muzzle = rotatebyquaternion(lastrotation(c, samplelevel::kRightHand, id), {0, 0, 1});
        EXPECT_GT(muzzle.z, 0.999f) << id;
        const CVector3f hand = righthand(c, id);
        EXPECT_GT(hand.z, 40.0f) << id;
        EXPECT_NEAR(hand.y, samplelevel::bindposition(12).y, 5.0f) << id;
    }
    // The shot's kick throws the muzzle up, and the firing ends back in the aim.
    const std::int32_t firing = weaponanimoid(type, 6);
    EXPECT_GT(rotatebyquaternion(lastrotation(c, samplelevel::kRightHand, firing, 1), {0, 0, 1}).y, 0.2f);
    EXPECT_EQ(lastrotation(c, samplelevel::kRightHand, firing), lastrotation(c, samplelevel::kRightHand, weaponanimoid(type, 5)));
}

// Each step starts where the one before it in the handling ends, the holds loop in place,
// and holstering ends with the arms at rest where drawing began.
TEST_P(SampleWeaponMotions, StepsJoinWhereTheHandlingChainsThem)
{
    const CAnimModel c = armed();
    const std::int32_t type = GetParam();
    // unholster 1 -> 2 -> hold -> raise -> aim -> firing / lower -> hold -> holster 1 -> 2,
    // and the reload from and to the hold.
    const std::pair<std::int32_t, std::int32_t> chain[] = {{0, 1}, {1, 2}, {2, 2}, {2, 4}, {4, 5}, {5, 5}, {5, 6},
                                                           {6, 5}, {5, 7}, {7, 2}, {2, 3}, {3, 2}, {2, 8}, {8, 9}};
    for (std::size_t b = 0; b < c.bones_vec.size(); ++b) {
        for (const auto& [from, to] : chain) {
            const CAnimotion* a = findmotion(c, b, weaponanimoid(type, from));
            const CAnimotion* n = findmotion(c, b, weaponanimoid(type, to));
            ASSERT_TRUE(a && n);
            EXPECT_EQ(a->transforms.animrot.rotkeys.back().rot, n->transforms.animrot.rotkeys.front().rot)
                << "bone " << b << " step " << from << " to " << to;
        }
        EXPECT_EQ(lastrotation(c, b, weaponanimoid(type, 9)), CQuaternion{}) << b;
        EXPECT_EQ(lastrotation(c, b, weaponanimoid(type, 0), 0), CQuaternion{}) << b;
        // Only the arms move: the legs, torso and head keep the bind pose.
        const bool arm = (b >= 12 && b <= 20) || (b >= 22 && b <= 30);
        for (std::int32_t step = 0; step < 10 && !arm; ++step) {
            for (const CRotKey& k : findmotion(c, b, weaponanimoid(type, step))->transforms.animrot.rotkeys)
                EXPECT_EQ(k.rot, CQuaternion{}) << b;
        }
    }
    // The holds are poses that end at once, so the handling reads the buttons on any frame.
    for (const std::int32_t hold : {2, 5})
        EXPECT_EQ(findmotion(c, 14, weaponanimoid(type, hold))->transforms.animscale.scalekeys.back().time, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryType, SampleWeaponMotions, testing::Values(0, 1, 2, 3, 4));

} // namespace

} // namespace GAME_TEST_FILE
