/*
 * Checks how the platform layer resolves paths, lists a directory and reports free space, using
 * real files on disk. The fixture makes a scratch folder the working directory, so each test
 * builds its own small tree with relative names and then compares the platform's answers with that
 * tree. Absolute paths are covered by joining names to the fixture's root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "tests/common/scratchfolder.h"

namespace GAME_TEST_FILE {

namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
protected:
    // A bare file name has an empty parent, which is turned into "." so that create_directories
    // gets a usable path. The stream is a temporary, so the file is written and closed before the
    // function returns.
    static void touch(const fs::path& p)
    {
        fs::create_directories(p.parent_path().empty() ? fs::path(".") : p.parent_path());
        std::ofstream(p) << "x";
    }
    // The working directory while the test runs.
    const testsupport::WorkingFolder root{"platform_files"};
};

TEST_F(TempDir, ResolvePathReadsBackslashesAndMatchesCaseInsensitively)
{
    touch("Images/Static_Cursor.cur");
    touch("levels/Tolvan2/level.lbn");
    touch("sounds/ak_shot.wav");
    fs::create_directories("Dup");
    touch("Dup/a.txt");
    // The twin exists only on a file system that tells case apart; elsewhere this call would write
    // to a.txt again and the "Dup/a.txt" case would prove nothing.
    touch("Dup/A.txt");

    struct Case {
        const char* given;
        const char* expected;
    };
    const Case cases[] = {
        {"sounds/ak_shot.wav", "sounds/ak_shot.wav"},                 // exact
        {"sounds\\ak_shot.wav", "sounds/ak_shot.wav"},                // backslash
        {"images\\static_cursor.cur", "Images/Static_Cursor.cur"},    // case of folder and file
        {"LEVELS\\TOLVAN2\\LEVEL.LBN", "levels/Tolvan2/level.lbn"},   // every component
        {"./images/STATIC_cursor.CUR", "./Images/Static_Cursor.cur"}, // a leading dot stays
        {"Dup/a.txt", "Dup/a.txt"},                                   // exact name wins over a case twin
        {"levels\\Tolvan2\\world.gbn", "levels/Tolvan2/world.gbn"},   // missing file: converted path
        {"images\\nothere\\x.cur", "images/nothere/x.cur"},           // missing folder: converted, unchanged case
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::resolvepath(c.given), c.expected) << c.given;

    // Absolute paths resolve the same way.
    std::string abs = (root / "IMAGES" / "static_cursor.CUR").string();
    EXPECT_EQ(platform::resolvepath(abs), (root / "Images" / "Static_Cursor.cur").string());
}

TEST_F(TempDir, ListDirectorySortsByNameAndTellsFoldersFromFiles)
{
    touch("levels/b_level/level.lbn");
    touch("levels/A_level/level.lbn");
    touch("levels/readme.txt");
    fs::create_directories("levels/Tolvan2");
    // A relative link target is read from the link's own folder, so this points at levels/Tolvan2.
    // The listing must look through the link and report a folder.
    fs::create_symlink("Tolvan2", "levels/linked");

    auto entries = platform::listdirectory("levels");
    // Fatal on purpose: the loop indexes the five expected entries by the listing's size.
    ASSERT_EQ(entries.size(), 5u);
    // Capitals sort before small letters, so Tolvan2 comes ahead of b_level; an order that ignored
    // case would put it last.
    const std::pair<const char*, bool> expected[] = {
        {"A_level", true}, {"Tolvan2", true}, {"b_level", true}, {"linked", true}, {"readme.txt", false}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].isdirectory, expected[i].second) << entries[i].name;
    }
    EXPECT_TRUE(platform::listdirectory("no_such_folder").empty());
}

TEST_F(TempDir, FreeBytesOfAnExistingPathOnly)
{
    std::uint64_t bytes = 0;
    ASSERT_TRUE(platform::freebytes(".", bytes));
    // Other processes write meanwhile: the two readings need only agree roughly.
    std::uint64_t other = fs::space(root.path()).available;
    // Both values are unsigned, so the smaller is taken from the larger; the other way round would
    // wrap to a huge number. The tolerance, 1 << 28 bytes, is 256 MiB.
    EXPECT_LT(bytes > other ? bytes - other : other - bytes, std::uint64_t{1} << 28);
    EXPECT_GT(bytes, 0u);
    EXPECT_FALSE(platform::freebytes("no/such/folder", bytes));
}

} // namespace

} // namespace GAME_TEST_FILE
