#include <gtest/gtest.h>

#include <algorithm>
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
#include "tools/sampletowncalm.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::faceto;
using testsupport::headingto;
using testsupport::legsmotion;
using testsupport::PlayTest;
using testsupport::steer;
using testsupport::walkto;
using testsupport::wrappedangle;

bool inyard(const CVector3f& p)
{
    return p.x > gamefolder::townyardwest && p.x < gamefolder::townyardeast && p.z > gamefolder::townyardsouth &&
           p.z < gamefolder::townyardnorth;
}

bool calm(const CNPC& n)
{
    return n.isarmed == 0 && !n.animmodel.flags[CAnimModel::flag_isalerted] && !n.animmodel.flags[CAnimModel::flag_isdead];
}

CVector2ui cellof(const CScene& s, const CVector3f& p)
{
    return {static_cast<std::uint32_t>((p.x - s.worldgrid.origin.x) * 0.01f),
            static_cast<std::uint32_t>((p.z - s.worldgrid.origin.y) * 0.01f)};
}

bool samecell(const CVector2ui& a, const CVector2ui& b) { return a.x == b.x && a.y == b.y; }

float calmflat(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::int32_t armsmotion(const CAnimModel& m) { return m.bones_vec[m.armbonesids_vec.at(0)].currid; }

class PlayTownCalm : public testing::Test {
protected:
    void SetUp() override
    {
        gamesrand(35);
        ASSERT_TRUE(play.loaded());
    }
    void TearDown() override { play.expectnoboxes(); }

    // From the start up the main street, across the square west of the fountain and the
    // benches, slowly on toward the close as people come to be in it, up to its gate, and in
    // round the screen wall behind it: by its west end, or by its east end when someone stands
    // in the way.
    void walkintotheyard()
    {
        const float x = gamefolder::townyardgatex, gate = gamefolder::townyardsouth;
        const float screen = gamefolder::townyardscreensouth, round = gamefolder::townyardscreenhalf + 180.0f;
        for (const CVector3f& p : {CVector3f{0, 0, -3000}, CVector3f{x, 0, -1500}})
            ASSERT_TRUE(walkto(play, p, {platform::key_up}, 40.0f, 20.0)) << p.x << " " << p.z;
        // Slowly toward the close while folk come into being in it ahead, then on.
        ASSERT_TRUE(walkto(play, {x, 0, 500}, {platform::key_shift, platform::key_up}, 40.0f, 30.0));
        ASSERT_TRUE(walkto(play, {x, 0, gate - 300}, {platform::key_up}, 40.0f, 20.0));
        const auto by = [&](float side) {
            for (const CVector3f& p : {CVector3f{x + side * 250, 0, gate - 200}, CVector3f{x + side * 250, 0, gate + 100},
                                       CVector3f{x + side * round, 0, gate + 100}, CVector3f{x + side * round, 0, screen + 250},
                                       CVector3f{x + side * (round - 150), 0, screen + 250}})
                if (!walkto(play, p, {platform::key_up}, 40.0f, 10.0))
                    return false;
            return true;
        };
        ASSERT_TRUE(by(-1.0f) || by(1.0f)) << play.hero().position.x << " " << play.hero().position.z;
        ASSERT_TRUE(inyard(play.hero().position));
    }

    // The first calm townsman in the close that `also` accepts; null when none.
    CNPC* calmone(const std::function<bool(const CNPC&)>& also = {})
    {
        for (CNPC& n : play.scene().NPCs_vec)
            if (calm(n) && inyard(n.animmodel.position) && (!also || also(n)))
                return &n;
        return nullptr;
    }

    // The townsman standing at `at`: standing folk keep their place.
    CNPC* standingat(const CVector3f& at)
    {
        return calmone([&](const CNPC& n) { return n.properties.iswalker == 0 && calmflat(n.animmodel.position, at) < 60.0f; });
    }

    PlayTest play{"Town"};
};

const auto standing = [](const CNPC& n) { return n.properties.iswalker == 0; };

// Past the fighting on the square, the close is quiet: whoever stands there is calm, and
// walking up to one the hero comes to a stand at the edge of the man's cell and goes no
// further while Up is held; the man keeps his place.
TEST_F(PlayTownCalm, WalkingIntoAStandingOneStopsTheHeroBeforeHim)
{
    ASSERT_NO_FATAL_FAILURE(walkintotheyard());
    ASSERT_TRUE(play.until(30.0, [&] { return calmone(standing) != nullptr; }));
    const CVector3f at = calmone(standing)->animmodel.position;
    int stopped = 0;
    bool intohiscell = false;
    for (int i = 0; i < 20 * PlayTest::framespersecond && stopped < PlayTest::framespersecond; ++i) {
        const CNPC* him = standingat(at);
        ASSERT_NE(him, nullptr) << i;
        const CVector3f hero = play.hero().position;
        const float turn = wrappedangle(headingto(hero, at) - play.hero().globalrot.angle);
        play.press(platform::key_shift);
        play.press(platform::key_up);
        steer(play, turn);
        play.frame();
        const CVector3f now = play.hero().position;
        intohiscell = intohiscell || (samecell(cellof(play.scene(), now), him->currentcell) && calmflat(now, at) < 200.0f);
        if (legsmotion(play) == ST_STAND && calmflat(now, at) < 200.0f)
            ++stopped;
    }
    play.releaseall();
    EXPECT_FALSE(intohiscell);
    EXPECT_EQ(stopped, PlayTest::framespersecond);
    EXPECT_LT(calmflat(play.hero().position, at), 200.0f);
    ASSERT_NE(standingat(at), nullptr);
}

// A walker in the close whose way the hero steps into and stands in goes round him: its
// path is reshaped past the hero's cell, or cut short before it with a wait.
TEST_F(PlayTownCalm, AWalkerGoesRoundTheHeroStandingInItsWay)
{
    ASSERT_NO_FATAL_FAILURE(walkintotheyard());
    struct Seen {
        std::vector<CVector2ui> path;
        std::int32_t index;
        CVector3f at;
    };
    bool reshaped = false;
    std::vector<Seen> before;
    const auto watch = [&] {
        const CScene& s = play.scene();
        const CVector2ui hero = cellof(s, s.hero.position);
        for (const CNPC& n : s.NPCs_vec) {
            if (!calm(n) || n.properties.iswalker == 0)
                continue;
            for (const Seen& b : before) {
                if (calmflat(b.at, n.animmodel.position) > 60.0f || b.index != n.pathindex || b.path.size() < 3)
                    continue;
                const std::size_t i = static_cast<std::size_t>(b.index);
                const bool heldhero = samecell(b.path[i + 1 < b.path.size() ? i + 1 : i], hero) || samecell(b.path[i], hero);
                if (!heldhero || calmflat(n.animmodel.position, s.hero.position) >= 200.0f)
                    continue;
                const bool cut = n.path_vec.size() == i + 1 && n.walkwaittime > 0;
                bool past = n.path_vec.size() > i + 1;
                for (std::size_t k = i + 1; k < n.path_vec.size(); ++k)
                    past = past && !samecell(n.path_vec[k], hero);
                reshaped = reshaped || cut || (past && n.path_vec.size() != b.path.size());
            }
        }
        before.clear();
        for (const CNPC& n : s.NPCs_vec)
            before.push_back({n.path_vec, n.pathindex, n.animmodel.position});
    };
    const bool done = play.until(60.0, [&] {
        watch();
        if (reshaped)
            return true;
        // Into the way of the nearest walker with cells ahead: two cells on along its path.
        const CNPC* walker = calmone([&](const CNPC& n) {
            return n.properties.iswalker != 0 && n.walkstarted != 0 && n.pathindex >= 0 &&
                   static_cast<std::size_t>(n.pathindex) + 3 < n.path_vec.size();
        });
        if (walker == nullptr)
            return false;
        const CVector2ui c = walker->path_vec[static_cast<std::size_t>(walker->pathindex) + 2];
        const CScene& s = play.scene();
        const CCell& cell = s.worldgrid.cells_vec[c.y * s.worldgrid.side + c.x];
        const CVector3f target{cell.centre.x, 0.0f, cell.centre.y};
        if (calmflat(play.hero().position, target) > 40.0f && calmflat(walker->animmodel.position, play.hero().position) > 150.0f) {
            const float turn = wrappedangle(headingto(play.hero().position, target) - play.hero().globalrot.angle);
            play.press(platform::key_up);
            steer(play, turn);
        } else {
            play.releaseall();
            play.cursor(400, 300);
        }
        return false;
    });
    EXPECT_TRUE(done);
}

// In the quiet of the close a townsman standing there now and then shuffles, each change
// from his rules and back to his stance; run into, he throws his arms over his face and,
// once that has played, his arms are back on what his legs play.
TEST_F(PlayTownCalm, AStandingOneShufflesAndShieldsHisFaceWhenRunInto)
{
    ASSERT_NO_FATAL_FAILURE(walkintotheyard());
    ASSERT_TRUE(play.until(30.0, [&] { return calmone(standing) != nullptr; }));
    const CVector3f at = calmone(standing)->animmodel.position;
    ASSERT_TRUE(faceto(play, headingto(play.hero().position, at)));
    bool changed = false, back = false;
    ASSERT_TRUE(play.until(30.0, [&] {
        const CNPC* him = standingat(at);
        if (him == nullptr)
            return false;
        const CAnimModel& m = him->animmodel;
        for (const CNPC::CAutoAnimChange::CAnimChangeData& rule : him->autoanimchange.animchangedata_vec)
            for (const std::int32_t id : {m.bones_vec[m.legbonesids_vec[0]].currid, armsmotion(m),
                                          m.bones_vec[m.headbonesids_vec[0]].currid}) {
                const bool change = std::count(rule.changeanims_vec.begin(), rule.changeanims_vec.end(), id) > 0;
                changed = changed || change;
                back = back || (changed && id == rule.animo0ofchange && rule.lastchangetime != 0);
            }
        return changed && back;
    })) << changed;
    ASSERT_NE(standingat(at), nullptr);

    // Running at him from his side away from the well in the middle of the close, which would
    // stand between them on the line from the gate, from far enough off that the run has begun
    // when he comes to him.
    const float away = at.x < gamefolder::townyardgatex ? -1.0f : 1.0f;
    const CVector3f runfrom{
        std::clamp(at.x + away * 450.0f, gamefolder::townyardwest + 100.0f, gamefolder::townyardeast - 100.0f), 0.0f,
        at.z};
    for (const CVector3f& p : {CVector3f{runfrom.x, 0.0f, play.hero().position.z}, runfrom})
        ASSERT_TRUE(walkto(play, p, {platform::key_shift, platform::key_up}, 40.0f, 20.0)) << p.x << " " << p.z;
    ASSERT_TRUE(faceto(play, headingto(play.hero().position, at)));
    ASSERT_GT(calmflat(play.hero().position, at), 350.0f);
    bool shielded = false;
    ASSERT_TRUE(play.until(6.0, [&] {
        const CNPC* him = standingat(at);
        if (him == nullptr)
            return false;
        shielded = armsmotion(him->animmodel) == SHIELDFACEANDHEAD;
        const CVector3f hero = play.hero().position;
        play.press(platform::key_up);
        steer(play, wrappedangle(headingto(hero, at) - play.hero().globalrot.angle));
        return shielded;
    }));
    play.releaseall();
    play.cursor(400, 300);
    ASSERT_TRUE(play.until(3.0, [&] {
        const CNPC* him = standingat(at);
        return him != nullptr && armsmotion(him->animmodel) != SHIELDFACEANDHEAD;
    }));
    const CAnimModel& m = standingat(at)->animmodel;
    EXPECT_EQ(armsmotion(m), m.bones_vec[m.legbonesids_vec[0]].currid);
    EXPECT_EQ(m.armsmotion, m.legsmotion);
    EXPECT_EQ(m.headmotion, m.legsmotion);
}

// Out on the square an armed townsman who has the hero in front of him fires his few rounds
// at him; with his gun empty he reloads it from one of his packs, and takes aim again.
TEST_F(PlayTownCalm, AnArmedOneWhoEmptiesHisGunReloadsIt)
{
    CVector3f at;
    const auto armed = [&]() -> CNPC* {
        CNPC* best = nullptr;
        for (CNPC& n : play.scene().NPCs_vec)
            if (n.isarmed != 0 && !n.animmodel.flags[CAnimModel::flag_isdead] &&
                (best == nullptr || calmflat(n.animmodel.position, at) < calmflat(best->animmodel.position, at)))
                best = &n;
        return best;
    };
    // Up the main street into the square, where nothing stands behind him for yards.
    ASSERT_TRUE(walkto(play, {0, 0, -1500}, {platform::key_up}, 60.0f, 20.0));
    at = play.hero().position;
    ASSERT_TRUE(play.until(20.0, [&] { return armed() != nullptr; }));
    at = armed()->animmodel.position;
    // Up to him, then facing him.
    ASSERT_TRUE(play.until(30.0, [&] {
        CNPC* him = armed();
        if (him == nullptr)
            return false;
        at = him->animmodel.position;
        const CVector3f hero = play.hero().position;
        if (calmflat(hero, at) > 1200.0f)
            play.press(platform::key_up);
        else
            play.release(platform::key_up);
        steer(play, wrappedangle(headingto(hero, at) - play.hero().globalrot.angle));
        return calmflat(hero, at) <= 1200.0f && legsmotion(play) == ST_STAND;
    }));
    play.releaseall();
    std::int32_t packs = -1, stock = -1;
    bool emptied = false, reloading = false;
    const bool reloaded = play.until(60.0, [&] {
        CNPC* him = armed();
        if (him == nullptr || play.hero().animmodelaccess.health <= 0.0f)
            return false;
        at = him->animmodel.position;
        steer(play, wrappedangle(headingto(play.hero().position, at) - play.hero().globalrot.angle));
        const CAnimModelAccess::CWeapon& gun = him->animmodel.animmodelaccess.weapons_vec.at(0);
        const std::int32_t arms = armsmotion(him->animmodel);
        if (gun.ammunition == 0 && !emptied) {
            emptied = true;
            packs = static_cast<std::int32_t>(gun.ammunitionpacks_vec.size());
            if (packs > 0)
                stock = gun.ammunitionpacks_vec.back().ammunition;
        }
        reloading = reloading || (emptied && arms == gun.animoids[CAnimModelAccess::CWeapon::animo_reload]);
        return reloading && gun.ammunition > 0;
    });
    ASSERT_TRUE(reloaded) << emptied << reloading << " health " << play.hero().animmodelaccess.health;
    const CNPC* him = armed();
    const CAnimModelAccess::CWeapon& gun = him->animmodel.animmodelaccess.weapons_vec.at(0);
    EXPECT_EQ(static_cast<std::int32_t>(gun.ammunitionpacks_vec.size()), packs - 1);
    EXPECT_EQ(gun.ammunition, stock);
    EXPECT_EQ(him->animmodel.armsmotion, gun.animoids[CAnimModelAccess::CWeapon::animo_targetpose]);
}

} // namespace

} // namespace GAME_TEST_FILE
