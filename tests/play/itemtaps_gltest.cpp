#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "anim/animotions.h"
#include "tests/common/freshhints.h"
#include "tests/common/laiditems.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::legsmotion;
using testsupport::PlayTest;

// Keys held `frames` frames, let go, and frames run till he stands.
void press(PlayTest& play, std::initializer_list<platform::Key> keys, int frames)
{
    play.press(keys);
    play.frames(frames);
    play.releaseall();
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
}

// A walk on with Ctrl held, as a player gives one: Up, Shift and Ctrl held 0.8 s, Up and Shift let
// go and Ctrl held on till he stands (the use key takes only while it is down).
void walkon(PlayTest& play)
{
    play.press({platform::key_up, platform::key_shift, platform::key_control});
    play.frames(21);
    play.release(platform::key_up);
    play.release(platform::key_shift);
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
    play.releaseall();
}

// From Begin, as a player: the letter at his feet taken, a walk up the path and a walk aside
// off it leave the Berettas ahead and to his right, out of a walk's reach. The words then count
// the taps of Shift+Right that bring him onto a line a walk takes them from; tapped so, each tap
// held a different time (0.2, 0.3, 0.42 and 0.46 s by turns), the words say to walk on with Ctrl held,
// and a walk of 0.8 s pressed the moment they say so takes them.
TEST(PlayItemTaps, FromBeginTheTapsAsideTheWordsCountAndTheWalkOnTakeTheGuns)
{
    PlayTest play("Tolvan2", PlayTest::Start::begin);
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    testsupport::readletter(play);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(play.until(3.0, [&] { return legsmotion(play) == ST_STAND; }));
    const std::size_t guns = scene.worldaccess.weapons_vec.size();
    press(play, {platform::key_up, platform::key_shift}, 15);
    press(play, {platform::key_left, platform::key_shift}, 15);
    play.frame();
    const std::string words = reachhintlabel(scene);
    ASSERT_EQ(words.rfind("right: tap Shift+Right", 0), 0u) << words;
    ASSERT_EQ(words.find("Ctrl"), std::string::npos) << "plain taps, not with the use key held: " << words;
    const int taps = tapscounted(words);
    const int presses[] = {5, 8, 11, 12};
    for (int t = 0; t + 1 < taps; ++t)
        press(play, {platform::key_right, platform::key_shift}, presses[t % std::size(presses)]);
    // The last tap, and the walk pressed the moment the words name it, held 0.8 s.
    play.press({platform::key_right, platform::key_shift});
    play.frames(presses[(taps - 1) % std::size(presses)]);
    play.releaseall();
    EXPECT_TRUE(play.until(3.0, [&] { return scene.movehints.reach == walkonwords; }))
        << "after " << taps << " taps: \"" << scene.movehints.reach << "\"";
    EXPECT_EQ(scene.worldaccess.weapons_vec.size(), guns) << "no tap takes them";
    walkon(play);
    EXPECT_EQ(scene.worldaccess.weapons_vec.size(), guns - 1) << "the walk on took the Berettas";
    play.expectnoboxes();
}

// An item on his line behind him: the words say to turn round to it. A player turns with taps
// of Left and presses the walk on, 0.8 s with Ctrl held, the moment the words name it: a press
// made while the turn still plays waits for its end and is spent as a single short step, so the
// words name the walk only once a press starts it at once, and then it takes the item.
TEST(PlayItemTaps, TurnedRoundAsTheWordsSayTheWalkOnTheyThenNameTakesTheItem)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const testsupport::LaidItems laid(play);
    for (const CVector3f& item : {CVector3f{30, 1, 640}, CVector3f{-250, 1, -600}})
        for (const float behind : {60.0f, 100.0f}) {
            SCOPED_TRACE(testing::Message() << "item at " << item.x << " " << item.z << ", " << behind << " behind");
            laid.again();
            testsupport::standat(play, item + CVector3f{0.0f, -1.0f, behind}, 0.0f);
            ASSERT_EQ(reachhintlabel(scene), "behind: turn round to it");
            const std::size_t before = testsupport::itempositions(scene).size();
            bool walked = false;
            for (int turns = 0; turns < 6 && !walked; ++turns) {
                play.press(platform::key_left);
                play.frames(7);
                play.releaseall();
                // Words a walk asked of the movement waits for come a frame or two after he
                // stands, well before a player reads them.
                walked = play.until(2.0, [&] {
                    return scene.movehints.reach == walkonwords || legsmotion(play) == ST_STAND;
                }) && play.until(0.2, [&] { return scene.movehints.reach == walkonwords; });
            }
            ASSERT_TRUE(walked) << "\"" << scene.movehints.reach << "\"";
            walkon(play);
            EXPECT_EQ(testsupport::itempositions(scene).size(), before - 1) << "the walk on took it";
        }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
