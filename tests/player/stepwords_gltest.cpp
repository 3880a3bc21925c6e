#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// The press lengths of a tap as a player gives one (0.2, 0.3 and 0.42 s).
constexpr std::array<int, 3> kPresses{5, 8, 11};

// How often the words named a row's keys, and how often the keys then did what the words said.
struct Row {
    int named = 0, kept = 0;
};

// What the words named over the grid, and what the keys then did; the taps by press length.
struct Counts {
    int cases = 0, standing = 0;
    std::array<Row, kPresses.size()> taps{};      // "<way>: tap Shift+<Way>, then walk on", then the walk on
    std::array<Row, kPresses.size()> ctrltaps{};  // "<way>: tap Shift+<Way> with Ctrl held"
    std::array<Row, kPresses.size()> movetaps{};  // the move words' taps aside (before a jump or a hold)
    Row walks;                                    // the walk on with Up+Shift+Ctrl
    Row blocked;                                  // "blocked here: turn or step aside"
    Row behind;                                   // "behind: turn round to it", then the words there
};

float flatmoved(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A tap as a player gives one: the keys held `frames` frames, let go, and Ctrl (when `ctrl`) held
// on till he stands, or (`acted`) till the words name what a player then does. How far it moved
// him on the ground plan; `reached` (when given) is whether the use key's reach took in `item` in
// any frame of it.
float tap(PlayTest& play, platform::Key key, bool ctrl, int frames, const CVector3f& item = {}, bool* reached = nullptr,
          const std::function<bool()>& acted = {})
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
    for (int f = 0; f < frames; ++f) {
        play.frames(1);
        reach();
    }
    play.release(key);
    play.release(platform::key_shift);
    play.until(3.0, [&] {
        reach();
        return hero.legsmotion == ST_STAND || (acted && acted());
    });
    play.releaseall();
    return flatmoved(hero.position, at);
}

// A walk on with Ctrl held, as a player gives one: Up, Shift and Ctrl held `frames` frames, or
// till the item is taken, Up and Shift let go and Ctrl held on till he stands. Whether an item
// was taken.
bool walkon(PlayTest& play, int frames)
{
    CScene& scene = play.scene();
    const std::size_t before = itemslying(scene);
    play.press({platform::key_up, platform::key_shift, platform::key_control});
    for (int f = 0; f < frames && itemslying(scene) == before; ++f)
        play.frames(1);
    play.release(platform::key_up);
    play.release(platform::key_shift);
    play.until(3.0, [&] { return itemslying(scene) < before || play.hero().legsmotion == ST_STAND; });
    play.until(3.0, [&] { return play.hero().legsmotion == ST_STAND; });
    play.releaseall();
    return itemslying(scene) < before;
}

// Walks as a player gives them: the shortest (0.5 s), a common one (0.8 s) and the longest (2 s).
constexpr int kShortestWalk = 13;
constexpr int kWalk = 21;
constexpr int kLongestWalk = 52;

// Whether the words name what a player does next to take the item: Ctrl, or the walk on.
bool nameswalkorctrl(const CScene& scene)
{
    const std::string words = reachhintlabel(scene);
    return words == "Ctrl" || words == walkonwords;
}

// Whether the item is taken by what the words say after a step they named, pressed the moment
// they say it (he may not stand yet): a press of Ctrl under "Ctrl", the walk on under "ahead:
// walk on with Up+Shift+Ctrl held" (a walk of `walk` frames first; short of the item, the words must say
// the walk on again, and the longest walk takes it). Any other words break the step's promise.
bool takenafter(PlayTest& play, std::size_t before, int walk, std::string& words)
{
    CScene& scene = play.scene();
    if (itemslying(scene) < before)
        return true;
    words = reachhintlabel(scene);
    if (words == "Ctrl") {
        play.press(platform::key_control);
        play.frames(7);
        play.releaseall();
        return play.until(3.0, [&] { return itemslying(scene) < before; });
    }
    if (words != walkonwords)
        return false;
    if (walkon(play, walk))
        return true;
    words = reachhintlabel(scene);
    return words == walkonwords && walkon(play, kLongestWalk);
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
// frame by frame, and counts. Each press length of a tap starts afresh from the case (`again`
// lays the items again and stands him there).
void followwords(PlayTest& play, Counts& counts, const CVector3f& feet, float angle, const std::function<bool()>& again)
{
    CScene& scene = play.scene();
    const std::string reach = reachhintlabel(scene), move = movehintlabel(scene);
    const std::string way = reach.substr(0, reach.find(':'));
    const std::size_t before = itemslying(scene);
    const CVector3f at = play.hero().position;
    SCOPED_TRACE(testing::Message() << std::setprecision(9) << "case \"" << feet.x << " " << feet.y << " " << feet.z << " "
                                    << angle << "\": \"" << reach << "\" | \"" << move << "\" at " << at.x << " " << at.y
                                    << " " << at.z);
    if (!reach.empty() || !move.empty())
        std::printf("words in case \"%.9g %.9g %.9g %.9g\": \"%s\" | \"%s\"\n", feet.x, feet.y, feet.z, angle, reach.c_str(),
                    move.c_str());
    if (reach == walkonwords) {
        ++counts.walks.named;
        // Each walk takes it, or stops short of it where the words then say the walk on again.
        bool kept = true;
        for (const int walk : {kShortestWalk, kWalk, kLongestWalk}) {
            if (walk != kShortestWalk && !again())
                break;
            std::string words;
            const bool taken = takenafter(play, before, walk, words);
            kept = kept && taken;
            EXPECT_TRUE(taken) << "after the walk on of " << walk << " frames the words name, \"" << words
                               << "\" and the item still lies";
        }
        counts.walks.kept += kept ? 1 : 0;
        return;
    }
    if (reach.find("tap Shift+") != std::string::npos) {
        const bool ctrl = reach.find("Ctrl held") != std::string::npos;
        const std::optional<ItemInReach> named = itemnearby(scene, play.hero());
        ASSERT_TRUE(named.has_value()) << "words name no item";
        for (std::size_t p = 0; p < kPresses.size(); ++p) {
            if (p > 0 && !again())
                break;
            SCOPED_TRACE(testing::Message() << "a tap of " << kPresses[p] << " frames");
            bool reached = false;
            float moved = 0.0f;
            const int taps = tapscounted(reach);
            for (int t = 0; t < taps; ++t)
                moved += tap(play, way == "left" ? platform::key_left : platform::key_right, ctrl, kPresses[p],
                             named->position, &reached,
                             t + 1 == taps && !ctrl ? [&] { return nameswalkorctrl(scene); } : std::function<bool()>{});
            if (ctrl) {
                // The use key's reach is what the words promise; whether the press then takes the
                // item also hangs on the camera's view, which the placing of this test disturbs.
                ++counts.ctrltaps[p].named;
                counts.ctrltaps[p].kept += reached ? 1 : 0;
                EXPECT_TRUE(reached) << "the tap with Ctrl held never brings the item in the use key's reach";
                continue;
            }
            ++counts.taps[p].named;
            std::string words;
            const bool taken = takenafter(play, before, kWalk, words);
            counts.taps[p].kept += taken ? 1 : 0;
            EXPECT_TRUE(taken) << "the tap moved him " << moved << "; then \"" << words << "\" and the item still lies";
        }
        return;
    }
    if (move.starts_with("tap Shift+Left") || move.starts_with("tap Shift+Right")) {
        for (std::size_t p = 0; p < kPresses.size(); ++p) {
            if (p > 0 && !again())
                break;
            ++counts.movetaps[p].named;
            const float moved =
                tap(play, move.starts_with("tap Shift+Left") ? platform::key_left : platform::key_right, false, kPresses[p]);
            counts.movetaps[p].kept += moved > kMoved ? 1 : 0;
            EXPECT_GT(moved, kMoved) << "the tap aside of " << kPresses[p] << " frames the move words name does not move him";
        }
        return;
    }
    if (move == "blocked here: turn or step aside") {
        ++counts.blocked.named;
        // A walk on does not move him; a tap aside or back does.
        const float on = tap(play, platform::key_up, false, kPresses[1]);
        bool aside = false;
        for (const platform::Key key : {platform::key_left, platform::key_right, platform::key_down})
            aside = aside || (again() && tap(play, key, false, kPresses[1]) > kMoved);
        counts.blocked.kept += on <= kMoved && aside ? 1 : 0;
        EXPECT_LE(on, kMoved) << "told he is blocked, a walk on moves him";
        EXPECT_TRUE(aside) << "told to step aside, no step aside or back moves him";
        return;
    }
    if (reach == "behind: turn round to it") {
        // Turned round where he stands, the words there name the steps that take it.
        ++counts.behind.named;
        const bool turned = standat(play, feet, angle + kPi);
        const std::string words = reachhintlabel(scene), side = words.substr(0, words.find(':'));
        if (turned && words.find("tap Shift+") != std::string::npos) {
            const bool ctrl = words.find("Ctrl held") != std::string::npos;
            const int taps = tapscounted(words);
            for (int t = 0; t < taps; ++t)
                tap(play, side == "left" ? platform::key_left : platform::key_right, ctrl, kPresses[1], {}, nullptr,
                    t + 1 == taps && !ctrl ? [&] { return nameswalkorctrl(scene); } : std::function<bool()>{});
        }
        std::string then;
        const bool taken = turned && takenafter(play, before, kWalk, then);
        counts.behind.kept += taken ? 1 : 0;
        EXPECT_TRUE(taken) << "turned round, \"" << words << "\", then \"" << then << "\" and the item still lies";
        return;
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

// Spots where the coarse grid names no such words: the move words' tap aside before a jump and
// before a step back, and the blocked words where a walk up to the yard's wall stopped him.
std::vector<Case> rowcases()
{
    return {{{-408.9f, 0.0f, 33.0f}, -1.257f}, {{440.0f, 70.0f, 1100.0f}, 1.57079633f},
            {{-360.31f, 1.0f, 599.85f}, 0.39f}};
}

void printrow(const char* name, const Row& row) { std::printf(" %s %d of %d;", name, row.kept, row.named); }

// Round every item of Tolvan2, spots on a square grid a stride or so off it, turned every way:
// wherever the words beside him name taps aside and a walk on, those taps, each held 5, 8 or 11
// frames, bring him where the item is taken by what the words then say, pressed the moment they
// say it (a walk on with Up+Shift+Ctrl held, or Ctrl); where they name the tap with Ctrl held, it brings
// the item in the use key's reach; where they say a walk on with Up+Shift+Ctrl held takes an item, walks
// of 0.5, 0.8 and 2 s take it (or stop short where the words say the walk on again, and the
// longest then takes it); where they say to turn round to it, turned round, the steps the words
// there name take it; where they say a walk on is blocked, it is and a step aside or
// back is not; where the move words name a tap aside before a jump or a hold, the tap moves him;
// no case raises a box. Run through the real frame driver, frame by frame. Coarse here, with
// spots of the other rows added; GAME_STEPWORDS_FULL=1 runs every item, spots 30 and 60 off it
// and four headings, and prints the counts; GAME_STEPWORDS_CASES runs the cases it lists (see
// `listedcases`); GAME_STEPWORDS_PART="i/n" runs the i-th of n parts of the cases.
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
    const std::vector<float> offsets = full ? std::vector<float>{-60, -30, 30, 60} : std::vector<float>{-60, 30};
    const int headings = full ? 4 : 3;
    std::vector<Case> cases = listedcases();
    const bool listed = !cases.empty();
    if (!listed) {
        for (std::size_t i = 0; i < items.size(); i += itemstride)
            for (const float dx : offsets)
                for (const float dz : offsets)
                    for (int h = 0; h < headings; ++h)
                        cases.push_back({items[i] + CVector3f{dx, -1.0f, dz},
                                         static_cast<float>(h) * 2.0f * kPi / static_cast<float>(headings) + 0.3f});
        if (!full)
            for (const Case& c : rowcases())
                cases.push_back(c);
    }
    int part = 0, parts = 1;
    if (const char* text = std::getenv("GAME_STEPWORDS_PART"))
        if (std::sscanf(text, "%d/%d", &part, &parts) != 2 || parts < 1)
            part = 0, parts = 1;
    Counts counts;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (static_cast<int>(k % static_cast<std::size_t>(parts)) != part)
            continue;
        const Case& c = cases[k];
        ++counts.cases;
        laid.again();
        ASSERT_EQ(play.hero().animmodelaccess.letterdisplayengine.readeropen, 0) << "the reader's button closes it";
        // A box is shown once a level: forgotten, the next case that raises it shows it again.
        forgetshownboxes();
        const std::size_t boxes = play.messageboxes().size();
        const bool stands = standat(play, c.feet, c.angle);
        // Placed by hand, his middle can fall right on an edge of a wall, which no walk lets him
        // reach: the box that raises is the test's own doing, told but not held against the game.
        std::size_t placed = play.messageboxes().size();
        if (placed != boxes)
            std::printf("placing him raised a box in case \"%g %g %g %g\": %s\n", c.feet.x, c.feet.y, c.feet.z, c.angle,
                        play.messageboxes().back().text.c_str());
        const auto again = [&] {
            laid.again();
            const std::size_t shown = play.messageboxes().size();
            const bool back = standat(play, c.feet, c.angle);
            placed += play.messageboxes().size() - shown;
            return back;
        };
        if (stands) {
            ++counts.standing;
            followwords(play, counts, c.feet, c.angle, again);
        }
        EXPECT_EQ(play.messageboxes().size(), placed)
            << std::setprecision(9) << "a message box in case \"" << c.feet.x << " " << c.feet.y << " " << c.feet.z << " "
            << c.angle << "\"";
    }
    std::printf("step words: %zu items, %d cases, %d standing;", (items.size() + itemstride - 1) / itemstride, counts.cases,
                counts.standing);
    Row taps, ctrltaps, movetaps;
    for (std::size_t p = 0; p < kPresses.size(); ++p) {
        const std::string by = " of " + std::to_string(kPresses[p]) + " frames";
        printrow(("taps aside" + by + " kept").c_str(), counts.taps[p]);
        printrow(("taps aside with Ctrl held" + by + " reached").c_str(), counts.ctrltaps[p]);
        printrow(("move words' taps aside" + by + " moved").c_str(), counts.movetaps[p]);
        for (auto [all, one] : {std::pair{&taps, counts.taps[p]}, std::pair{&ctrltaps, counts.ctrltaps[p]},
                                std::pair{&movetaps, counts.movetaps[p]}}) {
            all->named += one.named;
            all->kept += one.kept;
        }
    }
    printrow("walks on took", counts.walks);
    printrow("blocked held", counts.blocked);
    printrow("turned round took", counts.behind);
    std::printf("\n");
    // The coarse grid and its added spots name every row, so each row's check above ran.
    if (!listed && !full && parts == 1) {
        EXPECT_GT(taps.named, 0) << "no tap aside to step to an item named";
        EXPECT_GT(ctrltaps.named, 0) << "no tap aside with Ctrl held named";
        EXPECT_GT(counts.walks.named, 0) << "no walk on with Up+Shift+Ctrl held named";
        EXPECT_GT(counts.blocked.named, 0) << "no blocked words named";
        EXPECT_GT(movetaps.named, 0) << "no tap aside in the move words named";
        EXPECT_GT(counts.behind.named, 0) << "no turn round named";
    }
}

} // namespace

} // namespace GAME_TEST_FILE
