/*
 * Checks that setinitiallook gives the camera a first direction from the hero's third semi-axis,
 * and only when no look is set yet. Each case fills a bare scene, calls it once and compares the
 * components exactly.
 */
#include "shell/gameupdate.h"

#include <gtest/gtest.h>

#include "scene/scene.h"

namespace GAME_TEST_FILE {

namespace {

struct LookCase {
    const char* name;
    CVector3f look;      // before
    CVector3f semiaxis;  // the hero's third
    CVector3f expected;
};

class InitialLook : public testing::TestWithParam<LookCase> {};

TEST_P(InitialLook, ALevelsFirstFrameLooksAlongTheHerosThirdSemiAxis)
{
    const LookCase& c = GetParam();
    CScene scene;
    scene.camera.look = c.look;
    scene.hero.collsphere.semiaxes[2] = c.semiaxis;
    setinitiallook(scene);
    EXPECT_EQ(scene.camera.look.x, c.expected.x);
    EXPECT_EQ(scene.camera.look.y, c.expected.y);
    EXPECT_EQ(scene.camera.look.z, c.expected.z);
}

// The axis is scaled to length one: (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). One as short
// as 0.000005 is copied unscaled, and a look already set stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialLook,
    testing::Values(LookCase{"madeUnit", {}, {0.0f, 0.0f, 25.0f}, {0.0f, 0.0f, 1.0f}},
                    LookCase{"slanted", {}, {3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},
                    LookCase{"tinyKeptAsIs", {}, {0.0f, 0.0f, 0.000005f}, {0.0f, 0.0f, 0.000005f}},
                    LookCase{"alreadySet", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 25.0f}, {0.0f, 0.0f, -1.0f}}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace GAME_TEST_FILE
