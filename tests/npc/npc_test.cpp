/*
 * Guards how civilian records are made from templates, copied, assigned and moved. One helper
 * checks the constructor values, another compares two records member by member, and a third fills
 * a template with other values, so that a member forgotten by a copy shows up. Draw buffers are
 * compared by address: a copy must have its own, while a move must carry the old one along. A new
 * member of the record has to be added to all three helpers, or these tests will not notice it.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "npc/npc.h"

namespace GAME_TEST_FILE {

namespace {

// Every spawn copies a template and every removal shifts the later civilians down:
// both must move, never deep-copy.
static_assert(std::is_nothrow_move_constructible_v<CNPC> && std::is_nothrow_move_assignable_v<CNPC>);
// std::vector moves its elements on growth when the move cannot throw; otherwise it copies those
// that can be copied.
static_assert(std::is_nothrow_move_constructible_v<CNPC_Template>);
// A civilian cannot be made from nothing; even an empty one takes a template, as
// CNPC{CNPC_Template{}} does below.
static_assert(!std::is_default_constructible_v<CNPC>);

// Taking the record type as a parameter lets one list of values serve templates and civilians,
// which must share these member names.
template <class Record>
void expectconstructordefaults(const Record& r)
{
    EXPECT_EQ(r.removeflag, 0);
    EXPECT_EQ(r.walkstarted, 1);
    EXPECT_EQ(r.isarmed, 0);
    EXPECT_EQ(r.hitbyhero, 0);
    EXPECT_EQ(r.weaponseqstate, -1);
    EXPECT_EQ(r.lastseentime, 0u);
    EXPECT_EQ(r.walkwaittime, 5000u);
    EXPECT_EQ(r.waitstarttime, 0u);
    EXPECT_EQ(r.deathtime, 0u);
    EXPECT_EQ(r.alarmtime, 0u);
    EXPECT_EQ(r.posetime, 0u);
    EXPECT_EQ(r.repeatweaponseq, 0);
    EXPECT_EQ(r.deadbodydelay, 10000.0f);
    EXPECT_EQ(r.fadetime, 5000.0f);
    EXPECT_EQ(r.lifetime, 10000u);
    EXPECT_EQ(r.pathindex, 0);
    EXPECT_EQ(r.npctype, 0);
    EXPECT_EQ(r.activity, 188);
    EXPECT_EQ(r.reaction, 176);
    EXPECT_EQ(r.currentcell, CVector2ui{});
    EXPECT_EQ(r.properties.iswalker, 0);
    EXPECT_EQ(r.animmodel, CAnimModel{});
    EXPECT_EQ(r.staringcontrol.isenabled, 1);
    EXPECT_EQ(r.staringcontrol.isturned, 0);
    EXPECT_EQ(r.staringcontrol.state, 0);
    EXPECT_EQ(r.staringcontrol.starttime, 0u);
    EXPECT_EQ(r.staringcontrol.duration, 5000u);
    EXPECT_EQ(r.autoanimchange.isactive, 0);
    EXPECT_EQ(r.autoanimchange.israndomactive, 0);
    EXPECT_TRUE(r.autoanimchange.animchangedata_vec.empty());
    EXPECT_TRUE(r.path_vec.empty());
}

TEST(NPCRecord, DefaultTemplateAndACivilianMadeFromItHoldTheConstructorValues)
{
    const CNPC_Template templ;
    {
        SCOPED_TRACE("template");
        expectconstructordefaults(templ);
    }
    {
        SCOPED_TRACE("civilian");
        expectconstructordefaults(CNPC(templ));
    }

    // Change rules are not reached by the helper above, because a default record holds an empty
    // list of them.
    const CNPC::CAutoAnimChange::CAnimChangeData rule;
    EXPECT_EQ(rule.randomchoosing, 0);
    EXPECT_EQ(rule.bodypartid, -1);
    EXPECT_EQ(rule.lastchangetime, 0u);
    EXPECT_EQ(rule.interval, 5000u);
    EXPECT_EQ(rule.animo0ofchange, 176);
    EXPECT_EQ(rule.changeindex, 0u);
    EXPECT_TRUE(rule.changeanims_vec.empty());
}

// A body with two skin triangles: every copy needs 72 floats of draw data of its own.
CAnimModel skinnedbody()
{
    CAnimModel body;
    body.modelpos0.verts_vec = {CVector3f(0, 0, 0), CVector3f(10, 0, 0), CVector3f(0, 10, 0), CVector3f(0, 0, 10)};
    body.modelpos0.trifaces_vec.resize(2);
    // Triangle corners index the four vertices above. Two triangles have 6 corners, so the 72
    // floats expected by the tests come to 12 for each corner.
    body.modelpos0.trifaces_vec.edit()[0].vertindices = {0, 1, 2};
    body.modelpos0.trifaces_vec.edit()[1].vertindices = {0, 2, 3};
    // The arrays are built from the vertices and triangles, so both must be filled before this
    // call.
    body.modelpos0.buildarrays();
    body.position = CVector3f(150, 0, 250);
    body.allocrenderdata();
    body.initrenderverts();
    return body;
}

// Every member set away from its constructor value.
CNPC_Template filledtemplate()
{
    CNPC_Template t;
    t.removeflag = 1;
    t.walkstarted = 0;
    t.isarmed = 1;
    t.hitbyhero = 1;
    t.weaponseqstate = 3;
    // The times and delays get different numbers from 11 on, so two members swapped in a copy
    // would not compare equal.
    t.lastseentime = 11;
    t.walkwaittime = 12;
    t.waitstarttime = 13;
    t.deathtime = 14;
    t.alarmtime = 15;
    t.posetime = 16;
    t.repeatweaponseq = 1;
    t.deadbodydelay = 17.5f;
    t.fadetime = 18.5f;
    // The largest 32-bit value is not exact in a float, so a copy that passed through one would
    // show.
    t.lifetime = 0xFFFFFFFFu;
    t.pathindex = 2;
    t.npctype = 4;
    t.activity = NPC_WALK;
    t.reaction = ONGUARD;
    t.currentcell = CVector2ui{5, 6};
    t.properties.iswalker = 1;
    t.animmodel = skinnedbody();
    t.staringcontrol = {0, 1, -1, 19, 20};
    CNPC::CAutoAnimChange::CAnimChangeData rule;
    rule.randomchoosing = 1;
    rule.bodypartid = 3;
    rule.lastchangetime = 21;
    rule.interval = 22;
    rule.animo0ofchange = NPC_STATIONARY_2;
    rule.changeindex = 1;
    rule.changeanims_vec = {NPC_TORSO_SHUFFLE_1, NPC_TORSO_SHUFFLE_2};
    t.autoanimchange.isactive = 1;
    t.autoanimchange.israndomactive = 1;
    t.autoanimchange.animchangedata_vec = {rule, rule};
    t.path_vec = {CVector2ui{5, 6}, CVector2ui{5, 7}, CVector2ui{6, 8}};
    return t;
}

template <class A, class B>
void expectsamerecord(const A& a, const B& b)
{
    EXPECT_EQ(a.removeflag, b.removeflag);
    EXPECT_EQ(a.walkstarted, b.walkstarted);
    EXPECT_EQ(a.isarmed, b.isarmed);
    EXPECT_EQ(a.hitbyhero, b.hitbyhero);
    EXPECT_EQ(a.weaponseqstate, b.weaponseqstate);
    EXPECT_EQ(a.lastseentime, b.lastseentime);
    EXPECT_EQ(a.walkwaittime, b.walkwaittime);
    EXPECT_EQ(a.waitstarttime, b.waitstarttime);
    EXPECT_EQ(a.deathtime, b.deathtime);
    EXPECT_EQ(a.alarmtime, b.alarmtime);
    EXPECT_EQ(a.posetime, b.posetime);
    EXPECT_EQ(a.repeatweaponseq, b.repeatweaponseq);
    EXPECT_EQ(a.deadbodydelay, b.deadbodydelay);
    EXPECT_EQ(a.fadetime, b.fadetime);
    EXPECT_EQ(a.lifetime, b.lifetime);
    EXPECT_EQ(a.pathindex, b.pathindex);
    EXPECT_EQ(a.npctype, b.npctype);
    EXPECT_EQ(a.activity, b.activity);
    EXPECT_EQ(a.reaction, b.reaction);
    EXPECT_EQ(a.currentcell, b.currentcell);
    EXPECT_EQ(a.properties.iswalker, b.properties.iswalker);
    EXPECT_EQ(a.animmodel, b.animmodel);
    EXPECT_EQ(a.staringcontrol.isenabled, b.staringcontrol.isenabled);
    EXPECT_EQ(a.staringcontrol.isturned, b.staringcontrol.isturned);
    EXPECT_EQ(a.staringcontrol.state, b.staringcontrol.state);
    EXPECT_EQ(a.staringcontrol.starttime, b.staringcontrol.starttime);
    EXPECT_EQ(a.staringcontrol.duration, b.staringcontrol.duration);
    EXPECT_EQ(a.autoanimchange.isactive, b.autoanimchange.isactive);
    EXPECT_EQ(a.autoanimchange.israndomactive, b.autoanimchange.israndomactive);
    // Different lengths leave the helper here, before the loop could index past the shorter list;
    // the caller runs on.
    ASSERT_EQ(a.autoanimchange.animchangedata_vec.size(), b.autoanimchange.animchangedata_vec.size());
    for (std::size_t i = 0; i < a.autoanimchange.animchangedata_vec.size(); ++i) {
        const auto& ra = a.autoanimchange.animchangedata_vec[i];
        const auto& rb = b.autoanimchange.animchangedata_vec[i];
        EXPECT_EQ(ra.randomchoosing, rb.randomchoosing) << i;
        EXPECT_EQ(ra.bodypartid, rb.bodypartid) << i;
        EXPECT_EQ(ra.lastchangetime, rb.lastchangetime) << i;
        EXPECT_EQ(ra.interval, rb.interval) << i;
        EXPECT_EQ(ra.animo0ofchange, rb.animo0ofchange) << i;
        EXPECT_EQ(ra.changeindex, rb.changeindex) << i;
        EXPECT_EQ(ra.changeanims_vec, rb.changeanims_vec) << i;
    }
    EXPECT_EQ(a.path_vec, b.path_vec);
}

TEST(NPCRecord, ACivilianCopiesEveryMemberOfItsTemplateWithItsOwnDrawData)
{
    const CNPC_Template templ = filledtemplate();
    const CNPC npc(templ);
    expectsamerecord(npc, templ);
    ASSERT_EQ(npc.animmodel.renderdata.size(), 72u);
    // Equal contents were checked above; different addresses show that the civilian does not draw
    // from the template's buffer.
    EXPECT_NE(npc.animmodel.renderdata.data(), templ.animmodel.renderdata.data());
    EXPECT_EQ(npc.animmodel.skinnedverts_vec.size(), 4u);
}

TEST(NPCRecord, CopiesAndAssignmentsAreDeepAndIndependent)
{
    const CNPC source(filledtemplate());
    // Made by a second call and not touched afterwards, so it can show at the end whether source
    // has changed.
    const CNPC pristine(filledtemplate());

    CNPC copied(source);
    // Starts without a body, so the assignment has to create the draw data, not just overwrite it.
    CNPC assigned{CNPC_Template{}};
    assigned = source;
    for (CNPC* target : {&copied, &assigned}) {
        expectsamerecord(*target, source);
        ASSERT_EQ(target->animmodel.renderdata.size(), 72u);
        EXPECT_NE(target->animmodel.renderdata.data(), source.animmodel.renderdata.data());

        // The edits reach into nested lists, grow one and shrink another, since a shared inner
        // list would pass them on to source. The second round also compares the other target with
        // source after the first was changed.
        target->path_vec[1] = CVector2ui{9, 9};
        target->path_vec.push_back(CVector2ui{1, 1});
        target->autoanimchange.animchangedata_vec[0].changeanims_vec[1] = NPC_HEAD_SHUFFLE_1;
        target->autoanimchange.animchangedata_vec.pop_back();
        target->animmodel.modelpos0.verts_vec[1].x = -1;
        target->animmodel.renderdata[5] = 3.0f;
        target->staringcontrol.state = 1;
    }
    expectsamerecord(source, pristine);
}

TEST(NPCRecord, AssigningABodylessCivilianDropsTheTargetsDrawData)
{
    const CNPC bodyless{CNPC_Template{}};
    CNPC target(filledtemplate());
    // Without this the checks below would also pass for a target that had nothing to drop.
    ASSERT_FALSE(target.animmodel.renderdata.empty());
    target = bodyless;
    EXPECT_TRUE(target.animmodel.renderdata.empty());
    EXPECT_EQ(target.animmodel.renderdatacount, 0);
    EXPECT_TRUE(target.animmodel.skinnedverts_vec.empty());
}

TEST(NPCRecord, ErasingFromTheCivilianListMovesTheLaterOnesWithoutCopying)
{
    const CNPC_Template templ = filledtemplate();
    std::vector<CNPC> npcs;
    npcs.reserve(4);
    for (int i = 0; i < 4; ++i) npcs.emplace_back(templ);

    // Addresses are taken once all four are in place, so the erase is the sole step between the
    // two looks at them.
    std::vector<const float*> drawdata;
    std::vector<const CVector2ui*> paths;
    for (const CNPC& npc : npcs) {
        drawdata.push_back(npc.animmodel.renderdata.data());
        paths.push_back(npc.path_vec.data());
    }

    // Removing index 1 moves old 2 and 3 down one place, so the survivors are old 0, 2 and 3.
    // Taking over a vector's buffer keeps its address, and a deep copy would have another.
    npcs.erase(npcs.begin() + 1);

    ASSERT_EQ(npcs.size(), 3u);
    const std::size_t before[] = {0, 2, 3};
    for (std::size_t i = 0; i < npcs.size(); ++i) {
        EXPECT_EQ(npcs[i].animmodel.renderdata.data(), drawdata[before[i]]) << i;
        EXPECT_EQ(npcs[i].path_vec.data(), paths[before[i]]) << i;
        expectsamerecord(npcs[i], templ);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
