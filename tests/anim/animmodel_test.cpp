/*
 * Pins the defaults of a new character and of the records it carries, then checks what happens
 * when a character is copied, assigned, moved, or given its draw data a second time. The later
 * tests start from makecharacter, which fills a character with 2 skin triangles, 4 vertices and 2
 * bones. Their fixture resets the headless platform first, because some of them count its message
 * boxes. Draw data belongs to one character: a copy gets a fresh buffer, while a move takes the
 * old one along.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/animmodel.h"
#include "platform/headless/headless.h"

namespace GAME_TEST_FILE {

namespace {

// One default to check, with a name for the failure message. Both values are double, which holds
// any float or 32-bit integer exactly, so a single table can mix the two without rounding.
struct ScalarRow {
    const char* what;
    double actual;
    double expected;
};

void checkrows(const std::vector<ScalarRow>& rows)
{
    // EXPECT_EQ does not end the test, so one run lists each wrong row by its name.
    for (const ScalarRow& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.what;
}

const CQuaternion identity{1.0f, 0.0f, 0.0f, 0.0f};

TEST(AnimModel, NewCharacterDefaults)
{
    const CAnimModel m;
    // Float defaults are expected as double(185.8f) and the like: the member holds the float
    // nearest to 185.8, and widening that does not give the double 185.8, so a plain literal would
    // fail.
    checkrows({
        {"fired", double(m.fired), 0},
        {"renderdata floats", double(m.renderdata.size()), 0},
        {"slidejumpmotion", double(m.slidejumpmotion), 176},
        {"legsmotion", double(m.legsmotion), 0},
        {"torsomotion", double(m.torsomotion), 0},
        {"armsmotion", double(m.armsmotion), 0},
        {"headmotion", double(m.headmotion), 0},
        {"nearestlight_index", double(m.nearestlight_index), -1},
        {"posture", double(m.posture), 0},
        {"curanimodata_index", double(m.curanimodata_index), 0},
        {"renderdatacount", double(m.renderdatacount), 0},
        {"hitbone", double(m.hitbone), 0},
        {"bodyheight", double(m.bodyheight), double(185.8f)},
        {"alpha", double(m.alpha), 1.0},
        {"edge hang model", double(m.edgehangdata.hangmodel_index), -1},
        {"edge hang edge", double(m.edgehangdata.hangedge_index), 0},
        {"head active", double(m.headmousecontrol.active), 0},
        {"head returning", double(m.headmousecontrol.returning), 0},
        {"head pitchmax", double(m.headmousecontrol.pitchmax), double(1.0471975f)},
        {"head pitchmin", double(m.headmousecontrol.pitchmin), double(-1.0471975f)},
        {"head yawmax", double(m.headmousecontrol.yawmax), double(1.0471975f)},
        {"head yawmin", double(m.headmousecontrol.yawmin), double(-1.0471975f)},
        {"head returnduration", double(m.headmousecontrol.returnduration), 1000},
        {"head returnid", double(m.headmousecontrol.returnid), 176},
        {"fall restart", double(m.fallphysc.restart), 1},
        {"fall gravity y", double(m.fallphysc.gravity.y), -980},
        {"jump restart", double(m.jumpphysc.restart), 1},
        {"jump table index", double(m.jumpphysc.perjumpdata_index), -1},
        {"jump gravity y", double(m.jumpphysc.gravity.y), -980},
        {"heading angle", double(m.globalrot.angle), 0},
        {"rootbone_index", double(m.rootbone_index), -1},
        {"curweapon_index", double(m.animmodelaccess.curweapon_index), -1},
        {"curletter_index", double(m.animmodelaccess.curletter_index), -1},
        {"health", double(m.animmodelaccess.health), 100},
        {"stamina", double(m.animmodelaccess.stamina), 100},
        {"small health packs", double(m.animmodelaccess.smallhealthpacks.count), 0},
        {"valuables", double(m.animmodelaccess.valuables.worth), 0},
        {"reader open", double(m.animmodelaccess.letterdisplayengine.readeropen), 0},
        {"reader open tick", double(m.animmodelaccess.letterdisplayengine.readeropentick), 0},
        {"reader state", double(m.animmodelaccess.letterdisplayengine.readerstate), -1},
    });
    for (std::uint8_t flag : m.flags)
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(m.rootrotation, identity);
    EXPECT_EQ(m.globalrot.rotation, identity);
    EXPECT_EQ(m.headmousecontrol.lookrot, identity);
    EXPECT_EQ(m.headmousecontrol.returnrot, identity);
    // The rows above look at y alone; this also fixes x and z at 0, so gravity has no sideways
    // part.
    EXPECT_EQ(m.fallphysc.gravity, CVector3f(0.0f, -980.0f, 0.0f));
    EXPECT_EQ(m.position, CVector3f());
    EXPECT_TRUE(m.skinnedverts_vec.empty());
    EXPECT_TRUE(m.bones_vec.empty());
    EXPECT_TRUE(m.modelpos0.trifaces_vec.empty());
    EXPECT_TRUE(m.animodata_vec.empty());
    // With no weapons in the list, the curweapon_index of -1 checked above names no element, where
    // 0 would already be past the end.
    EXPECT_TRUE(m.animmodelaccess.weapons_vec.empty());

    // The ten jumps, in this order.
    const std::vector<CAnimModel::CJumpPhysc::CPerAnimJumpData> jumps = {
        {19, 20.0f, {0, 460, 300}}, {20, 0.0f, {0, 460, 0}},   {21, 0.0f, {0, 460, -300}},
        {34, 0.0f, {0, 480, 600}},  {37, 0.0f, {-300, 460, 0}}, {38, 0.0f, {300, 460, 0}},
        {64, 20.0f, {0, 460, 300}}, {65, 20.0f, {0, 460, 0}},  {66, 20.0f, {0, 480, 600}},
        {87, 20.0f, {0, 440, -300}},
    };
    // Vector equality needs the same length and order, so an added, dropped or swapped jump fails
    // here just as a changed number does.
    EXPECT_EQ(m.jumpphysc.perjumpdata_vec, jumps);
}

TEST(AnimModel, CarriedItemAndRecordDefaults)
{
    const CAnimModelAccess::CWeapon w;
    checkrows({
        {"owned", double(w.owned), 0},
        {"mouseaim", double(w.mouseaim), 1},
        {"busy", double(w.busy), 0},
        {"template", double(w.template_index), -1},
        {"holsterbone", double(w.holsterbone), -1},
        {"handbone", double(w.handbone), -1},
        {"state", double(w.state), -1},
        {"leftbutton", double(w.leftbutton), -1},
        {"rightbutton", double(w.rightbutton), -1},
        {"cursorx", double(w.cursorx), -1},
        {"cursory", double(w.cursory), -1},
        {"ammunition", double(w.ammunition), 0},
        {"weapontype", double(w.weapontype), 5},
    });
    for (std::int32_t id : w.animoids)
        EXPECT_EQ(id, 176);
    // Each set already has three vectors, so code can write one axis without resizing, as
    // makecharacter does with holsteraxes_vec[1]. The loop goes over pointers, which spares
    // copying the four vectors.
    for (const auto* axes : {&w.holsteraxes_vec, &w.handaxes_vec, &w.curholsteraxes_vec, &w.curhandaxes_vec})
        EXPECT_EQ(*axes, std::vector<CVector3f>(3));
    EXPECT_EQ(w.aimrots[0], identity);
    EXPECT_EQ(w.aimrots[1], identity);
    EXPECT_EQ(w.weaponmatrix, CMatrix4x4f());
    EXPECT_TRUE(w.weaponmesh.verts_vec.empty());

    const CAnimModelAccess::CWeapon::CAmmunitionPack pack;
    // The first value is 5, the same as a new weapon's weapontype in the rows above; the other two
    // start at 0.
    EXPECT_EQ(pack, (CAnimModelAccess::CWeapon::CAmmunitionPack{5, 0, 0}));

    const CAnimModelAccess::CBackPack b;
    checkrows({
        {"backpack linkbone", double(b.linkbone), -1},
        {"backpack template", double(b.template_index), -1},
        {"backpack meshtexture", double(b.meshtexture), -1},
        {"backpack health packs", double(b.smallhealthpacks), 0},
    });
    EXPECT_EQ(b.linkbone_xyzaxes_hel_vec, std::vector<CVector3f>(3));
    EXPECT_EQ(b.axes_vec, std::vector<CVector3f>(3));

    // A const object without an initialiser compiles only if its class supplies the defaults, by a
    // constructor or by member initialisers.
    const CAnimotion motion;
    const CPressedKeysSettings rule;
    const CAnimotion_Data data;
    checkrows({
        {"motion finished", double(motion.finished), 1},
        {"motion id", double(motion.id), 176},
        {"rot proplegbones", double(motion.transforms.animrot.proplegbones), 1},
        {"rot proptorsobone", double(motion.transforms.animrot.proptorsobone), 1},
        {"rot prevkey", double(motion.transforms.animrot.prevkey), -1},
        {"rot currkey", double(motion.transforms.animrot.currkey), 0},
        {"pos prevkey", double(motion.transforms.animpos.prevkey), -1},
        {"scale prevkey", double(motion.transforms.animscale.prevkey), -1},
        {"rule immediate", double(rule.immediate), 0},
        {"rule enabled", double(rule.enabled), 1},
        {"rule needsinstep", double(rule.needsinstep), 0},
        {"rule instep data", double(rule.instepanimodata_index), -1},
        {"rule legs data", double(rule.legsanimodata_index), -1},
        {"rule instep id", double(rule.instepanimoid), 176},
        {"rule legs id", double(rule.legsanimoid), 176},
        {"data turnallowed", double(data.turnallowed), 0},
        {"data posture", double(data.posture), 0},
        {"data id", double(data.animoid), 176},
    });
}

// A small character with a value other than the default in every member, so that a
// member the copy forgets shows up as a difference. Its draw data is fresh, as a copy's is.
CAnimModel makecharacter()
{
    CAnimModel m;
    m.flags[2] = 1;
    m.flags[15] = 1;
    m.fired = 1;
    m.slidejumpmotion = 2;
    m.legsmotion = 3;
    m.torsomotion = 4;
    m.armsmotion = 5;
    m.headmotion = 6;
    m.nearestlight_index = 2;
    m.posture = 1;
    m.curanimodata_index = 1;
    m.hitbone = 7;
    m.bodyheight = 120.5f;
    m.alpha = 0.2f;
    m.collextents = {1.0f, 2.0f, 3.0f};
    m.rootpossample = {1, 2, 3};
    m.prevrootpossample = {4, 5, 6};
    m.rootdisplacement = {7, 8, 9};
    m.shotorigin = {1, 1, 1};
    m.shotdirection = {0, 0, 1};
    m.shotvector = {0, 0, 500};
    m.edgehangdata = {3, 4, 5, 6, {CVector3f{1, 2, 3}, CVector3f{4, 5, 6}}};
    m.rootrotation = {0.0f, 1.0f, 0.0f, 0.0f};
    m.headmousecontrol.active = 1;
    m.headmousecontrol.yaw = 0.5f;
    m.collsphere.radius = 30.0f;
    m.collsphere.centre = {0, 90, 0};
    m.mainbox.centre = {0, 90, 0};
    m.enlargedbox.sizes = {10, 20, 30};
    m.standupbox.corners[3] = {1, 2, 3};

    // Skin mesh: a quad of two triangles.
    m.modelpos0.name = "skin";
    m.modelpos0.verts_vec = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.modelpos0.vertcolors_vec = {{1, 1, 1}};
    CTriangle t0;
    // The two triangles share the diagonal from vertex 0 to vertex 2, so 4 vertices serve 6
    // corners.
    t0.vertindices = {0, 1, 2};
    CTriangle t1;
    t1.vertindices = {0, 2, 3};
    m.modelpos0.trifaces_vec = {t0, t1};
    // Has to follow the vertices and triangles it works from: 2 triangles of 3 corners with 3
    // coordinates each make the 18 floats of verts_array that the copy test expects.
    m.modelpos0.buildarrays();

    m.fallphysc.restart = 0;
    m.fallphysc.fallvelocity = {0, -10, 0};
    m.jumpphysc.restart = 0;
    // Entry 9 is the last of the ten default jumps, and the launch velocity set below is that
    // entry's own vector, {0, 440, -300}.
    m.jumpphysc.perjumpdata_index = 9;
    m.jumpphysc.launchvelocity = {0, 440, -300};
    m.position = {100, 0, -50};
    m.centreoffset = {0, 92, 0};
    m.globalrot = {1234, 1.5f, {0.7f, 0.0f, 0.7f, 0.0f}};

    CAnimModelAccess& a = m.animmodelaccess;
    a.curweapon_index = 0;
    a.curletter_index = 0;
    a.vitalstick = 99;
    a.health = 55.0f;
    a.stamina = 44.0f;
    a.storedvalue = 17;
    a.smallhealthpacks.count = 2;
    a.valuables.worth = 300;
    a.letters_vec = {{1, 21}, {1, 22}};
    CAnimModelAccess::CBackPack backpack;
    backpack.linkbone = 5;
    backpack.backpackmesh.verts_vec = {{0, 0, 0}, {0, 1, 0}};
    // Comes after the mesh has its vertices: the copy test writes to renderverts_vec[0] of this
    // backpack, so that element must exist.
    backpack.initrenderverts();
    a.backpacks_vec = {backpack};
    CAnimModelAccess::CWeapon weapon;
    weapon.owned = 1;
    weapon.weapontype = 3;
    weapon.ammunition = 30;
    weapon.animoids[CAnimModelAccess::CWeapon::animo_firing] = weaponanimoid(3, 6);
    weapon.holsteraxes_vec[1] = {0, 1, 0};
    weapon.ammunitionpacks_vec = {{3, 30, 1}};
    weapon.weaponmesh.verts_vec = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    weapon.initrenderverts();
    a.weapons_vec = {weapon};
    a.letterdisplayengine.readerstate = 2;
    a.letterdisplayengine.prevletter_quad.unique_textid_vec = {7};

    for (int b = 0; b < 2; ++b) {
        CBone bone;
        bone.group = b;
        bone.name = "bone" + std::to_string(b);
        bone.offset = {0, float(b), 0};
        bone.influencedverts_vec = {{std::uint32_t(b), 0.5f, {1, 0, 0}, {}}};
        CAnimotion motion;
        motion.id = 0;
        // Key 1 has time 500. The copy test sets it to 900 in the copy and looks for that value
        // again once the original is gone.
        motion.transforms.animrot.rotkeys = {{1, 0, 0, identity}, {0, 1, 500, {0.0f, 0.0f, 1.0f, 0.0f}}};
        motion.transforms.animpos.poskeys = {{0, {0, 0, 0}}, {500, {0, 0, 10}}};
        motion.transforms.animscale.scalekeys = {{0, {1, 1, 1}}};
        bone.animotions_vec = {motion};
        if (b == 0)
            bone.children = {1};
        m.bones_vec.push_back(bone);
    }
    m.legbonesids_vec = {0};
    m.torsobonesids_vec = {0};
    m.armbonesids_vec = {1};
    m.headbonesids_vec = {1};
    // Bone 0 is the root, with bone 1 as its child. The default is -1, so a copy that lost the
    // index would show.
    m.rootbone_index = 0;
    CAnimPoseHelpers helpers;
    helpers.points[1] = {0, 185.7f, 0};
    m.animposehelpers = {helpers};
    m.collbboxtris_vec = {{1, 2}, {1, 3}};
    CAnimotion_Data data;
    data.animoid = 0;
    CPressedKeysSettings rule;
    rule.pressedkeys_vec = {"UP"};
    rule.instepanimoid = 3;
    rule.colltestconfigdata_vec = {{1, 2}};
    data.pressedkeyssettings_vec = {rule};
    // Two entries, so that the curanimodata_index of 1 set near the top names an existing one, the
    // second.
    m.animodata_vec = {data, CAnimotion_Data{}};
    m.pressedkeynames_vec = {"UP", "RSHIFT"};

    // These two run last because the draw data is sized from the finished skin mesh: 6 triangle
    // corners give 72 floats, 12 for each corner, and 4 vertices give 4 skinned vertices.
    m.allocrenderdata();
    m.initrenderverts();
    return m;
}

class AnimModelCopy : public ::testing::Test {
protected:
    // Clears what earlier tests left in the headless platform, so the boxes counted in a test are
    // its own: none after the assignments, exactly one after the second allocation.
    void SetUp() override { platform::headless::reset(); }
};

TEST_F(AnimModelCopy, CopyIsWholeIndependentAndHasItsOwnDrawData)
{
    // Held by pointer so that the test can destroy the original midway and go on using the copy.
    auto original = std::make_unique<CAnimModel>(makecharacter());
    // ASSERT and not EXPECT: the test later writes renderdata[5] and skinnedverts_vec[2], which
    // would be out of range in smaller buffers.
    ASSERT_EQ(original->renderdatacount, 72);
    ASSERT_EQ(original->skinnedverts_vec.size(), 4u);
    // The state that the original is compared with at the end, taken before anything is changed.
    const CAnimModel before = *original;

    CAnimModel copy(*original);
    EXPECT_TRUE(copy == *original);  // every member, fresh draw data included
    // The comparison above sees only equal contents; different addresses show that the copy has a
    // buffer of its own.
    EXPECT_NE(copy.renderdata.data(), original->renderdata.data());
    EXPECT_EQ(copy.renderdatacount, 72);
    EXPECT_EQ(copy.rootbone_index, 0);
    EXPECT_EQ(copy.modelpos0.verts_array.size(), 18u);  // skin mesh arrays rebuilt

    // The source's draw data is not what a copy takes over: a copy starts fresh.
    original->renderdata[5] = 3.0f;
    original->skinnedverts_vec[2].position = {9, 9, 9};
    const CAnimModel second(*original);
    // The source held 3.0 here and {9, 9, 9} in vertex 2, yet the copy has the fresh values.
    EXPECT_EQ(second.renderdata[5], 0.0f);
    EXPECT_EQ(second.skinnedverts_vec[2], CToRenderVertData{});
    // Equality covers the draw data too, so both changes are undone; otherwise the later
    // comparison with the earlier state would fail for a reason that has nothing to do with the
    // copy.
    original->renderdata[5] = 0.0f;
    original->skinnedverts_vec[2] = {};

    // Changing every deep part of the copy leaves the original as it was.
    copy.flags[3] = 1;
    // Key lists and influenced vertices are written through edit(), the other vectors directly.
    // Either way the write must stay in the copy and not reach the original.
    copy.bones_vec[1].animotions_vec[0].transforms.animrot.rotkeys.edit()[1].time = 900;
    copy.bones_vec[0].influencedverts_vec.edit()[0].weight = 1.0f;
    copy.animmodelaccess.weapons_vec[0].ammunitionpacks_vec[0].ammunition = 0;
    copy.animmodelaccess.weapons_vec[0].weaponmesh.verts_vec[0] = {5, 5, 5};
    copy.animmodelaccess.weapons_vec[0].holsteraxes_vec[1] = {};
    copy.animmodelaccess.backpacks_vec[0].renderverts_vec[0].normal = {0, 0, 1};
    copy.animmodelaccess.letterdisplayengine.prevletter_quad.unique_textid_vec[0] = 8;
    copy.animodata_vec[0].pressedkeyssettings_vec[0].pressedkeys_vec[0] = "DOWN";
    copy.modelpos0.verts_vec[0] = {-1, -1, -1};
    copy.jumpphysc.perjumpdata_vec[9].droplimit = 0.0f;
    copy.renderdata[0] = 1.0f;
    copy.skinnedverts_vec[0].position = {1, 1, 1};
    // One comparison answers for all the writes above: any of them that reached the original makes
    // it differ from its earlier state.
    EXPECT_TRUE(*original == before);

    // Neither needs the other to live.
    original.reset();
    // Read after the original is destroyed, so the 72 floats and the 900 set above must be in
    // storage that the copy keeps alive.
    EXPECT_EQ(copy.renderdata.size(), 72u);
    EXPECT_EQ(copy.bones_vec[1].animotions_vec[0].transforms.animrot.rotkeys[1].time, 900u);
}

TEST_F(AnimModelCopy, AssignmentRebuildsOrDropsTheDrawData)
{
    CAnimModel source = makecharacter();

    // Onto a new character: the same as a copy.
    CAnimModel target;
    // The target has no draw data yet, so the assignment must build it, with an address other than
    // the source's.
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_NE(target.renderdata.data(), source.renderdata.data());
    EXPECT_EQ(target.rootbone_index, 0);

    // To itself: nothing changes, nothing is released.
    target.skinnedverts_vec[1].normal = {0, 1, 0};
    // A value that fresh draw data would not have: if assigning to itself rebuilt the buffer, this
    // 2.0 would come back as 0.
    target.renderdata[7] = 2.0f;
    const float* buffer = target.renderdata.data();
    // A reference to the same object makes the next line a self-assignment, and const makes it the
    // copying one, not the moving one.
    const CAnimModel& same = target;
    target = same;
    EXPECT_EQ(target.renderdata.data(), buffer);
    EXPECT_EQ(target.renderdata[7], 2.0f);
    EXPECT_EQ(target.skinnedverts_vec[1].normal, CVector3f(0, 1, 0));

    // A character without skin triangles or skeleton leaves the target with neither.
    CAnimModel bare;
    // One vertex but no triangles: the target must lose its 72 floats and also its skinned
    // vertices, although the new mesh still has a vertex.
    bare.modelpos0.verts_vec = {{0, 0, 0}};
    target = bare;
    EXPECT_TRUE(target.renderdata.empty());
    EXPECT_EQ(target.renderdatacount, 0);
    EXPECT_TRUE(target.skinnedverts_vec.empty());
    EXPECT_EQ(target.rootbone_index, -1);
    EXPECT_EQ(CAnimModel(bare).renderdatacount, 0);
    // Allocating over existing draw data shows an error box, as the last test checks. An empty
    // list means that no assignment here set it off, though the target already had a buffer.
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

TEST_F(AnimModelCopy, MovesHandTheDrawDataOver)
{
    std::vector<CAnimModel> characters;
    // With room for all three, adding a character never moves the earlier ones, so the erase below
    // is the only step that shifts them.
    characters.reserve(3);
    for (int i = 0; i < 3; ++i) {
        characters.push_back(makecharacter());
        characters.back().position.x = float(i);
    }
    // Buffer addresses serve as identity: a moved vector keeps its storage, while a copy would
    // have to allocate new storage during the erase.
    const float* second = characters[1].renderdata.data();
    const float* third = characters[2].renderdata.data();
    const CToRenderVertData* thirdverts = characters[2].skinnedverts_vec.data();

    // Erasing from the middle moves the later characters down without copying them.
    characters.erase(characters.begin());
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0].renderdata.data(), second);
    EXPECT_EQ(characters[1].renderdata.data(), third);
    EXPECT_EQ(characters[1].skinnedverts_vec.data(), thirdverts);
    // The character made with i = 2 now stands at index 1, so its plain members moved down
    // together with its buffers.
    EXPECT_EQ(characters[1].position.x, 2.0f);
    EXPECT_EQ(characters[1].renderdatacount, 72);
}

TEST_F(AnimModelCopy, RenderDataAllocatedTwiceIsReportedAndRebuilt)
{
    CAnimModel m = makecharacter();
    // Marks the first buffer, which makecharacter has already allocated, so that the check for 0
    // at the end can tell a rebuilt buffer from the old one.
    m.renderdata[0] = 4.0f;
    m.allocrenderdata();
    // ASSERT, because the next two lines read element 0, which an empty list does not have.
    ASSERT_EQ(platform::headless::messageboxes().size(), 1u);
    EXPECT_EQ(platform::headless::messageboxes()[0].caption, "ERROR");
    EXPECT_EQ(platform::headless::messageboxes()[0].text, "Memory leak. -renderdata");
    EXPECT_EQ(m.renderdatacount, 72);
    EXPECT_EQ(m.renderdata.size(), 72u);
    // The report does not stop the allocation: the character ends with a cleared buffer of the
    // same 72 floats, and the 4.0 is gone.
    EXPECT_EQ(m.renderdata[0], 0.0f);
}

} // namespace

} // namespace GAME_TEST_FILE
