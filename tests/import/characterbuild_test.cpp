/*
 * Tests how a character is put together from its parsed import data. The Hierarchy tests fill a
 * loader by hand, run buildbonehierarchy() and read the links, offsets, key times, rotations and
 * skin weights it leaves in modeltoload, or the error box of a refusal. The Rules tests write a
 * motion rule text to disk, load it with loadanimodata() and check the records and the indices
 * that link them. The last test hands a filled loader to transfertoanimmodel() and checks what
 * arrives in the CAnimModel. The headless platform collects the error boxes, so it is reset before
 * each test.
 */
#include "import/animmodelloader.h"

#include "platform/headless/headless.h"
#include "tools/authoringtext.h"
#include "tests/common/boxes.h"
#include "tests/common/scratchfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

namespace {

// A bone with one motion holding the given keys (times in ticks, angles in radians).
CBone_L bone(const std::string& name, const std::string& parent, CVector3f nodepos,
             std::vector<CRotKey_L> rotkeys = {CRotKey_L{}})
{
    // The default of one rotation key matters for the bind pose: buildbonehierarchy() refuses a
    // bind bone without one, as the "no rest rotation" case shows.
    CBone_L b;
    b.name = name;
    b.parentname = parent;
    CAnimotion_L& m = b.animotions_vec.emplace_back();
    m.nodepos = nodepos;
    m.transforms.animrot.rotkeys = std::move(rotkeys);
    return b;
}

// Sets the euler angles and leaves quat at its default, because the build computes quat from them.
// The transfer test, which runs no build, sets quat itself.
CRotKey_L rotkey(std::int32_t time, float a, float b, float c)
{
    CRotKey_L k;
    k.time = time;
    k.euler = {a, b, c};
    return k;
}

// Holds a three-bone bind pose and a model to load that agrees with it bone for bone, plus two
// skin vertices. Untouched, it builds successfully, so each test changes just the part it is
// about.
class Hierarchy : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // The refusal messages quote these three names, so the texts expected in Refusals depend
        // on them.
        loader.posefile = "POSITION0.ano";
        loader.firstmotionfile = "ST_STAND.ano";
        loader.weightfile = "vertweightdata.wei";
        auto& bind = loader.bindposemodel.bones_vec;
        // The thigh names the spine as its parent, yet the tests expect it under the pelvis. The
        // spine's three coordinates all differ, so a swapped axis shows up in its offset.
        bind = {bone("Bip01 Pelvis", "", {0, 0, 10}), bone("Bip01 Spine", "Bip01 Pelvis", {3, 4, 15}),
                bone("Bip01 L Thigh", "Bip01 Spine", {1, 1, 1})};
        // A copy of the bind pose, because the build compares names index by index and both lists
        // must agree in length and order.
        loader.modeltoload.bones_vec = bind;
        // Two vertices make 2 the first index that weight data may not use. They are given in the
        // turned axes already, unlike the bone positions.
        loader.modeltoload.modelpos0.verts_vec = {{0, 0, 0}, {5, 5, 5}};
    }

    CAnimModelLoader loader;
};

TEST_F(Hierarchy, ParentsAndBindOffsets)
{
    ASSERT_TRUE(loader.buildbonehierarchy());
    const auto& bones = loader.modeltoload.bones_vec;
    // The thigh goes under bone 0 whatever its parent name says.
    EXPECT_EQ(bones[0].children, (std::vector<std::int32_t>{1, 2}));
    // Empty although the thigh names this bone as its parent.
    EXPECT_TRUE(bones[1].children.empty());
    // The offset is the difference of the node positions with (x, y, z) turned into (x, z, -y):
    // (3, 4, 15) - (0, 0, 10) = (3, 4, 5), which becomes (3, 5, -4).
    EXPECT_EQ(bones[1].bindoffset, (CVector3f{3, 5, -4}));
    // Measured from bone 0 and not from the spine: (1, 1, 1) - (0, 0, 10) = (1, 1, -9), which
    // becomes (1, -9, -1).
    EXPECT_EQ(bones[2].bindoffset, (CVector3f{1, -9, -1}));
    // The root has nothing to be measured from, so its own position (0, 0, 10) does not appear
    // here.
    EXPECT_EQ(bones[0].bindoffset, (CVector3f{}));
}

TEST_F(Hierarchy, KeyTimesPositionsAndRotations)
{
    // The build rewrites the keys in place, so this reference both sets the input and reads the
    // result. That holds as long as the build does not reallocate the bone or motion vectors.
    CTransforms_L& t = loader.modeltoload.bones_vec[1].animotions_vec[0].transforms;
    t.animpos.poskeys = {{160, {1, 2, 3}}, {640, {2, 2, 3}}};
    // Each track counts from its own first key, which is why the three tracks can start at 160, 0
    // and 1000 ticks. The last key here lies before the first one.
    t.animscale.scalekeys = {{0, {}}, {160, {}}, {4800, {}}, {9600, {}}, {-100, {}}};
    const float theta = 0.7f;
    t.animrot.rotkeys = {rotkey(1000, 0, 0, 0), rotkey(1160, theta, 0, 0), rotkey(5800, 0, theta, 0)};
    ASSERT_TRUE(loader.buildbonehierarchy());

    ASSERT_EQ(t.animpos.poskeys.size(), 2u);
    // Positions become offsets from the track's first key: (1, 2, 3) turns into zero and (2, 2, 3)
    // into (1, 0, 0).
    EXPECT_EQ(t.animpos.poskeys[0].pos, (CVector3f{0, 0, 0}));
    EXPECT_EQ(t.animpos.poskeys[0].time, 0);
    EXPECT_EQ(t.animpos.poskeys[1].pos, (CVector3f{1, 0, 0}));
    // 640 - 160 = 480 ticks are expected as 99. The scale keys show the same ratio, with 160
    // giving 33, 4800 giving 999 and 9600 giving 1999. Whole multiples end one below the round
    // number, so a conversion that rounds to the nearest value would fail.
    EXPECT_EQ(t.animpos.poskeys[1].time, 99);
    std::vector<std::int32_t> times;
    for (const CScaleKey_L& k : t.animscale.scalekeys)
        times.push_back(k.time);
    EXPECT_EQ(times, (std::vector<std::int32_t>{0, 33, 999, 1999, 0}));   // a key before the first: 0

    // The bind pose's rest rotation is the identity here, so the keys are their own rotations.
    const auto& r = t.animrot.rotkeys;
    EXPECT_EQ(r[0].quat, (CQuaternion{1, 0, 0, 0}));
    EXPECT_EQ(r[1].time, 33);
    // Compared for exact equality, so the build has to round as this line does: sine and cosine of
    // half the angle in double, then one cast to float. The first euler angle lands in the
    // component after w.
    EXPECT_EQ(r[1].quat, (CQuaternion{static_cast<float>(std::cos(theta / 2.0)), static_cast<float>(std::sin(theta / 2.0)),
                                      0, 0}));
    EXPECT_EQ(r[2].quat, (CQuaternion{static_cast<float>(std::cos(theta / 2.0)), 0,
                                      static_cast<float>(std::sin(theta / 2.0)), 0}));
}

TEST_F(Hierarchy, KeysRelativeToTheRestRotation)
{
    const CRotKey_L rest = rotkey(0, 0.3f, -1.1f, 2.0f);
    // The same rest key stands in both models, so taking the rest rotation out of the key must
    // leave no rotation. Otherwise the key would keep its own turn of 0.3, -1.1 and 2.0 radians.
    loader.bindposemodel.bones_vec[0].animotions_vec[0].transforms.animrot.rotkeys = {rest};
    loader.modeltoload.bones_vec[0].animotions_vec[0].transforms.animrot.rotkeys = {rest};
    ASSERT_TRUE(loader.buildbonehierarchy());
    const CQuaternion q = loader.modeltoload.bones_vec[0].animotions_vec[0].transforms.animrot.rotkeys[0].quat;
    // Near rather than equal, because the product of rounded quaternions carries a small error.
    // The sign counts: w = -1 would be the same rotation but would fail.
    EXPECT_NEAR(q.w, 1.0f, 1e-6f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
}

TEST_F(Hierarchy, Weights)
{
    // A weight's id is looked up here for a bone name, and the name in the model. Id 7 stands
    // twice and its first record wins; id 4 names a bone the model lacks.
    loader.skinvertweightbonedata_vec = {{7, "Bip01 Spine"}, {9, "Bip01 Pelvis"}, {7, "Bip01 L Thigh"},
                                         {4, "no such bone"}};
    // Vertex 0 has no weights and reaches no bone. Of the four ids of vertex 1, 9 and 7 lead to
    // bones; 4 has no bone and 5 has no record, and both are passed over without failing the
    // build.
    loader.skinvertweightdata_vec = {{0, {}}, {1, {{9, 0.25f}, {7, 0.75f}, {4, 1.0f}, {5, 1.0f}}}};
    ASSERT_TRUE(loader.buildbonehierarchy());
    const auto& bones = loader.modeltoload.bones_vec;
    ASSERT_EQ(bones[0].influencedverts_vec.size(), 1u);
    ASSERT_EQ(bones[1].influencedverts_vec.size(), 1u);   // the first record of id 7
    EXPECT_TRUE(bones[2].influencedverts_vec.empty());
    const CVertsData_L& onpelvis = bones[0].influencedverts_vec[0];
    EXPECT_EQ(onpelvis.vertexindex, 1);
    EXPECT_EQ(onpelvis.weight, 0.25f);
    EXPECT_EQ(onpelvis.offset, (CVector3f{5, -5, 5}));    // (5, 5, 5) - (0, 10, 0)
    // The spine's position (3, 4, 15) turns into (3, 15, -4), and (5, 5, 5) - (3, 15, -4) = (2,
    // -10, 9).
    EXPECT_EQ(bones[1].influencedverts_vec[0].offset, (CVector3f{2, -10, 9}));
}

TEST_F(Hierarchy, Refusals)
{
    // One way to break the fixture, with the text of the single box the build must then show.
    struct Case {
        const char* name;
        std::function<void(CAnimModelLoader&)> spoil;
        std::string box;
    };
    // The first fault is the one reported. Swapping bones 1 and 2 puts both out of place, but the
    // box names bone 1; when either list is one bone short, the box names index 2, the first
    // without a partner.
    const Case cases[] = {
        {"bone order", [](CAnimModelLoader& l) { std::swap(l.modeltoload.bones_vec[1], l.modeltoload.bones_vec[2]); },
         "Bad character data: ST_STAND.ano, bone 1: \"Bip01 L Thigh\" where the bind pose has \"Bip01 Spine\""},
        {"motions short", [](CAnimModelLoader& l) { l.modeltoload.bones_vec.pop_back(); },
         "Bad character data: ST_STAND.ano, bone 2: missing where the bind pose has \"Bip01 L Thigh\""},
        {"bind pose short", [](CAnimModelLoader& l) { l.bindposemodel.bones_vec.pop_back(); },
         // The motion file that brought the bone is named, with the bind pose that lacks it.
         "Bad character data: ST_STAND.ano, bone 2: \"Bip01 L Thigh\" where the bind pose POSITION0.ano has no bone"},
        {"no rest rotation",
         [](CAnimModelLoader& l) { l.bindposemodel.bones_vec[1].animotions_vec[0].transforms.animrot.rotkeys.clear(); },
         "Bad character data: POSITION0.ano, bone 1: \"Bip01 Spine\" has no rotation key"},
        {"vertex outside",
         [](CAnimModelLoader& l) {
             // The id leads to a bone, so the refusal is about the vertex index alone: 2 is past
             // the skin vertices 0 and 1. The empty list of vertex 1 is accepted.
             l.skinvertweightbonedata_vec = {{1, "Bip01 Spine"}};
             l.skinvertweightdata_vec = {{0, {{1, 1.0f}}}, {1, {}}, {2, {{1, 1.0f}}}};
         },
         "Bad character data: vertweightdata.wei, vertex 2: not below 2 skin vertices"},
    };
    for (const Case& c : cases) {
        // Drops the box of the case before, since the comparison below expects exactly one.
        platform::headless::reset();
        // Each case spoils its own copy, so no damage carries over to the next one.
        CAnimModelLoader l = loader;
        c.spoil(l);
        EXPECT_FALSE(l.buildbonehierarchy()) << c.name;
        EXPECT_EQ(testsupport::errorboxtexts(), std::vector<std::string>{c.box}) << c.name;
    }
}

// ---- motion rules ----

std::string rulesheader(int motions) { return "header " + std::to_string(motions) + "\n"; }

// One motion block; `rules` is the text of its rule blocks.
std::string motionblock(const std::string& name, int turn, int rulecount, const std::string& rules)
{
    // The first line is free text and the words after the motion name must be ignored. The rule
    // count is written as given and need not fit the rules, which lets a test announce -1 of them.
    return "== any text ==\nmotion " + name + " trailing words\nturn " + std::to_string(turn) + "\nrules " +
           std::to_string(rulecount) + "\n" + rules;
}

// Writes one rule with fixed values after its keys. The test value is 9, so that storing it as a
// switch can be told apart from copying it.
std::string rule(const std::string& target, const std::string& legs, const std::string& keys = "keys 0\n")
{
    return target + "\n" + legs + "\n" + keys + "skip\ntests 1\ni 3\nv 9\nskip\ncalls 2\nc 1\nc 0\nskip\nim 1\nen 0\nst 1\n";
}

// Each test starts with an empty model and its own folder for the rule files.
class Rules : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
    void load(const std::string& text)
    {
        // The text is written into the folder but opened by its bare name, so the folder has to be
        // the working directory.
        authoringtext::writetext(folder / "animofile.rtf", text);
        CAnimModelLoader::loadanimodata("animofile.rtf", model);
    }

    testsupport::WorkingFolder folder;
    CAnimModel model;
};

TEST_F(Rules, RecordsAndRuleValues)
{
    // Longer than a key may be: 254 characters are kept. Each key is the first word of its line,
    // so "UP extra words" gives "UP".
    const std::string longkey(300, 'K');
    load(rulesheader(2) +
         motionblock("ST_STAND", 1, 1, rule("HA_HANG", "NONE", "keys 3\nUP extra words\nSHIFT\n" + longkey + " x\n")) +
         motionblock("HA_HANG", 0, 0, ""));
    ASSERT_EQ(model.animodata_vec.size(), 2u);
    const CAnimotion_Data& stand = model.animodata_vec[0];
    EXPECT_EQ(stand.animoid, ST_STAND);
    EXPECT_EQ(stand.posture, posture_standing);
    EXPECT_EQ(stand.turnallowed, 1);
    EXPECT_EQ(model.animodata_vec[1].posture, posture_hanging);
    ASSERT_EQ(stand.pressedkeyssettings_vec.size(), 1u);
    const CPressedKeysSettings& r = stand.pressedkeyssettings_vec[0];
    EXPECT_EQ(r.instepanimoid, HA_HANG);
    // The rule stands in record 0 and its target is record 1, further down the file, so the link
    // can be made only once the later record is known.
    EXPECT_EQ(r.instepanimodata_index, 1);
    EXPECT_EQ(r.legsanimoid, NONE);
    // No record is called NONE here, hence -1. Where one exists, as in the next test, the name
    // links to it.
    EXPECT_EQ(r.legsanimodata_index, -1);
    EXPECT_EQ(r.pressedkeys_vec, (std::vector<std::string>{"UP", "SHIFT", std::string(254, 'K')}));
    ASSERT_EQ(r.colltestconfigdata_vec.size(), 1u);
    EXPECT_EQ(r.colltestconfigdata_vec[0].index, 3);
    // The file says 9; the value is kept as 0 or 1.
    EXPECT_EQ(r.colltestconfigdata_vec[0].value, 1);
    EXPECT_EQ(r.funccalls_vec, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(r.immediate, 1);
    EXPECT_EQ(r.enabled, 0);
    EXPECT_EQ(r.needsinstep, 1);
    EXPECT_EQ(model.curanimodata_index, 0);
}

TEST_F(Rules, LinksAndStart)
{
    // Records: 0 ST_STAND, 1 HA_HANG, 2 SQ_SQUOTED, 3 HA_HANG, 4 SQ_SQUOTED, 5 ST_FALLING,
    // 6 ST_STAND, 7 NONE.
    const char* names[] = {"ST_STAND", "HA_HANG", "SQ_SQUOTED", "HA_HANG", "SQ_SQUOTED", "ST_FALLING", "ST_STAND",
                           "NONE"};
    std::string text = rulesheader(8);
    for (int i = 0; i < 8; ++i) {
        std::string rules;
        if (i == 0)
            rules = rule("SQ_SQUOTED", "ST_FALLING") + rule("ST_FALLING", "HA_HANG") + rule("HA_HANG", "HA_HANG") +
                    rule("NONE", "UNKNOWN_NAME");
        text += motionblock(names[i], 0, i == 0 ? 4 : 0, rules);
    }
    // No record has this index, so the check for 6 below proves that loading sets it.
    model.curanimodata_index = 77;
    load(text);
    ASSERT_EQ(model.animodata_vec.size(), 8u);
    const auto& r = model.animodata_vec[0].pressedkeyssettings_vec;
    ASSERT_EQ(r.size(), 4u);
    // The expected links follow a scan in record order that ends once both motions are found;
    // until then a later match replaces an earlier one. Here 4 replaces 2, and the scan ends at 5.
    EXPECT_EQ(r[0].instepanimodata_index, 4);   // found at 2 and 4, the legs first at 5
    EXPECT_EQ(r[0].legsanimodata_index, 5);
    EXPECT_EQ(r[1].instepanimodata_index, 5);   // the legs at 1 and 3, the whole body first at 5
    EXPECT_EQ(r[1].legsanimodata_index, 3);
    EXPECT_EQ(r[2].instepanimodata_index, 1);   // both the same motion: its first record
    EXPECT_EQ(r[2].legsanimodata_index, 1);
    EXPECT_EQ(r[3].instepanimoid, NONE);        // "NONE" and an unknown name both match record 7
    EXPECT_EQ(r[3].instepanimodata_index, 7);
    EXPECT_EQ(r[3].legsanimodata_index, 7);
    EXPECT_EQ(model.curanimodata_index, 6);     // the last ST_STAND
    EXPECT_EQ(model.animodata_vec[7].posture, posture_none);

    // No ST_STAND keeps the index; nothing read changes nothing.
    CAnimModel other;
    other.curanimodata_index = 5;
    authoringtext::writetext(folder / "hang.rtf", rulesheader(1) + motionblock("HA_HANG", 0, 0, ""));
    CAnimModelLoader::loadanimodata("hang.rtf", other);
    EXPECT_EQ(other.curanimodata_index, 5);
    CAnimModelLoader::loadanimodata(nullptr, other);
    CAnimModelLoader::loadanimodata("missing.rtf", other);
    // Still the one record from "hang.rtf": neither the null name nor the missing file cleared or
    // added anything.
    EXPECT_EQ(other.animodata_vec.size(), 1u);
}

TEST_F(Rules, FailedReads)
{
    // A negative key count: no keys, no box. A failed single value repeats the last one; the
    // posture class of a found target lands in the shared integer too. The file ends early:
    // the announced records are still there.
    const std::string failing = "SQ_SQUOTED\nNOTAMOTION\nkeys -3\nskip\ntests 1\ni x\nv 0\nskip\ncalls 1\nc y\nskip\nim\n";
    load(rulesheader(3) + motionblock("ST_STAND", 1, 1, failing));
    ASSERT_EQ(model.animodata_vec.size(), 3u);
    const CPressedKeysSettings& r = model.animodata_vec[0].pressedkeyssettings_vec.at(0);
    EXPECT_TRUE(r.pressedkeys_vec.empty());
    // "i x" holds no number, so the 2 left by the target's posture class is used; the counts -3
    // and 1 in between did not disturb it. Then "v 0" sets the integer to 0, which the failed "c
    // y" and the bare "im" repeat below.
    EXPECT_EQ(r.colltestconfigdata_vec.at(0).index, 2);     // SQ_SQUOTED's posture class
    EXPECT_EQ(r.colltestconfigdata_vec.at(0).value, 0);
    EXPECT_EQ(r.funccalls_vec, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(r.immediate, 0);
    // The header announces three motions and one block follows, so records 1 and 2 show the values
    // they have without being read.
    EXPECT_EQ(model.animodata_vec[1].animoid, NONE);
    EXPECT_EQ(model.animodata_vec[1].posture, posture_standing);
    EXPECT_TRUE(model.animodata_vec[2].pressedkeyssettings_vec.empty());
    EXPECT_TRUE(testsupport::boxes().empty());
}

TEST_F(Rules, CountGuardsEndTheReadAndStillLink)
{
    // The bad count stands in the second block, after a complete rule. Reading stops there, but
    // both records remain and the rule of record 0 still gets its link, to record 0 itself.
    load(rulesheader(2) + motionblock("ST_STAND", 0, 1, rule("ST_STAND", "NONE")) +
         motionblock("HA_HANG", 0, -1, ""));
    EXPECT_EQ(testsupport::errorboxtexts(),
              std::vector<std::string>{"Vec too large, -animodata_ptr_tmp->pressedkeyssettings_vec"});
    ASSERT_EQ(model.animodata_vec.size(), 2u);
    EXPECT_EQ(model.animodata_vec[0].pressedkeyssettings_vec.at(0).instepanimodata_index, 0);

    platform::headless::reset();
    CAnimModel huge;
    // This count is refused at the header, before any record is made, so the vector stays empty.
    authoringtext::writetext(folder / "huge.rtf", rulesheader(2000000));
    CAnimModelLoader::loadanimodata("huge.rtf", huge);
    EXPECT_TRUE(huge.animodata_vec.empty());
    EXPECT_EQ(testsupport::errorboxtexts(), std::vector<std::string>{"Vec too large, -arganimmodel.animodata_vec"});
}

// ---- transfer ----

TEST(Transfer, CopiesTheListedMembers)
{
    platform::headless::reset();
    CAnimModelLoader loader;
    CAnimModel_L& m = loader.modeltoload;
    m.modelpos0.name = "skin";
    m.legbonesids_vec = {1};
    m.torsobonesids_vec = {0};
    m.animposehelpers.resize(2);
    m.animposehelpers[1].points[3] = {1, 2, 3};
    // No hierarchy is built in this test. Offset, children and quaternion are set by hand to show
    // that the transfer copies them as they are.
    CBone_L b = bone("Bip01 Pelvis", "", {1, 2, 3});
    b.group = 1;
    b.bindoffset = {4, 5, 6};
    b.children = {1};
    b.influencedverts_vec = {{2, 0.5f, {7, 8, 9}}};
    CAnimotion_L& motion = b.animotions_vec[0];
    motion.id = HA_HANG;
    motion.transforms.animrot.proptorsobone = 0;
    CRotKey_L key = rotkey(33, 1, 2, 3);
    key.flag = 1;
    key.quat = {0, 1, 0, 0};
    motion.transforms.animrot.rotkeys = {key};
    motion.transforms.animpos.poskeys = {{5, {1, 1, 1}}};
    motion.transforms.animscale.scalekeys = {{6, {2, 2, 2}}};
    // motion refers to an element of the same vector. push_back copes with that, but it may move
    // the elements and leave motion dangling, so the next line indexes the vector again.
    b.animotions_vec.push_back(motion);
    b.animotions_vec[1].id = ST_STAND;
    m.bones_vec = {b, bone("Bip01 Spine", "Bip01 Pelvis", {})};
    m.bones_vec[1].animotions_vec.clear();

    CAnimModel target;
    ASSERT_TRUE(loader.transfertoanimmodel(nullptr, target));
    // A null file name adds no motion records, and the transfer still succeeds.
    EXPECT_TRUE(target.animodata_vec.empty());
    EXPECT_EQ(target.modelpos0.name, "skin");
    EXPECT_EQ(target.legbonesids_vec, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(target.animposehelpers, m.animposehelpers);
    ASSERT_EQ(target.bones_vec.size(), 2u);
    const CBone& pelvis = target.bones_vec[0];
    EXPECT_EQ(pelvis.name, "Bip01 Pelvis");
    EXPECT_EQ(pelvis.group, 1);
    EXPECT_EQ(pelvis.offset, (CVector3f{4, 5, 6}));
    EXPECT_EQ(pelvis.children, (std::vector<std::uint32_t>{1}));
    // The last member has no counterpart in the loader's record and starts at its default.
    EXPECT_EQ(pelvis.influencedverts_vec, (std::vector<CVertsData>{{2, 0.5f, {7, 8, 9}, {}}}));
    ASSERT_EQ(pelvis.animotions_vec.size(), 2u);
    const CAnimotion& a = pelvis.animotions_vec[0];
    EXPECT_EQ(a.finished, 1);
    EXPECT_EQ(a.id, HA_HANG);
    EXPECT_EQ(pelvis.animotions_vec[1].id, ST_STAND);   // the loader's order
    EXPECT_EQ(a.transforms.animrot.proplegbones, 1);
    EXPECT_EQ(a.transforms.animrot.proptorsobone, 0);
    // Flag, time 33 and the quaternion arrive; the euler angles 1, 2, 3 do not.
    EXPECT_EQ(a.transforms.animrot.rotkeys, (std::vector<CRotKey>{{1, 0, 33, {0, 1, 0, 0}}}));
    EXPECT_EQ(a.transforms.animrot.prevkey, -1);
    EXPECT_EQ(a.transforms.animpos.poskeys, (std::vector<CPosKey>{{5, {1, 1, 1}}}));
    EXPECT_EQ(a.transforms.animscale.scalekeys, (std::vector<CScaleKey>{{6, {2, 2, 2}}}));
    EXPECT_TRUE(target.bones_vec[1].animotions_vec.empty());
    EXPECT_TRUE(target.bones_vec[1].influencedverts_vec.empty());

    // Appended, not replaced: a second transfer doubles the bones and helpers.
    ASSERT_TRUE(loader.transfertoanimmodel(nullptr, target));
    EXPECT_EQ(target.bones_vec.size(), 4u);
    EXPECT_EQ(target.animposehelpers.size(), 4u);
    // The id list is replaced while bones and helpers grow, so a target has to be empty if it is
    // to hold one character.
    EXPECT_EQ(target.legbonesids_vec.size(), 1u);
}

} // namespace

} // namespace GAME_TEST_FILE
