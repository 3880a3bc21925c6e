/*
 * Checks the parts of a level load that need no window: finding the level's folder, refusing a
 * level that cannot be read, and the closing steps that draw weapon picks and reserve room for
 * civilians. Folder tests build a small game folder on disk, while the closing steps are reached
 * by calling loadlevel with a mode that reads no level. Errors are observed through the headless
 * platform's recorded message boxes, which are cleared between cases so that a message counts for
 * one case only.
 */
#include "scene/levelload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/headless/headless.h"
#include "shell/ogl.h"
#include "support/gamefolder.h"

namespace GAME_TEST_FILE {

using loadtest::errorboxtexts;
using loadtest::GameFolder;
using Texts = std::vector<std::string>;

namespace {

// The classic C runtime's first draw after seeding.
std::uint32_t firstdraw(std::uint32_t seed) { return ((seed * 214013u + 2531011u) >> 16) & 0x7fffu; }

// Each test gets a new COGL, so picks and reserved capacity start from nothing. The screen size
// and npcmaximum are globals and would otherwise carry over into the next test.
class LevelLoadFront : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        screenwidth = 800;
        screenheight = 600;
        npcmaximum = 0;
        app = std::make_unique<COGL>();
        app->makeworldgbn.busy = 0;
    }
    void TearDown() override
    {
        screenwidth = 0;
        screenheight = 0;
        npcmaximum = 0;
    }

    std::unique_ptr<COGL> app;
};

// A name that matches nothing is not an error here: the function still returns true and leaves the
// path empty, and the caller has to test the path.
TEST_F(LevelLoadFront, FindsTheLevelFolderByItsExactWholeName)
{
    GameFolder folder;
    folder.write("levels/Tolvan2/level.lbn", {1});
    folder.write("levels/Dock.v2/level.lbn", {1});
    folder.write("levels/notes", {1});
    folder.write("Tolvan4/level.lbn", {1});

    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"Tolvan2", "levels/Tolvan2"},
        {"tolvan2", ""},            // letter case counts
        {"Tolvan", ""},             // a prefix is not the name
        {"Tolvan2/", ""},
        {"Dock.v2", "levels/Dock.v2"},
        {"Dock", ""},
        {"notes", "levels/notes"},  // a file matches, then fails to open as a level
        {"", ""},
        {"../Tolvan4", ""},         // only entries of "levels" are levels
        {".", ""},
    };
    for (const auto& c : cases) {
        // The old value shows that a miss clears the path instead of leaving it untouched.
        std::string path = "stale";
        EXPECT_TRUE(findleveldirectory(c.name, path)) << c.name;
        EXPECT_EQ(path, c.path) << c.name;
    }
    EXPECT_EQ(errorboxtexts(), Texts{});
}

TEST_F(LevelLoadFront, ALevelsFolderThatCannotBeOpenedIsReportedAnEmptyOneIsNot)
{
    GameFolder folder;
    std::string path;
    EXPECT_FALSE(findleveldirectory("Tolvan2", path));
    EXPECT_EQ(errorboxtexts(), Texts{"Unable To Open Levels Directory"});

    platform::headless::clearmessageboxes();
    folder.write("levels", {1});  // a file in its place
    EXPECT_FALSE(findleveldirectory("Tolvan2", path));
    EXPECT_EQ(errorboxtexts(), Texts{"Unable To Open Levels Directory"});

    platform::headless::clearmessageboxes();
    // The plain file has to go first, since a directory cannot be created under a name that is
    // taken.
    std::filesystem::remove(folder.path() / "levels");
    std::filesystem::create_directory(folder.path() / "levels");
    EXPECT_TRUE(findleveldirectory("Tolvan2", path));
    EXPECT_EQ(path, "");
    EXPECT_EQ(errorboxtexts(), Texts{});

    // A levels folder the player may not read, in a game folder the player may.
    namespace fs = std::filesystem;
    fs::create_directory(folder.path() / "levels" / "Tolvan2");
    // Others may list and pass through the game folder, so after the change of user below it is
    // the levels folder alone that refuses.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder.path() / "levels", fs::perms::none);
    {
        // The super-user reads every folder.
        const bool root = ::geteuid() == 0;
        // The switch is made only when the test runs as root, because permission bits do not stop
        // root. For any other user the condition is already true and seteuid is not called.
        ASSERT_TRUE(!root || ::seteuid(65534) == 0);
        // This is an EXPECT so that a failure still reaches the next line, which gives root its
        // rights back. An ASSERT would return with the lowered user still in force.
        EXPECT_FALSE(findleveldirectory("Tolvan2", path));
        ASSERT_TRUE(!root || ::seteuid(0) == 0);
    }
    // Access is given back because a folder without permissions cannot be listed or emptied, even
    // by its owner.
    fs::permissions(folder.path() / "levels", fs::perms::owner_all);
    EXPECT_EQ(path, "");
    EXPECT_EQ(errorboxtexts(), Texts{"Unable To Open Levels Directory"});
}

// Every refused load shows one message, leaves the scene as empty as it found it and skips
// the closing steps, so the caller can stay in its menu.
TEST_F(LevelLoadFront, ARefusedLoadShowsOneMessageAndLeavesTheSceneEmpty)
{
    GameFolder folder;
    folder.write("levels/Broken/level.lbn", {1, 2, 3});
    folder.write("levels/Empty/readme.txt", {1});
    folder.write("levels/notes", {1});
    app->gameworld.worldweapons.resize(2);  // would draw picks if the closing steps ran
    // A limit of 40 would show up as capacity in NPCs_vec if the reservation ran, and it must
    // still be 40 after each refusal.
    npcmaximum = 40;

    const struct {
        const char* name;
        std::int32_t mode;
        bool anymessage;  // the reader's own wording for a damaged file
        const char* message;
    } cases[] = {
        {"Missing", levelmode_binary, false, "Cannot open output bin file."},
        {"broken", levelmode_binary, false, "Cannot open output bin file."},
        {"Empty", levelmode_binary, false, "Cannot open output bin file."},
        {"notes", levelmode_binary, false, "Cannot open output bin file."},
        {"Broken", levelmode_binary, true, ""},
    };
    for (const auto& c : cases) {
        platform::headless::clearmessageboxes();
        EXPECT_FALSE(loadlevel(*app, c.name, c.mode)) << c.name;
        const Texts texts = errorboxtexts();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        if (!c.anymessage) {
            EXPECT_EQ(texts[0], c.message) << c.name;
        }
        EXPECT_TRUE(app->gameworld.weaponpicks_vec.empty()) << c.name;
        EXPECT_TRUE(app->gameworld.octreenodes_vec.empty()) << c.name;
        EXPECT_TRUE(app->gameworld.maps_vec.empty()) << c.name;
        EXPECT_EQ(app->gameworld.NPCs_vec.capacity(), 0u) << c.name;
        EXPECT_EQ(npcmaximum, 40u) << c.name;
    }

    // Without the levels folder the one message is the folder's.
    std::filesystem::remove_all(folder.path() / "levels");
    platform::headless::clearmessageboxes();
    EXPECT_FALSE(loadlevel(*app, "Broken", levelmode_binary));
    EXPECT_EQ(errorboxtexts(), Texts{"Unable To Open Levels Directory"});
}

// Each pick is the first draw after seeding, modulo the number of templates. The first eight share
// the seed tick and so are equal, and the last two use tick + 1 and tick + 2. For tick 123457 the
// first draws are 9981, 9984 and 9987, which modulo 5 give eight times 1, then 4, then 2.
TEST_F(LevelLoadFront, ClosingStepsDrawEightEqualPicksThenTwoMoreFromTheTickSeeds)
{
    const std::uint32_t tick = 123457;
    platform::headless::settick(tick);
    app->gameworld.worldweapons.resize(5);
    const std::uint32_t p = firstdraw(tick) % 5;
    const std::vector<std::uint32_t> ten = {p, p, p, p, p, p, p, p, firstdraw(tick + 1) % 5, firstdraw(tick + 2) % 5};

    EXPECT_TRUE(loadlevel(*app, "unused", 3));
    EXPECT_EQ(app->gameworld.weaponpicks_vec, ten);

    // Picks are appended to, never replaced: only an unload empties them.
    EXPECT_TRUE(loadlevel(*app, "unused", 0));
    std::vector<std::uint32_t> twenty = ten;
    twenty.insert(twenty.end(), ten.begin(), ten.end());
    EXPECT_EQ(app->gameworld.weaponpicks_vec, twenty);
    EXPECT_EQ(errorboxtexts(), Texts{});
}

// A remainder by zero templates is undefined, so an empty list must skip the drawing altogether,
// and it does so without a message.
TEST_F(LevelLoadFront, ALevelWithoutWeaponTemplatesDrawsNoPicks)
{
    EXPECT_TRUE(loadlevel(*app, "unused", 3));
    EXPECT_TRUE(app->gameworld.weaponpicks_vec.empty());
    EXPECT_EQ(errorboxtexts(), Texts{});
}

TEST_F(LevelLoadFront, TheCivilianReservationReportsALimitAboveTheGuardAndStaysWithinMemory)
{
    // This is the number of whole CNPC objects that fit in the byte budget, rounded down. It has
    // to lie below the guard, or the row at exactly the guard could not show a silent cut to the
    // budget.
    const std::size_t cap = npcreservebytes / sizeof(CNPC);
    ASSERT_LT(cap, npclimitguard);
    const struct {
        std::uint32_t limit;
        std::size_t capacity;
        bool reported;
    } cases[] = {
        {0, 0, false},
        {25, 25, false},
        {npclimitguard, cap, false},
        {npclimitguard + 1, cap, true},
        {0xffffffffu, cap, true},
    };
    for (const auto& c : cases) {
        platform::headless::clearmessageboxes();
        // A new scene is needed for each row because reserve never shrinks a vector, so an earlier
        // capacity would hide a smaller one.
        CScene scene;
        // Two limits act separately. A request at the guard is cut to the budget without a word,
        // while one above it is also reported, yet still reserves the same capacity.
        reservecivilians(scene, c.limit);
        EXPECT_EQ(scene.NPCs_vec.capacity(), c.capacity) << c.limit;
        EXPECT_EQ(errorboxtexts(), c.reported ? Texts{"Vec too large, -NPCs_vec"} : Texts{}) << c.limit;
    }

    // Through a load, once per load.
    npcmaximum = npclimitguard + 1;
    platform::headless::clearmessageboxes();
    EXPECT_TRUE(loadlevel(*app, "unused", 0));
    EXPECT_EQ(errorboxtexts(), Texts{"Vec too large, -NPCs_vec"});
}

} // namespace

} // namespace GAME_TEST_FILE
