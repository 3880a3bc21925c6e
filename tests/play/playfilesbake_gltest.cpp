#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/common/playtest.h"
#include "tests/common/scratchfolder.h"

namespace GAME_TEST_FILE {

namespace {

// A level whose grid cannot be baked (its file is no level) fails the play files' bake, which
// then writes nothing a play test could take for a whole folder: no empty grid, no list.
TEST(PlayFilesBake, ALevelWithoutABakedGridFailsTheBakeAndWritesNothing)
{
    platform::headless::reset();
    testsupport::opengamewindow(800, 600);
    testsupport::ScratchFolder scratch("playfilesbake");
    const std::filesystem::path folder = scratch / "baked";
    EXPECT_FALSE(testsupport::writeplayfiles(folder, {{"levels/Broken/level.lbn", {1, 2, 3}}}));
    EXPECT_FALSE(std::filesystem::exists(folder / "levels/Broken/world.gbn"));
    EXPECT_FALSE(std::filesystem::exists(folder / "files.txt"));
    testsupport::closegamewindow();
    platform::headless::reset();
}

} // namespace

} // namespace GAME_TEST_FILE
