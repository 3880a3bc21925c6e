/*
 * Imports attachment points from helper nodes and checks the bone, offset and axes each weapon or
 * backpack ends up with. The fixture supplies bones, weapon templates and a work folder; load()
 * writes the node text to a file and runs the import, which stores results in the scene and
 * reports refused nodes as message boxes. Scene and loader last for a whole test, so repeated
 * load() calls build on earlier results.
 */
#include "import/animmodelloader.h"
#include "import/itemimport.h"

#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "tests/common/boxes.h"
#include "tests/import/support/nodefile.h"
#include "tests/common/scratchfolder.h"
#include "tools/authoringtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

using importtest::near;
using importtest::node;

const std::string neither = "ERROR: Error loading anim model accessories at: OglSdl::loadanimmodelaccessories()";
const std::string weaponlink =
    "ERROR: Error when setting animmodel weapon props; LINK2: OglSdl::loadanimmodelaccessories()";
const std::string backpacklink =
    "ERROR: Error when setting animmodel back pack props: OglSdl::loadanimmodelaccessories()";

class AttachmentNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // Bone n's bind position is (n, 2n, 3n) in exporter axes.
        for (int n = 0; n < 14; ++n) {
            // The first motion holds the bind position. The second is far away, so an offset taken
            // from it would fail the expected values.
            CBone_L& bone = loader.bindposemodel.bones_vec.emplace_back();
            bone.animotions_vec.emplace_back().nodepos = {float(n), float(2 * n), float(3 * n)};
            bone.animotions_vec.emplace_back().nodepos = {99.0f, 99.0f, 99.0f};
        }
        for (const char* name : {"RIGHT_BARETTA", "AK"})
            scene.worldweapons.emplace_back().name = name;
    }
    void load(const std::string& text)
    {
        authoringtext::writetext(folder / "ombrelweaponhelper.tmf", text);
        // The first name is never written, so tests that expect no boxes also show that a missing
        // helper file is passed over silently.
        loadanimmodelaccessories({"missing.tmf", "ombrelweaponhelper.tmf"}, scene, loader);
    }

    testsupport::WorkingFolder folder;
    CAnimModelLoader loader;
    CScene scene;
};

TEST_F(AttachmentNodes, HolsterAndHandNodes)
{
    // The third node stands at the origin and names bone 2 at (2, 4, 6), so AK ends with minus
    // that. Its axes stay unturned although the NULL node before it carries a half turn.
    load(node("WEAPON-AK-LINK1_12.9-", "12.0\t24.0\t36.0", "0.0\t5.0\t7.0\t9.0") +
         node("WEAPON-NULL-LINK2_3-", "4.0\t5.0\t6.0", "3.14159265\t0.0\t0.0\t2.0") +
         node("WEAPON-AK-LINK1_2-LINK2_5-", "0.0\t0.0\t0.0", "") + node("WEAPON-RIGHT_BARETTA-LINK2_5-", "", ""));
    EXPECT_TRUE(testsupport::boxes().empty());
    const CWeaponProperties& ak = scene.worldweapons[1];
    // Both links: the holster wins, and the later node overwrites the first.
    EXPECT_EQ(ak.holsterbone_id, 2);
    EXPECT_EQ(ak.unholsterbone_id, -1);
    EXPECT_EQ(ak.holsterbone_offset_hel, maxtogl(CVector3f{-2, -4, -6}));
    EXPECT_EQ(ak.holsterbone_xyzaxes_hel_vec, (std::vector<CVector3f>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));

    const CWeaponProperties& beretta = scene.worldweapons[0];
    EXPECT_EQ(beretta.holsterbone_id, -1);
    // The origin less bone 5 at (5, 10, 15) is (-5, -10, -15). maxtogl keeps x, moves z to y and
    // puts minus y in z, giving (-5, -15, 10).
    EXPECT_EQ(beretta.unholsterbone_id, 5);
    // A node without "*TM_POS" of its own keeps the previous node's point.
    EXPECT_EQ(beretta.unholsterbone_offset_hel, maxtogl(CVector3f{0, 0, 0} - CVector3f{5, 10, 15}));
}

TEST_F(AttachmentNodes, PointsAndAxes)
{
    struct Case {
        std::string name, pos, angleaxis;
        CVector3f offset;
        std::vector<CVector3f> axes;
    };
    const std::vector<CVector3f> identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Half a turn about the exporter's z, the engine's y.
    const std::vector<CVector3f> halfturn = {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    // In the third row (1, 3, 3) less bone 1 at (1, 2, 3) leaves (0, 1, 0), which is (0, 0, -1) in
    // engine axes. A zero angle or a zero axis must leave the axes unturned.
    const std::vector<Case> cases = {
        {"WEAPON-AK-LINK1_12.9-", "12.0\t24.0\t36.0", "", {0, 0, 0}, identity},
        {"WEAPON-AK-LINK1_12-", "13.0\t24.0\t36.0", "0.0\t1.0\t2.0\t3.0", {1, 0, 0}, identity},
        {"WEAPON-AK-LINK1_1-", "1.0\t3.0\t3.0", "3.14159265\t0.0\t0.0\t1.0", {0, 0, -1}, halfturn},
        {"WEAPON-AK-LINK1_1-", "1.0\t2.0\t5.0", "3.14159265\t0.0\t0.0\t2.0", {0, 2, 0}, halfturn},
        {"WEAPON-AK-LINK1_1-", "1.0\t2.0\t3.0", "3.14159265\t0.0\t0.0\t0.0", {0, 0, 0}, identity},
    };
    for (const Case& c : cases) {
        load(node(c.name, c.pos, c.angleaxis));
        const CWeaponProperties& ak = scene.worldweapons[1];
        EXPECT_EQ(ak.holsterbone_offset_hel, c.offset) << c.name << " " << c.angleaxis;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(near(ak.holsterbone_xyzaxes_hel_vec[i], c.axes[i])) << c.angleaxis << " axis " << i;
    }
    EXPECT_TRUE(testsupport::boxes().empty());
}

TEST_F(AttachmentNodes, ScaledAxisTurnsLikeTheUnitAxis)
{
    CQuaternion unit = angleaxisquaternion(0.7f, {0.0f, 0.0f, 1.0f});
    CQuaternion scaled = angleaxisquaternion(0.7f, {0.0f, 0.0f, 2.0f});
    EXPECT_EQ(unit, scaled);
    // An exported unit axis is taken as it is.
    const CVector3f axis{0.6f, 0.0f, 0.8f};
    const CQuaternion q = angleaxisquaternion(1.0f, axis);
    // Half of 1 radian is 0.5, and the axis's exporter z lands in the quaternion's y. The exact
    // comparison leaves no room for rounding from a further normalising step.
    EXPECT_EQ(q.x, static_cast<float>(axis.x * std::sin(0.5)));
    EXPECT_EQ(q.y, static_cast<float>(axis.z * std::sin(0.5)));
    // A zero axis has no direction and cannot be normalised, so the default quaternion must come
    // back whatever the angle.
    EXPECT_EQ(angleaxisquaternion(2.0f, {0.0f, 0.0f, 0.0f}), CQuaternion());
}

TEST_F(AttachmentNodes, NodesThatCannotBeWrittenAreReportedAndPassedOver)
{
    struct Case {
        std::string name;
        std::vector<std::string> boxes;
    };
    // An unknown kind or template gets one message, a known weapon with an unusable link the
    // other. The bones run from 0 to 13, so 14 is the first number out of range.
    const std::vector<Case> cases = {
        {"LAMP-AK-LINK1_1-", {neither}},
        {"WEAPON-M16-LINK1_1-", {neither}},
        {"WEAPON-AK-", {weaponlink}},           // no link, and the template has no bone yet
        {"WEAPON-AK-LINK1_14-", {weaponlink}},  // no such bone
        {"WEAPON-AK-LINK2_99-", {weaponlink}},
        {"BACKPACK-NULL-LINK1_1-", {neither}},  // no backpack template
    };
    for (const Case& c : cases) {
        platform::headless::clearmessageboxes();
        load(node(c.name, "1.0\t2.0\t3.0", "1.0\t0.0\t0.0\t1.0"));
        EXPECT_EQ(testsupport::boxes(), c.boxes) << c.name;
        const CWeaponProperties& ak = scene.worldweapons[1];
        EXPECT_EQ(ak.holsterbone_id, -1) << c.name;
        EXPECT_EQ(ak.unholsterbone_id, -1) << c.name;
        EXPECT_EQ(ak.holsterbone_offset_hel, CVector3f{}) << c.name;
        EXPECT_EQ(ak.holsterbone_xyzaxes_hel_vec, std::vector<CVector3f>(3)) << c.name;
    }
}

TEST_F(AttachmentNodes, BackpackNodes)
{
    scene.worldbackpacks_vec.emplace_back().name = "pack";
    load(node("BACKPACK-pack-LINK1_4-", "5.0\t8.0\t12.0", "") + node("BACKPACK-NULL-", "4.0\t8.0\t12.0", ""));
    // The second node has no link: it goes on with the bone the first one set.
    EXPECT_EQ(testsupport::boxes(), std::vector<std::string>{backpacklink});
    const CBackPackProperties& pack = scene.worldbackpacks_vec[0];
    EXPECT_EQ(pack.linkbone_id, 4);
    // The first node alone would leave (5, 8, 12) less (4, 8, 12), an x offset of 1. Zero shows
    // that the NULL node was written to the pack too, although a box was shown.
    EXPECT_EQ(pack.linkbone_offset_hel, CVector3f{});
    EXPECT_EQ(pack.linkbone_xyzaxes_hel_vec, (std::vector<CVector3f>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

} // namespace

} // namespace GAME_TEST_FILE
