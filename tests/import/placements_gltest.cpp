/*
 * Checks how loadworldaccessories() turns the nodes of a text file into placed objects in a scene.
 * The fixture fills a scene with templates and opens a headless graphics context. Each test then
 * builds node names, writes them to a scratch file, loads it, and compares the placements in
 * scene.worldaccess and the recorded message boxes. Placements refer to templates by index, so the
 * expected numbers depend on the order in which the fixture adds them. Backpack contents also
 * depend on the headless tick, which has to be set before the load.
 */
#include "import/itemimport.h"

#include "base/random.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/scene.h"
#include "tests/common/boxes.h"
#include "tests/import/support/nodefile.h"
#include "tests/common/scratchfolder.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using importtest::near;
using importtest::node;

// The tests expect this box once for each node that finds no template. It is compared as a whole
// string, so the wording has to match the loader's exactly.
const std::string unplaced = "ERROR: Error loading world accessories at: loadworldaccessories()";

// One triangle in the x-z plane, textured with `texid`.
CModel trianglemesh(std::uint32_t texid)
{
    CModel m;
    m.verts_vec = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    m.vertnormals_vec = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    CTriangle& t = m.trifaces_vec.emplace_back();
    t.vertindices = {0, 1, 2};
    t.normalindices = {0, 1, 2};
    // The id goes into the first layer of the first texture. The texid checks expect a placement
    // to carry this number, or 0 when its template's mesh has no layers.
    m.textures_vec.emplace_back().texturesex_vec.emplace_back().texture = texid;
    return m;
}

class Placements : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a context.
        ASSERT_TRUE(platform::headless::createcontext(2, 2));
        folder.writeimages({"images/page.tga"});
        // The order fixes the expected propertyindex: RIGHT_BARETTA is 0 and AK is 1.
        for (const auto& [name, type] : std::vector<std::pair<const char*, int>>{{"RIGHT_BARETTA", 0}, {"AK", 4}}) {
            CWeaponProperties& w = scene.worldweapons.emplace_back();
            w.name = name;
            w.weapontype = type;
            w.weaponmesh = trianglemesh(11);
        }
        // Two packs share weapon type 4 with different stocks, so a test can tell which one was
        // taken: 30 means the first match, 60 the second.
        for (const auto& [name, type, stock] :
             std::vector<std::tuple<const char*, int, int>>{{"beretta", 0, 15}, {"ak47", 4, 30}, {"ak47b", 4, 60},
                                                             {"uzi", 3, 50}}) {
            CAmmunitionPackProperties& a = scene.worldammunitionpacks_vec.emplace_back();
            a.name = name;
            a.weapontype = type;
            a.fullstock = stock;
            a.ammunitionpackmesh = trianglemesh(12);
        }
        scene.worldsmallhealthpacks_vec.emplace_back().name = "healthpack";
        CLetterProperties& letter = scene.worldlettersprops_vec.emplace_back();
        // The name itself contains hyphens, the character that also separates the fields of a node
        // name.
        letter.name = "mission_letter-MISSION_LETTER-";
        letter.lettermesh = trianglemesh(13);
        for (const char* name : {"vase", "ring"})
            scene.worldvaluables_vec.emplace_back().name = name;
    }
    void TearDown() override
    {
        // Textures belong to the graphics context, so they are deleted while it still exists.
        deletetextures(scene.maps_vec);
        platform::headless::destroycontext();
    }
    void load(const std::string& text)
    {
        authoringtext::writetext(folder / "worldaccess_data.tmf", text);
        // The first name is never written, so every load also covers a listed file that does not
        // exist.
        loadworldaccessories(scene, {"missing.tmf", "worldaccess_data.tmf"});
    }

    testsupport::WorkingFolder folder;
    CScene scene;
};

TEST_F(Placements, KindsAndFields)
{
    // The nodes mix ordinary names with edge cases: a weapon placed through a LETTER node, an
    // ammunition pack with no template, a worth that is not a number, and two letters sharing one
    // page image.
    load(node("LETTER-AK-0-WEAPON-") + node("WEAPON-NULL-1") + node("AMMUNITIONPACK-ak47b-") +
         node("AMMUNITIONPACK-m16-") + node("SMALLHEALTHPACK-healthpack-") + node("VALUABLE-250-ring-") +
         node("VALUABLE-abc-vase-") +
         node("LETTER-mission_letter-MISSION_LETTER-0-FILENAME_images/page.tga-") +
         node("LETTER-mission_letter-MISSION_LETTER-0-FILENAME_images/page.tga-") +
         node("LETTER-mission_letter-MISSION_LETTER-0-"));
    const auto& world = scene.worldaccess;
    ASSERT_EQ(world.weapons_vec.size(), 2u);
    EXPECT_EQ(world.weapons_vec[0].propertyindex, 1);
    EXPECT_EQ(world.weapons_vec[0].weapontype, 4);
    EXPECT_EQ(world.weapons_vec[0].ammunition, 30);  // the first AK magazine
    EXPECT_EQ(world.weapons_vec[0].texid, 11u);
    EXPECT_EQ(world.weapons_vec[1].propertyindex, 0);
    EXPECT_EQ(world.weapons_vec[1].ammunition, 15);

    ASSERT_EQ(world.ammunitionpacks_vec.size(), 2u);
    EXPECT_EQ(world.ammunitionpacks_vec[0].propertyindex, 2);
    EXPECT_EQ(world.ammunitionpacks_vec[0].amount, 60);
    EXPECT_EQ(world.ammunitionpacks_vec[0].weapontype, 4);
    EXPECT_EQ(world.ammunitionpacks_vec[1].propertyindex, 0);  // no such template: the first
    EXPECT_EQ(world.ammunitionpacks_vec[1].amount, 15);

    ASSERT_EQ(world.smallhealthpacks_vec.size(), 1u);
    EXPECT_EQ(world.smallhealthpacks_vec[0].texid, 0u);  // a mesh without layers

    ASSERT_EQ(world.valuables_vec.size(), 2u);
    EXPECT_EQ(world.valuables_vec[0].worth, 250);
    EXPECT_EQ(world.valuables_vec[0].propertyindex, 1);
    // The text "abc" gives a worth of 0, and the valuable is still placed.
    EXPECT_EQ(world.valuables_vec[1].worth, 0);
    EXPECT_EQ(world.valuables_vec[1].propertyindex, 0);

    ASSERT_EQ(world.letters_vec.size(), 3u);
    EXPECT_EQ(world.letters_vec[0].propertyindex, 0);
    EXPECT_EQ(world.letters_vec[0].missionflag, 0);
    EXPECT_EQ(world.letters_vec[0].texid, 13u);
    // Each letter loads its page anew.
    ASSERT_EQ(scene.maps_vec.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(scene.maps_vec[i].path, "images/page.tga");
        EXPECT_EQ(scene.maps_vec[i].tag, "");
        EXPECT_NE(scene.maps_vec[i].texid, 0u);
        EXPECT_EQ(world.letters_vec[i].contenttexid, scene.maps_vec[i].texid);
    }
    // The last letter names no page, so it is placed without content. It accounts for the only
    // box; the unknown m16 pack and the worth "abc" raise none.
    EXPECT_EQ(world.letters_vec[2].contenttexid, 0u);
    EXPECT_EQ(testsupport::boxes(), std::vector<std::string>{"ERROR: Error reading letter content: loadworldaccessories()"});
}

TEST_F(Placements, PoseMovesTheMeshIntoTheWorld)
{
    load(node("WEAPON-AK-", "1.0\t2.0\t3.0") + node("WEAPON-AK-", "1.0\t2.0\t3.0", "3.14159265\t0.0\t0.0\t1.0"));
    const auto& plain = scene.worldaccess.weapons_vec.at(0);
    // File coordinates (x, y, z) become (x, z, -y) in the world, so 1, 2, 3 is placed at 1, 3, -2.
    EXPECT_EQ(plain.position, (CVector3f{1, 3, -2}));
    CMatrix4x4f translation;
    translation.at(0, 3) = 1.0f;
    translation.at(1, 3) = 3.0f;
    translation.at(2, 3) = -2.0f;
    EXPECT_EQ(plain.worldmatrix, translation);
    EXPECT_EQ(plain.model.verts_vec[1], (CVector3f{2, 3, -2}));

    const auto& turned = scene.worldaccess.weapons_vec.at(1);
    EXPECT_EQ(turned.position, (CVector3f{1, 3, -2}));
    // The second node's rotation is an angle followed by an axis. The file's z axis becomes the
    // world's y axis, so half a turn negates x and z and leaves y alone.
    const CVector3f columns[3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(near({turned.worldmatrix.at(0, c), turned.worldmatrix.at(1, c), turned.worldmatrix.at(2, c)},
                         columns[c]))
            << c;
    // Corner (1, 0, 0) turns to (-1, 0, 0) and then moves by (1, 3, -2) to (0, 3, -2). The
    // comparison is approximate because the angle is a rounded pi.
    EXPECT_TRUE(near(turned.model.verts_vec[1], {0, 3, -2}));
    EXPECT_TRUE(near(turned.model.verts_vec[2], {1, 3, -3}));
    // (C - A) x (B - A): the opposite of the mesh readers' planes; normals summed raw, then unit.
    const CTriangle& tri = turned.model.trifaces_vec[0];
    // With A (1, 3, -2), B (0, 3, -2) and C (1, 3, -3), C - A is (0, 0, -1) and B - A is (-1, 0,
    // 0). Their cross product is (0, 1, 0), and w is minus its dot product with A, -3.
    EXPECT_TRUE(near({tri.plane.equation.x, tri.plane.equation.y, tri.plane.equation.z}, {0, 1, 0}));
    EXPECT_NEAR(tri.plane.equation.w, -3.0f, 1e-5f);
    EXPECT_EQ(tri.plane.negequation, CVector4f{});
    for (const CVector3f& n : turned.model.vertnormals_vec)
        EXPECT_TRUE(near(n, {0, 1, 0}));
    // The template keeps its own mesh.
    EXPECT_EQ(scene.worldweapons[1].weaponmesh.verts_vec[1], (CVector3f{1, 0, 0}));
}

TEST_F(Placements, UnmatchedTemplatesArePassedOver)
{
    // The AK node comes last to show that loading goes on after the six that fail.
    load(node("WEAPON-M16-") + node("BACKPACK-NULL-") + node("LAMP-x-") + node("VALUABLE-5-") +
         node("LETTER-mission_letter-") + node("SMALLHEALTHPACK-null-") + node("WEAPON-AK-"));
    EXPECT_EQ(testsupport::boxes(), std::vector<std::string>(6, unplaced));
    const auto& world = scene.worldaccess;
    EXPECT_TRUE(world.backpacks_vec.empty());
    EXPECT_TRUE(world.valuables_vec.empty());
    EXPECT_TRUE(world.letters_vec.empty());
    EXPECT_TRUE(world.smallhealthpacks_vec.empty());
    ASSERT_EQ(world.weapons_vec.size(), 1u);
    EXPECT_EQ(world.weapons_vec[0].propertyindex, 1);

    // Without ammunition templates even the first one is not there.
    scene.worldammunitionpacks_vec.clear();
    // Boxes accumulate, so the earlier six are dropped before the next comparison.
    platform::headless::clearmessageboxes();
    load(node("AMMUNITIONPACK-ak47-"));
    EXPECT_TRUE(world.ammunitionpacks_vec.empty());
    EXPECT_EQ(testsupport::boxes(), std::vector<std::string>{unplaced});
}

// The contents the tick gives, drawn the plain way.
std::vector<CScene::CWorldAccess::CWorldBackPack::CAmmunitionPack> expectedcontents(const CScene& scene,
                                                                                      std::uint32_t tick)
{
    gamesrand(tick);
    // The first draw after seeding picks one of five fill counts, so the scene's list needs at
    // least five entries.
    const int count = scene.backpackfillcounts_vec[static_cast<std::size_t>(gamerand()) % 5];
    // The copy lives outside the loop on purpose: each round shuffles the order left by the round
    // before, not the template order.
    std::vector<CAmmunitionPackProperties> packs = scene.worldammunitionpacks_vec;
    std::vector<CScene::CWorldAccess::CWorldBackPack::CAmmunitionPack> contents;
    for (int i = 0; i < count; ++i) {
        // Every round has its own seed; at tick 1000 the third entry uses 1002.
        gamesrand(tick + static_cast<std::uint32_t>(i));
        for (std::size_t j = 1; j < packs.size(); ++j)
            std::swap(packs[j], packs[static_cast<std::size_t>(gamerand()) % (j + 1)]);
        auto& entry = contents.emplace_back();
        entry.weapontype = packs[0].weapontype;
        entry.amount = packs[0].fullstock;
        // The index is that of the first template with the drawn weapon type, not of the drawn
        // pack. Drawing ak47b gives amount 60 but index 1, that of ak47. These numbers must follow
        // the fixture's pack table.
        entry.propertyindex = packs[0].weapontype == 4 ? 1 : packs[0].weapontype == 0 ? 0 : 3;
    }
    return contents;
}

TEST_F(Placements, BackpackContentsFollowTheTick)
{
    scene.worldbackpacks_vec.emplace_back().name = "pack";
    // Counts the packs that got contents, so the test cannot pass on empty lists alone.
    std::size_t filled = 0;
    for (std::uint32_t tick = 1000; tick < 1040; ++tick) {
        platform::headless::settick(tick);
        // Emptied before each load so that at(0) is the pack made for this tick.
        scene.worldaccess.backpacks_vec.clear();
        load(node("BACKPACK-NULL-"));
        const auto& pack = scene.worldaccess.backpacks_vec.at(0);
        EXPECT_EQ(pack.quantity, 1);
        EXPECT_EQ(pack.texid, 0u);
        EXPECT_EQ(pack.contents_vec, expectedcontents(scene, tick)) << tick;
        filled += pack.contents_vec.empty() ? 0 : 1;
    }
    EXPECT_GT(filled, 0u);

    // With no ammunition templates a backpack is still placed, but stays empty whatever count the
    // tick draws.
    scene.worldammunitionpacks_vec.clear();
    scene.worldaccess.backpacks_vec.clear();
    for (std::uint32_t tick = 1000; tick < 1010; ++tick) {
        platform::headless::settick(tick);
        load(node("BACKPACK-pack-"));
    }
    for (const auto& pack : scene.worldaccess.backpacks_vec) {
        EXPECT_TRUE(pack.contents_vec.empty());
        EXPECT_EQ(pack.quantity, 1);
    }
    // Covers both halves of the test: a backpack with nothing to fill it is not reported as an
    // error.
    EXPECT_TRUE(testsupport::boxes().empty());
}

} // namespace

} // namespace GAME_TEST_FILE
