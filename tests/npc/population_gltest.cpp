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

namespace GAME_TEST_FILE {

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

// The cell a civilian stands for when others spawn: its path cell at its path index.
const CVector2ui& standcell(const CNPC& npc)
{
    const std::size_t at = static_cast<std::size_t>(npc.pathindex);
    return npc.pathindex >= 0 && at < npc.path_vec.size() ? npc.path_vec[at] : npc.currentcell;
}

// The hero stands on a marked floor in the middle of a 110 x 110 grid, facing -z, and the
// clock runs at 26 frames a second. Civilians appear 50 cells ahead of the camera, apart
// from him and one another, never more than the limit, and stay while he sees them. After
// five seconds he turns about: those behind him go unseen and leave 10 s later, and new
// ones come ahead of him, also into the places the leavers free.
TEST_F(PopulationFrames, CiviliansComeAheadLeaveUnseenAndAreRenewed)
{
    // Room for the candidates 50 cells ahead whichever way the hero faces.
    constexpr std::uint32_t kSide = 110;
    CScene scene = popworld::spawnlevel(kSide, {30, 54});
    scene.camera = CCamera{};
    scene.hero = samplelevel::makeminimalhero({3050.0f, 0.0f, 5450.0f});
    CModelEx floor = collisionworld::makefloor(0.0f, 12000.0f);
    floor.worldgriddigit = 3;
    collisionworld::addmodel(scene, floor);
    collisionworld::makerootleaf(scene);
    scene.NPCs_vec.reserve(kLimit);

    std::size_t spawned = 0;
    std::size_t left = 0;
    std::size_t renewed = 0;  // spawned once some had left
    std::vector<std::uint32_t> nodes;
    std::uint32_t tick = kStart;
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
        ASSERT_GE(scene.NPCs_vec.size(), kept) << frame;
        const std::uint32_t heroz = static_cast<std::uint32_t>(worldgridcolumn(scene.hero.position.z, 0.0f));
        const CVector2ui herocell{static_cast<std::uint32_t>(worldgridcolumn(scene.hero.position.x, 0.0f)), heroz};
        for (std::size_t i = 0; i < scene.NPCs_vec.size(); ++i) {
            const CNPC& npc = scene.NPCs_vec[i];
            EXPECT_EQ(npc.removeflag, 0);
            EXPECT_LT(npc.animmodel.position.y, 200.0f) << "on the floor";
            EXPECT_LE(tick - npc.lastseentime, 10000u);
            if (i < kept)
                continue;
            // Spawned this frame.
            const CVector2ui& cell = npc.path_vec.front();
            EXPECT_GT(celldistancesq(cell, herocell), 25) << frame;
            if (frame < kTurnFrame) {
                EXPECT_LT(cell.y + 30, heroz) << "ahead of the camera, frame " << frame;
            } else {
                EXPECT_GT(cell.y, heroz + 30) << "ahead of the turned camera, frame " << frame;
            }
            for (std::size_t j = 0; j < scene.NPCs_vec.size(); ++j) {
                if (j != i) {
                    EXPECT_GT(celldistancesq(cell, standcell(scene.NPCs_vec[j])), 25) << frame;
                }
            }
        }
        left += before - kept;
        spawned += scene.NPCs_vec.size() - kept;
        if (left > 0)
            renewed += scene.NPCs_vec.size() - kept;
    }
    EXPECT_GT(spawned, kLimit) << "the population was renewed";
    EXPECT_GT(left, 0u) << "civilians out of view leave";
    EXPECT_GT(renewed, 0u) << "new civilians come after some left";
    EXPECT_TRUE(testsupport::boxes().empty()) << testing::PrintToString(testsupport::boxes());
}

}  // namespace

} // namespace GAME_TEST_FILE
