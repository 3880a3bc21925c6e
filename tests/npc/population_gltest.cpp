#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "npc/worldgridbuild.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "shell/gameupdate.h"
#include "shell/ogl.h"
#include "support/populationworld.h"
#include "tests/common/boxes.h"
#include "tests/geometry/support/collisionworld.h"

namespace {

constexpr std::uint32_t kLimit = 5;
constexpr std::uint32_t kStart = 3000000;
constexpr std::uint32_t kFrame = 38;  // 26 frames a second

std::int64_t sq(std::int64_t v) { return v * v; }

std::int64_t celldistancesq(const CVector2ui& a, const CVector2ui& b)
{
    return sq(static_cast<std::int64_t>(a.x) - b.x) + sq(static_cast<std::int64_t>(a.y) - b.y);
}

class PopulationFrames : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::createwindow("population", 64, 64, 24));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, 1.0, 10.0, 20000.0);
        savedlimit = npcmaximum;
        npcmaximum = kLimit;
    }
    void TearDown() override
    {
        npcmaximum = savedlimit;
        platform::destroywindow();
    }
    std::uint32_t savedlimit = 0;
};

// The hero stands on a marked floor over a 60 x 60 grid, facing -z, and the clock runs at 26
// frames a second: civilians appear far ahead, apart from him and one another, never more
// than the limit, and, as nobody sees them, each leaves 10 s after it came.
TEST_F(PopulationFrames, CiviliansComeAheadAndLeaveUnseen)
{
    CScene scene = popworld::spawnlevel(60, {30, 54});
    scene.camera = CCamera{};
    scene.hero = samplelevel::makeminimalhero({3050.0f, 0.0f, 5450.0f});
    CModelEx floor = collisionworld::makefloor(0.0f, 6000.0f);
    floor.worldgriddigit = 3;
    collisionworld::addmodel(scene, floor);
    collisionworld::makerootleaf(scene);
    scene.NPCs_vec.reserve(kLimit);

    std::size_t spawned = 0;
    std::size_t left = 0;
    std::vector<std::uint32_t> nodes;
    std::uint32_t tick = kStart;
    // Civilians in view stay; after five seconds the hero turns about, so those behind him go
    // unseen and leave.
    constexpr int kTurnFrame = 26 * 5;
    for (int frame = 0; frame < 26 * 20; ++frame, tick += kFrame) {
        platform::headless::settick(tick);
        if (frame == kTurnFrame)
            scene.hero.globalrot.setangle(scene.hero.globalrot.angle + 3.1415927f);
        const std::size_t before = scene.NPCs_vec.size();
        std::size_t kept = 0;
        for (const CNPC& npc : scene.NPCs_vec)
            kept += tick - npc.lastseentime <= npc.lifetime ? 1 : 0;
        nodes.clear();
        updategameworld(scene, tick, {32, 32}, nodes);

        ASSERT_LE(scene.NPCs_vec.size(), kLimit) << frame;
        const std::uint32_t heroz = static_cast<std::uint32_t>(worldgridcolumn(scene.hero.position.z, 0.0f));
        const CVector2ui herocell{static_cast<std::uint32_t>(worldgridcolumn(scene.hero.position.x, 0.0f)), heroz};
        for (std::size_t i = 0; i < scene.NPCs_vec.size(); ++i) {
            const CNPC& npc = scene.NPCs_vec[i];
            const CVector2ui& cell = npc.path_vec.front();
            EXPECT_GT(celldistancesq(cell, herocell), 25) << frame;
            if (frame < kTurnFrame) {
                EXPECT_LT(cell.y + 30, heroz) << "ahead of the camera";
            }
            EXPECT_EQ(npc.removeflag, 0);
            EXPECT_LT(npc.animmodel.position.y, 200.0f) << "on the floor";
            EXPECT_LE(tick - npc.lastseentime, 10000u);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(celldistancesq(cell, scene.NPCs_vec[j].path_vec.front()), 25) << frame;
        }
        left += before - kept;
        if (scene.NPCs_vec.size() > kept)
            spawned += scene.NPCs_vec.size() - kept;
    }
    EXPECT_GT(spawned, 0u);
    EXPECT_GT(left, 0u) << "civilians out of view leave";
    EXPECT_TRUE(testsupport::boxes().empty()) << testing::PrintToString(testsupport::boxes());
}

}  // namespace
