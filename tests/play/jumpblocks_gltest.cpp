#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/blocklevel.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::PlayTest;

// Blocks whose tops lie about as high as the front jump lifts his feet, from a little below to
// higher than it comes down on, in a row along x; their faces run along z 0, 400 wide, 300 deep.
const std::vector<float> blocktops{85.0f, 90.0f, 95.0f, 100.0f, 105.0f, 110.0f, 120.0f, 130.0f};
constexpr float blockwidth = 400.0f, blockgap = 400.0f, blockdepth = 300.0f;
float blockmiddle(std::size_t k) { return (static_cast<float>(k) - 3.5f) * (blockwidth + blockgap); }

std::vector<testsupport::LevelBlock> blocks()
{
    std::vector<testsupport::LevelBlock> out;
    for (std::size_t k = 0; k < blocktops.size(); ++k)
        out.push_back({blocktops[k], blockmiddle(k) - 0.5f * blockwidth, blockmiddle(k) + 0.5f * blockwidth, 0.0f, blockdepth});
    return out;
}

// How far back of a block's face his middle stands, square to it.
const std::vector<float> distances{60.0f, 75.0f, 90.0f, 105.0f, 120.0f, 135.0f, 150.0f};

bool jumpwords(const std::string& words) { return words == "Up+Space: jump up"; }
bool tapsbackwords(const std::string& words)
{
    return words.rfind("tap Shift+Down", 0) == 0 && words.ends_with(", then Up+Space");
}

// Stood `back` before block `k`'s face, square to it: the words there.
std::string wordsbefore(PlayTest& play, std::size_t k, float back)
{
    testsupport::standat(play, {blockmiddle(k), 0.0f, -back}, 0.0f);
    return movehintlabel(play.scene());
}

// Whether a front jump (Up+Space) from where he stands lands him on block `k`'s top.
bool jumpsontop(PlayTest& play, std::size_t k)
{
    testsupport::frontjumpandland(play);
    return std::fabs(feetheight(play.hero()) - blocktops[k]) < 3.0f;
}

} // namespace

// Before blocks whose tops lie 85 to 130 over his feet, standing 60 to 150 back of the face and
// square to it: where the game's front jump, from there or from farther back within that reach,
// lands him on the top, the words offer the jump (the taps back, then Up+Space), and nowhere
// else. Where they count taps back, he taps as they say till they say Up+Space, and the jump then
// lands him on top; where they say Up+Space, the jump from there does.
TEST(PlayJumpBlocks, WhereverTheJumpLandsOnTopTheWordsOfferItAndNowhereElse)
{
    PlayTest play("JumpBlocks", {testsupport::blocklevel("JumpBlocks", blocks())});
    ASSERT_TRUE(play.loaded());
    const CScene& scene = play.scene();
    int landings = 0, offers = 0;
    std::string table;
    for (std::size_t k = 0; k < blocktops.size(); ++k) {
        // From each distance: the words, and whether the jump from there lands on top.
        std::vector<std::string> words;
        std::vector<bool> lands;
        for (const float back : distances) {
            words.push_back(wordsbefore(play, k, back));
            lands.push_back(jumpsontop(play, k));
        }
        // The jump comes down on every top of the row from some of these spots but the last,
        // set higher than it reaches: else the words would be held to no landing at all.
        EXPECT_EQ(std::count(lands.begin(), lands.end(), true) > 0, k + 1 < blocktops.size()) << "a top " << blocktops[k];
        for (std::size_t d = 0; d < distances.size(); ++d) {
            SCOPED_TRACE(testing::Message() << "a top " << blocktops[k] << " from " << distances[d] << " back: \"" << words[d] << "\"");
            // The game's jump takes him up from here, or from farther back within the reach.
            bool landable = false;
            for (std::size_t e = d; e < distances.size(); ++e)
                landable = landable || lands[e];
            const bool offered = jumpwords(words[d]) || tapsbackwords(words[d]);
            EXPECT_EQ(offered, landable);
            if (lands[d]) {
                EXPECT_TRUE(offered) << "the jump from here lands on top";
            }
            if (jumpwords(words[d])) {
                EXPECT_TRUE(lands[d]) << "told to jump, the jump from here lands on top";
            }
            if (tapsbackwords(words[d])) {
                // The taps as the words count them, each a short step back, till they say jump.
                std::string now = wordsbefore(play, k, distances[d]);
                for (int tap = 0; tap < 8 && tapsbackwords(now); ++tap) {
                    testsupport::stepbackuntil(play, [] { return false; }, 1);
                    now = movehintlabel(scene);
                }
                EXPECT_TRUE(jumpwords(now)) << now << " at " << play.hero().position.z;
                EXPECT_TRUE(jumpsontop(play, k)) << "from " << play.hero().position.z;
            }
            landings += lands[d] ? 1 : 0;
            offers += offered ? 1 : 0;
            char cell[96];
            std::snprintf(cell, sizeof cell, "top %3.0f back %3.0f: %s, \"%s\"\n", blocktops[k], distances[d],
                          lands[d] ? "lands" : "does not land", words[d].c_str());
            table += cell;
        }
    }
    std::printf("%s%d of %zu cells land, %d offer the jump\n", table.c_str(), landings, blocktops.size() * distances.size(), offers);
    play.expectnoboxes();
}

// Square to a block's face at its ends, his width hangs past the end and the jump would take him
// off its side: the words send him a tap aside, towards the middle. A kerb too high to step onto
// stands beside him at the west end: a tap into its side does not move him, and a player told to
// tap there tapped again and again. Wherever the words name a tap aside, from spots along the
// kerb's end and past it and at the east end, the tap moves him; at the east end they do name one.
TEST(PlayJumpBlocks, EveryTapAsideTheWordsNameMovesHim)
{
    const testsupport::LevelBlock block{85.0f, -200.0f, 200.0f, 0.0f, 300.0f};
    const testsupport::LevelBlock kerb{25.0f, -160.0f, 200.0f, -120.0f, 70.0f};
    PlayTest play("StepAside", {testsupport::blocklevel("StepAside", {block, kerb})});
    ASSERT_TRUE(play.loaded());
    const CAnimModel& hero = play.hero();
    int named = 0, moved = 0;
    for (const float x : {-200.0f, -190.0f, -183.0f, -180.0f, 200.0f, 202.0f})
        for (const float back : {80.0f, 100.0f, 120.0f, 145.0f}) {
            testsupport::standat(play, {x, 0.0f, -back}, 0.0f);
            const std::string words = movehintlabel(play.scene());
            const bool left = words.rfind("tap Shift+Left", 0) == 0, right = words.rfind("tap Shift+Right", 0) == 0;
            if (!left && !right)
                continue;
            ++named;
            const CVector3f before = hero.position;
            play.press({left ? platform::key_left : platform::key_right, platform::key_shift});
            play.frames(8);
            play.releaseall();
            play.until(3.0, [&] { return testsupport::legsmotion(play) == ST_STAND; });
            const bool tapped = std::hypot(hero.position.x - before.x, hero.position.z - before.z) > 5.0f;
            EXPECT_TRUE(tapped) << "\"" << words << "\" at " << before.x << ", " << before.z;
            moved += tapped ? 1 : 0;
        }
    EXPECT_GT(named, 0) << "at the east end the words send him aside";
    std::printf("%d spots name a tap aside, %d taps move him\n", named, moved);
    play.expectnoboxes();
}

} // namespace GAME_TEST_FILE
