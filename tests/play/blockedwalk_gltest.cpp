#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "scene/scene.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::PlayTest;

float across(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool saysblocked(const std::string& words) { return words.rfind("blocked here", 0) == 0; }

// Frames a walk held still against a face may take before its words show: the hints ask the
// walk over a few frames' sweep passes and say nothing till it answers.
constexpr int wordswait = 4;

// Placed where he stands, then a walk (Up and Shift) held 13, 26 and 52 frames as a player holds
// it, let go, and stood again: "blocked here" shows, at the spot or during the walk, only where
// the walk then leaves him where he stood (within the hints' own `kWalkGoesNowhere`), the keys let
// go included; and where the walk holds him still, stood by the movement with the keys held, the
// words come within a few frames and say why. On the brick block's top a walk takes him on to
// the top's edge; by the low crates' kerb a walk on goes, till the kerb's bevel stops it.
TEST(PlayBlockedWalk, TheBlockedWordsShowOnlyWhereAWalkLeavesHimWhereHeStands)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    for (const auto& [name, feet, heading] :
         {std::tuple{"on the brick block's top, facing its east edge", CVector3f{-1016.0f, 196.0f, -7.0f}, kPi / 2},
          std::tuple{"by the low crates' kerb, facing west", CVector3f{-408.9f, 0.0f, 7.0f}, -kPi / 2}})
        for (const int hold : {13, 26, 52}) {
            SCOPED_TRACE(testing::Message() << name << ", a walk held " << hold << " frames");
            testsupport::standat(play, feet, heading);
            ASSERT_EQ(legsmotion(play), ST_STAND);
            const std::string placed = scene.movehints.move;
            const CVector3f start = hero.position;
            // Where each frame of the hold left him, and the words the frame showed.
            std::vector<CVector3f> at;
            std::vector<std::string> words;
            int still = 0;
            play.press({platform::key_up, platform::key_shift});
            for (int f = 0; f < hold; ++f) {
                play.frame();
                at.push_back(hero.position);
                words.push_back(scene.movehints.move);
                still = legsmotion(play) == ST_STAND ? still + 1 : 0;
                if (still > wordswait) {
                    EXPECT_NE(words.back(), "") << "held still by the walk at " << hero.position.x << ", "
                                                << hero.position.z << " with no words";
                }
            }
            for (std::size_t f = 0; f + 1 < at.size(); ++f)
                if (saysblocked(words[f])) {
                    EXPECT_LE(across(at[f], at.back()), kWalkGoesNowhere)
                        << "\"" << words[f] << "\" at " << at[f].x << ", " << at[f].z << ", the walk held on took him to "
                        << at.back().x << ", " << at.back().z;
                }
            play.releaseall();
            play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
            if (saysblocked(placed)) {
                EXPECT_LE(across(start, hero.position), kWalkGoesNowhere)
                    << "\"" << placed << "\" where placed, the walk took him to " << hero.position.x << ", "
                    << hero.position.z;
            }
        }
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
