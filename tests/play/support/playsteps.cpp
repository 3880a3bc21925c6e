/*
 * Drives the hero through a PlayTest with keys and the cursor, and reads back from the scene what
 * came of it. Most moves share one pattern: press keys, run frames while a condition is watched,
 * let go, then wait for legsmotion to give ST_STAND so that the next step starts from rest.
 * Steered walks work out the turn still needed before each frame and pass it to steer, then put
 * the cursor back in the middle so that it asks for no more turning. The helpers that follow hints
 * read the words on screen and do just what they say, so words that mislead a player make the test
 * fail.
 */
#include "tests/common/freshhints.h"
#include "tests/play/support/playsteps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include <gtest/gtest.h>

#include "anim/animotions.h"
#include "player/movehints.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "tools/samplehero.h"

namespace testsupport {

namespace {

// The taps a door's words count ("tap Shift+Down", "... twice", "... 3 times", then ", then Ctrl"):
// how many, 0 when the words are no such taps.
int doortaps(const std::string& words, const char* keys)
{
    // For "tap Shift+Down 3 times, then Ctrl" the head and the tail are cut off and " 3 times" is
    // left. The head holds no comma and the tail starts with one, so the two cannot overlap and
    // the length left is at least zero.
    const std::string head = std::string("tap ") + keys;
    if (words.rfind(head, 0) != 0 || !words.ends_with(", then Ctrl"))
        return 0;
    const std::string count = words.substr(head.size(), words.size() - head.size() - std::string(", then Ctrl").size());
    if (count.empty())
        return 1;
    if (count == " twice")
        return 2;
    // atoi skips the leading space and stops after the digits, so " 3 times" gives 3. Words with
    // no number there give 0, which the caller takes as no taps.
    return std::atoi(count.c_str());
}

// Does what the words at a held door say, as a player does on reading them: the taps they count
// (Shift with the arrow, a short press each, let go till he stands), then a press of Ctrl; or
// Ctrl alone. False when the words name nothing to do.
bool dowhatthedoorwordssay(PlayTest& play, const std::string& words)
{
    int taps = doortaps(words, "Shift+Down");
    platform::Key way = platform::key_down;
    if (taps == 0) {
        taps = doortaps(words, "Shift+Up");
        way = platform::key_up;
    }
    // No taps for either arrow: the words must then ask for Ctrl straight away, or there is
    // nothing here to do.
    if (taps == 0 && words.rfind("Ctrl: ", 0) != 0)
        return false;
    for (int t = 0; t < taps; ++t) {
        play.press({way, platform::key_shift});
        // Six frames make the short press. The wait for a stand after it keeps one tap from
        // running into the next.
        play.frames(6);
        play.releaseall();
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    }
    // Where the counted taps end, the words name the press itself, as a player reads them.
    if (movehintlabel(play.scene()).rfind("Ctrl: ", 0) != 0)
        return false;
    // Reached only when the label, read again after the taps, asks for Ctrl. A wrong count in the
    // words therefore ends in false above and not in a press at the wrong spot.
    play.press(platform::key_control);
    play.frames(3);
    play.release(platform::key_control);
    return true;
}


// Leaves y out, because the hero's position is at his pelvis while targets are often given at
// ground height.
float flatdistance(const CVector3f& a, const CVector3f& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Holds Up, Shift and the use key, steering with `steering` before each frame, until `taken`.
bool takewhilewalking(PlayTest& play, const std::function<bool()>& taken, double seconds,
                      std::vector<std::int32_t>* motions, const std::function<void()>& steering)
{
    play.press(platform::key_up);
    play.press(platform::key_shift);
    play.press(platform::key_control);
    bool done = false;
    const int count = static_cast<int>(seconds * PlayTest::framespersecond);
    for (int i = 0; i < count && !done; ++i) {
        if (steering)
            steering();
        play.frame();
        // Notes a motion only when it differs from the last one noted, so the list holds the order
        // of motions and not one entry a frame.
        if (motions && (motions->empty() || motions->back() != legsmotion(play)))
            motions->push_back(legsmotion(play));
        done = taken();
        // He squats for an item at his feet; letting go of the arrows lets the squat finish.
        if (legsmotion(play) == ST_SQUOTING_TOPICK) {
            // Ctrl stays down here, and the arrows are not pressed again in this loop, so he does
            // not walk on once a squat has begun.
            play.release(platform::key_up);
            play.release(platform::key_shift);
        }
    }
    play.releaseall();
    return done;
}

} // namespace

// Bone 0 stands for the legs, so the hero must have his bones loaded before this is asked.
std::int32_t legsmotion(PlayTest& play) { return play.hero().bones_vec[0].currid; }

float feetheight(const CAnimModel& hero)
{
    // The position is the pelvis, so the height that belongs to his posture comes off it. During
    // the pick-up motion the root's travel is taken out first, which keeps the feet at the same
    // height while the pelvis goes down.
    const bool squatting = hero.posture == posture_squatting;
    // Squatting to pick, his pelvis has sunk by its root's travel so far.
    const bool picking = !hero.bones_vec.empty() && hero.bones_vec[0].currid == ST_SQUOTING_TOPICK;
    const float sunk = picking ? hero.rootpossample.y : 0.0f;
    return hero.position.y - sunk - (squatting ? samplehero::squatpelvisheight : samplehero::pelvisheight);
}

// Returns the longest unbroken run of standing frames, not whether he arrived: two standing
// frames, a walk and one more standing frame give 2. A caller who needs to know about arrival has
// to note it in `arrived`. The stand after Up is let go is not counted.
int holdupuntil(PlayTest& play, double seconds, const std::function<bool()>& arrived)
{
    int still = 0, longest = 0;
    play.press(platform::key_up);
    play.until(seconds, [&] {
        still = legsmotion(play) == ST_STAND ? still + 1 : 0;
        longest = std::max(longest, still);
        return arrived();
    });
    play.release(platform::key_up);
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    return longest;
}

void walkuntilstopped(PlayTest& play, std::initializer_list<platform::Key> keys, double seconds)
{
    play.press(keys);
    CVector3f last = play.hero().position;
    int still = 0;
    play.until(seconds, [&] {
        const CVector3f now = play.hero().position;
        // Four frames in a row under half a unit each count as stopped. One longer frame sets the
        // count back to 0, so a brief check in his walk does not end it.
        still = std::hypot(now.x - last.x, now.z - last.z) < 0.5f ? still + 1 : 0;
        last = now;
        return still >= 4;
    });
    play.releaseall();
    play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
}

void frontjumpandland(PlayTest& play)
{
    play.press({platform::key_up, platform::key_space});
    play.play(0.4);
    play.releaseall();
    // The stand is looked for only after this wait, so that standing before the take-off is not
    // mistaken for the landing.
    play.play(0.5);
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
}

bool stepbackuntil(PlayTest& play, const std::function<bool()>& ready, int steps)
{
    // `ready` is asked before each step, so he does not move if it already holds, and once more on
    // return to judge the last step. It may be asked twice in a row and should change nothing.
    for (int step = 0; step < steps && !ready(); ++step) {
        play.press({platform::key_down, platform::key_shift});
        play.play(0.3);
        play.releaseall();
        play.until(2.0, [&] { return legsmotion(play) == ST_STAND; });
    }
    return ready();
}

void standat(PlayTest& play, const CVector3f& feet, float angle, int settle)
{
    play.placehero(feet, angle);
    play.frames(settle);
}

bool walkandtake(PlayTest& play, const std::function<bool()>& taken, double seconds, std::vector<std::int32_t>* motions)
{
    // The empty steering function is skipped in the loop, so he keeps the heading he has and must
    // face the item beforehand.
    return takewhilewalking(play, taken, seconds, motions, {});
}

void readletter(PlayTest& play)
{
    const CAnimModel& hero = play.hero();
    play.press(platform::key_control);
    play.play(1.5);
    play.releaseall();
    play.play(1.5);
    // Expects exactly one letter carried, so this suits the first letter he picks up. A failed
    // ASSERT leaves this function but not the calling test, which runs on unless it checks for a
    // fatal failure.
    ASSERT_EQ(hero.animmodelaccess.letters_vec.size(), 1u) << "the letter at his feet";
    const CAnimModelAccess::CLetterDisplayEngine& reader = hero.animmodelaccess.letterdisplayengine;
    ASSERT_EQ(reader.readeropen, 1);
    closereader(play);
    ASSERT_EQ(reader.readeropen, 0);
}

bool onledge(const CAnimModel& hero) { return hero.flags[CAnimModel::flag_onledge] != 0; }

Ledge heldledge(const CAnimModel& hero)
{
    const CVector3f& a = hero.edgehangdata.edgepoints[0];
    const CVector3f& b = hero.edgehangdata.edgepoints[1];
    // The edge's two points may come in either order, so the smaller x and z are put first. Height
    // is dropped.
    return {std::fmin(a.x, b.x), std::fmin(a.z, b.z), std::fmax(a.x, b.x), std::fmax(a.z, b.z)};
}

void expectlevelfinishes(PlayTest& play, const std::string& level)
{
    play.frame();
    const std::uint32_t finished = play.app().levelfinishedtime;
    ASSERT_NE(finished, 0u);
    EXPECT_TRUE(levelrecorded(level));
    // The menu has to stay hidden up to and including 10000 ticks after the finish. The loop ends
    // on the first tick beyond that, and two more frames are allowed for the menu to show.
    while (play.tick() - finished <= 10000) {
        EXPECT_EQ(play.app().guiengine.menushown, 0) << play.tick() - finished;
        play.frame();
    }
    play.frames(2);
    EXPECT_EQ(play.app().guiengine.menushown, 1);
}

// Gives the distance in z from the end wall to the nearest of his head bone and skinned vertices:
// 5 means five units short of it, -2 two units inside. Points beside or above the wall count as a
// million, so they do not win the minimum unless no point is in front of it.
float offtunnelendwall(const CAnimModel& hero)
{
    // The wall stands across x 1150 .. 1350, up to the ceiling at 160.
    const auto off = [](const CVector3f& p) {
        return p.x > 1150.0f && p.x < 1350.0f && p.y < 160.0f ? p.z - kTunnelEndWallZ : 1.0e6f;
    };
    float nearest = off(hero.position + hero.bones_vec[CAnimModel::bone_head].position);
    for (const CToRenderVertData& v : hero.skinnedverts_vec)
        nearest = std::fmin(nearest, off(hero.position + v.position));
    return nearest;
}

void expectcrawlsthroughthetunnel(PlayTest& play)
{
    const CAnimModel& h = play.hero();
    // Up is still held when this returns, so the caller has to let it go.
    play.press(platform::key_up);
    float highest = 0.0f;
    float nearest = 1.0e6f;
    bool crawled = false;
    play.play(10.0, [&](int) {
        crawled = crawled || legsmotion(play) == SQ_FC_LEFTFOOT_CRAWL_CONTINUE;
        highest = std::fmax(highest, h.position.y);
        // Kept over every frame, since a look at the end alone would miss a head that went into
        // the wall and came out again.
        nearest = std::fmin(nearest, offtunnelendwall(h));
    });
    EXPECT_TRUE(crawled);
    // The range check counts on the crawl motions being numbered in one run from the right foot's
    // start to the left foot's stop.
    EXPECT_TRUE(legsmotion(play) == SQ_SQUOTED || (legsmotion(play) >= SQ_FC_RIGHTFOOT_CRAWL_START && legsmotion(play) <= SQ_FC_LEFTFOOT_CRAWL_STOP));
    EXPECT_GE(nearest, 0.0f) << "his head went into the end wall";
    EXPECT_LT(offtunnelendwall(h), 6.0f) << "he stopped short of the end wall";
    EXPECT_NEAR(feetheight(h), 31.0f, 0.5f);
    EXPECT_NEAR(highest, h.position.y, 0.5f);
}

// Angle 0 faces +z and a quarter turn faces +x: from the origin to {10, 0, 0} gives kPi / 2.
float headingto(const CVector3f& from, const CVector3f& to) { return std::atan2(to.x - from.x, to.z - from.z); }

float wrappedangle(float angle)
{
    // fmod leaves less than a full turn either way, so one correction is enough to land within
    // half a turn. Three quarters of a turn becomes a quarter turn the other way, and he turns the
    // shorter way round.
    angle = std::fmod(angle, 2.0f * kPi);
    if (angle > kPi)
        angle -= 2.0f * kPi;
    else if (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

void steer(PlayTest& play, float turn)
{
    // The mouse look turns by the cursor's offset from the middle: half a turn across the
    // whole width, and an offset of a quarter width or more is taken for a jump of the cursor.
    const float pixels = std::clamp(turn / kPi * 800.0f, -150.0f, 150.0f);
    // A positive turn puts the cursor left of the middle. A turn of 0.1 is about 25 pixels, so x
    // is 375; a quarter turn would be 400 pixels but is held to 150, so x is 250. One frame thus
    // turns him about 0.59 at most, and larger turns need steering again on later frames.
    play.cursor(400 - static_cast<int>(std::lround(pixels)), 300);
}

void turntap(PlayTest& play, platform::Key arrow, int frames)
{
    play.press(arrow);
    play.frames(frames);
    play.release(arrow);
    // Takes a squat as rest too, so the tap also works for a hero who is squatting.
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND || legsmotion(play) == SQ_SQUOTED; });
}

bool faceto(PlayTest& play, float angle, double seconds)
{
    const int count = static_cast<int>(seconds * PlayTest::framespersecond);
    for (int i = 0; i < count; ++i) {
        const float turn = wrappedangle(angle - play.hero().globalrot.angle);
        // One pixel of the cursor is about 0.0039 of a turn in radians, so 0.005 is close enough
        // to reach with whole pixels. He must also be standing, so a squatting hero runs out the
        // time and gets false.
        if (std::fabs(turn) < 0.005f && legsmotion(play) == ST_STAND) {
            play.cursor(400, 300);
            return true;
        }
        steer(play, turn);
        play.frame();
    }
    play.cursor(400, 300);
    return false;
}

bool walkto(PlayTest& play, const CVector3f& target, std::initializer_list<platform::Key> keys, float within,
            double seconds)
{
    const int count = static_cast<int>(seconds * PlayTest::framespersecond);
    bool there = false;
    for (int i = 0; i < count && !there; ++i) {
        const CVector3f at = play.hero().position;
        // Judged before the frame is run. On arrival the same pass lets the keys go and centres
        // the cursor, runs one last frame, and the loop ends.
        there = flatdistance(at, target) < within;
        const float turn = wrappedangle(headingto(at, target) - play.hero().globalrot.angle);
        // Well off the line he stops and turns towards it before he goes on.
        const bool go = !there && std::fabs(turn) < 0.6f;
        for (platform::Key key : keys) {
            if (go)
                play.press(key);
            else
                play.release(key);
        }
        steer(play, there ? 0.0f : turn);
        play.frame();
    }
    play.releaseall();
    play.cursor(400, 300);
    // He comes to a stand.
    for (int i = 0; i < 2 * PlayTest::framespersecond && legsmotion(play) != ST_STAND; ++i)
        play.frame();
    // Tells whether he came within reach of the target, not where he stopped: he may have gone on
    // a little while coming to a stand.
    return there;
}

bool followline(PlayTest& play, const CVector3f& from, const CVector3f& to, std::initializer_list<platform::Key> keys,
                const std::function<bool()>& done, double seconds, float ahead)
{
    const CVector3f along{to.x - from.x, 0.0f, to.z - from.z};
    const float length = std::hypot(along.x, along.z);
    // `from` and `to` must differ on the ground plan, as their distance is divided by here.
    const CVector3f unit = along * (1.0f / length);
    const int count = static_cast<int>(seconds * PlayTest::framespersecond);
    for (int i = 0; i < count; ++i) {
        const CVector3f at = play.hero().position;
        // How far along the line he has come, whatever his distance to the side of it. On a line
        // from the origin to {0, 0, 100}, standing at {10, 0, 30} gives 30.
        const float come = (at.x - from.x) * unit.x + (at.z - from.z) * unit.z;
        // True means either that `done` held or that he passed the line's end, so a caller who
        // cares has to check which. The keys are left as the last frame set them, unlike in
        // walkto, and letting them go is up to the caller.
        if ((done && done()) || come >= length) {
            play.cursor(400, 300);
            return true;
        }
        // Aims at a point on the line `ahead` units past where he is, which brings him back onto
        // it gradually. With 30 come and 50 ahead, he heads for 80 along. Before the start, he is
        // treated as being at 0.
        const CVector3f aim = from + unit * (std::max(come, 0.0f) + ahead);
        const float turn = wrappedangle(headingto(at, aim) - play.hero().globalrot.angle);
        for (platform::Key key : keys) {
            if (std::fabs(turn) < 0.6f)
                play.press(key);
            else
                play.release(key);
        }
        steer(play, turn);
        play.frame();
    }
    play.cursor(400, 300);
    return false;
}

bool walkupandtake(PlayTest& play, const CVector3f& item, const std::function<bool()>& taken, double seconds)
{
    // He stands up from whatever he took before.
    for (int i = 0; i < 3 * PlayTest::framespersecond && legsmotion(play) != ST_STAND; ++i)
        play.frame();
    const bool done = takewhilewalking(play, taken, seconds, nullptr, [&] {
        const CVector3f at = play.hero().position;
        // Close by he walks on straight: the item is under his feet.
        steer(play, flatdistance(at, item) < 30.0f ? 0.0f : wrappedangle(headingto(at, item) - play.hero().globalrot.angle));
    });
    play.cursor(400, 300);
    return done;
}

bool drawandraise(PlayTest& play, double seconds)
{
    const CAnimModelAccess& carried = play.hero().animmodelaccess;
    // Looks the weapon up on each call, so a change of the current index during the wait is
    // followed. An index outside the list gives -2, which matches neither state waited for below.
    const auto state = [&] {
        const std::int32_t i = carried.curweapon_index;
        return i >= 0 && static_cast<std::size_t>(i) < carried.weapons_vec.size()
                   ? carried.weapons_vec[static_cast<std::size_t>(i)].state
                   : -2;
    };
    play.cursor(screenwidth / 2, screenheight / 2);
    play.click(platform::key_mouseleft);
    if (!play.until(seconds, [&] { return state() == 2; }))
        return false;
    play.press(platform::key_mouseleft);
    play.frame();
    play.release(platform::key_mouseleft);
    // `seconds` applies to each of the two waits by itself, so the whole may take twice as long.
    return play.until(seconds, [&] { return state() == 4; });
}

bool followthedoorwords(PlayTest& play, const CPhyscAnimModel_Door& door, std::string& words)
{
    const auto open = [&] { return door.angle >= door.maxangle; };
    // A door already open skips the loop and leaves `words` as the caller passed it. Otherwise
    // `words` ends up holding the last label read, ready for a failure message.
    for (int tries = 0; tries < 3 && !open(); ++tries) {
        play.frame();
        words = movehintlabel(play.scene());
        EXPECT_EQ(play.scene().movehints.move, words) << "the frame's words as worked out afresh";
        if (!dowhatthedoorwordssay(play, words))
            return false;
        // Stops waiting when the door is open or he holds it again; in the second case, the next
        // try reads the new words.
        play.until(3.0, [&] { return open() || door.heldbyhero(); });
    }
    return open();
}

namespace {

// A tap of Shift with `arrow` held `frames` frames, Ctrl held too when `ctrl` and on till he
// stands; how far it moved him on the ground plan.
float tapaside(PlayTest& play, platform::Key arrow, bool ctrl, int frames)
{
    const CVector3f at = play.hero().position;
    play.press({arrow, platform::key_shift});
    if (ctrl)
        play.press(platform::key_control);
    play.frames(frames);
    // The arrow and Shift go first and Ctrl stays down until he stands, so a hold on Ctrl spans
    // the whole sidestep.
    play.release(arrow);
    play.release(platform::key_shift);
    play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
    play.releaseall();
    play.play(0.3);
    return flatdistance(play.hero().position, at);
}

} // namespace

bool followwordstogold(PlayTest& play, int steps, int frames, int& said)
{
    const auto& bars = play.scene().worldaccess.valuables_vec;
    const std::size_t before = bars.size();
    // Any valuable gone from the scene since the call began counts as taken, not one bar in
    // particular.
    const auto taken = [&] { return bars.size() < before; };
    for (int step = 0; step < steps; ++step) {
        // Words a walk asked of the movement waits for say nothing for a frame or two.
        play.until(1.0, [&] { return !reachhintlabel(play.scene()).empty(); });
        const std::string words = reachhintlabel(play.scene());
        SCOPED_TRACE(testing::Message() << "the item words \"" << words << "\"");
        if (words.empty())
            return false;
        // Added to and not reset here, so a caller can total the words followed over several
        // calls.
        ++said;
        if (words == "Ctrl" || words.rfind("Ctrl:", 0) == 0) {
            play.press(platform::key_control);
            play.until(3.0, taken);
            play.releaseall();
        } else if (words == walkonwords) {
            play.press({platform::key_up, platform::key_shift, platform::key_control});
            play.until(6.0, taken);
            play.releaseall();
        } else if (words.find(": tap Shift+") != std::string::npos) {
            const bool left = words.rfind("left", 0) == 0;
            const bool ctrl = words.find("Ctrl held") != std::string::npos;
            // A tap that moves him five units or less is noted as a failure, but the rest are
            // still made.
            for (int t = 0; t < tapscounted(words); ++t)
                EXPECT_GT(tapaside(play, left ? platform::key_left : platform::key_right, ctrl, frames), 5.0f)
                    << "the tap named does not move him";
        } else if (words == "behind: turn round to it") {
            EXPECT_TRUE(faceto(play, play.hero().globalrot.angle + kPi)) << "turned round";
        } else {
            ADD_FAILURE() << "words a player cannot follow";
            return false;
        }
        // The bar is checked for after he stands again, so one taken late in the motion still
        // counts for this step.
        play.until(3.0, [&] { return legsmotion(play) == ST_STAND; });
        if (taken())
            return true;
    }
    return false;
}

} // namespace testsupport
