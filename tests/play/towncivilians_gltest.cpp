#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "anim/animotions.h"
#include "base/random.h"
#include "shell/ogl.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"
#include "tools/samplecivilians.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::drawandraise;
using testsupport::PlayTest;

std::int64_t celldistancesq(const CVector2ui& a, const CVector2ui& b)
{
    const std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x, dz = static_cast<std::int64_t>(a.y) - b.y;
    return dx * dx + dz * dz;
}

CVector2ui civcellof(const CScene& s, const CVector3f& p)
{
    return {static_cast<std::uint32_t>((p.x - s.worldgrid.origin.x) * 0.01f),
            static_cast<std::uint32_t>((p.z - s.worldgrid.origin.y) * 0.01f)};
}

// Puts the hero on the ground at `feet` facing `target`, and lets the camera swing round.
void standfacing(PlayTest& play, const CVector3f& feet, const CVector3f& target)
{
    CAnimModel& hero = play.hero();
    hero.position = feet + CVector3f{0.0f, samplehero::pelvisheight, 0.0f};
    hero.globalrot.setangle(std::atan2(target.x - feet.x, target.z - feet.z));
    hero.refreshrootpose(play.tick());
    play.frames(10);
}

const CAnimModelAccess::CWeapon& gun(PlayTest& play)
{
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    return carried.weapons_vec.at(static_cast<std::size_t>(carried.curweapon_index));
}

// The middle of a townsman's chest, where a shot counts double.
CVector3f civchest(const CNPC& n)
{
    const CAnimModel& body = n.animmodel;
    return body.position + body.bones_vec[static_cast<std::size_t>(body.torsobonesids_vec.at(1))].position;
}

CNPC* firstplain(CScene& s, const std::function<bool(const CNPC&)>& also = {})
{
    for (CNPC& n : s.NPCs_vec)
        if (n.isarmed == 0 && !n.animmodel.flags[CAnimModel::flag_isdead] && (!also || also(n)))
            return &n;
    return nullptr;
}

class PlayTown : public testing::Test {
protected:
    void SetUp() override
    {
        gamesrand(35);
        ASSERT_TRUE(play.loaded());
    }
    void TearDown() override { play.expectnoboxes(); }

    // Lets the town fill ahead of the hero; false when nobody came within `seconds`.
    bool waitforcivilians(std::size_t count, double seconds)
    {
        return play.until(seconds, [&] { return play.scene().NPCs_vec.size() >= count; });
    }

    PlayTest play{"Town"};
};

// Standing at the start, the hero sees townsfolk come into being ahead of the camera within
// seconds, never within five cells of him or of one another, and never more than the limit.
TEST_F(PlayTown, CiviliansComeAheadApartAndWithinTheLimit)
{
    ASSERT_EQ(npcmaximum, 12u);
    ASSERT_TRUE(waitforcivilians(1, 3.0));
    std::size_t most = 0;
    std::vector<CVector3f> before;
    play.play(12.0, [&](int) {
        const CScene& s = play.scene();
        ASSERT_LE(s.NPCs_vec.size(), npcmaximum);
        most = std::max(most, s.NPCs_vec.size());
        CVector3f ahead = s.camera.center - s.camera.eye;
        ahead.y = 0.0f;
        ahead = normalised(ahead);
        // A newcomer stands where nobody stood a frame ago.
        for (const CNPC& c : s.NPCs_vec) {
            const CVector3f p = c.animmodel.position;
            if (std::any_of(before.begin(), before.end(), [&](const CVector3f& b) { return lengthsq(b - p) < 60.0f * 60.0f; }))
                continue;
            CVector3f to = p - s.camera.eye;
            to.y = 0.0f;
            EXPECT_GT(dot(normalised(to), ahead), 0.85f);
            EXPECT_GT(length(to), 3500.0f);
            EXPECT_GT(celldistancesq(c.path_vec.front(), civcellof(s, play.hero().position)), 25);
            for (const CNPC& other : s.NPCs_vec)
                if (&other != &c && lengthsq(other.animmodel.position - p) > 1.0f) {
                    EXPECT_GT(celldistancesq(c.path_vec.front(), other.currentcell), 25);
                }
        }
        before.clear();
        for (const CNPC& c : s.NPCs_vec)
            before.push_back(c.animmodel.position);
    });
    EXPECT_GE(most, 3u);
}

// Walkers move from cell to neighbouring cell, with their legs stepping.
TEST_F(PlayTown, WalkersMoveAlongNeighbouringCells)
{
    ASSERT_TRUE(waitforcivilians(3, 6.0));
    std::vector<CVector2ui> last;
    int moves = 0;
    play.play(6.0, [&](int) {
        const std::vector<CNPC>& all = play.scene().NPCs_vec;
        for (std::size_t n = 0; n < std::min(all.size(), last.size()); ++n) {
            if (!all[n].properties.iswalker)
                continue;
            const CVector2ui now = all[n].currentcell;
            EXPECT_LE(celldistancesq(now, last[n]), 2) << n;
            moves += celldistancesq(now, last[n]) > 0 ? 1 : 0;
        }
        last.clear();
        for (const CNPC& c : all)
            last.push_back(c.currentcell);
    });
    EXPECT_GT(moves, 10);
}

// A townsman with the hero 1000 units in front of him turns his head toward him.
TEST_F(PlayTown, OneWithTheHeroInFrontTurnsItsHead)
{
    ASSERT_TRUE(play.until(20.0, [&] { return firstplain(play.scene()) != nullptr; }));
    const bool turned = play.until(40.0, [&] {
        CScene& s = play.scene();
        // Plain folk only: an armed one's fire would alarm them all, and the alarmed stare at
        // nobody.
        for (CNPC& c : s.NPCs_vec)
            if (c.isarmed)
                c.removeflag = 1;
        for (const CNPC& c : s.NPCs_vec)
            if (c.staringcontrol.isturned && lengthsq(c.animmodel.position - s.hero.position) < 2000.0f * 2000.0f)
                return true;
        // Keep the hero in front of a plain one.
        const auto close = [&](const CNPC& n) { return lengthsq(n.animmodel.position - s.hero.position) < 1500.0f * 1500.0f; };
        if (firstplain(s, close) == nullptr)
            if (const CNPC* c = firstplain(s)) {
                const CAnimModel& body = c->animmodel;
                const float a = body.globalrot.angle;
                const CVector3f feet = body.position + CVector3f{std::sin(a), 0.0f, std::cos(a)} * 1000.0f;
                standfacing(play, {feet.x, 0.0f, feet.z}, body.position);
            }
        return false;
    });
    EXPECT_TRUE(turned);
}

// A shot that misses a townsman close by sends him into cover and alarms the others in
// earshot; shots into him kill him, and he falls, fades and is taken away. The hero takes
// his gun with its number key, draws and raises it with the left button, lays the aim with
// the mouse and fires with the left button.
TEST_F(PlayTown, AShotNearOneSendsItToCoverAndShotsKillIt)
{
    ASSERT_TRUE(play.until(20.0, [&] { return firstplain(play.scene()) != nullptr; }));
    play.type(platform::key_1);
    ASSERT_EQ(gun(play).weapontype, 0);
    ASSERT_TRUE(drawandraise(play)) << gun(play).state;
    CNPC* target = firstplain(play.scene());
    ASSERT_NE(target, nullptr);
    const CVector3f at = target->animmodel.position;
    standfacing(play, {at.x, 0.0f, at.z - 800.0f}, at);
    target = firstplain(play.scene(), [&](const CNPC& n) { return lengthsq(n.animmodel.position - at) < 600.0f * 600.0f; });
    ASSERT_NE(target, nullptr);
    const CVector3f body = target->animmodel.position;
    // A hand's breadth wide of him: the shot flies past.
    ASSERT_TRUE(play.aimat(civchest(*target) + CVector3f{150.0f, 0.0f, 0.0f}));
    const std::int32_t rounds = gun(play).ammunition;
    std::vector<CVector3f> before;
    for (const CNPC& n : play.scene().NPCs_vec)
        before.push_back(n.animmodel.position);
    play.press(platform::key_mouseleft);
    play.frame();
    ASSERT_EQ(gun(play).ammunition, rounds - 1);
    const std::uint32_t shot = play.tick();
    EXPECT_EQ(gun(play).lastshottick, shot);
    // Those about when it went off; one that comes after the shot's frame heard nothing.
    const auto wasthere = [&](const CNPC& n) {
        return std::any_of(before.begin(), before.end(),
                           [&](const CVector3f& b) { return lengthsq(b - n.animmodel.position) < 60.0f * 60.0f; });
    };
    for (const CNPC& n : play.scene().NPCs_vec)
        if (n.isarmed == 0 && wasthere(n) && lengthsq(n.animmodel.position - play.hero().position) < 10000.0f * 10000.0f) {
            EXPECT_EQ(n.alarmtime, shot);
            EXPECT_TRUE(n.animmodel.flags[CAnimModel::flag_isalerted]);
        }
    play.release(platform::key_mouseleft);
    auto near = [&] {
        return firstplain(play.scene(), [&](const CNPC& n) { return lengthsq(n.animmodel.position - body) < 300.0f * 300.0f; });
    };
    ASSERT_NE(near(), nullptr);
    EXPECT_EQ(near()->hitbyhero, 0);
    std::vector<std::int32_t> motions;
    play.play(2.0, [&](int) {
        if (CNPC* n = near())
            motions.push_back(n->animmodel.bones_vec[0].currid);
    });
    const bool cover = std::any_of(motions.begin(), motions.end(), [](std::int32_t id) {
        return id == ST_TO_TAKECOVER_SHOTSFIRED || id == ST_TAKECOVER_SHOTSFIRED_POSTURE ||
               id == SQ_TAKECOVER_SHOTSFIRED_POSTURE;
    });
    EXPECT_TRUE(cover) << ::testing::PrintToString(motions);

    // Into his chest, a click at a time, until he dies.
    bool dead = false;
    for (int k = 0; k < 12 && !dead; ++k) {
        CNPC* n = near();
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(play.aimat(civchest(*n))) << k;
        play.click(platform::key_mouseleft);
        play.frames(12);
        for (const CNPC& c : play.scene().NPCs_vec)
            dead = dead || (c.animmodel.flags[CAnimModel::flag_isdead] && lengthsq(c.animmodel.position - body) < 300.0f * 300.0f);
    }
    ASSERT_TRUE(dead);
    auto corpse = [&]() -> const CNPC* {
        for (const CNPC& c : play.scene().NPCs_vec)
            if (c.animmodel.flags[CAnimModel::flag_isdead])
                return &c;
        return nullptr;
    };
    bool fell = false, faded = false;
    const bool gone = play.until(20.0, [&] {
        const CNPC* c = corpse();
        if (c == nullptr)
            return true;
        const std::int32_t id = c->animmodel.bones_vec[0].currid;
        fell = fell || id == DEATH_UPRIGHT || id == DEATH_SQUOTED || id == DEATH_UPRIGHT_POSE || id == DEATH_SQUOTED_POSE;
        faded = faded || (c->animmodel.alpha < 0.9f && c->animmodel.alpha > 0.0f);
        return false;
    });
    EXPECT_TRUE(fell);
    EXPECT_TRUE(faded);
    EXPECT_TRUE(gone);
}

// An armed townsman with the hero in front of him and in range fires at him, and the hero's
// health drops.
TEST_F(PlayTown, AnArmedOneFiresBackAndTheHeroIsHurt)
{
    const auto armed = [&]() -> const CNPC* {
        for (const CNPC& n : play.scene().NPCs_vec)
            if (n.isarmed != 0 && !n.animmodel.flags[CAnimModel::flag_isdead])
                return &n;
        return nullptr;
    };
    ASSERT_TRUE(play.until(20.0, [&] { return armed() != nullptr; }));
    const CAnimModel& body = armed()->animmodel;
    const float a = body.globalrot.angle;
    const CVector3f feet = body.position + CVector3f{std::sin(a), 0.0f, std::cos(a)} * 700.0f;
    standfacing(play, {feet.x, 0.0f, feet.z}, body.position);
    const float before = play.hero().animmodelaccess.health;
    // Only the townsfolk carry guns here: a wound is their fire.
    EXPECT_TRUE(play.until(20.0, [&] { return play.hero().animmodelaccess.health < before - 1.0f; }));
}

// Close up, a townsman shows in the colour of his kind, not in the bare grey of an unlit
// body: the people are told apart by it.
TEST_F(PlayTown, TownsfolkAreDrawnInTheirKindsColours)
{
    ASSERT_TRUE(play.until(20.0, [&] { return firstplain(play.scene()) != nullptr; }));
    const CNPC* c = firstplain(play.scene());
    const std::int32_t kind = c->npctype;
    const CVector3f at = c->animmodel.position;
    for (CNPC& n : play.scene().NPCs_vec)
        if (n.isarmed)
            n.removeflag = 1;
    // Beside the line of sight, so that the hero's own body hides nothing of him.
    standfacing(play, {at.x, 0.0f, at.z - 700.0f}, at + CVector3f{300.0f, 0.0f, 0.0f});
    const CVector3f want = samplecivilians::kindcolour(kind);
    const float top = std::max({want.x, want.y, want.z});
    int matching = 0;
    for (int y = 60; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2) {
            const std::array<std::uint8_t, 4> p = play.pixel(x, y);
            const float m = std::max({p[0], p[1], p[2]});
            if (m < 40.0f)
                continue;
            const CVector3f got{p[0] / m, p[1] / m, p[2] / m};
            matching += length(got - want * (1.0f / top)) < 0.25f ? 1 : 0;
        }
    EXPECT_GT(matching, 20) << "kind " << kind;
}

// Once the hero turns his back on the town (nothing lies ahead of him then but the wall),
// the townsfolk he no longer sees stay for 10 s and then leave.
TEST_F(PlayTown, UnseenCiviliansLeaveAfterTenSeconds)
{
    ASSERT_TRUE(waitforcivilians(2, 6.0));
    standfacing(play, {0.0f, 0.0f, gamefolder::townherostartz}, {0.0f, 0.0f, gamefolder::townherostartz - 1000.0f});
    const std::size_t left = play.scene().NPCs_vec.size();
    ASSERT_GT(left, 0u);
    play.play(8.5);
    EXPECT_EQ(play.scene().NPCs_vec.size(), left);
    play.play(3.0);
    EXPECT_TRUE(play.scene().NPCs_vec.empty());
}

} // namespace

} // namespace GAME_TEST_FILE
