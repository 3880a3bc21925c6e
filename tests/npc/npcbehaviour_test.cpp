/*
 * Puts a civilian into a chosen state, advances its behaviour by one step at a time and checks
 * which motions, flags and times come out. Tests write the body slots and bone states directly,
 * call step() or, for the weapon sequence, run(), and read the same fields back. The slots hold
 * the motion asked for, while a bone's currid holds the one playing, and several tests let the two
 * differ on purpose. Both calls pass the same tick, so nothing ages between steps unless a test
 * moves a stored time. The hero starts far away, and tests about alerts or aiming bring it closer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/random.h"
#include "geometry/quaternion.h"
#include "npc/npcbehaviour.h"
#include "npc/npcreactions.h"
#include "npc/npcweaponsequence.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "support/npcbody.h"

namespace GAME_TEST_FILE {

namespace {

// Each step and each weapon run gets this one time. A field equal to kTick afterwards was
// therefore stamped by the code under test, and elapsed time is made by setting a stored time
// back, such as kTick - 5000.
constexpr std::uint32_t kTick = 20000;

struct Behaviour : ::testing::Test {
    CScene scene;
    NpcBody body;

    void SetUp() override
    {
        platform::headless::reset();
        platform::headless::settick(777);
        scene.hero.position = {0.0f, 0.0f, 100000.0f};  // far: no alert
    }
    void step() { updatenpcbehaviour(scene, body.npc, kTick, {}); }
};

// One foot change. The legs slot and the playing motion differ in a single row, {3, 0}: there the
// requested motion has not begun on the bone, so a finished flag must not advance the foot.
struct FootRow {
    std::int32_t legs;
    std::int32_t playing;  // the first leg bone's current motion
    bool finished;
    // When false, the arms slot is set to 100, a value no row uses for the legs, and must still be
    // 100 after the step.
    bool armsinstep;
    std::int32_t wantlegs;
    bool wantstop;
    std::int32_t wanttorso;  // the torso slot, NPC_STATIONARY_1 (189) before the step
};

class FootCycle : public Behaviour, public ::testing::WithParamInterface<FootRow> {};

// A finished foot motion leads to the next one: 3 gives 7, 7 gives 4, 9 gives 13 and 13 gives 10.
// Motions 8 and 11 lead to 0 and stamp the wait time. An unfinished motion, as in the row for 4,
// leaves the slots as they were.
TEST_P(FootCycle, NextFoot)
{
    const FootRow& r = GetParam();
    CNPC& npc = body.npc;
    npc.properties.iswalker = 1;
    npc.walkstarted = 1;
    // Index 0 of three cells leaves path ahead, so the step changes feet instead of ending the
    // walk as it does on the last cell.
    npc.path_vec.resize(3);
    npc.pathindex = 0;
    body.legsat(r.legs, r.finished);
    body.model().bones_vec[1].currid = r.playing;
    body.model().torsomotion = NPC_STATIONARY_1;
    if (!r.armsinstep)
        body.model().armsmotion = 100;
    step();
    EXPECT_EQ(body.model().legsmotion, r.wantlegs);
    EXPECT_EQ(body.model().armsmotion, r.armsinstep ? r.wantlegs : 100);
    // The torso starts at 189 and takes the legs' motion only if the arms are in step. The two
    // rows for motion 0 show it: the torso becomes 0 with the arms in step and stays 189 without.
    EXPECT_EQ(body.model().torsomotion, r.wanttorso);
    EXPECT_EQ(npc.waitstarttime, r.wantstop ? kTick : 0u);
    // A foot change follows a motion that has run out, so it must not force the immediate switch
    // that a walk end uses.
    EXPECT_FALSE(body.switchedatonce());
}

// Outside the table (0, 50) the legs' motion is written back, and with the arms in step it
// goes to the upper body as well.
INSTANTIATE_TEST_SUITE_P(Walk, FootCycle,
                         ::testing::Values(FootRow{3, 3, true, true, 7, false, 7}, FootRow{3, 0, true, true, 3, false, 189},
                                           FootRow{4, 4, false, true, 4, false, 189}, FootRow{7, 7, true, true, 4, false, 4},
                                           FootRow{6, 6, true, false, 4, false, 189},
                                           FootRow{9, 9, true, true, 13, false, 13},
                                           FootRow{13, 13, true, true, 10, false, 10},
                                           FootRow{8, 8, true, true, 0, true, 0}, FootRow{11, 11, true, true, 0, true, 0},
                                           FootRow{0, 0, true, true, 0, false, 0},
                                           FootRow{50, 50, true, true, 50, false, 50},
                                           FootRow{0, 0, true, false, 0, false, 189}));

TEST_F(Behaviour, WalkEndsOnTheLastCellsCentre)
{
    CNPC& npc = body.npc;
    scene.worldgrid.side = 4;
    scene.worldgrid.cells_vec.resize(16);
    // Cells are stored row by row, so path cell {1, 2} is found at 2 * 4 + 1 = 9. Its centre is a
    // point on the ground: the first number becomes the body's x and the second its z, while the
    // height stays at 2.
    scene.worldgrid.cells_vec[2 * 4 + 1].centre = {150.0f, 250.0f};
    npc.properties.iswalker = 1;
    npc.walkstarted = 1;
    npc.path_vec = {CVector2ui{0, 0}, CVector2ui{1, 2}};
    npc.pathindex = 1;
    // The foot motion is still running here, which shows that reaching the last cell ends the walk
    // without waiting for the motion to finish.
    body.legsat(7, false);
    body.model().armsmotion = 100;
    body.model().position = {1.0f, 2.0f, 3.0f};
    step();
    const CAnimModel& m = body.model();
    EXPECT_EQ(m.position.x, 150.0f);
    EXPECT_EQ(m.position.y, 2.0f);
    EXPECT_EQ(m.position.z, 250.0f);
    EXPECT_EQ(npc.walkstarted, 0);
    EXPECT_EQ(npc.waitstarttime, kTick);
    EXPECT_EQ(m.bones_vec[0].switchrequest, 1);
    EXPECT_EQ(m.legsmotion, ST_STAND);
    EXPECT_EQ(m.armsmotion, 100);  // legs and arms out of step: the legs stop alone
    // The immediate stop marks the running motion finished on a leg bone, while bone 12, which
    // carries the arms, keeps its 0 because the arms were out of step.
    EXPECT_EQ(m.bones_vec[2].animotions_vec[0].finished, 1);
    EXPECT_EQ(m.bones_vec[12].animotions_vec[0].finished, 0);
}

// With an empty path, index 0 names no cell. The walk must still end, but there is no centre to
// move to, so the position is kept. The arms were left in step with the legs, so they stop
// together with them.
TEST_F(Behaviour, WalkEndWithoutACellStopsWhereItStands)
{
    CNPC& npc = body.npc;
    npc.properties.iswalker = 1;
    npc.walkstarted = 1;
    npc.pathindex = 0;  // empty path
    body.legsat(4, false);
    body.model().position = {1.0f, 2.0f, 3.0f};
    step();
    EXPECT_EQ(body.model().position.x, 1.0f);
    EXPECT_EQ(body.model().position.z, 3.0f);
    EXPECT_EQ(body.model().legsmotion, ST_STAND);
    EXPECT_EQ(body.model().armsmotion, ST_STAND);
    EXPECT_TRUE(body.switchedatonce());
    EXPECT_EQ(npc.walkstarted, 0);
}

using Rule = CNPC::CAutoAnimChange::CAnimChangeData;

// lastchangetime is left at its default. The idle rows rely on that being more than 5000 before
// kTick, so a rule built here is due at once.
Rule rule(std::int32_t part, std::int32_t base, std::vector<std::int32_t> changes)
{
    Rule r;
    r.bodypartid = part;
    r.animo0ofchange = base;
    r.changeanims_vec = std::move(changes);
    return r;
}

// A wanted value of 189 means that the part keeps its base motion. The name becomes the suffix of
// the generated test's name, so it has to be unique and made of characters valid in an identifier.
struct IdleRow {
    const char* name;
    Rule rule;
    std::int32_t wantlegs;
    std::int32_t wanthead;
};

class Idle : public Behaviour, public ::testing::WithParamInterface<IdleRow> {};

TEST_P(Idle, OneRule)
{
    body.npc.autoanimchange.isactive = 1;
    body.npc.autoanimchange.animchangedata_vec = {GetParam().rule};
    body.legsat(NPC_STATIONARY_1, true);
    // The head has its own finished state, set here apart from the one given to legsat, for the
    // rows whose rule changes the head.
    body.model().bones_vec[31].animotions_vec[0].finished = 1;
    step();
    EXPECT_EQ(body.model().legsmotion, GetParam().wantlegs);
    EXPECT_EQ(body.model().headmotion, GetParam().wanthead);
    EXPECT_FALSE(body.switchedatonce());
}

// The part number selects what changes: 1 moves the legs, 4 the head, 5 the legs but not the head,
// 0 both, and -1 neither. With the changes {50, 51} the pick is 51, and with {50} alone it wraps
// round to 50. An empty list or a base other than the playing motion must leave 189 in place.
INSTANTIATE_TEST_SUITE_P(
    Changes, Idle,
    ::testing::Values(IdleRow{"ListOrderStartsAtTheSecond", rule(1, 189, {50, 51}), 51, 189},
                      IdleRow{"OnlyMotion", rule(1, 189, {50}), 50, 189},
                      IdleRow{"WholeBody", rule(0, 189, {50, 51}), 51, 51},
                      IdleRow{"AllButHead", rule(5, 189, {50, 51}), 51, 189},
                      IdleRow{"Head", rule(4, 189, {50, 51}), 189, 51},
                      IdleRow{"NoPart", rule(-1, 189, {50, 51}), 189, 189},
                      IdleRow{"NoChanges", rule(1, 189, {}), 189, 189},
                      IdleRow{"OtherBase", rule(1, 190, {50}), 189, 189}),
    [](const auto& info) { return std::string(info.param.name); });

// The interval has to be exceeded, not just reached: 5000 elapsed leaves the legs at 189, and 5001
// changes them to 50.
TEST_F(Behaviour, IdleChangeWaitsItsInterval)
{
    Rule r = rule(1, 189, {50});
    r.lastchangetime = kTick - 5000;
    body.npc.autoanimchange.isactive = 1;
    body.npc.autoanimchange.animchangedata_vec = {r};
    body.legsat(NPC_STATIONARY_1, true);
    step();
    EXPECT_EQ(body.model().legsmotion, NPC_STATIONARY_1);
    // The rule in the vector is a copy of r, so the time has to be moved there; changing r now
    // would have no effect.
    body.npc.autoanimchange.animchangedata_vec[0].lastchangetime = kTick - 5001;
    step();
    EXPECT_EQ(body.model().legsmotion, 50);
}

TEST_F(Behaviour, LostRollEndsTheLoopWonRollChanges)
{
    // Two due rules; the seed's second draw is the roll of the first pick.
    body.npc.autoanimchange.isactive = 1;
    // With the random mode on, a due rule must also win a roll. A lost roll ends the search, so
    // the second rule gets no try although it is due as well.
    body.npc.autoanimchange.israndomactive = 1;
    body.npc.autoanimchange.animchangedata_vec = {rule(1, 189, {50}), rule(1, 189, {60})};
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // The expected result is drawn first: one draw is skipped, and the second wins when its
        // remainder by 4 is 3. The platform tick is then set to the same seed, so that the step is
        // expected to meet the same sequence.
        gamesrand(seed);
        gamerand();
        const bool won = gamerand() % 4 == 3;
        platform::headless::settick(seed);
        body.legsat(NPC_STATIONARY_1, true);
        step();
        // A win may lead to 50 or 60 depending on the rule picked, so the check asks just whether
        // the legs left their base motion.
        EXPECT_EQ(body.model().legsmotion != NPC_STATIONARY_1, won) << "seed " << seed;
    }
}

// Motion 60 stands in the change lists of both rules. When it ends, both rules get their time
// stamped, and the base of the later one, 190, is what the legs return to. Part -1 shows that the
// return does not depend on the part a rule would change.
TEST_F(Behaviour, SharedChangeMotionReturnsToTheLaterRulesBase)
{
    body.npc.autoanimchange.isactive = 1;
    Rule a = rule(-1, 189, {60});
    Rule b = rule(-1, 190, {61, 60});
    body.npc.autoanimchange.animchangedata_vec = {a, b};
    body.legsat(60, true);
    step();
    EXPECT_EQ(body.model().legsmotion, 190);
    EXPECT_EQ(body.npc.autoanimchange.animchangedata_vec[0].lastchangetime, kTick);
    EXPECT_EQ(body.npc.autoanimchange.animchangedata_vec[1].lastchangetime, kTick);
    EXPECT_EQ(body.model().armsmotion, 60);  // arms not finished: no return there
}

// The rule is due and the legs' motion has ended, which would give 50 for an ordinary idle
// civilian. First the walker setting holds it back, even between walks, and then the alerted flag
// does with the walker setting off.
TEST_F(Behaviour, WalkersAndAlertedCiviliansRunNoIdleChanges)
{
    body.npc.autoanimchange.isactive = 1;
    body.npc.autoanimchange.animchangedata_vec = {rule(1, 189, {50})};
    body.npc.properties.iswalker = 1;
    body.npc.walkstarted = 0;  // standing between walks
    body.legsat(NPC_STATIONARY_1, true);
    step();
    EXPECT_EQ(body.model().legsmotion, NPC_STATIONARY_1);
    body.npc.properties.iswalker = 0;
    body.model().flags[CAnimModel::flag_isalerted] = 1;
    body.npc.activity = NPC_ACTIVITY_NONE;
    step();
    EXPECT_EQ(body.model().legsmotion, NPC_STATIONARY_1);
}

// An owned weapon in hand with reload 80, firing 81, target pose 82.
CAnimModelAccess::CWeapon& giveweapon(NpcBody& body, std::int32_t ammunition, std::size_t packs)
{
    auto& access = body.model().animmodelaccess;
    access.weapons_vec.resize(1);
    access.curweapon_index = 0;
    auto& w = access.weapons_vec[0];
    w.owned = 1;
    w.ammunition = ammunition;
    w.animoids[CAnimModelAccess::CWeapon::animo_reload] = 80;
    w.animoids[CAnimModelAccess::CWeapon::animo_firing] = 81;
    w.animoids[CAnimModelAccess::CWeapon::animo_targetpose] = 82;
    // The packs hold 20, 21 and so on, so the ammunition seen after a reload tells which pack was
    // used.
    for (std::size_t i = 0; i < packs; ++i)
        w.ammunitionpacks_vec.push_back({0, static_cast<std::int32_t>(20 + i), 0});
    // The reference points into weapons_vec and becomes invalid if that vector is resized, so a
    // test must not add weapons while it holds one.
    return w;
}

// A reload takes several steps. The first puts the arms on motion 80 and turns the aim off, later
// ones wait while it plays, and the one that finds it finished loads the weapon. The last pack,
// 21, goes in and is removed, which leaves the pack of 20.
TEST_F(Behaviour, EmptyWeaponReloadsFromTheLastPack)
{
    auto& w = giveweapon(body, 0, 2);
    body.legsat(NPC_STATIONARY_1, false);
    step();
    EXPECT_EQ(body.model().armsmotion, 80);
    EXPECT_EQ(body.model().flags[CAnimModel::flag_armaimoff], 1);
    EXPECT_EQ(body.model().bones_vec[12].animotions_vec[0].finished, 1);

    // Starting the reload marked the arms' old motion finished. The flag is cleared by hand to
    // stand for a reload in progress; left at 1, the next step would take the reload as ended and
    // load the pack.
    body.model().bones_vec[12].animotions_vec[0].finished = 0;
    step();  // the reload still plays
    EXPECT_EQ(w.ammunition, 0);

    body.model().bones_vec[12].animotions_vec[0].finished = 1;
    step();
    EXPECT_EQ(w.ammunition, 21);
    ASSERT_EQ(w.ammunitionpacks_vec.size(), 1u);
    EXPECT_EQ(w.ammunitionpacks_vec[0].ammunition, 20);
    EXPECT_EQ(body.model().armsmotion, 82);
    EXPECT_EQ(body.model().legsmotion, NPC_STATIONARY_1);
}

TEST_F(Behaviour, FiringEndClearsTheAimOffAndEqualIdsTakeTheFiringCase)
{
    auto& w = giveweapon(body, 0, 1);
    // Reload and firing now share motion 81, so its end could mean either. The firing case has to
    // win: the aim-off flag is cleared, the pack stays and the arms go to the target pose, 82.
    w.animoids[CAnimModelAccess::CWeapon::animo_reload] = 81;
    body.legsat(NPC_STATIONARY_1, false);
    body.model().armsmotion = 81;
    body.model().bones_vec[12].animotions_vec[0].finished = 1;
    body.model().flags[CAnimModel::flag_armaimoff] = 1;
    step();
    EXPECT_EQ(body.model().flags[CAnimModel::flag_armaimoff], 0);
    EXPECT_EQ(w.ammunitionpacks_vec.size(), 1u);
    EXPECT_EQ(body.model().armsmotion, 82);
}

// The end of a reload with no pack must not read from the empty list. The arms still go to the
// target pose, and the second step shows that an empty weapon without packs does not start the
// reload again.
TEST_F(Behaviour, ReloadEndWithoutPacksKeepsTheWeaponEmpty)
{
    auto& w = giveweapon(body, 0, 0);
    body.legsat(NPC_STATIONARY_1, false);
    body.model().armsmotion = 80;
    body.model().bones_vec[12].animotions_vec[0].finished = 1;
    step();
    EXPECT_EQ(w.ammunition, 0);
    EXPECT_EQ(body.model().armsmotion, 82);
    step();  // no pack: no new reload
    EXPECT_EQ(body.model().armsmotion, 82);
}

// The weapon is empty and has a pack, so a reload would be due, but a shielding motion in progress
// comes first. When it ends, the arms take up the legs' motion, both in their slot and as the
// motion playing on bone 12.
TEST_F(Behaviour, ShieldingHoldsTheReloadAndReturnsInStep)
{
    giveweapon(body, 0, 1);
    body.legsat(NPC_STATIONARY_1, false);
    body.model().armsmotion = SHIELDFACEANDHEAD;
    body.model().bones_vec[12].currid = SHIELDFACEANDHEAD;
    step();
    EXPECT_EQ(body.model().armsmotion, SHIELDFACEANDHEAD);
    body.model().bones_vec[12].animotions_vec[0].finished = 1;
    step();
    EXPECT_EQ(body.model().armsmotion, NPC_STATIONARY_1);
    EXPECT_EQ(body.model().bones_vec[12].currid, NPC_STATIONARY_1);
}

TEST(AlertOdds, ScoreToOdds)
{
    // The rows fit 100 / score cut to a whole number and kept at 1 or above: 100 / 20.001 is just
    // under 5 and gives 4, while 100 / 500 would give 0 and is held at 1.
    const std::pair<float, std::int32_t> rows[] = {{10.001f, 9}, {20.001f, 4}, {30.001f, 3}, {40.001f, 2},
                                                   {50.001f, 1}, {500.0f, 1}};
    for (const auto& [score, n] : rows)
        EXPECT_EQ(npcalertodds(score), n) << score;
}

struct AlertRow {
    bool facing;
    bool noisy;
    std::int32_t weaponstate;  // hero's weapon handling state, -2 none
    float plainkilled;
    float wantscore;
};

class AlertScore : public Behaviour, public ::testing::WithParamInterface<AlertRow> {};

TEST_P(AlertScore, Terms)
{
    const AlertRow& r = GetParam();
    body.npc.isarmed = 1;
    // The hero stands on +z, so the sign of this axis decides whether the civilian faces it or has
    // its back turned.
    body.model().collsphere.semiaxes[2] = {0.0f, 0.0f, r.facing ? 2.0f : -2.0f};
    scene.hero.position = {0.0f, 0.0f, 1000.0f};
    scene.hero.bones_vec.resize(1);
    scene.hero.bones_vec[0].currid = r.noisy ? 10 : ST_STAND;
    // The value -2 leaves the hero without any weapon, which is a different case from a weapon in
    // state 0, though both are expected to add nothing.
    if (r.weaponstate != -2) {
        scene.hero.animmodelaccess.weapons_vec.resize(1);
        scene.hero.animmodelaccess.curweapon_index = 0;
        scene.hero.animmodelaccess.weapons_vec[0].owned = 1;
        scene.hero.animmodelaccess.weapons_vec[0].state = r.weaponstate;
    }
    scene.npcspawndata.plainkilled = r.plainkilled;
    // With two spawned, one killed is a ratio of a half, which raises the score by 25, from 10.001
    // to 35.001.
    scene.npcspawndata.plainspawned = 2.0f;
    EXPECT_FLOAT_EQ(npcalertscore(scene, body.npc), r.wantscore);
}

// The first row is the bare score, 10.001. Facing the hero adds 10, noise adds another 10, and a
// weapon in state 1 or 5 adds 50. States 0 and 6 add nothing, which places the limits of the range
// on both sides.
INSTANTIATE_TEST_SUITE_P(Alert, AlertScore,
                         ::testing::Values(AlertRow{false, false, -2, 0.0f, 10.001f},
                                           AlertRow{true, false, -2, 0.0f, 20.001f},
                                           AlertRow{true, true, -2, 0.0f, 30.001f},
                                           AlertRow{false, false, -2, 1.0f, 35.001f},
                                           AlertRow{false, false, 0, 0.0f, 10.001f},
                                           AlertRow{false, false, 1, 0.0f, 60.001f},
                                           AlertRow{false, false, 5, 0.0f, 60.001f},
                                           AlertRow{false, false, 6, 0.0f, 10.001f}));

TEST_F(Behaviour, DrawnWeaponAlertsWithinButNotAt2000)
{
    body.npc.isarmed = 1;
    body.npc.activity = NPC_ACTIVITY_NONE;
    scene.hero.animmodelaccess.weapons_vec.resize(1);
    scene.hero.animmodelaccess.curweapon_index = 0;
    scene.hero.animmodelaccess.weapons_vec[0].owned = 1;
    // State 4 lies between 1 and 5, the two states that raise the score by 50 in the score table.
    scene.hero.animmodelaccess.weapons_vec[0].state = 4;
    // The staring state is set beforehand so that the checks below can tell a reset by the alert
    // from values that were 0 anyway.
    body.npc.staringcontrol.isturned = 1;
    body.npc.staringcontrol.state = 1;
    // Exactly 2000 away is already out of reach. The hero then moves to 1999.9, and the same state
    // raises the alert.
    scene.hero.position = {2000.0f, 0.0f, 0.0f};
    step();
    EXPECT_EQ(body.model().flags[CAnimModel::flag_isalerted], 0);
    scene.hero.position = {1999.9f, 0.0f, 0.0f};
    step();
    EXPECT_EQ(body.model().flags[CAnimModel::flag_isalerted], 1);
    EXPECT_EQ(body.npc.alarmtime, kTick);
    EXPECT_EQ(body.npc.staringcontrol.isturned, 0);
    EXPECT_EQ(body.npc.staringcontrol.state, 0);
    EXPECT_EQ(body.npc.reaction, NONE);  // consumed by the armed branch
}

// A dead civilian can still be alerted, but the armed branch that would consume the request does
// not run for it. The reaction therefore stays ONGUARD, where the living one in the test before
// ends with NONE.
TEST_F(Behaviour, DeadArmedCivilianIsAlertedAndKeepsTheRequest)
{
    body.npc.isarmed = 1;
    body.model().flags[CAnimModel::flag_isdead] = 1;
    body.model().animmodelaccess.health = 0.0f;
    body.legsat(DEATH_UPRIGHT_POSE, false);
    scene.hero.position = {10.0f, 0.0f, 0.0f};
    scene.npcspawndata.plainkilled = 10.0f;  // score capped: always alerted
    step();
    EXPECT_EQ(body.npc.reaction, ONGUARD);
}

// Weapon sequence -------------------------------------------------------------------------

struct Sequence : Behaviour {
    // This weapon belongs to the fixture and is handed straight to the sequence, so it is not in
    // the body's weapon list and no behaviour step touches it.
    CAnimModelAccess::CWeapon weapon;
    void SetUp() override
    {
        Behaviour::SetUp();
        // Each slot gets 130 plus its own index, so an expected motion names the slot it came
        // from: 132 is slot 2 and 137 is slot 7.
        for (std::size_t i = 0; i < CAnimModelAccess::CWeapon::animo_count; ++i)
            weapon.animoids[i] = static_cast<std::int32_t>(130 + i);
        body.model().collsphere.semiaxes = {CVector3f{1, 0, 0}, CVector3f{0, 1, 0}, CVector3f{0, 0, 1}};
    }
    // This changes the motion playing on the leg bone and leaves the legs slot alone; the sequence
    // tests rely on the two being separate.
    void legs(std::int32_t playing) { body.model().bones_vec[1].currid = playing; }
    void armsend(bool done) { body.model().bones_vec[12].animotions_vec[0].finished = done ? 1 : 0; }
    void run() { updateweaponsequence(body.npc, weapon, scene.hero, kTick); }
};

// The sequence leaves -1 only while the legs play an on-guard posture, and it moves the arms
// without touching the legs slot. In state 1 the end of the arms' motion brings the ready motion,
// 132, but state 2 has to wait until the legs are on guard; here the squatting posture serves as
// well as a standing one.
TEST_F(Sequence, DrawsOnlyOnGuardAndWaitsReadyUntilTheLegsAre)
{
    legs(ST_STAND);
    run();
    EXPECT_EQ(body.npc.weaponseqstate, -1);
    legs(ST_LEGS_ONGUARD_POSTURE_2);
    run();
    EXPECT_EQ(body.npc.weaponseqstate, 0);
    EXPECT_EQ(body.model().armsmotion, 130);
    EXPECT_EQ(body.model().legsmotion, ST_STAND);

    body.npc.weaponseqstate = 1;
    legs(ST_STAND);
    armsend(false);
    run();
    EXPECT_EQ(body.model().armsmotion, 130);
    armsend(true);
    run();
    EXPECT_EQ(body.npc.weaponseqstate, 1);
    EXPECT_EQ(body.model().armsmotion, 132);
    legs(SQ_LEGS_ONGUARD_POSTURE);
    armsend(true);
    run();
    EXPECT_EQ(body.npc.weaponseqstate, 2);
}

TEST_F(Sequence, LoweringReturnsToReadyOrHolsters)
{
    // The order matters: with repeating on, state 5 returns to 1, and with it off it goes on to 6.
    // The second pass leaves the state at 6, which is where the holstering below continues.
    for (const std::int32_t keep : {1, 0}) {
        body.npc.repeatweaponseq = keep;
        body.npc.weaponseqstate = 5;
        armsend(true);
        run();
        EXPECT_EQ(body.model().armsmotion, 132);
        EXPECT_EQ(body.npc.weaponseqstate, keep ? 1 : 6);
    }
    armsend(true);
    run();
    EXPECT_EQ(body.npc.weaponseqstate, 7);
    EXPECT_EQ(body.model().armsmotion, 137);
    legs(ST_STAND);
    // The slot is set to 5 while the bone plays ST_STAND, so the end of holstering shows two
    // separate copies: the arms slot takes the legs slot, and bone 12 takes the motion playing on
    // the legs.
    body.model().legsmotion = 5;
    armsend(true);
    run();
    EXPECT_EQ(body.npc.weaponseqstate, -1);
    EXPECT_EQ(body.model().armsmotion, 5);
    EXPECT_EQ(body.model().bones_vec[12].currid, ST_STAND);
}

TEST_F(Sequence, AimFlagClearedReleasesTheAim)
{
    body.npc.weaponseqstate = 4;
    weapon.mouseaim = 0;
    weapon.pitch = 0.3f;
    // Quaternions are written with w first, so {0, 1, 0, 0} is a half turn about x. Its w is 0,
    // and a w of 1 afterwards proves a reset to no rotation.
    weapon.aimrots = {CQuaternion{0, 1, 0, 0}, CQuaternion{0, 1, 0, 0}};
    for (std::size_t b : {12u, 20u, 22u, 30u, 32u})
        body.model().bones_vec[b].aimrot = {0.0f, 1.0f, 0.0f, 0.0f};
    body.model().bones_vec[21].aimrot = {0.0f, 1.0f, 0.0f, 0.0f};
    run();
    EXPECT_EQ(body.npc.weaponseqstate, 5);
    EXPECT_EQ(weapon.mouseaim, 1);
    EXPECT_EQ(weapon.pitch, 0.0f);
    EXPECT_EQ(weapon.aimrots[1].w, 1.0f);
    for (std::size_t b : {12u, 20u, 22u, 30u, 32u})
        EXPECT_EQ(body.model().bones_vec[b].aimrot.w, 1.0f) << b;
    EXPECT_EQ(body.model().bones_vec[21].aimrot.w, 0.0f);  // not an aiming bone
    EXPECT_EQ(body.model().armsmotion, 135);
}

TEST_F(Sequence, AimingTurnsTowardAHeroSquareToEitherSide)
{
    for (const float side : {1.0f, -1.0f}) {
        body.npc.weaponseqstate = 4;
        weapon.mouseaim = 1;
        // The turn made for the first side is undone so that the second side also starts from a
        // heading along +z.
        body.model().globalrot.setangle(0.0f);
        // The 1 in z keeps the hero just off an axis line, the case in which the next test expects
        // no turn. One run must close nearly the whole quarter turn, to within about 0.8 degrees.
        scene.hero.position = {100.0f * side, 0.0f, 1.0f};
        run();
        const CVector3f f = rotatebyquaternion(body.model().globalrot.rotation, {0.0f, 0.0f, 1.0f});
        const CVector3f h = unit(scene.hero.position);
        EXPECT_GT(dot(f, h), 0.9999f) << side;
        EXPECT_EQ(body.npc.weaponseqstate, 4);
    }
}

TEST_F(Sequence, AimingTakesTheHeadingFromTheQuaternionAndSkipsAnAxisLine)
{
    body.npc.weaponseqstate = 4;
    // Turned by its quaternion only (a quarter turn to +x), the angle left at 0.
    body.model().globalrot.rotation = {std::cos(0.7853982f), 0.0f, std::sin(0.7853982f), 0.0f};
    // The axes are set to match the quarter turn: forward is now +x. The hero at 45 degrees then
    // needs a heading of 0.7853982; a turn worked out from the stale angle of 0 would end
    // elsewhere.
    body.model().collsphere.semiaxes[2] = {1.0f, 0.0f, 0.0f};
    body.model().collsphere.semiaxes[0] = {0.0f, 0.0f, -1.0f};
    scene.hero.position = {100.0f, 0.0f, 100.0f};
    run();
    EXPECT_NEAR(body.model().globalrot.angle, 0.7853982f, 1e-4f);
    const float before = body.model().globalrot.angle;
    // The hero now stands exactly on the z axis. No turn is made in that case, so the angle must
    // be the very same value and not merely a close one.
    scene.hero.position = {0.0f, 0.0f, 100.0f};
    run();
    EXPECT_EQ(body.model().globalrot.angle, before);
}

TEST_F(Sequence, HeadTiltsUpAtAChestAboveWithinSixtyDegrees)
{
    body.npc.weaponseqstate = 4;
    scene.hero.position = {0.0f, 100.0f, 100.0f};  // 45 degrees up
    run();
    EXPECT_NEAR(weapon.pitch, 0.7853982f, 1e-4f);
    const CQuaternion tilt = body.model().bones_vec[32].aimrot;
    // A quaternion holds the sine of half the angle, so a tilt of 45 degrees shows up as sin(22.5
    // degrees), about 0.383, in x.
    EXPECT_NEAR(tilt.x, std::sin(0.3926991f), 1e-4f);
    // 300 up over 100 along is about 71.6 degrees, past the limit, and the earlier pitch is kept
    // instead of being cut to 60.
    scene.hero.position = {0.0f, 300.0f, 100.0f};  // beyond 60 degrees: kept
    run();
    EXPECT_NEAR(weapon.pitch, 0.7853982f, 1e-4f);
}

TEST_F(Behaviour, ArmedUpperBodyFollowsTheLegsInAReactionElseTheWeaponSequenceRuns)
{
    body.npc.isarmed = 1;
    body.npc.activity = NPC_STATIONARY_1;
    // Five rounds in the weapon keep the reload of an empty weapon out of this test, so a change
    // of the arms comes from the reaction or from the sequence.
    auto& w = giveweapon(body, 5, 0);
    w.animoids[CAnimModelAccess::CWeapon::animo_unholster1] = 90;
    body.npc.weaponseqstate = -1;
    body.legsat(ST_TORSO_SHOT, false);
    body.model().bones_vec[12].animotions_vec[0].finished = 1;
    body.model().armsmotion = 100;
    step();
    EXPECT_EQ(body.model().armsmotion, ST_TORSO_SHOT);  // in step with the legs
    EXPECT_EQ(body.model().bones_vec[12].currid, ST_TORSO_SHOT);
    EXPECT_EQ(body.npc.weaponseqstate, -1);

    // With the legs on guard, the same step now runs the weapon sequence: it starts the draw with
    // motion 90, moves the state from -1 to 0 and uses up the request.
    body.legsat(ST_LEGS_ONGUARD_POSTURE_1, false);
    body.npc.reaction = ONGUARD;
    step();
    EXPECT_EQ(body.npc.weaponseqstate, 0);
    EXPECT_EQ(body.model().armsmotion, 90);
    EXPECT_EQ(body.npc.reaction, NONE);
}

} // namespace

} // namespace GAME_TEST_FILE
