/*
 * Feeds small weapon and item property files, written into a scratch folder, to the item importer
 * and checks the templates that land in a scene. The fixture owns one triangle mesh, its material
 * and images, and a GL context that must exist while textures are created and deleted. Each test
 * builds its text, runs a loader and then compares the template fields, the scene's texture table
 * and the message boxes shown. The keyword order in the text matters, because a line that is
 * absent or out of place leaves what follows it unread.
 */
#include "import/itemimport.h"

#include "anim/animotions.h"
#include "platform/headless/headless.h"
#include "render/texturetable.h"
#include "scene/scene.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

// One motion per keyword, in the order the weapon file gives them. The last names a walking motion
// on purpose: the full-file test expects it to come back as NONE.
const std::vector<std::string> motionlines = {
    "*UNHOLSTER_1_ANIMO\tUNHOLSTER_AK_1", "*UNHOLSTER_2_ANIMO\tUNHOLSTER_AK_2",
    "*UNHOLSTER_POSE_ANIMO\tAK_HOLD_POSTURE1", "*TOTARGET_ANIMO\tAK_TOFIRE",
    "*TARGET_POSE_ANIMO\tAK_FIRE_POSTURE", "*FROMTARGET_ANIMO\tAK_FROMFIRE",
    "*HOLSTER_1_ANIMO\tHOLSTER_AK_1", "*HOLSTER_2_ANIMO\tHOLSTER_AK_2",
    "*WEAPON_RELOAD_ANIMO\tRELOAD_AK", "*WEAPON_FIRING_ANIMO\tWALK_FORWARD"};

// Shares one mesh, folder and scene between the helpers and the test body. GoogleTest builds a new
// fixture for each test, so templates and textures don't carry over.
class ItemTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // Comes before any load, since the loaders create textures and the tests check their ids.
        ASSERT_TRUE(platform::headless::createcontext(2, 2));
        folder.writeimages({"images/hud.tga", "images/hole.tga", "images/spark.tga", "images/skin.tga"});
        write("skin.mat", authoringtext::materialfile("images/skin.tga", 1));
        // The mesh names this file by the same relative path it was written under, and its image
        // becomes the last texture entry of a full weapon.
        mesh.materialfiles = {"skin.mat"};
        // The node sits away from the origin so that a missed subtraction shows. Vertex 1 at (11,
        // 20, 30) turns into (11, 30, -20) in engine axes, and less the node (10, 30, -20) that
        // leaves (1, 0, 0).
        mesh.nodepos = {10, 20, 30};
        mesh.verts = {{10, 20, 30}, {11, 20, 30}, {10, 20, 31}};
        mesh.faces = {{0, 1, 2}};
    }
    void TearDown() override
    {
        // The texture ids belong to the context, so they are deleted while it still exists.
        deletetextures(scene.maps_vec);
        platform::headless::destroycontext();
    }
    void write(const std::string& name, const std::string& text) const
    {
        authoringtext::writetext(folder / name, text);
    }
    // A weapon property file; `skip` leaves out the lines that start with it.
    std::string weaponfile(const std::string& name, const std::string& skip = "") const
    {
        // The order here is the order of the file. Moving a line would make the loader miss it or
        // the lines after it, so new lines need the right place.
        std::vector<std::string> lines = {"*NAME\t" + name,
                                          "*HUDTEXTURE\timages/hud.tga",
                                          "*BILLBOARD_EFFX_POINT\t4.0\t5.0\t6.0",
                                          "*AMMU_ORIG_POINT\t1.0\t2.0\t3.0",
                                          "*MAX_AMMU\t30",
                                          "*MAX_DIST\t500.5",
                                          "*HEALTH_IMPACT\t12.5",
                                          "*REJENERATE_TIME\t90.5",
                                          "*WEAPON_GRADE\t7"};
        lines.insert(lines.end(), motionlines.begin(), motionlines.end());
        // Two decals of five lines each, matching the declared count of 2: image, length, width,
        // fade threshold and lifetime.
        for (const char* line : {"*DECALS_COUNT\t2", "*TEXT_FILENAME\timages/hole.tga", "*LENGTH\t1.5", "*WIDTH\t2.5",
                                 "*FADETIMETHRESH\t300", "*TIMETOLIVE\t4000", "*TEXT_FILENAME\timages/spark.tga",
                                 "*LENGTH\t1.0", "*WIDTH\t1.0", "*FADETIMETHRESH\t1", "*TIMETOLIVE\t2"})
            lines.push_back(line);
        std::string text;
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test. An empty prefix would match every line, hence the separate check.
        // "*HOLSTER_1_ANIMO" doesn't drop "*UNHOLSTER_1_ANIMO", because the asterisk is part of
        // the prefix.
        for (const std::string& line : lines)
            if (skip.empty() || line.rfind(skip, 0) != 0)
                text += line + "\n";
        // The mesh block closes the file, which makes an empty mesh a sign that reading stopped
        // earlier.
        return text + authoringtext::block(mesh);
    }

    testsupport::WorkingFolder folder;
    authoringtext::Mesh mesh;
    CScene scene;
};

TEST_F(ItemTemplates, FullWeaponFile)
{
    write("AK.env", weaponfile("AK"));
    // A decal image already in the table under another tag is shared.
    scene.maps_vec.emplace_back("images/spark.tga", "MODEL-BILLBOARD").texid = 99;
    loadweaponproperties(scene, {"AK.env"});
    ASSERT_EQ(scene.worldweapons.size(), 1u);
    const CWeaponProperties& w = scene.worldweapons[0];
    EXPECT_EQ(w.name, "AK");
    // The type follows from the weapon's name: across these tests SHOTGUN gives 2, UZI 3, AK 4 and
    // a name that matches none gives 5.
    EXPECT_EQ(w.weapontype, 4);
    EXPECT_EQ(w.shotsound, "sounds/ak_shot.wav");
    EXPECT_EQ(w.maxammunition, 30);
    EXPECT_EQ(w.range, 500.5f);
    EXPECT_EQ(w.healthimpact, 12.5f);
    EXPECT_EQ(w.regeneratetime, 90.5f);
    EXPECT_EQ(w.weapongrade, 7);
    EXPECT_EQ(w.unholster1_animo, UNHOLSTER_AK_1);
    EXPECT_EQ(w.totarget_animo, AK_TOFIRE);
    EXPECT_EQ(w.holster2_animo, HOLSTER_AK_2);
    EXPECT_EQ(w.reload_animo, RELOAD_AK);
    EXPECT_EQ(w.firing_animo, NONE);  // not a weapon motion
    // Points relative to the mesh node: (1, 3, -2) - (10, 30, -20).
    EXPECT_EQ(w.ammuorigpoint, (CVector3f{-9, -27, 18}));
    // The point (4, 5, 6) becomes (4, 6, -5) in engine axes, and less the node (10, 30, -20) that
    // is (-6, -24, 15).
    EXPECT_EQ(w.billboardeffxpoint, (CVector3f{-6, -24, 15}));
    ASSERT_EQ(w.decaldata_vec.size(), 2u);
    EXPECT_EQ(w.decaldata_vec[0].length, 1.5f);
    EXPECT_EQ(w.decaldata_vec[0].width, 2.5f);
    EXPECT_EQ(w.decaldata_vec[0].fadetimethresh, 300);
    EXPECT_EQ(w.decaldata_vec[0].timetolive, 4000);
    // The id comes from the entry put in before the load, so decals are matched by image path and
    // not by tag.
    EXPECT_EQ(w.decaldata_vec[1].texid, 99u);
    EXPECT_EQ(w.weaponmesh.trifaces_vec.size(), 1u);
    EXPECT_EQ(w.weaponmesh.indexcount, 3u);
    EXPECT_EQ(w.weaponmesh.verts_vec[1], (CVector3f{1, 0, 0}));

    // The entry put in beforehand, then the heads-up image, the first decal and the mesh's skin.
    // The second decal adds none.
    ASSERT_EQ(scene.maps_vec.size(), 4u);
    EXPECT_EQ(scene.maps_vec[1].tag, "WEAPON-HUDTEXTURE");
    EXPECT_EQ(scene.maps_vec[1].texid, w.hudtexid);
    EXPECT_NE(w.hudtexid, 0u);
    EXPECT_EQ(scene.maps_vec[2].tag, "DECAL");
    EXPECT_EQ(scene.maps_vec[2].path, "images/hole.tga");
    EXPECT_EQ(scene.maps_vec[2].texid, w.decaldata_vec[0].texid);
    EXPECT_EQ(scene.maps_vec[3].path, "images/skin.tga");
    EXPECT_TRUE(testsupport::boxes().empty());
}

// The weapon's name line also carries a light file and an emitter file, each between its marker
// and a closing dash. Both are cut from the stored name, so the type and the shot sound still come
// from plain "AK".
TEST_F(ItemTemplates, NameWithTagsKeepsTypeSoundAndReadsBothFiles)
{
    write("ak.lgt", "*TIMETOLIVE\t150\n*MAXDIST\t40\n*CONST_ATT\t1\n*LINEAR_ATT\t0\n*QUAD_ATT\t0\n"
                    "*LIGHT_COLOR\t1.0\t0.5\t0.25\n");
    std::string emitter = "*PARTICLEEMITTERS_COUNT\t1\n*GESTATIONPERIOD\t50\n*EMITTERBILLBOARDS_COUNT\t1\n";
    // Each of these keywords is given with the value 0, so the emitter reader finds its line and
    // goes on to the texture list.
    for (const char* keyword : {"*FADE", "*FADETIME", "*W", "*L", "*HASANIMPATH", "*HASCONSTRAINTAXIS", "*HASWANIM",
                                "*HASLANIM", "*ISPOLYLINE_QSTRIPS", "*POLYLINE_QSTRIPS_COUNT", "*ANIMATE_MATRIX",
                                "*ANIMATE_TEXTURES", "*PATHDISPL_FRAC", "*PATHTHRESHTIME", "*PATHMOVEUPDOWN", "*MAX_W",
                                "*MAX_L", "*QSTRIPWIDTH", "*SCALE", "*ROTANGLE", "*TRANSL_AMOUNT_X", "*TRANSL_AMOUNT_Y",
                                "*TIMETOLIVE", "*UPDATE_MATRIX_THRESHTIME", "*UPDATE_TEXTURES_THRESHTIME"})
        emitter += std::string(keyword) + "\t0\n";
    write("ak.pe", emitter + "*TEXTURES_COUNT\t1\n*FILE\timages/spark.tga\n");
    write("AK.env", weaponfile("AK-LIGHTFILE_ak.lgt-_PEFILE_ak.pe"));
    // Neither of the two files named here exists. Each costs one message box, and the weapon is
    // still added with its type.
    write("UZI.env", weaponfile("UZI-LIGHTFILE_nolight-_PEFILE_noemitters"));
    loadweaponproperties(scene, {"AK.env", "UZI.env"});
    ASSERT_EQ(scene.worldweapons.size(), 2u);
    const CWeaponProperties& ak = scene.worldweapons[0];
    EXPECT_EQ(ak.name, "AK");
    EXPECT_EQ(ak.weapontype, 4);
    EXPECT_EQ(ak.shotsound, "sounds/ak_shot.wav");
    EXPECT_EQ(ak.muzzlelight.lifetime, 150.0f);
    EXPECT_EQ(ak.muzzlelight.color, (CVector3f{1.0f, 0.5f, 0.25f}));
    ASSERT_EQ(ak.particleemittermanager.particleemitter_vec.size(), 1u);
    const auto& emitted = ak.particleemittermanager.particleemitter_vec[0].emitterbillboards;
    ASSERT_EQ(emitted.size(), 1u);
    // The emitter's image is the first entry of the table, so the emitter file is read before the
    // weapon's own heads-up image is loaded.
    EXPECT_EQ(scene.maps_vec.at(0).tag, "MODEL-BILLBOARD");
    EXPECT_EQ(emitted[0].texture_ids_vec, (std::vector<std::uint32_t>{scene.maps_vec[0].texid}));
    // Reading of the weapon file goes on after the two side files, down to its decals.
    EXPECT_EQ(ak.decaldata_vec.size(), 2u);
    EXPECT_EQ(scene.worldweapons[1].weapontype, 3);
    EXPECT_EQ(testsupport::boxes(), (std::vector<std::string>{"ERROR: Error Opening Muzzle light file",
                                                               "ERROR: Error Loading Weapon Emitter Bill Board file"}));
}

// With one motion line left out, the values before it are kept and all those after it stay at
// their defaults, even though their lines are in the file.
TEST_F(ItemTemplates, MissingHolsterMotionEndsTheFile)
{
    write("AK.env", weaponfile("AK", "*HOLSTER_1_ANIMO"));
    loadweaponproperties(scene, {"AK.env"});
    const CWeaponProperties& w = scene.worldweapons.at(0);
    EXPECT_EQ(w.fromtarget_animo, AK_FROMFIRE);
    for (std::int32_t id : {w.holster1_animo, w.holster2_animo, w.reload_animo, w.firing_animo})
        EXPECT_EQ(id, NONE);
    EXPECT_TRUE(w.decaldata_vec.empty());
    EXPECT_TRUE(w.weaponmesh.verts_vec.empty());
    EXPECT_EQ(w.weaponmesh.indexcount, 0u);
}

TEST_F(ItemTemplates, EmptyAndMissingWeaponFiles)
{
    for (const char* name : {"RIGHT_BARETTA", "SHOTGUN", "UZI", "AK"})
        write(std::string(name) + ".env", weaponfile(name));
    write("empty.env", "");
    // Six names give five templates: DESERT_EAGLE.env was never written and is skipped without
    // leaving a gap, so SHOTGUN moves up to index 1. The empty file does open and gets a template
    // of defaults.
    loadweaponproperties(scene, {"RIGHT_BARETTA.env", "DESERT_EAGLE.env", "SHOTGUN.env", "UZI.env", "AK.env",
                                 "empty.env"});
    ASSERT_EQ(scene.worldweapons.size(), 5u);
    EXPECT_EQ(scene.worldweapons[1].name, "SHOTGUN");
    EXPECT_EQ(scene.worldweapons[1].weapontype, 2);
    const CWeaponProperties& empty = scene.worldweapons[4];
    EXPECT_EQ(empty.weapontype, 5);
    EXPECT_EQ(empty.shotsound, "");
    for (std::int32_t id : {empty.unholster1_animo, empty.targetpose_animo, empty.firing_animo})
        EXPECT_EQ(id, NONE);
    EXPECT_TRUE(empty.decaldata_vec.empty());
    EXPECT_EQ(empty.weaponmesh.indexcount, 0u);
    EXPECT_EQ(empty.hudtexid, 0u);
    // Every file appends its own heads-up record; the decals share one per image.
    std::vector<std::string> paths;
    for (const CMaps& entry : scene.maps_vec)
        if (entry.tag == "WEAPON-HUDTEXTURE")
            paths.push_back(entry.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"images/hud.tga", "images/hud.tga", "images/hud.tga",
                                               "images/hud.tga", ""}));
    // Two weapons with the same heads-up image hold separate textures, while their equal decal
    // images share one id.
    EXPECT_NE(scene.worldweapons[0].hudtexid, scene.worldweapons[1].hudtexid);
    EXPECT_EQ(scene.worldweapons[0].decaldata_vec[0].texid, scene.worldweapons[3].decaldata_vec[0].texid);
}

TEST_F(ItemTemplates, ItemKinds)
{
    // The defaults describe an item that isn't ammunition and was read to its end. A false `mesh`
    // or `hud` means that part must have stayed empty.
    struct Case {
        ItemKind kind;
        std::string text;
        std::string tag;
        std::string name;
        std::int32_t weapontype = 5;
        std::int32_t fullstock = 0;
        std::uint8_t mission = 0;
        bool mesh = true;
        bool hud = true;
    };
    const std::string hud = "*HUDTEXTURE\timages/hud.tga\n";
    const std::string block = authoringtext::block(mesh);
    // Type matching takes the whole name: "AK" gives 4 and "AK47" gives 5. The letter flag needs
    // the upper-case marker, so "letter-mission_letter-" stays 0. Unlike a weapon's tags, the
    // marker remains in the stored name.
    const std::vector<Case> cases = {
        {ItemKind::ammunitionpack, "*WEAPON_NAME\tAK\n*AMMU_STOCK_FULL\t30\n" + hud + "*NODE_NAME\tak47\n" + block,
         "AMMUNITION-HUDTEXTURE", "ak47", 4, 30},
        {ItemKind::ammunitionpack, "*WEAPON_NAME\tAK47\n*AMMU_STOCK_FULL\t30\n" + hud + "*NODE_NAME\tak47\n" + block,
         "AMMUNITION-HUDTEXTURE", "ak47", 5, 30},
        // Without its stock the rest of the file is not found.
        {ItemKind::ammunitionpack, "*WEAPON_NAME\tUZI\n" + hud + "*NODE_NAME\tuzi\n" + block,
         "AMMUNITION-HUDTEXTURE", "", 3, 0, 0, false, false},
        {ItemKind::smallhealthpack, hud + "*NODE_NAME\thealthpack\n" + block, "SMALLHEALTHPACK-HUDTEXTURE",
         "healthpack"},
        {ItemKind::letter, hud + "*NODE_NAME\tmission_letter-MISSION_LETTER-\n" + block, "LETTER-HUDTEXTURE",
         "mission_letter-MISSION_LETTER-", 5, 0, 1},
        {ItemKind::letter, hud + "*NODE_NAME\tletter-mission_letter-\n" + block, "LETTER-HUDTEXTURE",
         "letter-mission_letter-", 5, 0, 0},
        {ItemKind::valuable, hud + "*NODE_NAME\tvase\n" + block, "VALUABLE-HUDTEXTURE", "vase"},
        {ItemKind::backpack, hud + "*NODE_NAME\tpack\n" + block, "BACKPACK-HUDTEXTURE", "pack"},
        // The node name before the heads-up image is not found, nor is the mesh after it.
        {ItemKind::valuable, "*NODE_NAME\tvase\n" + hud + block, "VALUABLE-HUDTEXTURE", "", 5, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A scene of its own for each case keeps index 0 of every list and of the texture table
        // for the item under test.
        CScene s;
        // The file name plays no part in the letter flag.
        write("mission_letter-MISSION_LETTER-.env", c.text);
        // The missing file comes first, so a template added for it would take index 0 and make the
        // list too long.
        loaditemproperties(s, c.kind, {"missing.env", "mission_letter-MISSION_LETTER-.env"});
        ASSERT_EQ(s.maps_vec.size(), c.mesh ? 2u : 1u) << c.text;
        EXPECT_EQ(s.maps_vec[0].tag, c.tag);
        EXPECT_EQ(s.maps_vec[0].path, c.hud ? "images/hud.tga" : "");
        // Generic because each kind has its own list and template type. The mesh, name and texture
        // id are passed in, as their members are named differently.
        const auto check = [&](const auto& list, const std::string& name, std::uint32_t hudtexid, const CModel& m) {
            EXPECT_EQ(list.size(), 1u);
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(hudtexid, s.maps_vec[0].texid);
            EXPECT_EQ(hudtexid != 0, c.hud);
            EXPECT_EQ(m.indexcount, c.mesh ? 3u : 0u) << c.text;
            EXPECT_EQ(m.trifaces_vec.size(), c.mesh ? 1u : 0u);
        };
        switch (c.kind) {
        case ItemKind::ammunitionpack: {
            const auto& t = s.worldammunitionpacks_vec.at(0);
            check(s.worldammunitionpacks_vec, t.name, t.hudtexid, t.ammunitionpackmesh);
            EXPECT_EQ(t.weapontype, c.weapontype);
            EXPECT_EQ(t.fullstock, c.fullstock);
            break;
        }
        case ItemKind::smallhealthpack: {
            const auto& t = s.worldsmallhealthpacks_vec.at(0);
            check(s.worldsmallhealthpacks_vec, t.name, t.hudtexid, t.smallhealthpackmesh);
            break;
        }
        case ItemKind::letter: {
            const auto& t = s.worldlettersprops_vec.at(0);
            check(s.worldlettersprops_vec, t.name, t.hudtexid, t.lettermesh);
            EXPECT_EQ(t.missionletter, c.mission) << c.name;
            break;
        }
        case ItemKind::valuable: {
            const auto& t = s.worldvaluables_vec.at(0);
            check(s.worldvaluables_vec, t.name, t.hudtexid, t.valuablemesh);
            break;
        }
        case ItemKind::backpack: {
            const auto& t = s.worldbackpacks_vec.at(0);
            check(s.worldbackpacks_vec, t.name, t.hudtexid, t.backpackmesh);
            break;
        }
        }
        // TearDown only clears the fixture's scene, so the textures of this local one are deleted
        // here.
        deletetextures(s.maps_vec);
    }
}

// A heads-up record is added per file that opens, even an empty one, so with no files the texture
// table must stay empty too.
TEST_F(ItemTemplates, EmptyItemListAddsNothing)
{
    loadbackpackproperties(scene, {});
    EXPECT_TRUE(scene.worldbackpacks_vec.empty());
    EXPECT_TRUE(scene.maps_vec.empty());
}

} // namespace

} // namespace GAME_TEST_FILE
