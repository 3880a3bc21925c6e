#include "anim/rootbone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/animmodel.h"
#include "support/skeleton.h"
#include "tests/common/nearchecks.h"
#include "tools/samplelevels.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;

namespace {

constexpr float kTolerance = 1e-3f;

using animtest::turnabouty;

struct FitCase {
    const char* name;
    float heading;          // radians about +y
    float rootkeyturn;      // the root motion's first key, radians about +y
    std::int32_t posture;
    float volumeturn;       // what the volumes are turned by in the end
    float halfheight, halfwidth, halfdepth;  // of the sample hero's helpers in that posture
};

class RootFit : public testing::TestWithParam<FitCase> {};

// The sample hero's helpers face -z with his left to -x: the ellipsoid's semi-axes run
// across, up and forward, and both volumes sit half way up the body above his feet.
TEST_P(RootFit, FitsTheVolumesToThePoseHelpersWhereTheHeroStands)
{
    const FitCase& c = GetParam();
    const CVector3f feet{100.0f, 0.0f, 1200.0f};
    CAnimModel hero = samplelevel::makeminimalhero(feet);
    hero.posture = c.posture;
    hero.globalrot.angle = c.heading;
    hero.globalrot.rotation = turnabouty(c.heading);
    hero.bones_vec[0].animotions_vec[0].transforms.animrot.rotkeys.edit()[0].rot = turnabouty(c.rootkeyturn);
    CQuaternion view = turnabouty(0.3f);
    const CQuaternion viewbefore = view;

    updaterootbone(hero, 5000, view, true);

    const CQuaternion turn = turnabouty(c.volumeturn);
    const CVector3f across = rotatebyquaternion(turn, {-c.halfwidth, 0.0f, 0.0f});
    const CVector3f up{0.0f, c.halfheight, 0.0f};
    const CVector3f forward = rotatebyquaternion(turn, {0.0f, 0.0f, -c.halfdepth});
    const CSphere& e = hero.collsphere;
    expectnear(e.semiaxes[0], across, kTolerance, "across");
    expectnear(e.semiaxes[1], up, kTolerance, "up");
    expectnear(e.semiaxes[2], forward, kTolerance, "forward");
    expectnear(hero.centreoffset, up, kTolerance, "centre offset");
    const CVector3f centre = feet + up;
    expectnear(e.centre, centre, kTolerance, "ellipsoid centre");
    expectnear(hero.mainbox.centre, centre, kTolerance, "box centre");
    EXPECT_EQ(hero.position, feet) << "no root motion moves him";
    EXPECT_EQ(hero.rootdisplacement, CVector3f{});
    EXPECT_EQ(view, viewbefore);

    // The ellipsoid's matrices take its surface to the unit sphere and back.
    expectnear(transformpoint(e.tounit, centre), {}, kTolerance, "centre to unit");
    for (const CVector3f& s : e.semiaxes) {
        EXPECT_NEAR(length(transformpoint(e.tounit, centre + s)), 1.0f, kTolerance);
        expectnear(transformpoint(e.fromunit, transformpoint(e.tounit, centre + s)), centre + s, kTolerance, "round trip");
    }
    // The box holds the body and nothing a step beyond its side.
    const CBox& box = hero.mainbox;
    expectnear(transformpoint(box.worldtobox, centre + forward), {0.0f, 0.0f, c.halfdepth}, kTolerance, "forward in box axes");
    for (const CPlane& plane : box.planes) {
        EXPECT_GT(plane.distance(centre), 0.0f);
    }
    const CVector3f beside = centre + across * 1.5f;
    EXPECT_TRUE(std::any_of(box.planes.begin(), box.planes.end(),
                            [&](const CPlane& plane) { return plane.distance(beside) < 0.0f; }));
    EXPECT_NEAR(hero.bodyheight, 2.0f * c.halfheight + 0.1f, kTolerance);
}

// Standing helpers: 185.8 high (less 0.1), 50 wide, 30 deep; squatting: 100, 50, 60.
constexpr float kHalfPi = 1.5707964f;
INSTANTIATE_TEST_SUITE_P(Cases, RootFit,
                         testing::Values(FitCase{"standing", 0.0f, 0.0f, posture_standing, 0.0f, 92.85f, 25.0f, 15.0f},
                                         FitCase{"headingQuarterTurn", kHalfPi, 0.0f, posture_standing, kHalfPi,
                                                 92.85f, 25.0f, 15.0f},
                                         FitCase{"rootKeyTurnsTheVolumes", 0.0f, kHalfPi, posture_standing, kHalfPi,
                                                 92.85f, 25.0f, 15.0f},
                                         FitCase{"squattingFollowsTheHeadingAlone", 0.0f, kHalfPi, posture_squatting,
                                                 0.0f, 49.95f, 25.0f, 30.0f}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(RootFit, TheRootBoneHoldsItsMotionsFirstKeyUnderTheHeading)
{
    CAnimModel hero = samplelevel::makeminimalhero();
    hero.posture = posture_squatting;
    hero.globalrot.rotation = turnabouty(kHalfPi);
    hero.bones_vec[0].animotions_vec[0].transforms.animrot.rotkeys.edit()[0].rot = turnabouty(0.5f);
    CQuaternion view;
    updaterootbone(hero, 5000, view, true);

    const CQuaternion expected = turnabouty(kHalfPi) * turnabouty(0.5f);
    EXPECT_NEAR(dot(hero.bones_vec[0].rotation, expected), 1.0f, 1e-5f) << "the bone keeps the animated turn";
    EXPECT_NEAR(dot(hero.rootrotation, turnabouty(kHalfPi)), 1.0f, 1e-5f) << "squatting volumes: the heading";
}

}  // namespace

} // namespace GAME_TEST_FILE
