#include "player/playerpose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

namespace {

constexpr float kHalfPi = 1.5707964f;

CQuaternion turnabouty(float angle) { return {std::cos(angle / 2.0f), 0.0f, std::sin(angle / 2.0f), 0.0f}; }

void expectnear(const CVector3f& actual, const CVector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Bones of the sample skeleton the checks follow.
constexpr std::size_t kLeftThigh = 4;
constexpr std::size_t kSpine = 9;
constexpr std::size_t kChest = 10;
constexpr std::size_t kNeck = 31;
constexpr std::size_t kHead = 32;

struct PoseCase {
    const char* name;
    std::uint8_t legsfollowroot;  // the root motion's flag for the leg chains
    CVector3f leftthigh;          // expected, from the feet
};

class HeroBones : public testing::TestWithParam<PoseCase> {};

// The root turned a quarter about +y by its update, the heading a quarter the other way:
// each chain is placed from its parent down, the legs by the root or by the heading.
TEST_P(HeroBones, ArePlacedFromTheRootDownInTheirMotionsFirstKeys)
{
    const PoseCase& c = GetParam();
    CScene scene;
    scene.hero = samplelevel::makeminimalhero({500.0f, 0.0f, 500.0f});
    CAnimModel& hero = scene.hero;
    hero.globalrot.rotation = turnabouty(-kHalfPi);
    hero.bones_vec[0].rotation = turnabouty(kHalfPi);
    hero.bones_vec[0].animotions_vec[0].transforms.animrot.proplegbones = c.legsfollowroot;
    hero.bones_vec[0].animotions_vec[0].transforms.animrot.proptorsobone = 0;

    poseherobones(scene, 5000, false, {});

    EXPECT_EQ(hero.bones_vec[0].position, (CVector3f{0.0f, 95.0f, 0.0f})) << "positions are from the feet";
    EXPECT_EQ(hero.bones_vec[0].rotation, turnabouty(kHalfPi)) << "the root keeps its update's rotation";
    expectnear(hero.bones_vec[kLeftThigh].position, c.leftthigh, "left thigh");
    // Up the spine and neck, then out along the arm, by the heading, which takes +x to +z.
    expectnear(hero.bones_vec[kHead].position, {0.0f, 160.0f, 0.0f}, "head");
    expectnear(hero.bones_vec[samplelevel::kLeftHand].position, {0.0f, 96.0f, 23.0f}, "left hand");
    EXPECT_EQ(hero.bones_vec[kSpine].rotation, turnabouty(-kHalfPi)) << "identity key under the heading";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeroBones,
                         testing::Values(PoseCase{"legsFollowTheRoot", 1, {0.0f, 90.0f, -10.0f}},
                                         PoseCase{"legsFollowTheHeading", 0, {0.0f, 90.0f, 10.0f}}),
                         [](const testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

TEST(HeroBones, ABoneWithoutItsMotionKeepsItsSubtreesLastPose)
{
    CScene scene;
    scene.hero = samplelevel::makeminimalhero();
    CAnimModel& hero = scene.hero;
    hero.bones_vec[kChest].currindex = 1;  // one motion only
    for (std::size_t b : {kChest, kNeck, kHead})
        hero.bones_vec[b].position = {1.0f, 2.0f, 3.0f};

    poseherobones(scene, 5000, false, {});

    for (std::size_t b : {kChest, kNeck, kHead})
        EXPECT_EQ(hero.bones_vec[b].position, (CVector3f{1.0f, 2.0f, 3.0f})) << b;
    EXPECT_EQ(hero.bones_vec[kSpine].position, (CVector3f{0.0f, 105.0f, 0.0f})) << "the rest is posed";
}

}  // namespace

} // namespace GAME_TEST_FILE
