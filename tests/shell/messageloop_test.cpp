/*
 * Drives the frame throttle, the window message handler and the message loop on the headless
 * platform, which supplies the events and the clock. Throttle tests pass tick values in directly.
 * Message tests hand events to wndproc and read the camera, weapon or sound state afterwards. Loop
 * tests queue events and give runmessageloop a callback standing in for the frame, which records
 * what it sees; the loop ends through quitflag, a quit message or an exception. Headless state and
 * quitflag outlive a single test, so the fixtures reset them on both sides.
 */
#include "shell/messageloop.h"
#include "shell/ogl.h"

#include "platform/headless/headless.h"
#include "support/shellsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using platform::Event;
using platform::EventType;

Event press(int key)
{
    Event e;
    e.type = EventType::keydown;
    e.key = key;
    return e;
}

Event release(int key)
{
    Event e = press(key);
    e.type = EventType::keyup;
    return e;
}

// A positive amount lowers the camera distance and a negative one raises it, as the zoom cases
// below show.
Event turn(int amount)
{
    Event e;
    e.type = EventType::wheel;
    e.wheel = amount;
    return e;
}

std::vector<Event> repeated(const Event& e, int count) { return std::vector<Event>(static_cast<std::size_t>(count), e); }

// ---- frame throttle

struct PaceCase {
    const char* name;
    std::uint32_t lastframe; // tick of a frame the throttle let through
    // Added in unsigned 32-bit arithmetic, so the sum may wrap: 0xFFFFFFF0 + 30 gives tick 14,
    // still 30 ms later.
    std::uint32_t later;     // ms after it
    int n;
    bool due;
};

class FramePace : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePace, FrameIsDueOnlyWhenMoreThanItsShareOfASecondHasPassed)
{
    const PaceCase& c = GetParam();
    CFrameThrottle throttle;
    // This call also sets the frame that the next call is measured from, so the second check means
    // nothing if it fails.
    ASSERT_TRUE(throttle.timetorender(c.lastframe, c.n)) << "a fresh throttle lets the first frame through";
    EXPECT_EQ(throttle.timetorender(c.lastframe + c.later, c.n), c.due);
}

// A 26th of a second is about 38.46 ms, so 38 ms is too early and 39 ms is due.
INSTANTIATE_TEST_SUITE_P(
    Ticks, FramePace,
    testing::Values(PaceCase{"after30ms", 1000, 30, 26, false}, PaceCase{"after40ms", 1000, 40, 26, true},
                    PaceCase{"after38ms", 1000, 38, 26, false}, PaceCase{"after39ms", 1000, 39, 26, true},
                    // 40 ms is exactly 1/25 s: not more than it.
                    PaceCase{"exactlyAFrameAt25", 1000, 40, 25, false},
                    PaceCase{"justOverAFrameAt25", 1000, 41, 25, true},
                    // Past 2^18 s of uptime seconds in single precision lie 1/32 s apart.
                    PaceCase{"longUptime39ms", 262144000u, 39, 26, true},
                    PaceCase{"longUptime30ms", 262144000u, 30, 26, false},
                    PaceCase{"acrossTheWrap30ms", 0xFFFFFFF0u, 30, 26, false},
                    PaceCase{"acrossTheWrap40ms", 0xFFFFFFF0u, 40, 26, true}),
    [](const testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

// A new throttle acts as if its last frame had been at tick 0. The refused call at 20 must not
// count as a frame, or 39 would be only 19 ms after it and refused too.
TEST(FrameThrottle, FirstFrameWaitsOnlyRightAfterBoot)
{
    CFrameThrottle early;
    EXPECT_FALSE(early.timetorender(20, 26));
    EXPECT_TRUE(early.timetorender(39, 26));
    CFrameThrottle late;
    EXPECT_TRUE(late.timetorender(platform::headless::defaulttick, 26));
}

TEST(FrameThrottle, KeepsAFrameEvery39MsThroughTheWrapOfTheTickCount)
{
    CFrameThrottle throttle;
    // The count reaches its maximum at 5000 ms and is 0 at 5001, so the wrap falls in the middle
    // of the 10000 ms run.
    const std::uint32_t start = 0xFFFFFFFFu - 5000u;
    std::vector<std::uint32_t> frames; // ms after start
    for (std::uint32_t ms = 0; ms < 10000; ++ms)
        if (throttle.timetorender(start + ms, 26))
            frames.push_back(ms);
    // Frames at 0, 39, 78 and so on up to 9984 make 257. The check also keeps front() off an empty
    // list and the loop below from passing with nothing to compare.
    ASSERT_GE(frames.size(), 256u);
    EXPECT_EQ(frames.front(), 0u);
    for (std::size_t i = 1; i < frames.size(); ++i)
        ASSERT_EQ(frames[i] - frames[i - 1], 39u) << "frame " << i << " at " << frames[i] << " ms";
}

// ---- window messages

class WindowMessages : public testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::headless::reset(); }

    // Built with the fixture object, before SetUp runs, so every test gets its own camera, weapons
    // and busy state.
    std::unique_ptr<COGL> app = std::make_unique<COGL>();
};

struct ZoomCase {
    const char* name;
    float start;
    std::vector<Event> messages;
    float distance;
};

class CameraZoom : public WindowMessages, public testing::WithParamInterface<ZoomCase> {};

// A step that would pass a limit is dropped whole, not cut short: from -120 the next step would be
// -130, so the distance stays at -120. The values are whole numbers a float holds exactly, so
// comparing for equality is sound.
TEST_P(CameraZoom, StepsOfTenStayWithinPlusMinus125)
{
    const ZoomCase& c = GetParam();
    app->gameworld.camera.distance = c.start;
    for (const Event& e : c.messages)
        wndproc(*app, e);
    EXPECT_EQ(app->gameworld.camera.distance, c.distance);
}

// From 125, 25 steps of ten land exactly on -125; the 26th changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Messages, CameraZoom,
    testing::Values(ZoomCase{"plusNearer", 125.0f, {press(platform::key_keypadplus)}, 115.0f},
                    ZoomCase{"plusAtTheNearLimit", -125.0f, {press(platform::key_keypadplus)}, -125.0f},
                    ZoomCase{"plusWouldPassTheLimit", -120.0f, {press(platform::key_keypadplus)}, -120.0f},
                    ZoomCase{"minusFarther", 0.0f, {press(platform::key_keypadminus)}, 10.0f},
                    ZoomCase{"minusAtTheFarLimit", 125.0f, {press(platform::key_keypadminus)}, 125.0f},
                    ZoomCase{"wheelBackAtTheFarLimit", 125.0f, {turn(-1)}, 125.0f},
                    ZoomCase{"wheelBack", -125.0f, {turn(-1), turn(-1)}, -105.0f},
                    ZoomCase{"wheelForward25Times", 125.0f, repeated(turn(1), 25), -125.0f},
                    ZoomCase{"wheelForward26Times", 125.0f, repeated(turn(1), 26), -125.0f},
                    ZoomCase{"noTurn", 50.0f, {turn(0)}, 50.0f},
                    ZoomCase{"releasesDoNotZoom", 50.0f,
                             {release(platform::key_keypadplus), release(platform::key_keypadminus)}, 50.0f}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

struct CarriedWeapon {
    int type;
    bool owned;
};

struct WeaponCase {
    const char* name;
    std::vector<CarriedWeapon> weapons;
    // May be -1 or past the end of the list; a digit key must then leave it as it is.
    int current;
    // State of the current weapon before the key: -1 lets the selection change, while 2 and 6
    // block it. It has no effect when the current index names no weapon.
    int currentstate;
    int key;
    int selected;
};

class WeaponKeys : public WindowMessages, public testing::WithParamInterface<WeaponCase> {};

// Digit keys count from 1 and weapon types from 0, so '3' looks for type 2. The result is a
// position in the carried list, not a type.
TEST_P(WeaponKeys, DigitPicksTheFirstOwnedWeaponOfItsTypeWhileHolstered)
{
    const WeaponCase& c = GetParam();
    CAnimModelAccess& carried = app->gameworld.hero.animmodelaccess;
    for (const CarriedWeapon& w : c.weapons) {
        CAnimModelAccess::CWeapon weapon;
        weapon.weapontype = w.type;
        weapon.owned = w.owned ? 1 : 0;
        carried.weapons_vec.push_back(weapon);
    }
    carried.curweapon_index = c.current;
    // The cases with index -1 and 5 have no weapon to give a state to, and indexing with them
    // would leave the vector's bounds.
    if (c.current >= 0 && static_cast<std::size_t>(c.current) < carried.weapons_vec.size())
        carried.weapons_vec[static_cast<std::size_t>(c.current)].state = c.currentstate;

    wndproc(*app, press(c.key));
    EXPECT_EQ(carried.curweapon_index, c.selected);
}

// In the first case '3' wants type 2, held at positions 1 and 3, and 1 wins. When position 1 is
// not owned, the search goes on to position 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, WeaponKeys,
    testing::Values(
        WeaponCase{"firstOfTwoOfTheType", {{0, true}, {2, true}, {1, true}, {2, true}}, 0, -1, '3', 1},
        WeaponCase{"key1IsTheFirstType", {{2, true}, {0, true}}, 0, -1, '1', 1},
        WeaponCase{"key5IsTheLastType", {{0, true}, {4, true}}, 0, -1, '5', 1},
        WeaponCase{"unownedIsSkipped", {{0, true}, {2, false}, {2, true}}, 0, -1, '3', 2},
        WeaponCase{"typeNotCarried", {{0, true}, {2, true}}, 1, -1, '5', 1},
        WeaponCase{"drawnWeaponKeepsItsPlace", {{0, true}, {2, true}}, 0, 2, '3', 0},
        WeaponCase{"holsteringWeaponKeepsItsPlace", {{0, true}, {2, true}}, 0, 6, '3', 0},
        WeaponCase{"noCurrentWeapon", {{0, true}, {2, true}}, -1, -1, '3', -1},
        WeaponCase{"currentIndexPastTheList", {{0, true}, {2, true}}, 5, -1, '3', 5},
        // Type 5 is "no weapon"; its digit is not a weapon key.
        WeaponCase{"digit6", {{0, true}, {5, true}}, 0, -1, '6', 0},
        WeaponCase{"letterKey", {{0, true}, {2, true}}, 0, -1, 'C', 0}),
    [](const testing::TestParamInfo<WeaponCase>& info) { return info.param.name; });

// Both sounds come from the same file, so only the id tells them apart. Finishing the second one
// shows that the handler closes by id and not simply the oldest sound.
TEST_F(WindowMessages, FinishedSoundIsClosed)
{
    ScratchFolder folder;
    folder.write("shot.wav", {0});
    std::string error;
    const int first = platform::playwave((folder / "shot.wav").string(), error);
    const int second = platform::playwave((folder / "shot.wav").string(), error);
    ASSERT_GT(first, 0) << error;
    ASSERT_GT(second, 0) << error;

    Event finished;
    finished.type = EventType::soundfinished;
    finished.soundid = second;
    wndproc(*app, finished);

    const auto& sounds = platform::headless::playedsounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_FALSE(sounds[0].closed);
    EXPECT_TRUE(sounds[1].closed);
}

// ---- message loop

class MessageLoop : public WindowMessages {
protected:
    void SetUp() override
    {
        // quitflag is a global that the loop looks at before doing anything, so a 1 left by an
        // earlier test would keep the loop from running at all.
        WindowMessages::SetUp();
        quitflag = 0;
    }
    void TearDown() override
    {
        quitflag = 0;
        WindowMessages::TearDown();
    }

    CFrameThrottle throttle;
};

TEST_F(MessageLoop, MessagesGoFirstAndFramesKeepThePaceOnceTheInstallationIsDone)
{
    // Three steps take the camera from 125 to 95. Every frame must see 95, which shows that the
    // queue is emptied before the first frame.
    for (int i = 0; i < 3; ++i)
        platform::headless::pushevent(press(platform::key_keypadplus));
    // Every tick read moves the clock on by 1 ms: the loop's read, then the frame's.
    platform::headless::setautoadvance(1);
    const std::uint32_t start = platform::headless::defaulttick;

    std::vector<std::pair<std::uint32_t, float>> frames; // tick the frame read, camera distance
    // The callback reads the clock itself, and that read moves the time on as well; the expected
    // ticks count on it.
    runmessageloop(*app, throttle, [&] {
        frames.emplace_back(platform::tickcount() - start, app->gameworld.camera.distance);
        // Ending the busy state after the third frame hands the pace over to the throttle.
        if (frames.size() == 3)
            app->makeworldgbn.busy = 0;
        if (frames.size() == 5)
            quitflag = 1;
    });

    // While busy the loop reads ticks 0, 2 and 4, and the frames read 1, 3 and 5. Tick 0 stays the
    // throttle's last frame, so the loop polls 6, 7 and on until 39 is due, and the frame reads
    // 40. The next is due at 78 and reads 79.
    const std::vector<std::pair<std::uint32_t, float>> expected{
        // Busy: a frame on every pass; the throttle still counted the first as its last frame.
        {1, 95.0f}, {3, 95.0f}, {5, 95.0f},
        // Then more than 1/26 s after the last frame let through.
        {40, 95.0f}, {79, 95.0f}};
    EXPECT_EQ(frames, expected);
}

// The quit lies between two key presses. The first press is handled, the second stays queued, and
// no frame runs, although a busy installation would allow one on every pass.
TEST_F(MessageLoop, ClosingTheWindowEndsTheLoopOnItsQuitMessage)
{
    platform::headless::pushevent(press(platform::key_keypadplus));
    platform::headless::closewindow();
    platform::headless::pushevent(press(platform::key_keypadplus));
    int frames = 0;
    runmessageloop(*app, throttle, [&] { ++frames; });

    EXPECT_EQ(frames, 0);
    EXPECT_EQ(app->gameworld.camera.distance, 115.0f) << "messages before the quit are handled";
    platform::Event rest;
    ASSERT_TRUE(platform::pollevent(rest)) << "nothing after the quit is taken";
    EXPECT_EQ(rest.type, EventType::keydown);
}

// The distance still at 125 shows that the queued key press was not handled either.
TEST_F(MessageLoop, QuitFlagSetBeforeTheLoopRunsNothing)
{
    quitflag = 1;
    platform::headless::pushevent(press(platform::key_keypadplus));
    int frames = 0;
    runmessageloop(*app, throttle, [&] { ++frames; });
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(app->gameworld.camera.distance, 125.0f);
}

// The three thrown types share no base class, so a handler for std::exception alone would not
// pass.
TEST_F(MessageLoop, AnyExceptionOutOfAFrameEndsTheLoopWithTheQuitFlag)
{
    const std::vector<std::pair<const char*, std::function<void()>>> throwers{
        {"int", [] { throw 7; }},
        {"runtime_error", [] { throw std::runtime_error("frame"); }},
        {"string", [] { throw std::string("frame"); }},
    };
    for (const auto& [name, thrower] : throwers) {
        SCOPED_TRACE(name);
        // The previous round leaves the flag at 1, which would stop this one before its first
        // frame.
        quitflag = 0;
        int frames = 0;
        CFrameThrottle fresh;
        // While the installation is busy a frame runs on every pass.
        runmessageloop(*app, fresh, [&] {
            // Throwing on the second frame shows that a normal frame lets the loop go on and that
            // none follows the exception.
            if (++frames == 2)
                thrower();
        });
        EXPECT_EQ(frames, 2);
        EXPECT_EQ(quitflag, 1);
    }
}

} // namespace

} // namespace GAME_TEST_FILE
