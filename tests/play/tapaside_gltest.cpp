#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "scene/scene.h"
#include "tests/common/freshhints.h"
#include "tests/common/playtest.h"
#include "tests/play/support/playsteps.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::feetheight;
using testsupport::kPi;
using testsupport::legsmotion;
using testsupport::PlayTest;

// A spot he is placed on, facing `heading`; `settle` frames stood there before the words are
// read (none: the words as he is placed, as a turn of the mouse would bring them).
struct Spot {
    const char* name;
    CVector3f feet;
    float heading;
    int settle;
};

// Holds `keys` for `frames` frames, lets go and lets him come to a stand.
void pressfor(PlayTest& play, std::initializer_list<platform::Key> keys, int frames)
{
    play.press(keys);
    play.frames(frames);
    play.releaseall();
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
}

// Placed at each spot, the words read; where they name taps of Shift+Left or Shift+Right, the
// taps pressed as a player does, each held 5, 8 or 11 frames: together they carry him at least a
// step's length the named way, more than they carry him ahead or back. Where the kerb's bevelled
// end stops the strafe's first frame, no tap that way is named.
TEST(PlayTapWords, TheTapsTheWordsNameCarryHimTheNamedWay)
{
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const CAnimModel& hero = play.hero();
    const Spot spots[] = {
        {"ground kerb's bevelled north-east end, facing west", {-460.0f, 0.0f, 80.0f}, -kPi / 2, 10},
        {"ground kerb's bevelled south end, facing east", {-460.0f, 0.0f, 300.0f}, kPi / 2, 10},
        {"ground kerb's bevelled north-east end, facing east", {-460.0f, 0.0f, 80.0f}, kPi / 2, 10},
        // North of the kerb, turned towards the low crates: two taps left, then the jump.
        {"north of the kerb, turned to the low crates", {-408.9f, 0.0f, 33.0f}, -1.257f, 10},
    };
    int named = 0;
    for (const Spot& s : spots)
        for (const int hold : {5, 8, 11}) {
            testsupport::standat(play, s.feet, s.heading, s.settle);
            const std::string words = movehintlabel(scene);
            SCOPED_TRACE(testing::Message() << s.name << ", held " << hold << " frames: \"" << words << "\"");
            const bool left = words.find("tap Shift+Left") != std::string::npos;
            const bool right = words.find("tap Shift+Right") != std::string::npos;
            if (!left && !right)
                continue;
            ++named;
            const CVector3f at = hero.position;
            const float side = left ? 1.0f : -1.0f;
            const CVector3f way{side * hero.mainbox.axes[0].x, 0.0f, side * hero.mainbox.axes[0].z};
            const CVector3f ahead{hero.mainbox.axes[2].x, 0.0f, hero.mainbox.axes[2].z};
            const int taps = tapscounted(words.substr(words.find("tap Shift+")));
            for (int t = 0; t < taps; ++t)
                pressfor(play, {left ? platform::key_left : platform::key_right, platform::key_shift}, hold);
            const CVector3f by = hero.position - at;
            const float across = dot(by, unit(way)), along = std::fabs(dot(by, unit(ahead)));
            EXPECT_GT(across, 5.0f * static_cast<float>(taps)) << "moved " << by.x << ", " << by.z;
            EXPECT_GT(across, along);
        }
    EXPECT_GT(named, 0) << "no spot named a tap: the words' promise went unchecked";
    play.expectnoboxes();
}

} // namespace

} // namespace GAME_TEST_FILE
