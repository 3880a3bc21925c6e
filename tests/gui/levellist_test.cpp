/*
 * Checks how CGuiEngine turns the folders under levels and the 256-byte name records of ldata.lbn
 * into the rows of the level list. A table of cases sets up folders and file contents, loads the
 * list and compares the row texts. Single tests then cover an unreadable file, a missing levels
 * folder and the append made when a level is finished. Each test works in its own GameFolder and
 * resets the headless platform first, because the message boxes it checks are kept there.
 */
#include <gtest/gtest.h>

#include <optional>

#include "base/bytes.h"
#include "platform/headless/headless.h"
#include "support/menutest.h"

namespace GAME_TEST_FILE {

using namespace menutest;

namespace {

Bytes record(const std::string& name)
{
    ByteWriter w;
    w.name(name, 256);
    return w.data();
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// At 255 characters the name is one short of a record, so the 256 x's of the "unterminated" case
// are one character too long to match it.
const std::string longname(255, 'x');

struct ListCase {
    const char* name;
    std::vector<std::string> folders;  // under levels
    std::optional<Bytes> ldata;        // nullopt: no file
    std::vector<std::string> rows;     // as shown
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class LevelList : public testing::TestWithParam<ListCase> {
protected:
    void SetUp() override { platform::headless::reset(); }
    GameFolder folder;
};

TEST_P(LevelList, RowsAreSortedFoldersMarkedFromTheFinishedFile)
{
    const ListCase& c = GetParam();
    for (const std::string& f : c.folders)
        folder.makefolder("levels/" + f);
    // Neither this plain file nor the dot folder is in the expected rows of a case, so each case
    // also checks that both are left out.
    folder.write("levels/notes.txt", Bytes{'x'});
    folder.makefolder("levels/.hidden");
    // With nullopt the load starts without a file, while empty Bytes writes one of zero length;
    // both must leave the rows unmarked.
    if (c.ldata)
        folder.write("ldata.lbn", *c.ldata);

    CGuiEngine gui;
    gui.loadlevellist();
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < gui.levelnames_vec.size(); ++i)
        shown.push_back(gui.levelrowtext(i));
    EXPECT_EQ(shown, c.rows);
    EXPECT_EQ(gui.levelfinished_vec.size(), gui.levelnames_vec.size());
    EXPECT_TRUE(boxes().empty());
    // The file is created when missing and never rewritten.
    EXPECT_EQ(folder.read("ldata.lbn"), c.ldata.value_or(Bytes{}));
}

// A row is marked on an exact match: "Cave" marks neither "Ca" nor "Cave2", and "cave" does not
// mark "Cave". In "short last" the four bytes after the full record still count as a name.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelList,
    testing::Values(
        ListCase{"missing", {"Tolvan2", "Cave"}, std::nullopt, {"Cave", "Tolvan2"}},
        ListCase{"empty", {"Tolvan2", "Cave"}, Bytes{}, {"Cave", "Tolvan2"}},
        ListCase{"one", {"Tolvan2", "Cave"}, record("Cave"), {"Cave-Finished", "Tolvan2"}},
        ListCase{"twice", {"Tolvan2", "Cave"}, join({record("Cave"), record("Cave")}), {"Cave-Finished", "Tolvan2"}},
        ListCase{"prefix", {"Ca", "Cave", "Cave2"}, record("Cave"), {"Ca", "Cave-Finished", "Cave2"}},
        ListCase{"case and mark", {"Cave", "Mine"}, join({record("cave"), record("Mine-Finished")}), {"Cave", "Mine"}},
        ListCase{"gone level", {"Cave"}, record("Tolvan2"), {"Cave"}},
        ListCase{"unterminated",
                 {longname, "Cave"},
                 join({Bytes(256, 'x'), record("Cave")}),
                 {"Cave-Finished", longname}},
        ListCase{"short last", {"Tolvan2", "Cave"}, join({record("Tolvan2"), Bytes{'C', 'a', 'v', 'e'}}),
                 {"Cave-Finished", "Tolvan2-Finished"}},
        ListCase{"mark in a name", {"Old-Finished", "v1.2"}, Bytes{}, {"Old-Finished", "v1.2"}}));

class LevelListFailure : public testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    GameFolder folder;
};

TEST_F(LevelListFailure, UnreadableFinishedFileMarksNothingAndIsLeftAlone)
{
    folder.makefolder("levels/Cave");
    folder.makefolder("ldata.lbn");  // exists, but no file can be read from it
    CGuiEngine gui;
    gui.loadlevellist();
    EXPECT_EQ(gui.levelrowtext(0), "Cave");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ERROR: unable to read ldata.lbn"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "ldata.lbn"));
}

TEST_F(LevelListFailure, NoLevelsFolderStillCreatesTheFinishedFile)
{
    CGuiEngine gui;
    gui.loadlevellist();
    EXPECT_TRUE(gui.levelnames_vec.empty());
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ERROR: Unable to open levels directory"}));
    EXPECT_TRUE(folder.exists("ldata.lbn"));

    // The box from the first load has to go, or the check below would find it again.
    platform::headless::clearmessageboxes();
    folder.makefolder("levels");
    gui.loadlevellist();
    EXPECT_TRUE(boxes().empty()) << "an empty levels folder is no error";
}

TEST_F(LevelListFailure, FinishingALevelAppendsItsRecordAndMarksItsRow)
{
    folder.makefolder("levels/Cave");
    folder.makefolder("levels/Tolvan2");
    // One record is there beforehand, so the comparison after the append shows that it is kept and
    // the new one follows it.
    folder.write("ldata.lbn", record("Cave"));
    CGuiEngine gui;
    gui.loadlevellist();

    EXPECT_TRUE(gui.recordfinishedlevel("Tolvan2"));
    EXPECT_EQ(gui.levelrowtext(1), "Tolvan2-Finished");
    EXPECT_EQ(folder.read("ldata.lbn"), join({record("Cave"), record("Tolvan2")}));

    // A second engine knows only what is on disk, so its marks prove that the record was written
    // and can be read back.
    CGuiEngine restarted;
    restarted.loadlevellist();
    EXPECT_EQ(restarted.levelrowtext(0), "Cave-Finished");
    EXPECT_EQ(restarted.levelrowtext(1), "Tolvan2-Finished");
}

TEST_F(LevelListFailure, AFailedAppendLeavesTheRowUnmarked)
{
    folder.makefolder("levels/Tolvan2");
    CGuiEngine gui;
    gui.loadlevellist();
    // The load above created ldata.lbn as a file, which must be removed before a folder can take
    // its name.
    std::filesystem::remove(folder.path() / "ldata.lbn");
    folder.makefolder("ldata.lbn");  // a folder in its place: nothing can be appended
    platform::headless::clearmessageboxes();

    EXPECT_FALSE(gui.recordfinishedlevel("Tolvan2"));
    EXPECT_EQ(gui.levelrowtext(0), "Tolvan2");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ERROR: unable to open ldata.lbn"}));
}

}  // namespace

} // namespace GAME_TEST_FILE
