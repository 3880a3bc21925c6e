/*
 * Checks the headless platform, where the test takes the place of the system. It sets the clock,
 * the keys, the event queue and the sound library through the headless calls and reads the effect
 * through the ordinary platform calls; message boxes and sounds go the other way, made by platform
 * calls and read from headless records. This state lives outside the fixture, so it is reset
 * before and after each test. The parameterised sound test inherits those resets and depends on
 * its order of calls: library, volume, opening, playing, events.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/common/scratchfolder.h"

namespace GAME_TEST_FILE {

namespace {

namespace hl = platform::headless;

class Headless : public ::testing::Test {
protected:
    void SetUp() override { hl::reset(); }
    void TearDown() override { hl::reset(); }
};

TEST_F(Headless, ClockIsSetAdvancedAndWrapsAt32Bits)
{
    EXPECT_EQ(platform::tickcount(), hl::defaulttick);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, and the low 32 bits of that leave 0x10.
    hl::settick(0xFFFFFFF0u);
    hl::advancetick(0x20);
    EXPECT_EQ(platform::tickcount(), 0x10u);
    EXPECT_EQ(platform::tickcount(), 0x10u); // reading does not move it

    hl::setautoadvance(40);
    // Two statements fix which reading is the earlier one; the operands of a single subtraction
    // could be evaluated in either order.
    std::uint32_t a = platform::tickcount();
    std::uint32_t b = platform::tickcount();
    EXPECT_EQ(b - a, 40u);
    hl::reset();
    // Equal readings show that the reset also turned the automatic advance off; otherwise they
    // would differ by 40.
    EXPECT_EQ(platform::tickcount(), platform::tickcount());
}

TEST_F(Headless, MessageBoxesAreRecordedInOrder)
{
    platform::messagebox("ERROR", "Cannot create game configuration file.", platform::BoxIcon::error);
    platform::messagebox("INFORMATION", "The Resolution Will Be Changed When The Game Is Restart.",
                         platform::BoxIcon::information);
    const auto& boxes = hl::messageboxes();
    // Fatal, because the lines below index both records.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].text, "Cannot create game configuration file.");
    EXPECT_EQ(boxes[0].icon, platform::BoxIcon::error);
    EXPECT_EQ(boxes[1].caption, "INFORMATION");
    EXPECT_EQ(boxes[1].icon, platform::BoxIcon::information);
    hl::clearmessageboxes();
    EXPECT_TRUE(hl::messageboxes().empty());
}

TEST_F(Headless, ShowCursorCountsLikeTheDisplayCounter)
{
    // Hiding "until negative" takes one call from the start, and showing back takes one.
    EXPECT_EQ(platform::showcursor(false), -1);
    // The call returns the counter after the change, and the counter is not held at -1 or 0: two
    // hides need two shows to come back to 0, and a third show goes on to 1.
    EXPECT_EQ(platform::showcursor(false), -2);
    EXPECT_EQ(platform::showcursor(true), -1);
    EXPECT_EQ(platform::showcursor(true), 0);
    EXPECT_EQ(platform::showcursor(true), 1);
    EXPECT_EQ(hl::showcounter(), 1);
}

TEST_F(Headless, KeysEventsAndCursorComeFromTheTest)
{
    int x = -1, y = -1;
    EXPECT_FALSE(platform::cursorpos(x, y)); // no window yet

    // One physical shift must also answer for the general shift key, but not for its left twin. W
    // is set by its character and read by its named constant, which holds the two to the same
    // value.
    hl::setkey(platform::key_rightshift, true);
    hl::setkey(platform::Key('W'), true);
    EXPECT_TRUE(platform::keydown(platform::key_shift));
    EXPECT_TRUE(platform::keydown(platform::key_rightshift));
    EXPECT_FALSE(platform::keydown(platform::key_leftshift));
    EXPECT_TRUE(platform::keydown(platform::key_w));
    EXPECT_FALSE(platform::keydown(platform::key_control));

    platform::Event in;
    in.type = platform::EventType::wheel;
    in.wheel = -1;
    hl::pushevent(in);
    // The quit joins the same queue behind the wheel event, so polling has to give the wheel
    // first, then the quit, then nothing.
    platform::postquit();
    platform::Event out;
    ASSERT_TRUE(platform::pollevent(out));
    EXPECT_EQ(out.type, platform::EventType::wheel);
    EXPECT_EQ(out.wheel, -1);
    ASSERT_TRUE(platform::pollevent(out));
    EXPECT_EQ(out.type, platform::EventType::quit);
    EXPECT_FALSE(platform::pollevent(out));
}

TEST_F(Headless, SoundsAreRecordedAndFinishOnRequest)
{
    namespace fs = std::filesystem;
    const testsupport::ScratchFolder dir("platform_sound");
    fs::create_directories(dir / "sounds");
    // The file holds just the four letters RIFF and no wave data, so what counts is that it is
    // found.
    std::ofstream(dir / "sounds" / "AK_shot.wav") << "RIFF";

    std::string error;
    // The backslash and the lower-case name differ from the file on disk, so a positive id also
    // shows that playwave resolves its path.
    int id = platform::playwave((dir / "sounds\\ak_shot.wav").string(), error);
    ASSERT_GT(id, 0);
    EXPECT_EQ(platform::playwave((dir / "sounds/none.wav").string(), error), 0);
    EXPECT_FALSE(error.empty());
    // The failed request must leave no record, otherwise there would be two.
    ASSERT_EQ(hl::playedsounds().size(), 1u);
    EXPECT_EQ(hl::playedsounds()[0].id, id);

    // Ending a sound queues an event that carries its id. The record stays in the list afterwards,
    // and closesound() marks it closed.
    hl::finishsound(id);
    platform::Event e;
    ASSERT_TRUE(platform::pollevent(e));
    EXPECT_EQ(e.type, platform::EventType::soundfinished);
    EXPECT_EQ(e.soundid, id);
    platform::closesound(id);
    EXPECT_TRUE(hl::playedsounds()[0].closed);

    // A value above the range is accepted but limited: 150 reads back as 100.
    EXPECT_TRUE(platform::setwavevolume(150));
    int percent = 0;
    platform::VolumeCaps caps;
    ASSERT_TRUE(platform::wavevolume(percent, caps));
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(caps.volume && caps.leftright);
}

struct DeviceCase {
    const char* name;
    bool library;   // the sound library can be loaded
    bool openfirst; // opensound() before the first sound, as the title menu's frame does
};

// Each parameter set starts with an unopened device, thanks to the reset inherited from Headless.
class SoundDevice : public Headless, public ::testing::WithParamInterface<DeviceCase> {};

// Nothing of the device before the first opensound() or sound; the volume set before it is
// the device's. Without the library every sound is silent and ends at once, and the volume
// has no capabilities once that is known.
TEST_P(SoundDevice, OpensAtTheFirstNeedWithTheVolumeSetBefore)
{
    const DeviceCase& c = GetParam();
    const testsupport::ScratchFolder dir("platform_sounddevice");
    std::ofstream(dir / "shot.wav") << "RIFF";
    // Has to come before the first opensound() or playwave(), since that call settles whether the
    // device is open or missing.
    hl::setsoundlibrary(c.library);

    ASSERT_TRUE(platform::setwavevolume(30));
    int percent = 0;
    platform::VolumeCaps caps;
    ASSERT_TRUE(platform::wavevolume(percent, caps));
    EXPECT_EQ(percent, 30);
    EXPECT_TRUE(caps.volume && caps.leftright) << "kept for the device to come";
    // Neither setting nor reading the volume may open the device.
    EXPECT_EQ(hl::sounddevice(), hl::SoundDevice::unopened);

    if (c.openfirst)
        platform::opensound();
    std::string error;
    const int id = platform::playwave((dir / "shot.wav").string(), error);
    ASSERT_GT(id, 0) << error;
    const hl::SoundDevice expected = c.library ? hl::SoundDevice::open : hl::SoundDevice::missing;
    EXPECT_EQ(hl::sounddevice(), expected);
    // A repeated call must leave the state alone, whether the device was opened or found missing.
    platform::opensound();
    EXPECT_EQ(hl::sounddevice(), expected) << "opened once";

    ASSERT_TRUE(platform::wavevolume(percent, caps));
    EXPECT_EQ(percent, 30);
    EXPECT_EQ(caps.volume, c.library);
    EXPECT_EQ(caps.leftright, c.library);
    ASSERT_EQ(hl::playedsounds().size(), 1u);
    EXPECT_EQ(hl::playedsounds()[0].silent, !c.library);
    platform::Event e;
    // With the library the queue must be empty, because the test never ends the sound. Without it
    // the finish event is already waiting, though finishsound() was not called.
    const bool finished = platform::pollevent(e);
    EXPECT_EQ(finished, !c.library) << "a silent sound ends at once";
    if (finished) {
        EXPECT_EQ(e.type, platform::EventType::soundfinished);
        EXPECT_EQ(e.soundid, id);
    }
    // A file that is not there fails only where something would be played.
    const int missing = platform::playwave((dir / "none.wav").string(), error);
    // Without the library even an absent file gets a positive id, as a silent sound; with it the
    // request is refused.
    EXPECT_EQ(missing > 0, !c.library);
}

// The four cases pair a present or absent library with both ways of opening. Their names become
// part of the test names, so each must be unique and hold only characters googletest accepts
// there.
INSTANTIATE_TEST_SUITE_P(Cases, SoundDevice,
                         ::testing::Values(DeviceCase{"openedByTheMenu", true, true},
                                           DeviceCase{"openedByTheFirstSound", true, false},
                                           DeviceCase{"noLibraryOpenedByTheMenu", false, true},
                                           DeviceCase{"noLibraryOpenedByTheFirstSound", false, false}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace GAME_TEST_FILE
