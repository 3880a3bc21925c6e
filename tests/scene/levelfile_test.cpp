/*
 * Writes level descriptions to bytes with the level writer, reads them back and compares the
 * resulting scene with what the description should load as. The other tests damage, cut or patch
 * those bytes, or write inconsistent values, and expect one message box, an empty scene and an
 * untouched NPC limit. Most tests go through load, which calls readlevelbin on bytes in memory;
 * the directory tests at the end call loadlevelbin on a real folder and look at the global
 * npcmaximum. The section ends reported by the writer are what lets a test find a count or field
 * inside the file.
 */
#include "scene/levelfile.h"

#include "platform/headless/headless.h"
#include "scene/levelreaders_chars.h"
#include "shell/ogl.h"
#include "support/levelfilefixtures.h"
#include "tests/common/scratchfolder.h"
#include "tools/levelwriter_level.h"
#include "tools/samplelevels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using namespace levelfiletest;
using samplelevel::makeboxmesh;

namespace {

// The reset before each test matters because many tests compare the whole list of message boxes,
// so a box left by an earlier test would fail them.
class LevelFileTest : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
};

// Reads `bytes` into a fresh scene whose table holds the level's own entries, so no image
// is loaded.
bool load(const LevelDescription& level, const Bytes& bytes, CScene& scene, std::uint32_t& limit)
{
    // This has to happen before the read, which finds the level's image paths in the table and
    // takes over the texture ids of the entries.
    scene.maps_vec = level.scene.maps_vec;
    return readlevelbin(scene, bytes, limit);
}

// The scene a level's description should load as: meshes with their draw arrays, world
// models' index buffers sized by the octree, the hero's letter buttons set up.
CScene asloaded(const LevelDescription& level)
{
    // Starts from the description itself and adds only what the loader derives, so a member the
    // loader fails to read shows up as a difference.
    CScene expected = level.scene;
    allocdrawelementsindices(expected);
    for (CAnimModelAccess::CWeapon& weapon : expected.hero.animmodelaccess.weapons_vec)
        weapon.initrenderverts();
    for (CAnimModelAccess::CBackPack& pack : expected.hero.animmodelaccess.backpacks_vec)
        pack.initrenderverts();
    // The buttons are set up against a copy of the table, so whatever initbuttons does to it,
    // expected.maps_vec stays as the description has it.
    std::vector<CMaps> maps = level.scene.maps_vec;
    const auto& paths = level.letterbuttons;
    expected.hero.animmodelaccess.letterdisplayengine.initbuttons(maps, paths[0], paths[1], paths[2]);
    return expected;
}

// Writes a single record through the level writer, without the rest of a file. The table must hold
// the textures the record uses, because the file stores image paths where the scene has texture
// ids. It serves both to compare records and to measure the size of a mesh record.
template <class T, class Write>
Bytes recordbytes(const std::vector<CMaps>& maps, const T& record, Write write)
{
    LevelWriter w(maps);
    write(w, record);
    return w.out.data();
}

// Every member the level file fills, and the members it must leave at their defaults.
void expectsamelevel(const CScene& got, const CScene& expected)
{
    // Both sides of a record comparison are written through this one table, so differing bytes
    // come from the records and not from two different tables.
    const std::vector<CMaps>& maps = expected.maps_vec;
    EXPECT_EQ(got.crosshair_texid, expected.crosshair_texid);
    EXPECT_EQ(got.sceneambient, expected.sceneambient);
    EXPECT_EQ(got.hero, expected.hero);
    EXPECT_EQ(got.billboardsmanager, expected.billboardsmanager);
    EXPECT_EQ(got.worldaccess, expected.worldaccess);
    EXPECT_EQ(got.auxcams_vec, expected.auxcams_vec);
    EXPECT_EQ(got.models_vec, expected.models_vec);
    EXPECT_EQ(got.octreenodes_vec, expected.octreenodes_vec);
    EXPECT_EQ(got.maps_vec, expected.maps_vec);
    EXPECT_EQ(got.lightobjects_vec, expected.lightobjects_vec);
    // The templates have no comparison of their own: their records must match byte for byte,
    // and the members the records do not hold are checked beside.
    auto sametemplates = [&](const auto& a, const auto& b, auto write, const char* what) {
        // The assertion returns from the lambda only, so a list of the wrong length is reported
        // and the members after it are still compared.
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(recordbytes(maps, a[i], write), recordbytes(maps, b[i], write)) << what << " " << i;
    };
    sametemplates(got.worldammunitionpacks_vec, expected.worldammunitionpacks_vec, writeammunitionpackprops, "ammo");
    sametemplates(got.worldsmallhealthpacks_vec, expected.worldsmallhealthpacks_vec, writesmallhealthpackprops,
                  "health");
    sametemplates(got.worldlettersprops_vec, expected.worldlettersprops_vec, writeletterprops, "letter");
    sametemplates(got.worldvaluables_vec, expected.worldvaluables_vec, writevaluableprops, "valuable");
    sametemplates(got.worldbackpacks_vec, expected.worldbackpacks_vec, writebackpackprops, "backpack");
    sametemplates(got.worldweapons, expected.worldweapons, writeweaponprops, "weapon");
    for (std::size_t i = 0; i < got.worldweapons.size(); ++i) {
        // The expected sound is worked out from the weapon type, as the loader has to do it, and
        // is not taken from the description's own shotsound member.
        EXPECT_EQ(got.worldweapons[i].shotsound, weaponshotsound(expected.worldweapons[i].weapontype));
        EXPECT_EQ(got.worldweapons[i].weaponmesh, expected.worldweapons[i].weaponmesh);
    }
    for (std::size_t i = 0; i < got.worldvaluables_vec.size(); ++i)
        EXPECT_EQ(got.worldvaluables_vec[i].valuablemesh, expected.worldvaluables_vec[i].valuablemesh);
    ASSERT_EQ(got.scenedoors.size(), expected.scenedoors.size());
    for (std::size_t i = 0; i < got.scenedoors.size(); ++i) {
        const CPhyscAnimModel_Door& a = got.scenedoors[i];
        const CPhyscAnimModel_Door& b = expected.scenedoors[i];
        EXPECT_EQ(a.modelex, b.modelex);
        EXPECT_EQ(a.doorverts_tmp, b.doorverts_tmp);
        EXPECT_EQ(a.angspeed, b.angspeed);
        EXPECT_EQ(a.maxangle, b.maxangle);
        EXPECT_EQ(a.axis, b.axis);
        // Compared with 0 and not with the description: a door that has just been loaded must be
        // in state 0.
        EXPECT_EQ(a.state, 0);
    }
    ASSERT_EQ(got.sniperboxes_vec.size(), expected.sniperboxes_vec.size());
    for (std::size_t i = 0; i < got.sniperboxes_vec.size(); ++i) {
        EXPECT_EQ(got.sniperboxes_vec[i].box, expected.sniperboxes_vec[i].box);
        EXPECT_EQ(got.sniperboxes_vec[i].sniper.damage, expected.sniperboxes_vec[i].sniper.damage);
        EXPECT_EQ(got.sniperboxes_vec[i].sniper.interval, expected.sniperboxes_vec[i].sniper.interval);
        EXPECT_EQ(got.sniperboxes_vec[i].sniper.lastshottime, expected.sniperboxes_vec[i].sniper.lastshottime);
    }
    EXPECT_EQ(got.skybox, expected.skybox);
    sametemplates(got.NPC_templates_vec, expected.NPC_templates_vec, writenpctemplate, "civilian");
    for (std::size_t i = 0; i < got.NPC_templates_vec.size(); ++i)
        EXPECT_EQ(got.NPC_templates_vec[i].animmodel, expected.NPC_templates_vec[i].animmodel);
    EXPECT_EQ(got.atmosphere, expected.atmosphere);
    EXPECT_EQ(got.hudflash, expected.hudflash);
    EXPECT_EQ(got.gunblast_texids_vec, expected.gunblast_texids_vec);

    const CScene empty;
    EXPECT_EQ(got.camera, empty.camera);
    EXPECT_TRUE(got.visiblevaluables_vec.empty());
    EXPECT_TRUE(got.visiblemodels_vec.empty());
    EXPECT_TRUE(got.NPCs_vec.empty());
    EXPECT_TRUE(got.weaponpicks_vec.empty());
    EXPECT_TRUE(got.dynlights_vec.empty());
    // The world grid comes from a file of its own, so reading the level file alone must leave it
    // without cells.
    EXPECT_TRUE(got.worldgrid.cells_vec.empty());
}

// The state a refused level must leave behind. The texture table counts too: load fills it before
// the read, so the reader has to drop the entries it was handed as well as what it read itself.
void expectempty(const CScene& scene)
{
    const CScene empty;
    EXPECT_TRUE(scene.maps_vec.empty());
    EXPECT_EQ(scene.hero, empty.hero);
    EXPECT_EQ(scene.worldaccess, empty.worldaccess);
    EXPECT_TRUE(scene.models_vec.empty());
    EXPECT_TRUE(scene.octreenodes_vec.empty());
    EXPECT_TRUE(scene.worldweapons.empty());
    EXPECT_TRUE(scene.scenedoors.empty());
    EXPECT_TRUE(scene.NPC_templates_vec.empty());
    EXPECT_EQ(scene.skybox, empty.skybox);
    EXPECT_EQ(scene.hudflash, empty.hudflash);
    EXPECT_EQ(scene.atmosphere, empty.atmosphere);
}

TEST_F(LevelFileTest, MinimalLevelRoundTrips)
{
    const LevelDescription level = samplelevel::makeminimallevel();
    const Bytes bytes = writelevel(level);
    CScene scene;
    // The level's limit is 0, so starting from 99 shows that a successful read really writes the
    // value.
    std::uint32_t limit = 99;
    ASSERT_TRUE(load(level, bytes, scene, limit));
    EXPECT_TRUE(platform::headless::messageboxes().empty());
    EXPECT_EQ(limit, 0u);
    expectsamelevel(scene, asloaded(level));
    // Written again, the loaded level gives the same file.
    LevelDescription again;
    // The scene can be written as it stands. The button paths live beside it in the description
    // and have to be carried over, while npclimit keeps its default, which agrees with the limit
    // of 0 read above.
    again.scene = scene;
    again.letterbuttons = level.letterbuttons;
    EXPECT_EQ(writelevel(again), bytes);
}

TEST_F(LevelFileTest, RunnableLevelLoadsEveryMember)
{
    const LevelDescription level = samplelevel::makefloorlevel();
    CScene scene;
    std::uint32_t limit = 0;
    ASSERT_TRUE(load(level, writelevel(level), scene, limit));
    EXPECT_TRUE(platform::headless::messageboxes().empty());
    const CScene expected = asloaded(level);
    expectsamelevel(scene, expected);
    // The floor's index buffer holds room for the two faces the root leaf lists.
    EXPECT_EQ(scene.models_vec[0].model.drawelementsindices.size(), 6u);
    // The load only makes the room, two faces of three indices each. A count of 0 says that no
    // face has been put into the buffer yet.
    EXPECT_EQ(scene.models_vec[0].model.indexcount, 0u);
    EXPECT_EQ(scene.worldweapons[0].shotsound, "sounds/desert_eagle_shot.wav");
    EXPECT_EQ(scene.worldaccess.valuables_vec[0].worth, 1000);
    EXPECT_EQ(scene.skybox.texid, level.scene.skybox.texid);
}

TEST_F(LevelFileTest, LevelWithEveryRecordKindLoadsEveryMember)
{
    const LevelDescription level = richlevel();
    // The scene's own list is read like the others: a billboard without texture is left out.
    LevelDescription stored = level;
    CBillBoard untextured;
    untextured.width = 20.0f;
    // It goes in front of the others so that leaving it out must also close the gap: the scene is
    // compared with level, which never had it, and the remaining billboards have to come out in
    // their old order.
    stored.scene.billboardsmanager.billboards_vec.insert(stored.scene.billboardsmanager.billboards_vec.begin(),
                                                          untextured);
    CScene scene;
    std::uint32_t limit = 0;
    ASSERT_TRUE(load(level, writelevel(stored), scene, limit)) << ::testing::PrintToString(errorboxtexts());
    EXPECT_EQ(limit, 5u);
    expectsamelevel(scene, asloaded(level));
    EXPECT_EQ(scene.worldaccess.backpacks_vec[0].contents_vec.size(), 2u);
    EXPECT_EQ(scene.sniperboxes_vec[0].sniper.lastshottime, 42u);   // taken from the file, not the default
}

TEST_F(LevelFileTest, DoorAxisComesOutUnitLength)
{
    LevelDescription stored = richlevel();
    ASSERT_FALSE(stored.scene.scenedoors.empty());
    // A stored axis may have any length other than 1. Here the reader has to divide by 3, and {0,
    // 3, 0} becomes {0, 1, 0}.
    stored.scene.scenedoors[0].axis = {0.0f, 3.0f, 0.0f};
    CScene scene;
    std::uint32_t limit = 0;
    ASSERT_TRUE(load(stored, writelevel(stored), scene, limit)) << ::testing::PrintToString(errorboxtexts());
    EXPECT_EQ(scene.scenedoors[0].axis, (CVector3f{0.0f, 1.0f, 0.0f}));
}

TEST_F(LevelFileTest, PlacementLayoutsSitAtTheirOffsets)
{
    LevelDescription level = richlevel();
    // The contents lie between their count and the quantity, at 12 bytes each. Two of them would
    // push the quantity from 271 to 295, so the list is emptied to keep the offset fixed.
    level.scene.worldaccess.backpacks_vec[0].contents_vec.clear();
    // Entry i is the offset just past section i + 1, so the section numbered n, for n from 2 up,
    // starts at ends[n - 2].
    std::vector<std::size_t> ends;
    const Bytes bytes = writelevel(level, &ends);
    ASSERT_EQ(ends.size(), kLevelSectionCount);
    EXPECT_EQ(ends.back(), bytes.size());
    // Section 6 (backpacks) starts where section 5 ends; with no content the quantity
    // follows the content count at 271.
    const std::size_t backpack = ends[4] + 4;
    // The 4 added to the section's start steps over its record count. The content count takes the
    // bytes 267 to 270 of the placement, which puts the next field at 271.
    EXPECT_EQ(getu32(bytes, backpack + 267), 0u);
    EXPECT_EQ(getu32(bytes, backpack + 271), 1u);
    // A weapon placement starts with its mesh record: the mesh name opens the section.
    const std::string name(reinterpret_cast<const char*>(&bytes[ends[3] + 4]), 4);
    // Section 5 holds the weapons and starts at ends[3]; the name is taken from behind the
    // section's 4-byte count.
    EXPECT_EQ(name, "item");
    CScene scene;
    std::uint32_t limit = 0;
    EXPECT_TRUE(load(level, bytes, scene, limit));
}

// Each placement's fixed fields take the bytes of the format's tables; only the mesh
// records (and a backpack's contents) vary. Sizes laid out by hand, not by the writer.
TEST_F(LevelFileTest, SectionsTakeTheirStoredSizes)
{
    const LevelDescription level = richlevel();
    const CScene& s = level.scene;
    const CScene::CWorldAccess& world = s.worldaccess;
    std::vector<std::size_t> ends;
    const Bytes bytes = writelevel(level, &ends);
    ASSERT_EQ(ends.size(), kLevelSectionCount);
    // Gives a section's length from its number, counted from 1. Section 5 is ends[4] - ends[3];
    // section 1 has no end before it and starts at 0.
    auto section = [&](std::size_t number) { return ends[number - 1] - (number == 1 ? 0 : ends[number - 2]); };
    // Mesh records vary with the mesh, so their size is measured by writing them. Only the fixed
    // part of each placement is a number laid down in this test.
    auto meshbytes = [&](const CModel& m) { return recordbytes(s.maps_vec, m, writemodel).size(); };
    // The size of a placement list: 4 bytes of count, then the fixed bytes and the mesh record of
    // each entry. Two weapons take 4 + 2 x 351 bytes plus their two meshes.
    auto placements = [&](const auto& list, std::size_t fixed) {
        std::size_t total = 4;
        for (const auto& p : list)
            total += fixed + meshbytes(p.model);
        return total;
    };
    // The backpacks' contents are neither fixed bytes nor mesh, so placements does not count them;
    // they are summed here over all backpacks and added to section 6.
    std::size_t contents = 0;
    for (const auto& p : world.backpacks_vec)
        contents += 12 * p.contents_vec.size();
    // Without a letter the field checks at the end would have nothing to index, and without
    // contents the 12 bytes per entry would go untested.
    ASSERT_FALSE(world.letters_vec.empty());
    ASSERT_GT(contents, 0u);

    EXPECT_EQ(section(1), 255u);
    EXPECT_EQ(section(2), 12u);
    EXPECT_EQ(section(5), placements(world.weapons_vec, 351));
    EXPECT_EQ(section(6), placements(world.backpacks_vec, 351) + contents);
    EXPECT_EQ(section(7), placements(world.ammunitionpacks_vec, 351));
    EXPECT_EQ(section(8), placements(world.smallhealthpacks_vec, 343));
    EXPECT_EQ(section(9), placements(world.letters_vec, 599));
    EXPECT_EQ(section(10), placements(world.valuables_vec, 347));
    EXPECT_EQ(section(11), 4 + 12 * s.auxcams_vec.size());
    EXPECT_EQ(section(22), 4 + 1076 * s.sniperboxes_vec.size());
    // One sky reference of 255 bytes behind the 4-byte reference count.
    EXPECT_EQ(section(23), 4u + 255u);
    EXPECT_EQ(section(25), 44u);
    EXPECT_EQ(section(26), 4u);
    EXPECT_EQ(section(27), 4 + 255 * s.hudflash.flash_texid_vec.size());
    EXPECT_EQ(section(28), 4 + 255 * s.gunblast_texids_vec.size());
    EXPECT_EQ(ends.back(), bytes.size());

    // The letter placement's fields at their offsets: the node and slot after the two
    // texture references.
    const CScene::CWorldAccess::CLetter& letter = world.letters_vec[0];
    // Letters are section 9, so they start at ends[7], and the first one lies behind the 4-byte
    // count. In it come 1 byte of flag, 4 of template index and two texture references of 255
    // bytes, so the node is at 1 + 4 + 510 = 515 and the slot at 519.
    const std::size_t at = ends[7] + 4;
    EXPECT_EQ(bytes[at], letter.missionflag);
    EXPECT_EQ(static_cast<std::int32_t>(getu32(bytes, at + 1)), letter.propertyindex);
    EXPECT_EQ(static_cast<std::int32_t>(getu32(bytes, at + 515)), letter.octreenode_index);
    EXPECT_EQ(static_cast<std::int32_t>(getu32(bytes, at + 519)), letter.octreenode_slot);
}

TEST_F(LevelFileTest, MissionLetterIsPlacedUnderTheHero)
{
    LevelDescription level = samplelevel::makeminimallevel();
    CScene& s = level.scene;
    s.hero.position = {10, 200, 30};
    CLetterProperties letter;
    letter.missionletter = 1;
    s.worldlettersprops_vec.push_back(letter);
    CScene::CWorldAccess::CLetter placed;
    placed.missionflag = 1;
    placed.propertyindex = 0;
    placed.octreenode_index = 0;
    placed.octreenode_slot = 0;
    placed.position = {500, 0, 500};
    placed.worldmatrix = samplelevel::translationmatrix(placed.position);
    // The mesh is built around the letter's place in the world, not around the origin, so moving
    // the letter means moving every vertex as well as the matrix.
    placed.model = makeboxmesh("letter", {500, 1, 500}, {20, 2, 30}, 0);
    s.worldaccess.letters_vec.push_back(placed);
    s.octreenodes_vec[0].worldaccess_letters_index_vec = {0};
    // The control case: the same letter without the flag. Its slot is 1 because it becomes the
    // second entry in the node's list, and list and slot have to agree.
    CScene::CWorldAccess::CLetter plain = placed;
    plain.missionflag = 0;
    plain.octreenode_slot = 1;
    s.worldaccess.letters_vec.push_back(plain);
    s.octreenodes_vec[0].worldaccess_letters_index_vec.push_back(1);

    CScene scene;
    std::uint32_t limit = 0;
    ASSERT_TRUE(load(level, writelevel(level), scene, limit)) << ::testing::PrintToString(errorboxtexts());
    const CScene::CWorldAccess::CLetter& moved = scene.worldaccess.letters_vec[0];
    // The letter takes the hero's x and z and lies 80 below the hero's position: 200 - 80 = 120.
    EXPECT_EQ(moved.position, (CVector3f{10, 120, 30}));
    // Elements 12 to 14 hold the translation, as in OpenGL's column order, and must follow the
    // position.
    EXPECT_EQ(moved.worldmatrix.m[12], 10.0f);
    EXPECT_EQ(moved.worldmatrix.m[13], 120.0f);
    EXPECT_EQ(moved.worldmatrix.m[14], 30.0f);
    ASSERT_EQ(moved.model.verts_vec.size(), placed.model.verts_vec.size());
    // Every vertex shifts by the new place less the old one: {10, 120, 30} - {500, 0, 500} =
    // {-490, 120, -470}.
    for (std::size_t i = 0; i < moved.model.verts_vec.size(); ++i)
        EXPECT_EQ(moved.model.verts_vec[i], placed.model.verts_vec[i] + CVector3f(-490, 120, -470)) << i;
    // A pure shift turns nothing, so the normals must come out as they were written.
    EXPECT_EQ(moved.model.vertnormals_vec, placed.model.vertnormals_vec);
    // The draw arrays follow the moved vertices.
    const CVector3f& corner = moved.model.verts_vec[moved.model.trifaces_vec[0].vertindices[0]];
    EXPECT_EQ(moved.model.verts_array[0], corner.x);
    EXPECT_EQ(moved.model.verts_array[1], corner.y);
    EXPECT_EQ(moved.model.indexcount, 3 * moved.model.trifaces_vec.size());
    // A letter without the flag keeps its place.
    EXPECT_EQ(scene.worldaccess.letters_vec[1].position, (CVector3f{500, 0, 500}));
    EXPECT_EQ(scene.worldaccess.letters_vec[1].model, plain.model);
}

TEST_F(LevelFileTest, MissionLetterWithAFlatMatrixMovesByItsTranslation)
{
    CScene::CWorldAccess::CLetter letter;
    letter.worldmatrix = samplelevel::translationmatrix({500, 0, 500});
    letter.worldmatrix.m[0] = 0.0f;   // no x axis: the matrix has no inverse
    letter.model = makeboxmesh("letter", {500, 1, 500}, {20, 2, 30}, 0);
    const CModel before = letter.model;
    // The letter's position was never set above, so the old place can only come from the
    // translation in the matrix. The shift therefore has to be found without inverting the matrix,
    // and the vertices move just as they do with a sound one.
    placemissionletter(letter, {10, 200, 30});
    EXPECT_EQ(letter.position, (CVector3f{10, 120, 30}));
    for (std::size_t i = 0; i < before.verts_vec.size(); ++i)
        EXPECT_EQ(letter.model.verts_vec[i], before.verts_vec[i] + CVector3f(-490, 120, -470)) << i;
}

// A root over two leaves, west and east of x = 0, with letters listed in both; the mission
// letter is written in the west leaf and laid under the hero by the read.
TEST_F(LevelFileTest, MissionLetterIsListedInTheLeafItIsLaidIn)
{
    struct Case {
        CVector3f hero;
        std::vector<std::uint32_t> west, east;  // the leaves' letter lists after the load
    };
    // The leaves span x from -2000 to 0 and from 0 to 2000. The letter is laid at y = 120 and z =
    // 30, which both leaves cover, so the hero's x alone decides: 1000 is east, -1000 is west and
    // 9000 is outside both.
    const Case cases[] = {
        {{1000, 200, 30}, {0, 2}, {3, 1}},      // into the east leaf, behind its own letter
        {{-1000, 200, 30}, {0, 1, 2}, {3}},     // still in the west leaf: nothing moves
        {{9000, 200, 30}, {0, 1, 2}, {3}},      // under no leaf: stays where it was written
    };
    for (const Case& c : cases) {
        LevelDescription level = samplelevel::makeminimallevel();
        CScene& s = level.scene;
        s.hero.position = c.hero;
        COctreeNode root = s.octreenodes_vec[0];
        root.box = samplelevel::makeaxisbox({0, 0, 0}, {4000, 4000, 4000});
        root.childnodes_vec = {1, 2};
        COctreeNode west;
        west.nodeindex = 1;
        west.box = samplelevel::makeaxisbox({-1000, 0, 0}, {2000, 4000, 4000});
        COctreeNode east = west;
        east.nodeindex = 2;
        east.box = samplelevel::makeaxisbox({1000, 0, 0}, {2000, 4000, 4000});
        // The order matters: each node has to stand at the index that its nodeindex and the root's
        // child list give it.
        s.octreenodes_vec = {root, west, east};
        CLetterProperties props;
        props.missionletter = 1;
        s.worldlettersprops_vec.push_back(props);
        const CVector3f spots[] = {{-1500, 0, 0}, {-500, 0, 0}, {-200, 0, 0}, {1500, 0, 0}};
        for (std::uint32_t i = 0; i < 4; ++i) {
            CScene::CWorldAccess::CLetter letter;
            // The mission letter is the middle one of the three in the west. Taking it out must
            // therefore also bring letter 2 down from slot 2 to slot 1, not just shorten the list.
            letter.missionflag = i == 1 ? 1 : 0;
            letter.propertyindex = 0;
            std::vector<std::uint32_t>& list = s.octreenodes_vec[i < 3 ? 1 : 2].worldaccess_letters_index_vec;
            letter.octreenode_index = i < 3 ? 1 : 2;
            // Taken before the push, the list's size is the slot this letter is about to fill.
            letter.octreenode_slot = static_cast<std::int32_t>(list.size());
            list.push_back(i);
            letter.position = spots[i];
            letter.worldmatrix = samplelevel::translationmatrix(spots[i]);
            letter.model = makeboxmesh("letter", spots[i] + CVector3f(0, 1, 0), {20, 2, 30}, 0);
            s.worldaccess.letters_vec.push_back(letter);
        }

        CScene scene;
        std::uint32_t limit = 0;
        ASSERT_TRUE(load(level, writelevel(level), scene, limit)) << ::testing::PrintToString(errorboxtexts());
        EXPECT_EQ(scene.octreenodes_vec[1].worldaccess_letters_index_vec, c.west) << c.hero.x;
        EXPECT_EQ(scene.octreenodes_vec[2].worldaccess_letters_index_vec, c.east) << c.hero.x;
        // Every letter names the node and slot that list it.
        for (std::uint32_t node : {1u, 2u}) {
            const std::vector<std::uint32_t>& list = scene.octreenodes_vec[node].worldaccess_letters_index_vec;
            for (std::size_t slot = 0; slot < list.size(); ++slot) {
                // Goes from the list to the letter and back, so a letter whose own node or slot
                // was not updated after the move is caught, even if both lists look right.
                const CScene::CWorldAccess::CLetter& letter = scene.worldaccess.letters_vec[list[slot]];
                EXPECT_EQ(letter.octreenode_index, static_cast<std::int32_t>(node)) << c.hero.x << " letter " << list[slot];
                EXPECT_EQ(letter.octreenode_slot, static_cast<std::int32_t>(slot)) << c.hero.x << " letter " << list[slot];
            }
        }
    }
}

TEST_F(LevelFileTest, TruncationAtEverySectionBoundaryIsRefused)
{
    const LevelDescription level = richlevel();
    std::vector<std::size_t> ends;
    const Bytes bytes = writelevel(level, &ends);
    // The cut at 0 stands for an empty file.
    std::vector<std::size_t> cuts{0};
    for (std::size_t end : ends) {
        // Each boundary is tried one byte short, exactly on it and one byte into the next section.
        // The last end is left out because a file cut there is whole and end + 1 would lie past
        // the buffer; its one-byte-short cut is added after the loop.
        if (end < bytes.size())
            cuts.insert(cuts.end(), {end - 1, end, end + 1});
    }
    cuts.push_back(bytes.size() - 1);
    for (std::size_t cut : cuts) {
        platform::headless::clearmessageboxes();
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        CScene scene;
        std::uint32_t limit = 77;
        EXPECT_FALSE(load(level, part, scene, limit)) << "cut at " << cut;
        EXPECT_EQ(errorboxtexts(), std::vector<std::string>{std::string(kLevelFileDamaged)}) << "cut at " << cut;
        // A refused read must not hand over a limit, wherever in the file it failed.
        EXPECT_EQ(limit, 77u);
        expectempty(scene);
    }
    // Bytes after the last section are not read.
    Bytes longer = bytes;
    longer.insert(longer.end(), {1, 2, 3});
    CScene scene;
    std::uint32_t limit = 0;
    EXPECT_TRUE(load(level, longer, scene, limit));
}

TEST_F(LevelFileTest, SectionCountsOverTheirGuardOrTheFileAreRefused)
{
    const LevelDescription level = samplelevel::makeminimallevel();
    std::vector<std::size_t> ends;
    const Bytes bytes = writelevel(level, &ends);
    const std::string damaged(kLevelFileDamaged);
    // Section numbers count from 1; a section's count sits where the previous one ends.
    const struct {
        int section;
        // A count can fail in two ways. At 12 bytes each, 357913942 cameras would take 4294967304
        // bytes, more than 32 bits can hold, and the message names the vector. One camera fewer
        // takes 4294967292 bytes, which passes that guard, and the level is then refused as
        // damaged because the file is far too short for it.
        std::uint32_t count;
        std::string message;
    } cases[] = {
        {5, 0xFFFFFFFFu, damaged},  {6, 1000000, damaged},    {9, 0x80000000u, damaged},  {10, 5, damaged},
        {11, 357913942, "Vec too large, -gameworld.auxcams_vec"},
        {11, 357913941, damaged},
        {12, 2606170, "Vec too large, -gameworld.models_vec"},
        {13, 3214796, "Vec too large, -gameworld.octreenodes_vec"},
        {14, 35791395, "Vec too large, -gameworld.lightobjects_vec"},
        {15, 9099507, "Vec too large, -gameworld.worldammunitionpacks_vec"},
        {16, 9099507, "Vec too large, -gameworld.worldsmallhealthpacks_vec"},
        {17, 9099507, "Vec too large, -gameworld.worldlettersprops_vec"},
        {18, 9256396, "Vec too large, -gameworld.worldvaluables_vec"},
        {19, 8388608, "Vec too large, -gameworld.worldbackpacks_vec"},
        {20, 5368710, "Vec too large, -gameworld.worldweapons"},
        {21, 2508743, "Vec too large, -gameworld.scenedoors"},
        {22, 3991606, "Vec too large, -gameworld.sniperboxes_vec"},
        {23, 0xFFFFFFFFu, damaged},
        {24, 0xFFFFFFFFu, damaged},
        {27, 1073741824, "Vec too large, -gameworld.hudflash.flash_texid_vec"},
        {28, 1073741824, "Vec too large, -gameworld.gunblast_texids_vec"},
        {28, 1, damaged},
    };
    for (const auto& c : cases) {
        platform::headless::clearmessageboxes();
        // Subtracting 2 turns a section number counted from 1 into the index of the end before it.
        // Section 1 has no such end and so cannot be a case here.
        const std::size_t at = ends[static_cast<std::size_t>(c.section - 2)];
        // Makes sure the offset really points at a count before it is overwritten; the minimal
        // level has nothing in the other sections tried here.
        ASSERT_EQ(getu32(bytes, at), c.section == 13 ? 1u : 0u) << c.section;   // the root leaf
        // Each case patches its own copy, so a refusal comes from that one count and not from an
        // earlier case.
        Bytes patched = bytes;
        putu32(patched, at, c.count);
        CScene scene;
        std::uint32_t limit = 0;
        EXPECT_FALSE(load(level, patched, scene, limit)) << c.section;
        EXPECT_EQ(errorboxtexts(), std::vector<std::string>{c.message}) << c.section << " " << c.count;
        expectempty(scene);
    }
}

TEST_F(LevelFileTest, ExtraSkyBoxReferencesArePassedOver)
{
    LevelDescription level = samplelevel::makefloorlevel();
    std::vector<std::size_t> ends;
    Bytes bytes = writelevel(level, &ends);
    // A second reference (to a file that does not exist) after the first.
    const std::size_t sky = ends[21];
    // Section 23 opens with its reference count, raised here from 1 to 2. The first name lies at
    // sky + 4 and takes kLevelNameBytes, so the second belongs right behind it.
    putu32(bytes, sky, 2);
    const Bytes extra(kLevelNameBytes, 'x');
    // The name is inserted, not written over what follows, so the later sections stay whole. They
    // can only be read correctly if the reader steps over exactly one more name.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(sky + 4 + kLevelNameBytes), extra.begin(), extra.end());
    CScene scene;
    std::uint32_t limit = 0;
    ASSERT_TRUE(load(level, bytes, scene, limit));
    EXPECT_EQ(scene.skybox.texid, level.scene.skybox.texid);
    EXPECT_EQ(scene.maps_vec, level.scene.maps_vec);   // no entry, no image load
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

TEST_F(LevelFileTest, InconsistentLevelIsRefusedAndLeavesTheSceneEmpty)
{
    LevelDescription level = samplelevel::makefloorlevel();
    // The level has a single valuable template, so 0 is the only valid index. The file itself is
    // complete; the refusal has to come from checking the value, not from running out of bytes.
    level.scene.worldaccess.valuables_vec[0].propertyindex = 3;
    // The file says 9 and the caller holds 4. The 4 must survive, since a refused level hands
    // nothing over.
    level.npclimit = 9;
    CScene scene;
    std::uint32_t limit = 4;
    EXPECT_FALSE(load(level, writelevel(level), scene, limit));
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{
                              "Bad level data: valuable placement 0: template 3 is not below 1 templates"});
    EXPECT_EQ(limit, 4u);
    expectempty(scene);
}

// Adds a scratch folder for tests that load from disk, and sets the global npcmaximum to 3 so that
// a test can tell a limit taken from the file from one left alone.
class LevelDirectoryTest : public LevelFileTest {
protected:
    void SetUp() override
    {
        // The override hides the base SetUp, so the platform reset has to be called from here.
        LevelFileTest::SetUp();
        npcmaximum = 3;
    }

    const testsupport::ScratchFolder dir{"levelfile_test"};
};

TEST_F(LevelDirectoryTest, LoadsTheLevelFileThenLooksForTheGrid)
{
    const LevelDescription level = samplelevel::makefloorlevel();
    ASSERT_TRUE(writelevelfile(dir.str(), level));
    auto app = std::make_unique<COGL>();
    app->gameworld.maps_vec = level.scene.maps_vec;
    // A nonzero value means that the installation is running, and a new COGL starts that way, as
    // the second half of this test relies on. An ordinary load that should look for the grid needs
    // it cleared first.
    app->makeworldgbn.busy = 0;
    EXPECT_TRUE(loadlevelbin(*app, dir.str()));
    EXPECT_EQ(app->gameworld.octreenodes_vec.size(), 1u);
    // The 3 from SetUp has been replaced by the limit stored in the file.
    EXPECT_EQ(npcmaximum, 0u);
    // No grid file beside it: its reader says so and the level stays loaded.
    EXPECT_EQ(errorboxtexts(), std::vector<std::string>{"Cannot open output bin file."});

    // During the installation the grid is not looked for.
    platform::headless::clearmessageboxes();
    auto installing = std::make_unique<COGL>();
    installing->gameworld.maps_vec = level.scene.maps_vec;
    EXPECT_TRUE(loadlevelbin(*installing, dir.str()));
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

TEST_F(LevelDirectoryTest, MissingLevelFileIsRefused)
{
    auto app = std::make_unique<COGL>();
    EXPECT_FALSE(loadlevelbin(*app, (dir / "nothere").string()));
    // An empty folder name is refused just like a folder that does not exist, with a box of its
    // own.
    EXPECT_FALSE(loadlevelbin(*app, ""));
    EXPECT_EQ(errorboxtexts(),
              (std::vector<std::string>{"Cannot open output bin file.", "Cannot open output bin file."}));
    // The 3 from SetUp is still there: a load that fails does not touch the global limit.
    EXPECT_EQ(npcmaximum, 3u);
    expectempty(app->gameworld);
}

} // namespace

} // namespace GAME_TEST_FILE
