/*
 * Checks how CScene behaves as a value: what a default scene holds, that copies share no storage
 * with their source, and that moves hand heap buffers over instead of duplicating them.
 * emptylevelrows turns the default state into named rows and expectrows reports them, so the same
 * list judges the start-up scene and a scene that has been unloaded. loadedscene builds an equal,
 * populated scene on each call. The copy test relies on that: it changes the copies in depth and
 * then compares the original with a second build that nothing has touched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "scene/scene.h"
#include "shell/ogl.h"

namespace GAME_TEST_FILE {

namespace {

// Growing or erasing from the scene's vectors must never deep-copy their elements.
static_assert(std::is_nothrow_move_constructible_v<CScene>);
static_assert(std::is_nothrow_move_assignable_v<CScene>);
// std::vector moves elements during reallocation only when their move constructor cannot throw or
// when they have no copy constructor. A user-declared copy constructor or destructor in one of
// these types would suppress the implicit move, and the check would then see the copy, which may
// throw, and stop the build.
static_assert(std::is_nothrow_move_constructible_v<CModelEx>);
static_assert(std::is_nothrow_move_constructible_v<CScene::CWorldAccess::CWorldBackPack>);

// One named check. The condition is already evaluated when the row is built, so a row must not
// index into a list that could be empty: the access would happen before anything is reported.
struct Row {
    std::string what;
    bool holds;
};

// EXPECT_TRUE does not end the test, so a single run lists every row that fails, each with the
// subject and its own text in the message.
void expectrows(const std::vector<Row>& rows, const std::string& subject)
{
    for (const Row& row : rows)
        EXPECT_TRUE(row.holds) << subject << ": " << row.what;
}

// Compares exactly, without a tolerance. That works here because the expected components are small
// whole numbers such as -40, which a float holds without rounding. A NaN component makes the
// result false.
bool eq(const CVector3f& a, float x, float y, float z) { return a.x == x && a.y == y && a.z == z; }

// Everything the empty level is made of.
std::vector<Row> emptylevelrows(const CScene& s)
{
    // Short names for nested parts of s. The rows store finished bool results, so nothing in the
    // returned vector refers back to the scene.
    const CScene::CAtmosphere::CFog& fog = s.atmosphere.fog;
    const CScene::CHUDflash& flash = s.hudflash;
    const CScene::CWorldAccess& items = s.worldaccess;
    // Both the start-up check and the unload check depend on these rows, so a new CScene field
    // stays unchecked in both until it gets a row here. The numbers in the row texts are only
    // labels and have to be kept in step with the conditions by hand.
    return {
        {"visible item lists empty",
         s.visibleweapons_vec.empty() && s.visiblebackpacks_vec.empty() && s.visibleammunitionpacks_vec.empty() &&
             s.visiblesmallhealthpacks_vec.empty() && s.visibleletters_vec.empty() && s.visiblevaluables_vec.empty()},
        {"menurequest 0", s.menurequest == 0},
        {"crosshair_texid 0", s.crosshair_texid == 0},
        {"fixedcamdelay 600000", s.fixedcamdelay == 600000},
        {"fixedcamstart 0", s.fixedcamstart == 0},
        {"sceneambient (0, 0, 0)", eq(s.sceneambient, 0, 0, 0)},
        {"floorprobe (0, -40, 0)", eq(s.floorprobe, 0, -40, 0)},
        {"downvector (0, -1, 0)", eq(s.downvector, 0, -1, 0)},
        {"squat-to-pick: done 0, kind -1", s.squotingtopick.done == 0 && s.squotingtopick.kind == -1},
        {"squat-to-pick: template and placement -1",
         s.squotingtopick.templateindex == -1 && s.squotingtopick.placementindex == -1},
        {"squat-to-pick: pick frame 33", s.squotingtopick.pickframe == 33},
        {"camera: mode 0, distance 125, look unset",
         s.camera.mode == 0 && s.camera.distance == 125.0f && eq(s.camera.look, 0, 0, 0)},
        {"billboards empty", s.billboardsmanager.billboards_vec.empty()},
        {"world items empty",
         items.weapons_vec.empty() && items.backpacks_vec.empty() && items.ammunitionpacks_vec.empty() &&
             items.smallhealthpacks_vec.empty() && items.letters_vec.empty() && items.valuables_vec.empty()},
        {"fog off and zero",
         fog.enabled == 0 && fog.skyboxfog == 0.0f && fog.color.x == 0.0f && fog.color.w == 0.0f &&
             fog.fogmode == 0 && fog.foghint == 0 && fog.density == 0.0f && fog.start == 0.0f && fog.end == 0.0f},
        {"level content empty",
         s.auxcams_vec.empty() && s.models_vec.empty() && s.octreenodes_vec.empty() && s.maps_vec.empty() &&
             s.lightobjects_vec.empty() && s.scenedoors.empty()},
        {"item templates empty",
         s.worldammunitionpacks_vec.empty() && s.worldsmallhealthpacks_vec.empty() &&
             s.worldlettersprops_vec.empty() && s.worldvaluables_vec.empty() && s.worldbackpacks_vec.empty() &&
             s.worldweapons.empty()},
        {"per-frame lists empty",
         s.visiblelights_vec.empty() && s.visibledoors_vec.empty() && s.visiblenpcs_vec.empty() &&
             s.collgeomcorrect_vec.empty() && s.visiblemodels_vec.empty()},
        {"backpack fill counts 0 3 5 7 10", s.backpackfillcounts_vec == std::vector<std::int32_t>{0, 3, 5, 7, 10}},
        {"lights, notices, bandits, snipers empty",
         s.dynlights_vec.empty() && s.itemspicked_vec.empty() && s.bandits_vec.empty() && s.sniperboxes_vec.empty()},
        {"sky box texture 0", s.skybox.texid == 0},
        {"grid empty", s.worldgrid.side == 0 && s.worldgrid.cells_vec.empty() && s.gridbuildhelp_vec.empty()},
        {"civilians empty", s.NPCs_vec.empty() && s.NPC_templates_vec.empty()},
        {"spawn counters 0 1 0 1 10",
         s.npcspawndata.plainkilled == 0.0f && s.npcspawndata.plainspawned == 1.0f &&
             s.npcspawndata.armedkilled == 0.0f && s.npcspawndata.armedspawned == 1.0f &&
             s.npcspawndata.extraterm == 10.0f},
        {"spawn session idle, interval 30000",
         s.npcspawnsession.active == 0 && s.npcspawnsession.interval == 30000 && s.npcspawnsession.lasttime == 0 &&
             s.npcspawnsession.target == 0},
        {"flash idle: phase 1, off 100, on 200",
         flash.phase == 1 && flash.requested == 0 && flash.count == 0 && flash.offstart == 0 &&
             flash.offdelay == 100 && flash.onstart == 0 && flash.ontime == 200 && flash.texindex == 0 &&
             flash.flash_texid_vec.empty()},
        {"gun blasts and weapon picks empty", s.gunblast_texids_vec.empty() && s.weaponpicks_vec.empty()},
    };
}

// A one-triangle mesh with its draw arrays built, placed at x.
CModel trianglemesh(float x)
{
    // With x = 5 the corners are (5, 0, 0), (6, 0, 0) and (5, 1, 0). Different x values therefore
    // give the meshes in loadedscene different contents, and a mix-up between two of them shows in
    // a comparison.
    CModel m;
    m.verts_vec = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    m.vertnormals_vec = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.vertcolors_vec = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    // The face names its corners by position in the three lists above, so indices 0 to 2 require
    // three entries in each list.
    CTriangle t;
    t.vertindices = {0, 1, 2};
    t.normalindices = {0, 1, 2};
    t.colorindices = {0, 1, 2};
    m.trifaces_vec.push_back(t);
    // Has to come after the lists and the face are filled in. The copy and move tests look at
    // verts_array, which needs storage of its own for their address comparisons to mean anything.
    m.buildarrays();
    return m;
}

// A scene with something in most of its lists, as a level load leaves it.
CScene loadedscene()
{
    // Starts from the defaults, so whatever is not set below keeps its empty-level value.
    CScene s;
    s.crosshair_texid = 3;
    s.sceneambient = {0.2f, 0.2f, 0.2f};
    s.fixedcamstart = 1234;
    s.squotingtopick.kind = 2;
    // Appends to the five defaults, giving 0 3 5 7 10 20. The sixth entry lets the unload check
    // tell a replaced list from one that was kept or extended.
    s.backpackfillcounts_vec.push_back(20);

    CModelEx world;
    world.model = trianglemesh(0);
    world.assulted_vec.push_back(CAssulted{});
    // push_back copies the local object, so the scene owns its own mesh and draw arrays from here
    // on.
    s.models_vec.push_back(world);

    CPhyscAnimModel_Door door;
    door.modelex.model = trianglemesh(5);
    s.scenedoors.push_back(door);

    CScene::CWorldAccess::CWorldBackPack pack;
    pack.propertyindex = 0;
    pack.contents_vec.push_back({2, 30, 0});
    pack.model = trianglemesh(9);
    s.worldaccess.backpacks_vec.push_back(pack);

    CScene::CDynLight light;
    light.duration = 100;
    // Three levels of nesting: the light holds affected models, and each of those holds colour
    // additions per vertex. The copy test writes to the innermost colour, which a copy that was
    // shallow at any level would pass on to the original.
    light.affectedmodels_vec.push_back({0, 0, {{0, {0.5f, 0.5f, 0.5f}}}});
    s.dynlights_vec.push_back(light);

    // The second value selects the list that owns the contact and the first is the index in it:
    // {0, 0, ...} resolves to models_vec[0] and {0, 1, ...} to scenedoors[0].modelex. The copy
    // test checks both through collmodel.
    s.collgeomcorrect_vec.push_back({0, 0, 0, 2.0f});
    s.collgeomcorrect_vec.push_back({0, 1, 0, 1.0f});
    s.hudflash.flash_texid_vec = {7, 8};
    s.atmosphere.fog.enabled = 1;
    s.lightobjects_vec.push_back(CLightObject{});
    s.lightobjects_vec.back().lightaffectnodes_vec = {0};
    s.worldgrid.side = 1;
    s.worldgrid.cells_vec.resize(1);

    CNPC_Template templ;
    templ.animmodel.modelpos0 = trianglemesh(2);
    s.NPC_templates_vec.push_back(templ);
    // The civilian is constructed in place from the template, then gets one path entry. The copy
    // test clears that path in the copies and expects the original to keep its single entry.
    s.NPCs_vec.emplace_back(templ);
    s.NPCs_vec.back().path_vec.push_back({0, 0});
    s.hero.modelpos0 = trianglemesh(1);
    return s;
}

// Covers three sources of default values: the scene inside a new application object, a loaded
// scene overwritten by a default one, and the single records a loader appends.
TEST(SceneModel, DefaultsAreTheEmptyLevel)
{
    // The application object right after start-up.
    const auto app = std::make_unique<COGL>();
    expectrows(emptylevelrows(app->gameworld), "start-up scene");
    // The process values row reads names that are not members of app. If other code in the same
    // process changes one of them before this test runs, the row fails although the application
    // object is right.
    expectrows(
        {
            {"fade times 0", app->fadesteptime == 0 && app->levelfinishedtime == 0},
            {"fade colour (0.5, 0.5, 0.5, 0)",
             app->fadecolor.x == 0.5f && app->fadecolor.y == 0.5f && app->fadecolor.z == 0.5f &&
                 app->fadecolor.w == 0.0f},
            {"selection hidden, 10000 / 8000 ms",
             app->selectionstuff.shown == 0 && app->selectionstuff.kind == 0 &&
                 app->selectionstuff.displaytime == 10000 && app->selectionstuff.solidtime == 8000 &&
                 app->selectionstuff.shownsince == 0},
            {"installation busy, 0 %, no names",
             app->makeworldgbn.busy == 1 && app->makeworldgbn.progress == 0 && app->makeworldgbn.levelnames.empty()},
            {"process values",
             npcmaximum == 0 && quitflag == 0 && nearplane == 10.0f && farplane == 20000.0f && depthbits == 32 &&
                 queryboxsize == 30000.0f},
        },
        "application object");

    // An unload assigns a default scene over a loaded one: nothing of the level survives and
    // the fill counts are not appended twice.
    CScene unloaded = loadedscene();
    // The right-hand side is a temporary, so this is a move assignment. The fill counts have to go
    // from the six entries loadedscene left to the five defaults.
    unloaded = CScene();
    expectrows(emptylevelrows(unloaded), "unloaded scene");

    // The records a loader appends and fills in place start from these values.
    const CModelEx model;
    // A const object without an initializer compiles only if its type has a default constructor of
    // its own or gives its members default values. These declarations therefore already reject a
    // plain record with uninitialized members.
    const CLightObject light;
    const CScene::CWorldAccess::CWorldWeapon weapon;
    const CScene::CWorldAccess::CWorldBackPack backpack;
    const CScene::CWorldAccess::CWorldBackPack::CAmmunitionPack content;
    const CScene::CWorldAccess::CAmmunitionPack ammunition;
    const CScene::CWorldAccess::CSmallHealthPack health;
    const CScene::CWorldAccess::CLetter letter;
    const CScene::CWorldAccess::CValuable valuable;
    const CScene::CItemPicked notice;
    // The starting values are not uniform. propertyindex starts at -1 for weapon, backpack,
    // health, letter and valuable placements, but at 0 for ammunition placements and backpack
    // contents, where it cannot be told from a real first index. texid starts at 0 for weapons and
    // ammunition but with all bits set for a backpack. Code that looks for an unset field has to
    // use the value of that record type.
    expectrows(
        {
            {"world object flags 0 1 0 -1",
             model.canclimb == 0 && model.colltest == 1 && model.isliquid == 0 && model.worldgriddigit == -1},
            {"world object empty",
             model.model.trifaces_vec.empty() && model.particleemittermanager_model.particleemitter_vec.empty() &&
                 model.billboardsmanager_model.billboards_vec.empty() &&
                 model.decalsmanager_model.decals_vec.empty() && model.assulted_vec.empty()},
            {"light attenuation 1 0 0, reserved 180 0, range 0",
             light.reservedflag == 0 && light.markedname == 0 && light.constantattenuation == 1.0f &&
                 light.linearattenuation == 0.0f && light.quadraticattenuation == 0.0f &&
                 light.reservedvalue0 == 180.0f && light.reservedvalue1 == 0.0f && light.range == 0.0f},
            {"light vectors zero, no nodes",
             light.lightaffectnodes_vec.empty() && eq(light.reservedvector0, 0, 0, 0) && eq(light.position, 0, 0, 0) &&
                 eq(light.color, 0, 0, 0) && eq(light.reservedvector1, 0, 0, 0) && eq(light.reservedvector2, 0, 0, 0)},
            {"weapon placement -1 -1 -1, ammunition 0, texture 0, type none",
             weapon.propertyindex == -1 && weapon.octreenode_index == -1 && weapon.octreenode_slot == -1 &&
                 weapon.ammunition == 0 && weapon.texid == 0 && weapon.weapontype == 5 &&
                 weapon.worldmatrix == CMatrix4x4f{}},
            {"backpack placement: texture all bits set, quantity 0",
             backpack.propertyindex == -1 && backpack.octreenode_index == -1 && backpack.octreenode_slot == -1 &&
                 backpack.quantity == 0 && backpack.texid == 0xFFFFFFFFu && backpack.contents_vec.empty()},
            {"backpack content: type none, 0 rounds, template 0",
             content.weapontype == 5 && content.amount == 0 && content.propertyindex == 0},
            {"ammunition placement: type none, template 0",
             ammunition.weapontype == 5 && ammunition.octreenode_index == -1 && ammunition.octreenode_slot == -1 &&
                 ammunition.amount == 0 && ammunition.texid == 0 && ammunition.propertyindex == 0},
            {"health, letter, valuable placements: template -1",
             health.propertyindex == -1 && health.octreenode_index == -1 && letter.propertyindex == -1 &&
                 letter.missionflag == 0 && letter.contenttexid == 0 && letter.octreenode_slot == -1 &&
                 valuable.propertyindex == -1 && valuable.worth == 0 && valuable.octreenode_index == -1},
            {"notice 10000 / 8000 ms, code -1",
             notice.displaytime == 10000 && notice.solidtime == 8000 && notice.starttime == 0 &&
                 notice.itemcode == -1 && notice.count == 0 && notice.icon_texid == 0},
        },
        "records");
}

// Runs the same checks on a copy-constructed and a copy-assigned scene. Both are changed at many
// depths, and afterwards the original must still match the reference.
TEST(SceneModel, CopyIsDeepAndIndependent)
{
    // Being const, the original can only change through storage that it shares with a copy, which
    // is what the comparisons at the end would reveal.
    const CScene original = loadedscene();
    const CScene reference = loadedscene();

    CScene copy(original);
    CScene assigned;
    // The target starts out different on purpose of the check: assignment has to shrink models_vec
    // from three entries to one and grow the fill counts from none to six. Leftovers or appended
    // entries would fail the equality checks in the loop.
    assigned.models_vec.resize(3);
    assigned.backpackfillcounts_vec.clear();
    assigned = original;

    for (CScene* s : {&copy, &assigned}) {
        // These are ASSERTs because the lines further down index element 0 of the lists. Ending
        // the test here avoids reading past the end of an empty one.
        ASSERT_EQ(s->models_vec, original.models_vec);
        ASSERT_EQ(s->worldaccess, original.worldaccess);
        ASSERT_EQ(s->backpackfillcounts_vec, original.backpackfillcounts_vec);
        ASSERT_EQ(s->NPCs_vec.size(), 1u);
        // Each copy draws from arrays of its own.
        EXPECT_NE(s->models_vec[0].model.verts_array.data(), original.models_vec[0].model.verts_array.data());
        EXPECT_EQ(s->models_vec[0].model.verts_array, original.models_vec[0].model.verts_array);

        // Contacts name their owner by index, so they resolve inside the copy.
        EXPECT_EQ(&s->collmodel(s->collgeomcorrect_vec[0]), &s->models_vec[0]);
        EXPECT_EQ(&s->collmodel(s->collgeomcorrect_vec[1]), &s->scenedoors[0].modelex);

        s->models_vec[0].model.verts_vec[0].x = 99.0f;
        // Rebuilding after the vertex change writes to the draw arrays as well. If a copy shared
        // that buffer, the original's verts_array[0] would no longer be 0, the x that
        // trianglemesh(0) gave its first corner.
        s->models_vec[0].model.buildarrays();
        s->scenedoors[0].modelex.assulted_vec.push_back(CAssulted{});
        s->worldaccess.backpacks_vec[0].contents_vec[0].amount = 1;
        s->dynlights_vec[0].affectedmodels_vec[0].vertcoloradds_vec[0].color.x = 9.0f;
        s->hudflash.flash_texid_vec[0] = 70;
        s->lightobjects_vec[0].lightaffectnodes_vec.push_back(4);
        s->NPCs_vec[0].path_vec.clear();
        s->NPC_templates_vec[0].animmodel.modelpos0.verts_vec.clear();
        s->hero.modelpos0.verts_vec[0].y = 5.0f;
        s->backpackfillcounts_vec.push_back(1);
    }

    EXPECT_EQ(original.models_vec, reference.models_vec);
    // Checked against a literal, so the result does not depend on whether the model's operator==
    // looks at the draw arrays.
    EXPECT_EQ(original.models_vec[0].model.verts_array[0], 0.0f);
    EXPECT_EQ(original.scenedoors[0].modelex, reference.scenedoors[0].modelex);
    EXPECT_EQ(original.worldaccess, reference.worldaccess);
    EXPECT_EQ(original.dynlights_vec, reference.dynlights_vec);
    EXPECT_EQ(original.hudflash, reference.hudflash);
    EXPECT_EQ(original.lightobjects_vec, reference.lightobjects_vec);
    EXPECT_EQ(original.NPCs_vec[0].path_vec.size(), 1u);
    EXPECT_EQ(original.NPC_templates_vec[0].animmodel.modelpos0, reference.NPC_templates_vec[0].animmodel.modelpos0);
    EXPECT_EQ(original.hero.modelpos0, reference.hero.modelpos0);
    EXPECT_EQ(original.backpackfillcounts_vec, reference.backpackfillcounts_vec);
}

// Equal values would not tell a move from a copy, so this test compares buffer addresses: an
// unchanged address means that the elements were never duplicated.
TEST(SceneModel, MoveHandsBuffersOver)
{
    CScene source = loadedscene();
    // Both addresses are taken before the first move, because source is not to be read afterwards.
    // They are only compared, never dereferenced.
    const float* meshbuffer = source.models_vec[0].model.verts_array.data();
    const CNPC* civilians = source.NPCs_vec.data();

    CScene moved(std::move(source));
    EXPECT_EQ(moved.models_vec[0].model.verts_array.data(), meshbuffer);
    EXPECT_EQ(moved.NPCs_vec.data(), civilians);

    // Second hop, this time by move assignment. The buffers go from source to moved to target and
    // must still have the addresses noted at the start.
    CScene target;
    target = std::move(moved);
    EXPECT_EQ(target.models_vec[0].model.verts_array.data(), meshbuffer);
    EXPECT_EQ(target.NPCs_vec.data(), civilians);
}

}  // namespace

} // namespace GAME_TEST_FILE
