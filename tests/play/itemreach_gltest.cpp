#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "player/itemkinds.h"
#include "player/playercontrol.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "tests/common/freshhints.h"
#include "tests/common/laiditems.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"
#include "tools/gamefolder.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::LaidItems;
using testsupport::legsmotion;
using testsupport::PlayTest;

// How many items lie in the level.
std::size_t itemsleft(const CScene& scene)
{
    const CScene::CWorldAccess& w = scene.worldaccess;
    return w.weapons_vec.size() + w.backpacks_vec.size() + w.ammunitionpacks_vec.size() +
           w.smallhealthpacks_vec.size() + w.letters_vec.size() + w.valuables_vec.size();
}

// Share of the hint square's pixels that are a magazine's gold: solid, a fifth or more of the
// square; faint over the path's grey stone, a warm tint far short of that.
struct HintGold {
    int strong = 0, warm = 0, all = 0;
};
HintGold hintgold(const PlayTest& play)
{
    const HudRect r = reachhintrect(800, 600);
    HintGold g;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) {
            const auto p = play.pixel(x, y);
            g.strong += p[0] > 150 && p[0] > p[2] + 80 && p[0] >= p[1] ? 1 : 0;
            g.warm += p[0] > p[2] + 25 && p[1] > p[2] + 10 ? 1 : 0;
            ++g.all;
        }
    return g;
}
bool faintmagazine(const PlayTest& play)
{
    const HintGold g = hintgold(play);
    return g.strong * 5 < g.all && g.warm * 10 >= g.all;
}

// The way an item lies as the hint names it: its words up to the colon.
std::string hintway(const CScene& scene)
{
    const std::string label = reachhintlabel(scene);
    return label.substr(0, label.find(':'));
}

// What a player does on the hint's words: ahead, walks on with the use key held till the item is
// taken or a second has passed; behind, turns round by taps of Left till the words say ahead;
// left or right, a step aside, with the use key when the words say so; then lets go
// until he stands.
void stepas(PlayTest& play, const std::string& label, std::size_t before, int tap)
{
    const std::string way = label.substr(0, label.find(':'));
    if (way == "ahead") {
        play.press({platform::key_up, platform::key_shift, platform::key_control});
        play.until(1.0, [&] { return itemsleft(play.scene()) < before; });
        play.releaseall();
    } else if (way == "behind") {
        // Taps of Left, each a turn of its own, till he stands facing it: the words say ahead.
        for (int turns = 0; turns < 8 && hintway(play.scene()) != "ahead"; ++turns) {
            play.press(platform::key_left);
            play.frames(7);
            play.releaseall();
            play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        }
    } else {
        const platform::Key side = way == "left" ? platform::key_left : platform::key_right;
        play.press({side, platform::key_shift});
        // The use key takes only while it is down: held on till he stands, it takes what the
        // step comes to after its keys are let go.
        if (label.find("Ctrl held") != std::string::npos)
            play.press(platform::key_control);
        play.frames(tap);
        play.release(side);
        play.release(platform::key_shift);
    }
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
    play.releaseall();
}

// Does as the hint says until the item is taken: its steps, and one press of the use key once
// it shows "Ctrl"; true once an item was taken. The steps taken go to `steps`; a step aside is
// a tap of `tap` frames.
bool stepontoandtake(PlayTest& play, int& steps, int tap = 7)
{
    const CScene& scene = play.scene();
    const std::size_t before = itemsleft(scene);
    steps = 0;
    while (itemsleft(scene) == before && reachhintlabel(scene) != "Ctrl") {
        const std::string way = hintway(scene);
        if (way.empty() || steps == 6)
            return false;
        stepas(play, reachhintlabel(scene), before, tap);
        play.frame();
        ++steps;
    }
    if (itemsleft(scene) < before)
        return true;
    play.press(platform::key_control);
    play.frames(7);
    play.releaseall();
    return play.until(3.0, [&] { return itemsleft(scene) < before; });
}

// From Begin: the letter at his feet, then up the path to the Berettas and the magazine past
// them. Walking up, the hint shows each faint and "ahead" before it is in reach and solid over
// "Ctrl" once it is; he walks past the magazine, and the hint then names it "behind" him: turned
// round as it says, the steps it then names bring it in reach, and one press takes it.
TEST(PlayItemReach, FromBeginTheHintLeadsOntoEachItemAheadAndBehind)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    testsupport::readletter(play);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
    ASSERT_TRUE(scene.worldaccess.letters_vec.empty());
    play.frame();
    EXPECT_EQ(hintway(scene), "ahead") << "the Berettas, 130 ahead";

    // Up to the Berettas with Up and Shift, let go as soon as the hint turns to "Ctrl".
    const std::size_t guns = scene.worldaccess.weapons_vec.size();
    play.press({platform::key_up, platform::key_shift});
    ASSERT_TRUE(play.until(5.0, [&] { return reachhintlabel(scene) == "Ctrl"; }));
    play.releaseall();
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
    int steps = 0;
    ASSERT_TRUE(stepontoandtake(play, steps)) << reachhintlabel(scene);
    EXPECT_EQ(scene.worldaccess.weapons_vec.size(), guns - 1);

    // On to the magazine, 170 further, and past it by a stride.
    const CVector3f magazine = gamefolder::startammospot;
    const std::size_t packs = scene.worldaccess.ammunitionpacks_vec.size();
    play.press({platform::key_up, platform::key_shift});
    bool faintahead = false;
    ASSERT_TRUE(play.until(6.0, [&] {
        faintahead = faintahead || (hintway(scene) == "ahead" && faintmagazine(play));
        return play.hero().position.z > magazine.z + 60.0f;
    }));
    play.releaseall();
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
    EXPECT_TRUE(faintahead) << "the magazine faint over \"ahead\" on the way up to it";
    EXPECT_EQ(scene.worldaccess.ammunitionpacks_vec.size(), packs) << "walked over, not taken";
    EXPECT_EQ(reachhintlabel(scene), "behind: turn round to it");
    EXPECT_TRUE(faintmagazine(play)) << "faint while out of reach";

    ASSERT_TRUE(stepontoandtake(play, steps)) << reachhintlabel(scene);
    EXPECT_LE(steps, 4);
    EXPECT_EQ(scene.worldaccess.ammunitionpacks_vec.size(), packs - 1);
    play.frame();
    EXPECT_EQ(reachhintlabel(scene), "") << "taken: nothing else lies near";
    play.expectnoboxes();
}

// Items of the yard a first player missed (the south-east landing's health pack, the magazine
// by the south-west brazier, the gold on the brick box) and others on open ground, each from
// four sides, standing half a stride off it facing it: the hint names it "ahead", faint; the steps its
// word asks for bring it in reach within a few, and one press of the use key takes it. Turned
// away from it, the hint names it "behind". Walked onto with the use key held, it is taken.
TEST(PlayItemReach, FromEverySideAStepOffTheHintsStepsBringAnItemInReach)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    CAnimModel& hero = play.hero();
    const LaidItems laid(play);

    const CVector3f spots[] = {{800, 301, 600}, {-250, 1, -600}, {-850, 201, 20}, {30, 1, 640}, {-900, 1, 1100}};
    int approaches = 0;
    for (const CVector3f& item : spots) {
        int sides = 0;
        for (int side = 0; side < 4; ++side) {
            SCOPED_TRACE(testing::Message() << "item at " << item.x << " " << item.y << " " << item.z << ", side "
                                            << side);
            laid.again();
            const float bearing = static_cast<float>(side) * testsupport::kPi / 2.0f;
            const CVector3f feet{item.x + 50.0f * std::sin(bearing), item.y - 1.0f,
                                 item.z + 50.0f * std::cos(bearing)};
            testsupport::standat(play, feet, bearing + testsupport::kPi);
            // Off the edge of a landing or box: that side is no place to stand.
            if (std::fabs(testsupport::feetheight(hero) - feet.y) > 5.0f || legsmotion(play) != ST_STAND)
                continue;
            ++sides;
            EXPECT_EQ(reachhintlabel(scene), walkonwords);
            const std::size_t before = itemsleft(scene);
            int steps = 0;
            EXPECT_TRUE(stepontoandtake(play, steps)) << reachhintlabel(scene);
            EXPECT_LE(steps, 4);
            EXPECT_EQ(itemsleft(scene), before - 1);

            laid.again();
            testsupport::standat(play, feet, bearing);
            EXPECT_EQ(hintway(scene), "behind");

            // Walked onto with the use key held, it is taken the moment it comes in reach.
            laid.again();
            testsupport::standat(play, feet, bearing + testsupport::kPi);
            play.press({platform::key_up, platform::key_shift, platform::key_control});
            EXPECT_TRUE(play.until(3.0, [&] { return itemsleft(scene) < before; })) << "walked on with Ctrl held";
            play.releaseall();
            play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        }
        // The brick box's top has room for a stride off its gold on one side only.
        EXPECT_GE(sides, 1) << "item at " << item.x << " " << item.z;
        approaches += sides;
    }
    EXPECT_GE(approaches, 9);
    play.expectnoboxes();
}

// From Begin, the letter at his feet: one short press of the use key bends him down for it, and
// till it is his the hint shows it solid over "taking it", not the step words that sent a
// player walking off it.
TEST(PlayItemReach, FromBeginAShortPressTakesTheLetterAndTheHintSaysSoMeanwhile)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    play.frames(26);
    ASSERT_EQ(reachhintlabel(scene), "Ctrl");
    play.press(platform::key_control);
    play.frames(8);
    play.releaseall();
    int bending = 0;
    while (legsmotion(play) == ST_SQUOTING_TOPICK && scene.worldaccess.letters_vec.size() == 1 && bending < 100) {
        EXPECT_EQ(reachhintlabel(scene), "taking it");
        play.frame();
        ++bending;
    }
    EXPECT_GT(bending, 0) << "he bent down for it";
    EXPECT_TRUE(play.until(3.0, [&] { return scene.worldaccess.letters_vec.empty(); })) << "taken";
}

// An item off his line: a walk straight on would pass it a stride to his side, out of reach.
// The hint sends him aside first, then on or back with the use key held; doing as its words
// say takes the item within a few steps, from every spot of the table round two items, with
// taps as short as a quarter second or as long as near half a second.
TEST(PlayItemReach, OffHisLineTheHintsWordsStillTakeHimOntoIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    CAnimModel& hero = play.hero();
    const LaidItems laid(play);
    struct Spot {
        float ahead, left;  // where the item lies from him
        const char* way;     // the way the hint names first
    };
    const Spot spots[] = {{110.0f, 45.0f, "left"}, {110.0f, -45.0f, "right"}, {60.0f, 40.0f, "left"},
                          {40.0f, -70.0f, "right"}, {-70.0f, 35.0f, "behind"}, {-60.0f, 10.0f, "behind"},
                          {90.0f, 25.0f, "left"}};
    for (const CVector3f& item : {CVector3f{30, 1, 640}, CVector3f{-250, 1, -600}})
        for (const Spot& spot : spots)
            for (const float bearing : {0.0f, 2.0f}) {
                SCOPED_TRACE(testing::Message() << "item at " << item.x << " " << item.z << ", " << spot.ahead
                                                << " ahead, " << spot.left << " left, facing " << bearing);
                laid.again();
                const CVector3f forward{std::sin(bearing), 0.0f, std::cos(bearing)}, left{std::cos(bearing), 0.0f,
                                                                                           -std::sin(bearing)};
                testsupport::standat(play, item - forward * spot.ahead - left * spot.left - CVector3f{0.0f, 1.0f, 0.0f},
                                     bearing);
                EXPECT_EQ(hintway(scene), spot.way);
                const std::size_t before = itemsleft(scene);
                int steps = 0;
                EXPECT_TRUE(stepontoandtake(play, steps, bearing == 0.0f ? 7 : 11))
                    << reachhintlabel(scene) << " at " << hero.position.x << ", "
                                                          << hero.position.z;
                EXPECT_LE(steps, 4);
                EXPECT_EQ(itemsleft(scene), before - 1);
            }
    play.expectnoboxes();
}

// An item right beside him: the hint asks for a step aside, with the use key held where that
// step ends within its reach (plain taps, counted, first where it lies farther), and the steps take
// it, with no press of the use key after them.
TEST(PlayItemReach, BesideHimAStepAsideWithCtrlHeldTakesIt)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const LaidItems laid(play);
    struct Spot {
        float ahead, left;
        bool ctrl;  // the first words hold the use key (else they count two plain taps)
    };
    for (const CVector3f& item : {CVector3f{30, 1, 640}, CVector3f{-250, 1, -600}})
        for (const Spot spot : {Spot{0.0f, 45.0f, true}, Spot{10.0f, -50.0f, true}, Spot{-12.0f, 40.0f, true},
                                Spot{5.0f, -75.0f, false}}) {
            SCOPED_TRACE(testing::Message() << "item at " << item.x << " " << item.z << ", " << spot.ahead
                                            << " ahead, " << spot.left << " left");
            laid.again();
            testsupport::standat(play, item - CVector3f{spot.left, 1.0f, spot.ahead}, 0.0f);
            const std::size_t before = itemsleft(scene);
            const std::string first = reachhintlabel(scene);
            const std::string tap = spot.left > 0.0f ? "left: tap Shift+Left" : "right: tap Shift+Right";
            EXPECT_EQ(first, tap + (spot.ctrl ? " with Ctrl held" : " twice, then walk on"));
            for (int taps = 0; taps < 3 && itemsleft(scene) == before; ++taps) {
                const std::string label = reachhintlabel(scene);
                ASSERT_NE(label, "Ctrl") << "in reach with the item still lying: the step did not take it";
                stepas(play, label, before, 7);
            }
            EXPECT_EQ(itemsleft(scene), before - 1);
        }
    play.expectnoboxes();
}

// A short step goes on after its keys are let go and brings the item in reach only then. The
// use key takes only while it is down: held on till he stands, it takes the item the step
// comes to, ahead or behind; let go with the step's keys, the step passes onto it and takes
// nothing.
TEST(PlayItemReach, OnlyCtrlHeldTillHeStandsTakesWhatTheStepReaches)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const LaidItems laid(play);
    const CVector3f item{-250, 1, -600};
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "ahead" : "behind");
        const auto stepfromoff = [&](bool holdctrl) {
            laid.again();
            testsupport::standat(play, item - CVector3f{0.0f, 1.0f, ahead ? 45.0f : -45.0f}, 0.0f);
            EXPECT_EQ(hintway(scene), ahead ? "ahead" : "behind");
            const std::size_t before = itemsleft(scene);
            const platform::Key way = ahead ? platform::key_up : platform::key_down;
            play.press({way, platform::key_shift, platform::key_control});
            play.frames(8);
            const bool takenbeforeletgo = itemsleft(scene) < before;
            play.release(way);
            play.release(platform::key_shift);
            if (!holdctrl)
                play.release(platform::key_control);
            play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
            play.frames(3);
            play.releaseall();
            EXPECT_FALSE(takenbeforeletgo) << "the keys were let go before it came in reach";
            return itemsleft(scene) < before;
        };
        EXPECT_TRUE(stepfromoff(true));
        EXPECT_FALSE(stepfromoff(false)) << "Ctrl let go with the step's keys";
    }
    play.expectnoboxes();
}

// The gold in the shed, a stride inside its east wall: from inside the hint names it; from
// outside, as near, the wall stands between them and the hint names nothing.
TEST(PlayItemReach, TheHintNamesNoItemBehindAWall)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    const CScene& scene = play.scene();
    testsupport::standat(play, {800.0f, 0.0f, 700.0f}, testsupport::kPi / 2);
    EXPECT_EQ(reachhintlabel(scene), walkonwords) << "inside, 100 from it";
    testsupport::standat(play, {1040.0f, 0.0f, 700.0f}, -testsupport::kPi / 2);
    EXPECT_EQ(reachhintlabel(scene), "") << "outside, 140 from it";
    play.expectnoboxes();
}

// Where a face stops a walk a stride before him, the item hint and the move hint asked one
// question apart: a new player read the walk-on words over "blocked here: turn or
// step aside". From spots by the yard's post and in the shed, facing an item with something in
// his way, the two never say both; and what they say holds: told to walk on, the walk takes the
// item; told he is blocked, a walk on does not.
TEST(PlayItemReach, WhereAWalkStopsTheItemHintDoesNotSendHimWalkingOn)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const LaidItems laid(play);
    struct Spot {
        CVector3f feet;
        float bearing;
    };
    const Spot spots[] = {{{-480.0f, 0.0f, 320.0f}, testsupport::kPi / 8.0f},
                          {{800.0f, 0.0f, 720.0f}, testsupport::kPi / 2.0f},
                          {{900.0f, 0.0f, 440.0f}, 0.0f}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(testing::Message() << "at " << spot.feet.x << " " << spot.feet.z << " facing " << spot.bearing);
        laid.again();
        testsupport::standat(play, spot.feet, spot.bearing);
        ASSERT_EQ(legsmotion(play), ST_STAND);
        const std::string reach = reachhintlabel(scene), move = movehintlabel(scene);
        const bool walkon = reach == walkonwords;
        const bool blocked = move == "blocked here: turn or step aside";
        EXPECT_FALSE(walkon && blocked) << reach << " | " << move;
        const std::size_t before = itemsleft(scene);
        play.press({platform::key_up, platform::key_shift, platform::key_control});
        const bool taken = play.until(5.0, [&] { return itemsleft(scene) < before; });
        play.releaseall();
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        if (walkon) {
            EXPECT_TRUE(taken) << "told to walk on with Up+Shift+Ctrl held";
        }
        if (blocked) {
            EXPECT_FALSE(taken) << "told he is blocked";
        }
    }
    play.expectnoboxes();
}

// Inside the shed by its shut south door, the gold a stride or so east: the door's jamb stands
// at his side, east of the doorway, and the hint said "right: tap Shift+Right, then walk on"
// together with "blocked here: turn or step aside" where the tap it names does not move him. From
// these spots, turned every way, the step the item words name moves him when he taps it, frame
// by frame with the keys; where they name none, the gold is not hinted at, or only the turn round.
TEST(PlayItemReach, ByTheShedsSouthDoorTheItemWordsNameNoStepIntoTheJamb)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    const LaidItems laid(play);
    const CVector3f spots[] = {{780.0f, 0.0f, 720.0f}, {786.0f, 0.0f, 713.0f}, {800.0f, 0.0f, 708.0f},
                               {784.0f, 0.0f, 717.0f}, {860.0f, 0.0f, 720.0f}, {840.0f, 0.0f, 716.0f}};
    int followed = 0;
    for (const CVector3f& feet : spots)
        for (int h = 0; h < 8; ++h) {
            const float bearing = static_cast<float>(h) * testsupport::kPi / 4.0f;
            SCOPED_TRACE(testing::Message() << "at " << feet.x << " " << feet.z << " facing " << bearing);
            laid.again();
            testsupport::standat(play, feet, bearing);
            ASSERT_EQ(legsmotion(play), ST_STAND);
            play.frame();
            const std::string words = scene.movehints.reach;
            EXPECT_EQ(words, reachhintlabel(scene)) << "the frame's words as worked out afresh";
            const std::string way = words.substr(0, words.find(':'));
            // "behind" names a turn round, no step: turned round is the case of the opposite heading.
            if (way != "left" && way != "right" && way != "ahead")
                continue;
            const CVector3f at = hero.position;
            const platform::Key key = way == "left"    ? platform::key_left
                                      : way == "right" ? platform::key_right
                                                       : platform::key_up;
            play.press({key, platform::key_shift});
            play.frames(7);
            play.releaseall();
            play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
            EXPECT_GT(std::hypot(hero.position.x - at.x, hero.position.z - at.z), 10.0f)
                << "\"" << words << "\" from " << at.x << ", " << at.z;
            ++followed;
        }
    EXPECT_GT(followed, 0) << "somewhere here the words name a step";
    play.expectnoboxes();
}

// The hints remember the ways they asked within a frame, where the dearest frames ask one way
// three times over, and the walk's own move while he stands on: the words are those of every
// way asked afresh, at the spots where most is asked (the terrace's steps, the yard's post, the
// shed, crates, a corner he walks into) and every way he faces there, once the walks the
// frames ask have all been answered (a second after he stands, at the most asked spot).
TEST(PlayItemReach, RememberedWaysChangeNoWords)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CVector3f spots[] = {{-1300.0f, 166.0f, -921.0f}, {-900.0f, 0.0f, 50.0f}, {-480.0f, 0.0f, 320.0f},
                               {800.0f, 0.0f, 720.0f},      {-1050.0f, 150.0f, -1400.0f}, {-850.0f, 0.0f, 100.0f},
                               {-1100.0f, 0.0f, 100.0f}};
    for (const CVector3f& feet : spots)
        for (int h = 0; h < 8; ++h) {
            SCOPED_TRACE(testing::Message() << "at " << feet.x << " " << feet.z << " heading " << h);
            testsupport::standat(play, feet, static_cast<float>(h) * testsupport::kPi / 4.0f, 26);
            CMoveHints& hints = scene.movehints;
            ASSERT_TRUE(hints.remembersways);
            updatemovehints(scene);
            const std::string move = hints.move, reach = hints.reach, valuables = hints.valuables, items = hints.items;
            hints.remembersways = false;
            updatemovehints(scene);
            hints.remembersways = true;
            EXPECT_EQ(hints.move, move);
            EXPECT_EQ(hints.reach, reach);
            EXPECT_EQ(hints.valuables, valuables);
            EXPECT_EQ(hints.items, items);
        }
}

// An item behind him and a little more than a walk's reach to his left: the count under the
// gauges named it one way while the hint over it said another, and a new player was sent two
// ways to one item. For the item the hint shows, the count names the hint's way: "behind", as
// the taps aside would bring him onto a line it lies behind him on.
TEST(PlayItemReach, TheCountNamesTheHintsWayForTheItemItShows)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CVector3f item{30, 1, 640};
    for (const float bearing : {0.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "facing " << bearing);
        const CVector3f forward{std::sin(bearing), 0.0f, std::cos(bearing)};
        const CVector3f left{std::cos(bearing), 0.0f, -std::sin(bearing)};
        testsupport::standat(play, item + forward * 70.0f - left * 35.0f - CVector3f{0.0f, 1.0f, 0.0f}, bearing);
        ASSERT_EQ(hintway(scene), "behind") << reachhintlabel(scene);
        const std::string count = itemsleftlabel(scene);
        EXPECT_NE(count.find("(nearest: behind, 1 m)"), std::string::npos) << count;
        play.frame();
        EXPECT_EQ(scene.movehints.items, count) << "the frame's words as worked out afresh";
    }
}

} // namespace

} // namespace GAME_TEST_FILE
