/*
 * Writes complete sets of character files into a scratch folder, loads them with one loadanimmodel
 * call, and checks either the resulting hero or the single message that refuses it. Accepted
 * heroes go on into a sample floor level for the level check, and one of them also through the
 * level writer and reader. The scratch folder is the working directory, so the loader gets bare
 * file names, and a headless graphics context exists around each test for the textures that
 * loading puts into a table.
 */
#include "import/animmodelloader.h"

#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/levelfile.h"
#include "scene/levelvalidate.h"
#include "tools/authoringtext.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tools/levelwriter_level.h"
#include "tools/samplelevels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

class CharacterImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // A fatal failure here makes GoogleTest skip the test body, so no load runs without a
        // context.
        ASSERT_TRUE(platform::headless::createcontext(2, 2));
    }
    void TearDown() override { platform::headless::destroycontext(); }

    testsupport::WorkingFolder folder;
};

TEST_F(CharacterImport, GeneratedCharacterLoadsValidatesAndRoundTrips)
{
    const std::vector<std::string> motions = {"ST_STAND.ano", "ST_FALLING.ano", "HA_HANG.ano"};
    authoringtext::writecharacter(folder.path(), motions);
    // A file named in the list that is not there is passed over.
    std::vector<std::string> list = motions;
    // The absent file sits at index 1, between two that exist. It must leave no gap: each bone
    // ends with three motions, and HA_HANG is motion 2, not 3.
    list.insert(list.begin() + 1, "ST_FRONT_SLIDE.ano");

    LevelDescription level = samplelevel::makefloorlevel();
    CAnimModel hero;
    hero.position = level.scene.hero.position;
    CAnimModelLoader loader;
    // The character's textures go into the level's own table, the one that is checked and saved
    // together with the hero further down.
    ASSERT_TRUE(loader.loadanimmodel("POSITION0.ano", "vertweightdata.wei", "skinmesh.msh", list,
                                     authoringtext::helperfiles(), hero, "animofile.rtf", level.scene.maps_vec));
    EXPECT_TRUE(testsupport::boxes().empty());
    ASSERT_EQ(hero.bones_vec.size(), 33u);
    EXPECT_EQ(hero.bones_vec[0].name, "Bip01 Pelvis");
    EXPECT_EQ(hero.bones_vec[0].animotions_vec.size(), 3u);
    EXPECT_EQ(hero.bones_vec[5].animotions_vec[2].id, HA_HANG);
    EXPECT_EQ(hero.torsobonesids_vec, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(hero.animodata_vec.size(), 3u);
    EXPECT_EQ(hero.animposehelpers.size(), 3u);
    EXPECT_EQ(hero.modelpos0.trifaces_vec.size(), 33u);
    for (const CBone& bone : hero.bones_vec)
        EXPECT_EQ(bone.influencedverts_vec.size(), 3u) << bone.name;
    // 4800 ticks after the first key: 999 ms.
    EXPECT_EQ(hero.bones_vec[3].animotions_vec[1].transforms.animrot.rotkeys.at(1).time, 999u);

    // This has to come before the next line, which copies the hero into the level; a later change
    // would not reach the copy.
    hero.rootbone_index = CAnimModel::bone_root;
    level.scene.hero = hero;
    EXPECT_EQ(validatelevel(level.scene), "");

    CScene read;
    std::uint32_t limit = 0;
    ASSERT_TRUE(readlevelbin(read, writelevel(level), limit));
    EXPECT_EQ(read.hero.bones_vec, hero.bones_vec);
    EXPECT_EQ(read.hero.modelpos0.verts_vec, hero.modelpos0.verts_vec);
    EXPECT_EQ(read.hero.animodata_vec, hero.animodata_vec);
    EXPECT_EQ(read.hero.animposehelpers, hero.animposehelpers);
    EXPECT_EQ(read.hero.torsobonesids_vec, hero.torsobonesids_vec);
    // The scene read back has a texture table of its own beside the level's. Both are released
    // here, while the context still exists, because TearDown destroys it.
    deletetextures(read.maps_vec);
    deletetextures(level.scene.maps_vec);
}

TEST_F(CharacterImport, MismatchedBonesRefuseTheCharacter)
{
    authoringtext::writecharacter(folder.path(), {"ST_STAND.ano"});
    std::vector<authoringtext::Node> nodes = authoringtext::skeleton33();
    // Only the motion file gets the swapped order; POSITION0.ano keeps the original one. Bones are
    // compared by position in the file, so the same set of names in another order is still a
    // mismatch.
    std::swap(nodes[1], nodes[2]);
    authoringtext::writetext(folder / "ST_STAND.ano", authoringtext::motionfile(nodes));
    CAnimModel hero;
    std::vector<CMaps> table;
    CAnimModelLoader loader;
    EXPECT_FALSE(loader.loadanimmodel("POSITION0.ano", "vertweightdata.wei", "skinmesh.msh", {"ST_STAND.ano"},
                                      authoringtext::helperfiles(), hero, "animofile.rtf", table));
    // Bones 1 and 2 both differ, but the loader stops at the first and shows one box.
    EXPECT_EQ(testsupport::errorboxtexts(),
              std::vector<std::string>{"Bad character data: ST_STAND.ano, bone 1: \"Bip01 Spine1\" where the bind "
                                       "pose has \"Bip01 Spine\""});
    EXPECT_TRUE(hero.bones_vec.empty());
}

TEST_F(CharacterImport, ThighFirstLoadsButTheLevelCheckRefusesIt)
{
    // The thighs hang from bone 0 whatever the files say: a thigh that is bone 0 becomes its
    // own child, a skeleton the bone update cannot walk.
    authoringtext::writecharacter(folder.path(), {"ST_STAND.ano"});
    std::vector<authoringtext::Node> nodes = authoringtext::skeleton33();
    // The swap goes into the bind pose and the motion file alike. Their bone orders therefore
    // agree, the loader's name comparison passes, and only the level check is left to refuse the
    // hero.
    std::swap(nodes[0], nodes[5]);
    for (const char* file : {"POSITION0.ano", "ST_STAND.ano"})
        authoringtext::writetext(folder / file, authoringtext::motionfile(nodes));
    LevelDescription level = samplelevel::makefloorlevel();
    CAnimModel hero;
    CAnimModelLoader loader;
    ASSERT_TRUE(loader.loadanimmodel("POSITION0.ano", "vertweightdata.wei", "skinmesh.msh", {"ST_STAND.ano"},
                                     authoringtext::helperfiles(), hero, "animofile.rtf", level.scene.maps_vec));
    level.scene.hero = hero;
    EXPECT_EQ(validatelevel(level.scene), "Bad level data: hero, bone 0: names the root bone as its child");
}

// Without one of its files a character would load with no bones, no skin weights, no rules,
// no pose helper points or no texture faces, and say nothing: each is refused before
// anything is read into the character or the texture table.
TEST_F(CharacterImport, MissingFilesOfACharacterAreRefusedNamingTheFile)
{
    // This mesh names a material file that is never written. It serves the last row of the table,
    // where no file is removed.
    authoringtext::Mesh skin;
    skin.materialfiles = {"mat/skin.txt"};
    skin.verts = {{0.0f, 0.0f, 100.0f}, {1.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 101.0f}};
    skin.faces = {{0, 1, 2}};
    const struct {
        const char* what;
        std::vector<std::string> gone;
        std::string message;
        bool everymotion = false;
    } cases[] = {
        {"weights", {"vertweightdata.wei"}, "Bad character data: vertweightdata.wei, the file cannot be opened"},
        {"rules", {"animofile.rtf"}, "Bad character data: animofile.rtf, the file cannot be opened"},
        {"pose helper", {"HANG.hel"}, "Bad character data: HANG.hel, the file cannot be opened"},
        {"skin mesh", {"skinmesh.msh"}, "Bad character data: skinmesh.msh, the file cannot be opened"},
        {"every motion", {"ST_STAND.ano", "ST_FALLING.ano"}, "Bad character data: ST_STAND.ano, no motion file of the character can be "
                                           "opened"},
        {"one motion of a list that needs them all", {"ST_FALLING.ano"},
         "Bad character data: ST_FALLING.ano, the motion file cannot be opened", true},
        {"every file",
         {"POSITION0.ano", "ST_STAND.ano", "ST_FALLING.ano", "skinmesh.msh", "vertweightdata.wei", "STAND.hel",
          "HANG.hel", "SQUOTE.hel", "animofile.rtf"},
         "Bad character data: POSITION0.ano, the file cannot be opened"},
        {"material of the skin", {}, "Bad mesh data: mat/skin.txt, the material file cannot be opened"},
    };
    for (const auto& c : cases) {
        // Written afresh for each row, because the row before has removed or replaced some of the
        // files.
        authoringtext::writecharacter(folder.path(), {"ST_STAND.ano", "ST_FALLING.ano"});
        if (c.gone.empty()) {
            ASSERT_TRUE(authoringtext::writetext(folder / "skinmesh.msh", authoringtext::skinmesh("Body", skin)));
        }
        // Removal is asserted, so a misspelt name in the table fails here instead of leaving a
        // complete character behind.
        for (const std::string& file : c.gone)
            ASSERT_TRUE(std::filesystem::remove(folder / file)) << file;
        platform::headless::clearmessageboxes();
        CAnimModel hero;
        std::vector<CMaps> table;
        CAnimModelLoader loader;
        // By default a missing motion is passed over as long as another one opens. With this set,
        // a single missing motion refuses the character.
        loader.everymotionneeded = c.everymotion;
        EXPECT_FALSE(loader.loadanimmodel("POSITION0.ano", "vertweightdata.wei", "skinmesh.msh",
                                          {"ST_STAND.ano", "ST_FALLING.ano"}, authoringtext::helperfiles(), hero,
                                          "animofile.rtf", table))
            << c.what;
        // Exactly one box is expected even when every file is gone: the check ends at the first
        // missing file, the bind pose.
        EXPECT_EQ(testsupport::errorboxtexts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(hero.bones_vec.empty()) << c.what;
        EXPECT_TRUE(table.empty()) << c.what;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
