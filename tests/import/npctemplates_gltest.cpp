/*
 * Checks how loadnpctemplates turns a list of template paths into entries of
 * scene.NPC_templates_vec. The fixture writes one generated character into a scratch folder, and
 * each test writes template texts that name it under chosen entries of `paths`. The loader
 * searches forward for each tag, so a missing or overrun tag uses up the rest of the file and
 * leaves later fields at their defaults; several tests rest on this. Loading also fills
 * scene.maps_vec with textures, so a headless graphics context has to exist from before the first
 * load until they are deleted.
 */
#include "import/itemimport.h"

#include "anim/animotions.h"
#include "npc/npc.h"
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

// Relative to the scratch folder. Tests refer to entries by index, and templates are expected in
// this order.
const std::vector<std::string> paths = {
    "npc_templates/oldwoman_1/oldwoman_1.txt", "npc_templates/old_man/old_man.txt",
    "npc_templates/young_man/young_man.txt", "npc_templates/young_woman/young_woman.txt",
    "npc_templates/child/child.txt"};

// Three rules with deliberate oddities: flags above 1, an animation name "DANCE" that is read as
// ST_STAND, a negative count, and a last rule without its "*BODYPARTID" line, so that its "JIG" is
// never reached.
const std::string rules = "*ISACTIVE\t2\n*ISRANDOMACTIVE\t0\n*ANIMCHANGEDATA_COUNT\t3\n"
                          "*RANDOMCHOOSING\t7\n*BODYPARTID\t1\n*ANIMO0OFCHANGE\tNPC_STATIONARY_1\n"
                          "*CHANGEANIMS_COUNT\t2\n*ANIM\tNPC_LEGS_SHUFFLE_1\n*ANIM\tDANCE\n"
                          "*RANDOMCHOOSING\t0\n*BODYPARTID\t4\n*ANIMO0OFCHANGE\tNONE\n*CHANGEANIMS_COUNT\t-2\n"
                          "*RANDOMCHOOSING\t0\n*ANIMO0OFCHANGE\tJIG\n";

class NpcTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        ASSERT_TRUE(platform::headless::createcontext(2, 2));
        // Writes the same two motion files that templatefile() lists, so an unchanged template
        // finds all its files.
        authoringtext::writecharacter(folder.path(), {"ST_STAND.ano", "NPC_STATIONARY_1.ano"});
    }
    void TearDown() override
    {
        // The textures belong to the context, so they have to go before it is destroyed.
        deletetextures(scene.maps_vec);
        platform::headless::destroycontext();
    }
    // A template naming the generated character; `motions` motion files listed, `helpers`
    // of the three pose helpers.
    std::string templatefile(const std::string& kind, int motions = 2, std::size_t helpers = 3,
                             const std::string& skin = "skinmesh.msh") const
    {
        // `motions` changes only the count: two motion lines are written whatever it says, which
        // lets a test announce more files than there are.
        std::string text = "*NPCTYPE\t" + kind + "\n*POS0FILE\tPOSITION0.ano\n*SKINMESHFILE\t" + skin +
                           "\n*VERTWEIGHTDATAFILE\tvertweightdata.wei\n*ANIMOTIONFILES_COUNT\t" +
                           std::to_string(motions) + "\n*FILE\tST_STAND.ano\n*FILE\tNPC_STATIONARY_1.ano\n";
        text += "*HELFILES_COUNT\t" + std::to_string(helpers) + "\n";
        // Indexes helperfiles() without a check, so `helpers` must not exceed the number of names
        // it returns.
        for (std::size_t i = 0; i < helpers; ++i)
            text += "*FILE\t" + authoringtext::helperfiles()[i] + "\n";
        return text;
    }
    void write(std::size_t index, const std::string& text) const { authoringtext::writetext(folder / paths[index], text); }

    testsupport::WorkingFolder folder;
    CScene scene;
};

TEST_F(NpcTemplates, OnlyTheFilesThereInListOrder)
{
    // Entries 0, 2 and 4 are left unwritten; the loader passes over them without a box.
    write(1, templatefile("CHILD") + rules);
    write(3, templatefile("YOUNG_WOMAN"));
    loadnpctemplates(scene, paths);
    EXPECT_TRUE(testsupport::boxes().empty());
    ASSERT_EQ(scene.NPC_templates_vec.size(), 2u);
    const CNPC_Template& child = scene.NPC_templates_vec[0];
    EXPECT_EQ(child.npctype, 4);
    EXPECT_EQ(child.animmodel.bones_vec.size(), 33u);
    EXPECT_EQ(child.animmodel.bones_vec[0].animotions_vec.size(), 2u);
    EXPECT_EQ(child.animmodel.animposehelpers.size(), 3u);
    EXPECT_TRUE(child.animmodel.animodata_vec.empty());
    // The template text has no line for either time, so these are defaults.
    EXPECT_EQ(child.walkwaittime, 5000u);
    EXPECT_EQ(child.lifetime, 10000u);

    const CNPC::CAutoAnimChange& change = child.autoanimchange;
    // The file says 2; any such value is expected to be stored as 1, as is the 7 of the first
    // rule's random choosing.
    EXPECT_EQ(change.isactive, 1);
    EXPECT_EQ(change.israndomactive, 0);
    ASSERT_EQ(change.animchangedata_vec.size(), 3u);
    const auto& first = change.animchangedata_vec[0];
    EXPECT_EQ(first.randomchoosing, 1);
    EXPECT_EQ(first.bodypartid, 1);
    EXPECT_EQ(first.animo0ofchange, NPC_STATIONARY_1);
    // The unknown second name still takes its place in the list, as ST_STAND, so the list keeps
    // the announced length of 2.
    EXPECT_EQ(first.changeanims_vec, (std::vector<std::int32_t>{NPC_LEGS_SHUFFLE_1, ST_STAND}));
    EXPECT_EQ(first.interval, 5000u);
    const auto& second = change.animchangedata_vec[1];
    EXPECT_EQ(second.bodypartid, 4);
    EXPECT_EQ(second.animo0ofchange, NONE);
    // A count of -2 gives an empty list and no box, unlike the file counts in
    // RefusedCountsReadNoNames.
    EXPECT_TRUE(second.changeanims_vec.empty());
    // The missing "*BODYPARTID" sends the search to the end: the rest keeps its defaults.
    const auto& third = change.animchangedata_vec[2];
    EXPECT_EQ(third.bodypartid, -1);
    EXPECT_EQ(third.animo0ofchange, NONE);

    const CNPC_Template& woman = scene.NPC_templates_vec[1];
    EXPECT_EQ(woman.npctype, 3);
    EXPECT_EQ(woman.autoanimchange.isactive, 0);
    EXPECT_TRUE(woman.autoanimchange.animchangedata_vec.empty());
}

TEST_F(NpcTemplates, Kinds)
{
    // Names must match exactly: "child" in lower case and the unknown "GIANT" both fall back to 0,
    // the value of OLD_MAN.
    const std::vector<std::pair<std::string, std::int32_t>> kinds = {
        {"OLD_MAN", 0}, {"OLD_WOMAN", 1}, {"YOUNG_MAN", 2}, {"YOUNG_WOMAN", 3}, {"CHILD", 4}, {"child", 0}, {"GIANT", 0}};
    for (const auto& [kind, type] : kinds) {
        // "yes" is not a number and reads as 0, so the automatic change stays off.
        write(0, templatefile(kind) + "*ISACTIVE\tyes\n");
        CScene s;
        loadnpctemplates(s, {paths[0]});
        ASSERT_EQ(s.NPC_templates_vec.size(), 1u) << kind;
        EXPECT_EQ(s.NPC_templates_vec[0].npctype, type) << kind;
        EXPECT_EQ(s.NPC_templates_vec[0].autoanimchange.isactive, 0);
        // TearDown deletes only the textures of the fixture's scene, so those of this local scene
        // must be freed here, while the context is still there.
        deletetextures(s.maps_vec);
    }
}

TEST_F(NpcTemplates, MoreMotionsThanFileLinesTakeTheHelpers)
{
    // The first helper line becomes the third motion file; "*HELFILES_COUNT" is then
    // behind the search and no helper is read.
    write(0, templatefile("OLD_MAN", 3, 3) + rules);
    loadnpctemplates(scene, {paths[0]});
    ASSERT_EQ(scene.NPC_templates_vec.size(), 1u);
    const CNPC_Template& t = scene.NPC_templates_vec[0];
    EXPECT_TRUE(t.animmodel.animposehelpers.empty());
    // The rules are in the file, but the failed search for the helper count has already run to its
    // end, past them.
    EXPECT_EQ(t.autoanimchange.isactive, 0);
    EXPECT_TRUE(t.autoanimchange.animchangedata_vec.empty());
}

TEST_F(NpcTemplates, MissingCharacterFilesDropTheTemplate)
{
    write(0, templatefile("OLD_MAN", 2, 3, "nobody.msh"));
    // The file ends after the kind, so the skin file name stays empty and the box prints it as "".
    write(1, "*NPCTYPE\tOLD_MAN\n");
    // The file ends after its one rule's count: the rule is there with its defaults.
    write(2, templatefile("YOUNG_MAN", 2, 0) + "*ISACTIVE\t1\n*ISRANDOMACTIVE\t1\n*ANIMCHANGEDATA_COUNT\t1\n");
    // Renames one listed helper to a file that does not exist. Unlike a template that lists no
    // helpers, one that lists a helper it cannot open is dropped.
    std::string badhelper = templatefile("CHILD");
    badhelper.replace(badhelper.find("HANG.hel"), 8, "GONE.hel");
    write(3, badhelper);
    loadnpctemplates(scene, paths);
    // Boxes come in list order. Entry 2 loads and the unwritten entry 4 is skipped, so neither
    // adds one.
    EXPECT_EQ(testsupport::boxes(),
              (std::vector<std::string>{
                  "ERROR: Error loading civilian template " + paths[0] + ": skin mesh file \"nobody.msh\" cannot be opened",
                  "ERROR: Error loading civilian template " + paths[1] + ": skin mesh file \"\" cannot be opened",
                  "ERROR: Error loading civilian template " + paths[3] + ": pose helper file \"GONE.hel\" cannot be opened"}));
    // A template without helpers needs none.
    ASSERT_EQ(scene.NPC_templates_vec.size(), 1u);
    EXPECT_EQ(scene.NPC_templates_vec[0].npctype, 2);
    const CNPC::CAutoAnimChange& change = scene.NPC_templates_vec[0].autoanimchange;
    EXPECT_EQ(change.israndomactive, 1);
    ASSERT_EQ(change.animchangedata_vec.size(), 1u);
    EXPECT_EQ(change.animchangedata_vec[0].bodypartid, -1);
    EXPECT_TRUE(change.animchangedata_vec[0].changeanims_vec.empty());
}

TEST_F(NpcTemplates, RefusedCountsReadNoNames)
{
    std::string text = templatefile("OLD_MAN");
    text.replace(text.find("*HELFILES_COUNT\t3"), 18, "*HELFILES_COUNT\t900");
    write(0, text);
    text = templatefile("CHILD");
    text.replace(text.find("*ANIMOTIONFILES_COUNT\t2"), 24, "*ANIMOTIONFILES_COUNT\t-1");
    write(1, text);
    loadnpctemplates(scene, {paths[0], paths[1]});
    // Without motion files the second character has no bones and is refused.
    const std::vector<std::string> boxes = testsupport::boxes();
    // Two files give three boxes: one for each refused count, and one more when the second
    // character is dropped for having no bones.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "ERROR: Vec too large, -helpersfiles_vec");
    EXPECT_EQ(boxes[1], "ERROR: Vec too large, -animotionsfilenames_vec");
    // A refused helper count costs the first template only its helpers; the template itself is
    // kept.
    ASSERT_EQ(scene.NPC_templates_vec.size(), 1u);
    EXPECT_EQ(scene.NPC_templates_vec[0].npctype, 0);
    EXPECT_TRUE(scene.NPC_templates_vec[0].animmodel.animposehelpers.empty());
}

TEST_F(NpcTemplates, EmptyListAddsNothing)
{
    loadnpctemplates(scene, {});
    EXPECT_TRUE(scene.NPC_templates_vec.empty());
}

} // namespace

} // namespace GAME_TEST_FILE
