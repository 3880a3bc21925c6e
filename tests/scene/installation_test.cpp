/*
 * Checks the parts of the grid installation that can be tested without drawing: which level
 * folders still need a grid, what a run without a levels folder does, how the progress advances,
 * and when the disk has enough room. Each test starts from a reset headless platform, and those
 * that need files lay them out in a GameFolder. Errors are read back from the headless message
 * boxes.
 */
#include "scene/installation.h"

#include <gtest/gtest.h>

#include <memory>

#include "npc/worldgrid.h"
#include "platform/headless/headless.h"
#include "scene/worldgridfile.h"
#include "shell/ogl.h"
#include "support/gamefolder.h"

namespace GAME_TEST_FILE {

using loadtest::errorboxtexts;
using loadtest::GameFolder;
using Names = std::vector<std::string>;
using Texts = std::vector<std::string>;

namespace {

class Installation : public testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
};

TEST_F(Installation, OnlyFoldersWithoutAGridFileAreLevelsToBake)
{
    GameFolder folder;
    folder.write("levels/Alpha/level.lbn", {1});
    folder.write("levels/Beta/level.lbn", {1});
    folder.write("levels/Beta/world.gbn", {1});
    folder.write("levels/Delta/world.gbn/inside", {1});  // a folder, not a grid file
    folder.write("levels/Gamma.v2/level.lbn", {1});     // the whole name, dot and all
    folder.write("levels/Empty/notes.txt", {1});        // its load will say what is missing
    folder.write("levels/stray.lbn", {1});
    folder.write("levels/world.gbn", {1});

    // The list starts with an entry to show that the call replaces what it is handed instead of
    // adding to it.
    Names names = {"left over"};
    ASSERT_TRUE(levelswithoutgrid(names));
    EXPECT_EQ(names, (Names{"Alpha", "Delta", "Empty", "Gamma.v2"}));

    std::filesystem::remove_all(folder.path() / "levels");
    EXPECT_FALSE(levelswithoutgrid(names));
    EXPECT_TRUE(names.empty());
}

TEST_F(Installation, WithoutALevelsFolderItReportsAndEndsWithoutAProgressScreen)
{
    GameFolder folder;
    auto app = std::make_unique<COGL>();
    makeworldgbn(*app);
    EXPECT_EQ(errorboxtexts(), Texts{"Unable to open levels directory"});
    EXPECT_EQ(app->makeworldgbn.busy, 0);
    EXPECT_EQ(platform::headless::swapcount(), 0);
    EXPECT_EQ(quitflag, 0);

    // It runs once per start.
    platform::headless::clearmessageboxes();
    makeworldgbn(*app);
    EXPECT_EQ(errorboxtexts(), Texts{});
}

TEST_F(Installation, EachLevelAdvancesTheProgressInFourEqualWholeSteps)
{
    // The step equals 100 / (4 x levels) in whole numbers: 3 levels give 100 / 12 = 8 and end at
    // 96, and 26 give 0. No levels must give 0, not a division by zero.
    const struct {
        std::size_t levels;
        std::int32_t step;
    } cases[] = {{1, 25}, {2, 12}, {3, 8}, {25, 1}, {26, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(installprogressstep(c.levels), c.step) << c.levels;

    EXPECT_EQ(installprogresstext(0), "Please wait as installation completes... 0%");
    EXPECT_EQ(installprogresstext(96), "Please wait as installation completes... 96%");
}

TEST_F(Installation, TheFreeSpaceMustExceedTheGridFileAndTheMargin)
{
    CWorldGrid grid;
    grid.side = 1;
    grid.cells_vec.resize(1);
    grid.cells_vec[0].neighbours_vec = {0, 0};
    const std::uint64_t needed = worldgbnfilesize(grid) + 10485760;
    ASSERT_EQ(needed, 28u + 60u + 8u + 10485760u);

    const std::string advice =
        " MB of space needed.\nThere is not enough disk space in this drive or partition to finish installation.\n"
        " Copy the game folder to another drive or partition with more space,\n"
        " and run the game again to continue with the installation.";
    // Exactly the needed amount still fails, with a shortfall of 0.000000. The figures count units
    // of 1048576 bytes: with nothing free, 10485856 / 1048576 prints as 10.000092.
    const struct {
        std::uint64_t available;
        const char* shortfall;  // null: enough
    } cases[] = {
        {needed + 1, nullptr},
        {~0ull, nullptr},
        {needed, "0.000000"},
        {needed - 524288, "0.500000"},
        {0, "10.000092"},
    };
    for (const auto& c : cases) {
        // The seed text shows that the message is written only on a refusal.
        std::string message = "untouched";
        EXPECT_EQ(installspacesuffices(c.available, grid, message), c.shortfall == nullptr) << c.available;
        EXPECT_EQ(message, c.shortfall ? c.shortfall + advice : "untouched") << c.available;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
