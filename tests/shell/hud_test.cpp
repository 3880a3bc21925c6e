/*
 * Checks how finishing a level is stored in ldata.lbn and mirrored in the engine's row of finished
 * flags. Each test enters a WorkingFolder, calls recordlevelcompletion, then reads back the file,
 * the flags or the message boxes. Names must match whole, so a recorded name that merely starts
 * like the running one counts as a different level.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/guiengine.h"
#include "platform/headless/headless.h"
#include "shell/hud.h"
#include "support/hudsupport.h"

namespace GAME_TEST_FILE {

namespace {

struct RecordCase {
    const char* what;
    std::vector<std::string> before;  // records already in the file; none: no file
    // Kept apart from the record list because an empty file and a missing one are different
    // starting points.
    bool filethere;
    std::string running;
    std::string after;  // the file's records afterwards ("" with no file)
    int markedrow;      // row of {"Tolva", "Tolvan", "Tolvan2"} marked, -1 none
};

TEST(LevelCompletionRecord, AppendsOnlyALevelNotRecordedUnderItsWholeName)
{
    const RecordCase cases[] = {
        {"no file yet", {}, false, "Tolvan", "Tolvan|", 1},
        {"a longer name is another level", {"Tolvan2"}, true, "Tolvan", "Tolvan2|Tolvan|", 1},
        {"part of a recorded name", {"Tolvan"}, true, "Tolva", "Tolvan|Tolva|", 0},
        {"recorded in a later record", {"Alpha", "Tolvan"}, true, "Tolvan", "Alpha|Tolvan|", -1},
        {"empty file", {}, true, "Tolvan2", "Tolvan2|", 2},
        {"no name known", {"Tolvan2"}, true, "", "Tolvan2|", -1},
        {"no name and no file", {}, false, "", "", -1},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform::headless::reset();
        WorkingFolder folder;
        if (c.filethere) {
            std::vector<std::uint8_t> file;
            for (const std::string& name : c.before) {
                const std::vector<std::uint8_t> record = levelrecord(name);
                file.insert(file.end(), record.begin(), record.end());
            }
            folder.write("ldata.lbn", file);
        }
        CGuiEngine gui;
        gui.levelnames_vec = {"Tolva", "Tolvan", "Tolvan2"};
        gui.levelfinished_vec = {0, 0, 0};

        recordlevelcompletion(gui, c.running);

        // With no name and no file, both sides of the condition are false: the call must not
        // create an empty file.
        EXPECT_EQ(std::filesystem::exists(folder / "ldata.lbn"), c.filethere || !c.after.empty());
        EXPECT_EQ(recordnames(folder.read("ldata.lbn")), c.after);
        // A row is marked only together with an append. Tolvan already recorded after Alpha leaves
        // row 1 at 0.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(gui.levelfinished_vec[static_cast<std::size_t>(row)], row == c.markedrow ? 1 : 0) << row;
        EXPECT_TRUE(platform::headless::messageboxes().empty());
    }
}

TEST(LevelCompletionRecord, ANameOfAFullRecordMatchesItsRecord)
{
    WorkingFolder folder;
    // 256 characters fill a record completely, so reading it back must stop at the record's size.
    // The 255-character name is a prefix and must not match, and the second call must leave 256
    // bytes, not 512.
    const std::string longest(256, 'x');
    CGuiEngine gui;
    recordlevelcompletion(gui, longest);
    EXPECT_EQ(folder.read("ldata.lbn").size(), 256u) << "no terminator fits";
    EXPECT_TRUE(levelrecorded(longest));
    EXPECT_FALSE(levelrecorded(std::string(255, 'x')));
    recordlevelcompletion(gui, longest);
    EXPECT_EQ(folder.read("ldata.lbn").size(), 256u);
}

TEST(LevelCompletionRecord, AFileThatCannotBeWrittenIsReportedOnce)
{
    platform::headless::reset();
    WorkingFolder folder;
    // A directory holding the file's name makes opening fail, yet a single box may result from the
    // whole call.
    std::filesystem::create_directory(folder / "ldata.lbn");  // neither readable nor appendable
    CGuiEngine gui;
    recordlevelcompletion(gui, "Tolvan2");
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{"unable to open ldata.lbn"});
}

}  // namespace

} // namespace GAME_TEST_FILE
