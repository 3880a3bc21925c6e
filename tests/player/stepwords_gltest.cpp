#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "base/oncebox.h"
#include "player/movehints.h"
#include "tests/common/freshhints.h"
#include "player/usekey.h"
#include "tests/common/laiditems.h"
#include "tests/common/playtest.h"
#include "tools/samplehero.h"

namespace GAME_TEST_FILE {

namespace {

using testsupport::LaidItems;
using testsupport::PlayTest;

constexpr float kPi = 3.14159265f;

// How many items lie in the level.
std::size_t itemslying(const CScene& scene)
{
    const CScene::CWorldAccess& w = scene.worldaccess;
    return w.weapons_vec.size() + w.backpacks_vec.size() + w.ammunitionpacks_vec.size() +
           w.smallhealthpacks_vec.size() + w.letters_vec.size() + w.valuables_vec.size();
}

// What the words named over the grid, and what the keys then did.
struct Counts {
    int cases = 0, standing = 0;
    int tapsnamed = 0, tapsmoved = 0, tapstook = 0;
    int walksnamed = 0, walkstook = 0;
    int blockednamed = 0, blockedheld = 0;
    int movetapsnamed = 0, movetapsmoved = 0;  // the move words' taps aside (before a jump or a hold)
};

float flatmoved(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A tap as a player gives one: the keys held seven frames, let go, and Ctrl (when `ctrl`) held on
// till he stands. How far it moved him on the ground plan; `reached` (when given) is whether the
// use key's reach took in `item` in any frame of it.
float tap(PlayTest& play, platform::Key key, bool ctrl, const CVector3f& item = {}, bool* reached = nullptr)
{
    const CAnimModel& hero = play.hero();
    const CVector3f at = hero.position;
    const auto reach = [&] {
        if (reached != nullptr)
            *reached = *reached || reachesitem(hero, hero.position, hero.mainbox, item);
    };
    play.press({key, platform::key_shift});
    if (ctrl)
        play.press(platform::key_control);
    for (int f = 0; f < 7; ++f) {
        play.frames(1);
        reach();
    }
    play.release(key);
    play.release(platform::key_shift);
    play.until(3.0, [&] {
        reach();
        return hero.legsmotion == ST_STAND;
    });
    play.releaseall();
    return flatmoved(hero.position, at);
}

// He stands once a tap's keys move him this far.
constexpr float kMoved = 5.0f;

// Puts him standing at `feet` facing `angle` and lets him settle and the camera come to rest;
// false where he does not stand there (off a ledge, inside a wall).
bool standat(PlayTest& play, const CVector3f& feet, float angle)
{
    play.placehero(feet, angle);
    play.frames(3);
    CVector3f eye = play.scene().camera.eye;
    for (int f = 0; f < 78; ++f) {
        play.frames(1);
        const CVector3f now = play.scene().camera.eye;
        const bool resting = lengthsq(now - eye) < 0.01f;
        eye = now;
        if (resting && play.hero().legsmotion == ST_STAND)
            break;
    }
    const CAnimModel& hero = play.hero();
    return hero.legsmotion == ST_STAND && std::fabs(hero.position.y - samplehero::pelvisheight - feet.y) < 20.0f;
}

// Runs the words shown where he stands, at `feet` facing `angle`, through the keys they name,
// frame by frame, and counts.
void followwords(PlayTest& play, Counts& counts, const CVector3f& feet, float angle)
{
    CScene& scene = play.scene();
    const std::string reach = reachhintlabel(scene), move = movehintlabel(scene);
    const std::string way = reach.substr(0, reach.find(':'));
    const std::size_t before = itemslying(scene);
    const CVector3f at = play.hero().position;
    SCOPED_TRACE(testing::Message() << std::setprecision(9) << "case \"" << feet.x << " " << feet.y << " " << feet.z << " "
                                    << angle << "\": \"" << reach << "\" | \"" << move << "\" at " << at.x << " " << at.y
                                    << " " << at.z);
    if (reach.find("walk on with Ctrl held") != std::string::npos) {
        ++counts.walksnamed;
        play.press({platform::key_up, platform::key_shift, platform::key_control});
        const bool taken = play.until(4.0, [&] { return itemslying(scene) < before; });
        play.releaseall();
        counts.walkstook += taken ? 1 : 0;
        EXPECT_TRUE(taken) << "the walk the words name passes the item";
        return;
    }
    if (reach.find("tap Shift+") != std::string::npos) {
        ++counts.tapsnamed;
        const bool ctrl = reach.find("Ctrl held") != std::string::npos;
        const std::optional<ItemInReach> named = itemnearby(scene, play.hero());
        ASSERT_TRUE(named.has_value()) << "words name no item";
        bool reached = false;
        const float moved = tap(play, way == "left" ? platform::key_left : platform::key_right, ctrl, named->position,
                                &reached);
        counts.tapsmoved += moved > kMoved ? 1 : 0;
        // Ctrl held, the item may come in reach before the step's end: the bend for it stops the
        // step short, and the tap has done what the words said.
        const bool took = ctrl && itemslying(scene) < before;
        EXPECT_TRUE(moved > kMoved || took) << "the tap the words name does not move him (" << moved << ")";
        if (ctrl) {
            // The use key's reach is what the words promise; whether the press then takes the
            // item also hangs on the camera's view, which the placing of this test disturbs.
            EXPECT_TRUE(reached) << "the tap with Ctrl held never brings the item in the use key's reach";
            counts.tapstook += took ? 1 : 0;
        }
        return;
    }
    if (move.starts_with("tap Shift+Left") || move.starts_with("tap Shift+Right")) {
        ++counts.movetapsnamed;
        const float moved = tap(play, move.starts_with("tap Shift+Left") ? platform::key_left : platform::key_right, false);
        counts.movetapsmoved += moved > kMoved ? 1 : 0;
        EXPECT_GT(moved, kMoved) << "the tap aside the move words name does not move him";
        return;
    }
    if (move == "blocked here: turn or step aside") {
        ++counts.blockednamed;
        // A walk on does not move him; a tap aside or back does.
        const float on = tap(play, platform::key_up, false);
        bool aside = false;
        for (const platform::Key key : {platform::key_left, platform::key_right, platform::key_down})
            aside = aside || (standat(play, feet, angle) && tap(play, key, false) > kMoved);
        counts.blockedheld += on <= kMoved && aside ? 1 : 0;
        EXPECT_LE(on, kMoved) << "told he is blocked, a walk on moves him";
        EXPECT_TRUE(aside) << "told to step aside, no step aside or back moves him";
    }
}

// A case of the grid: where his feet stand and which way he faces.
struct Case {
    CVector3f feet;
    float angle;
};

// The cases GAME_STEPWORDS_CASES lists in place of the grid, each "x y z angle" as a failure's
// trace quotes its case, separated by ';': a case of the full grid traced again in seconds.
std::vector<Case> listedcases()
{
    std::vector<Case> cases;
    const char* text = std::getenv("GAME_STEPWORDS_CASES");
    for (const char* at = text; at != nullptr && *at != '\0';) {
        Case c{};
        int used = 0;
        if (std::sscanf(at, " %f %f %f %f %n", &c.feet.x, &c.feet.y, &c.feet.z, &c.angle, &used) < 4 || used == 0)
            break;
        cases.push_back(c);
        at += used;
        at += *at == ';' ? 1 : 0;
    }
    return cases;
}

// Round every item of Tolvan2, spots on a square grid a stride or so off it, turned every way:
// wherever the words beside him name a tap, the tap moves him (or, Ctrl held, takes the item on
// the way); wherever they say a walk with Ctrl held reaches an item, that walk takes one; where
// they say a walk on is blocked, it is and a step aside or back is not; where the move words
// name a tap aside before a jump or a hold, the tap moves him; no case raises a box.
// Run through the real frame driver, frame by frame. Coarse here;
// GAME_STEPWORDS_FULL=1 runs every item, a finer grid and eight headings, and prints the counts;
// GAME_STEPWORDS_CASES runs the cases it lists (see `listedcases`).
TEST(StepWords, EveryStepTheWordsNameIsOneTheKeysTake)
{
    const bool full = std::getenv("GAME_STEPWORDS_FULL") != nullptr;
    // The test judges the game by its state: Mesa need draw no pixel (a tenth of the time).
    setenv("GALLIUM_NOOP", "1", 0);
    PlayTest play;
    ASSERT_TRUE(play.loaded());
    CScene& scene = play.scene();
    const LaidItems laid(play);
    const std::vector<CVector3f> items = testsupport::itempositions(scene);
    ASSERT_FALSE(items.empty());

    const std::size_t itemstride = full ? 1 : 3;
    const std::vector<float> offsets = full ? std::vector<float>{-90, -60, -30, 0, 30, 60, 90}
                                            : std::vector<float>{-60, 30};
    const int headings = full ? 8 : 3;
    std::vector<Case> cases = listedcases();
    if (cases.empty())
        for (std::size_t i = 0; i < items.size(); i += itemstride)
            for (const float dx : offsets)
                for (const float dz : offsets)
                    for (int h = 0; h < headings; ++h)
                        cases.push_back({items[i] + CVector3f{dx, -1.0f, dz},
                                         static_cast<float>(h) * 2.0f * kPi / static_cast<float>(headings) + 0.3f});
    Counts counts;
    for (const Case& c : cases) {
        ++counts.cases;
        laid.again();
        ASSERT_EQ(play.hero().animmodelaccess.letterdisplayengine.readeropen, 0) << "the reader's button closes it";
        // A box is shown once a level: forgotten, the next case that raises it shows it again.
        forgetshownboxes();
        const std::size_t boxes = play.messageboxes().size();
        const bool stands = standat(play, c.feet, c.angle);
        // Placed by hand, his middle can fall right on an edge of a wall, which no walk lets him
        // reach: the box that raises is the test's own doing, told but not held against the game.
        const std::size_t placed = play.messageboxes().size();
        if (placed != boxes)
            std::printf("placing him raised a box in case \"%g %g %g %g\": %s\n", c.feet.x, c.feet.y, c.feet.z, c.angle,
                        play.messageboxes().back().text.c_str());
        if (stands) {
            ++counts.standing;
            followwords(play, counts, c.feet, c.angle);
        }
        EXPECT_EQ(play.messageboxes().size(), placed)
            << std::setprecision(9) << "a message box in case \"" << c.feet.x << " " << c.feet.y << " " << c.feet.z << " "
            << c.angle << "\"";
    }
    std::printf("step words: %zu items, %d cases, %d standing; taps named %d, moved %d, took %d; walks named %d, took %d; "
                "blocked named %d, held %d; move words' taps named %d, moved %d\n",
                (items.size() + itemstride - 1) / itemstride, counts.cases, counts.standing, counts.tapsnamed,
                counts.tapsmoved, counts.tapstook, counts.walksnamed, counts.walkstook, counts.blockednamed, counts.blockedheld,
                counts.movetapsnamed, counts.movetapsmoved);
    EXPECT_GT(counts.tapsnamed + counts.walksnamed, 0) << "somewhere on the grid the words name a step";
}

} // namespace

} // namespace GAME_TEST_FILE
