#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/headless/headless.h"
#include "player/playercontrol.h"
#include "scene/scene.h"
#include "shell/ogl.h"
#include "tests/player/support/heroworld.h"

namespace GAME_TEST_FILE {

namespace {

namespace headless = platform::headless;

// The hero at ease on a screen of 800 x 600, the cursor parked away from the centre.
struct Input : ::testing::Test {
    heroworld::World w{{}, {0, 0, 0}};
    CAnimModel& hero = w.hero();
    void SetUp() override
    {
        headless::reset();
        ASSERT_TRUE(platform::createwindow("input", 16, 16, 16));
        screenwidth = 800;
        screenheight = 600;
        fscreenwidth = 800.0f;
        fscreenheight = 600.0f;
        hero.globalrot.setangle(0.5f);
        hero.globalrot.lastturntick = 123;
        // No key held keeps him standing, so the frames raise no rule error.
        CPressedKeysSettings rest;
        rest.pressedkeys_vec = {"NONE"};
        rest.instepanimoid = rest.legsanimoid = ST_STAND;
        rest.instepanimodata_index = rest.legsanimodata_index = 0;
        hero.animodata_vec[0].pressedkeyssettings_vec.push_back(rest);
    }
    void TearDown() override
    {
        platform::destroywindow();
        headless::reset();
    }
    void legs(std::int32_t motion)
    {
        for (std::uint32_t b : hero.legbonesids_vec)
            hero.bones_vec[b].currid = motion;
    }
    // One input frame with the cursor at (x, y); where the cursor is afterwards.
    CVector2i frame(int x, int y)
    {
        headless::setcursorpos(x, y);
        updatepressedkeys(w.scene, 5000, {x, y});
        CVector2i after;
        platform::cursorpos(after.x, after.y);
        return after;
    }
    CAnimModelAccess::CWeapon& carry(std::uint8_t owned, std::int32_t state)
    {
        CAnimModelAccess::CWeapon& weapon = hero.animmodelaccess.weapons_vec.emplace_back();
        weapon.owned = owned;
        weapon.state = state;
        hero.animmodelaccess.curweapon_index = 0;
        return weapon;
    }
};

TEST_F(Input, MouseLookTurnsByTheDragBelowAQuarterWidthAndRecentres)
{
    struct Case {
        int offset;
        bool turns;
    };
    for (const Case c : {Case{199, true}, Case{-199, true}, Case{200, false}, Case{-200, false}, Case{390, false}}) {
        SCOPED_TRACE(c.offset);
        hero.globalrot.setangle(0.5f);
        const CVector2i after = frame(400 - c.offset, 10);
        const float d = static_cast<float>(c.offset) / 800.0f * 3.1415927f;
        const float angle = c.turns ? 0.5f + d : 0.5f;
        EXPECT_EQ(hero.globalrot.angle, angle);
        EXPECT_EQ(hero.globalrot.rotation.w, static_cast<float>(std::cos(static_cast<double>(angle) / 2.0)));
        EXPECT_EQ(hero.globalrot.rotation.y, static_cast<float>(std::sin(static_cast<double>(angle) / 2.0)));
        EXPECT_EQ(hero.globalrot.lastturntick, 123u);
        EXPECT_EQ(after, (CVector2i{400, 300}));
    }
}

TEST_F(Input, ACursorOnTheCentreColumnIsLeftAlone)
{
    EXPECT_EQ(frame(400, 20), (CVector2i{400, 20}));
    EXPECT_EQ(hero.globalrot.angle, 0.5f);
}

TEST_F(Input, NoMouseLookWhileAimingSteeringTheHeadOrInAGatedMotion)
{
    const auto turned = [&] {
        hero.globalrot.setangle(0.5f);
        const CVector2i after = frame(300, 300);
        return hero.globalrot.angle != 0.5f || after != CVector2i{300, 300};
    };
    EXPECT_TRUE(turned());
    CAnimModelAccess::CWeapon& weapon = carry(1, 4);
    // Aiming, the weapon steers the heading by its own rate, not by the mouse look's.
    EXPECT_TRUE(turned());
    EXPECT_NEAR(hero.globalrot.angle, 0.5f + 100 * 0.002f, 1e-5f);
    weapon.owned = 0;
    EXPECT_TRUE(turned());
    weapon.owned = 1;
    weapon.state = 2;
    EXPECT_TRUE(turned());
    hero.headmousecontrol.active = 1;
    EXPECT_FALSE(turned());
    hero.headmousecontrol.active = 0;
    for (std::int32_t motion : {1, 19, 45, 104, 116}) {
        legs(motion);
        EXPECT_FALSE(turned()) << motion;
    }
    for (std::int32_t motion : {18, 36, 44, 55, 90, 103}) {
        legs(motion);
        EXPECT_TRUE(turned()) << motion;
    }
}

// A move made while his motion does not let the mouse look stays where the hand left it and
// turns him in the first frame that looks again, the moves together; by then grown to an eighth
// of a turn or more, it turns nothing and the cursor goes back to the centre.
TEST_F(Input, AMoveMadeWhileLookingIsNotAllowedLandsOnceItIs)
{
    const auto move = [&](int dx) {
        CVector2i at;
        platform::cursorpos(at.x, at.y);
        return frame(at.x + dx, at.y);
    };
    struct Case {
        int moves;
        bool turns;
    };
    for (const Case c : {Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.moves);
        hero.globalrot.setangle(0.5f);
        frame(400, 300);
        legs(ST_RIGHT_TURN);
        CVector2i at;
        for (int i = 0; i < c.moves; ++i)
            at = move(-30);
        EXPECT_EQ(at, (CVector2i{400 - 30 * c.moves, 300}));
        EXPECT_EQ(hero.globalrot.angle, 0.5f);
        legs(ST_STAND);
        EXPECT_EQ(move(0), (CVector2i{400, 300}));
        const float d = static_cast<float>(30 * c.moves) / 800.0f * 3.1415927f;
        EXPECT_FLOAT_EQ(hero.globalrot.angle, c.turns ? 0.5f + d : 0.5f);
        EXPECT_EQ(move(0), (CVector2i{400, 300}));
        EXPECT_FLOAT_EQ(hero.globalrot.angle, c.turns ? 0.5f + d : 0.5f) << "landed once";
    }
}

// Looking is not allowed, or the cursor only moved up or down: it stays where it is.
TEST_F(Input, TheCursorIsRecentredOnlyWhenLookingIsAllowedAndItMovedSideways)
{
    EXPECT_EQ(frame(400, 120), (CVector2i{400, 120})) << "only moved vertically";
    hero.headmousecontrol.active = 1;
    EXPECT_EQ(frame(350, 120), (CVector2i{350, 120})) << "steering the head";
    hero.headmousecontrol.active = 0;
    legs(SQ_RIGHT_CRAWLTURN);
    EXPECT_EQ(frame(350, 120), (CVector2i{350, 120})) << "a crawl turn";
    legs(ST_STAND);
    EXPECT_EQ(frame(350, 120), (CVector2i{400, 300})) << "standing";
}

TEST_F(Input, TheWeaponGetsTheButtonsAndCursorOnlyWhenTheHeroCanUseIt)
{
    CAnimModelAccess::CWeapon& weapon = carry(1, -1);
    headless::setkey(platform::key_mouseleft, true);
    frame(410, 320);
    EXPECT_EQ(weapon.leftbutton, 32768);
    EXPECT_EQ(weapon.rightbutton, 0);
    EXPECT_EQ(weapon.cursorx, 410);
    EXPECT_EQ(weapon.cursory, 320);

    const auto called = [&] {
        weapon.leftbutton = -1;
        frame(410, 320);
        return weapon.leftbutton != -1;
    };
    hero.animmodelaccess.curweapon_index = -1;
    EXPECT_FALSE(called());
    hero.animmodelaccess.curweapon_index = 0;
    hero.posture = posture_hanging;
    EXPECT_FALSE(called());
    hero.posture = posture_standing;
    hero.flags[CAnimModel::flag_isdead] = 1;
    EXPECT_FALSE(called());
    hero.flags[CAnimModel::flag_isdead] = 0;
    w.scene.camera.mode = 1;
    EXPECT_FALSE(called());
    w.scene.camera.mode = 0;
    for (std::int32_t motion : {45, 46, 89, 92, 115}) {
        legs(motion);
        EXPECT_FALSE(called()) << motion;
    }
    for (std::int32_t motion : {0, 91, 116}) {
        legs(motion);
        EXPECT_TRUE(called()) << motion;
    }
    // An unowned slot still takes the call; its own state machine refuses to draw it.
    weapon.owned = 0;
    EXPECT_TRUE(called());
}

TEST_F(Input, ACurrentIndexPastTheCarriedWeaponsCallsNothing)
{
    CAnimModelAccess::CWeapon& weapon = carry(1, 2);
    hero.animmodelaccess.curweapon_index = 1;
    frame(410, 320);
    EXPECT_EQ(weapon.leftbutton, -1);
    EXPECT_EQ(weapon.cursorx, -1);
}

}  // namespace

} // namespace GAME_TEST_FILE
