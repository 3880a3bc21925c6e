/*
 * Checks how a civilian's motion slots, timers and flags change in one step of a reaction, how a
 * dead one fades out, and how death alters the body and drops its weapon and ammunition. The
 * reaction part is table driven: a row sets up one civilian, runs armedreactions or plainreactions
 * once, and the outcome is compared with the row's wanted columns. The death part uses a fixture
 * whose scene and body live through a whole test, so several steps can follow one civilian. In
 * both parts the snapshot has to be taken after the model is set up and before the call that
 * receives it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/random.h"
#include "npc/npcreactions.h"
#include "scene/scene.h"
#include "support/gridlevels.h"
#include "support/npcbody.h"

namespace GAME_TEST_FILE {

namespace {

// Stands in the wantlegs column where the outcome depends on gamerand; the row test replaces it
// with the posture that the first draw after gamesrand(1) selects.
constexpr std::int32_t kGuard = -2;    // the random guard posture of the seeded draw
// Has to differ from the motions and postures that the code under test can write, since the row
// test also uses it as the starting posture.
constexpr std::int32_t kKeep = -3;     // slot or posture not written
// With the stored ticks at 1000 this is 4000 elapsed, against 29000 for kLate, so rows that differ
// only in the tick show which outcomes hang on a wait.
constexpr std::uint32_t kSoon = 5000;  // no wait over
constexpr std::uint32_t kLate = 30000; // every wait over (both ticks at 1000)

// The first six columns are the state before the call, the rest the state wanted after it. Rows
// are written as plain brace lists, so the field order here must match the tables, and a new field
// has to be added to every row.
struct ReactionRow {
    bool armed;
    std::int32_t request;
    std::int32_t activity;
    std::int32_t legs;
    // Whether the current motion has run to its end; many rows come in pairs that differ only here
    // or in the tick.
    bool finished;
    std::uint32_t now;
    std::int32_t wantlegs;
    std::int32_t wanttorso;
    // Where a posture is written, it is 2 for activities 190 and 191 and 0 for the others in the
    // tables; kKeep means that no write took place.
    std::int32_t wantposture;
    // 1000 means left alone, 0 means cleared, and kSoon means stamped with the tick of the call.
    std::uint32_t wantposetime;
    std::uint32_t wantalarmtime;
    bool wantalerted;
    // True when the root displacement was added to the position in this step. No row wants this
    // together with wantatonce.
    bool wantmoved;
    bool wantatonce;
};

// The Armed and Plain tables both run through this one fixture; the armed column, not the table's
// name, decides which function is called.
class Reactions : public ::testing::TestWithParam<ReactionRow> {};

// As an example, the first row under "hits" starts with request 216, activity 189 and the
// unfinished motion 214 at tick 5000. It wants 220 in legs and torso, posture 0, posetime 5000,
// alarmtime still 1000, the alert kept, no root movement and a switch at once.
TEST_P(Reactions, Row)
{
    const ReactionRow& r = GetParam();
    CScene scene;
    NpcBody body;
    CNPC& npc = body.npc;
    body.legsat(r.legs, r.finished);
    npc.isarmed = r.armed ? 1 : 0;
    npc.reaction = r.request;
    npc.activity = r.activity;
    // Both ticks start at a value other than zero, so that a cleared timer can be told from an
    // untouched one.
    npc.alarmtime = 1000;
    npc.posetime = 1000;
    CAnimModel& m = body.model();
    m.posture = kKeep;
    // Starts set, so a false wantalerted proves that the call cleared it; a row cannot show the
    // flag being raised.
    m.flags[CAnimModel::flag_isalerted] = 1;
    // One unit along x is enough to see in the position afterwards whether the step moved the body
    // by its root.
    m.rootdisplacement = {1.0f, 0.0f, 0.0f};

    // The generator is seeded twice: the first time to find out which guard posture the draw
    // yields, the second to rewind it so that the code under test gets the same number. Without
    // the second seeding its draw would be the next in the sequence and the kGuard rows could
    // fail.
    gamesrand(1);
    const std::int32_t guard = gamerand() % 2 == 0 ? ST_LEGS_ONGUARD_POSTURE_1 : ST_LEGS_ONGUARD_POSTURE_2;
    gamesrand(1);
    const NpcSnapshot snap = takenpcsnapshot(m);
    if (r.armed)
        armedreactions(scene, npc, r.now, {}, snap);
    else
        plainreactions(scene, npc, r.now, {}, snap);

    // Turns a table entry into the motion to compare with: kGuard becomes the predicted posture,
    // kKeep the value from before the call, and anything else stands for itself.
    auto want = [&](std::int32_t v, std::int32_t unchanged) {
        return v == kGuard ? guard : v == kKeep ? unchanged : v;
    };
    EXPECT_EQ(m.legsmotion, want(r.wantlegs, r.legs));
    // The unchanged value is r.legs here as well, because the torso slot starts out with the same
    // motion as the legs.
    EXPECT_EQ(m.torsomotion, want(r.wanttorso, r.legs));
    // Compared without want(), as the posture was preset to kKeep and an untouched one therefore
    // still equals the marker.
    EXPECT_EQ(m.posture, r.wantposture);
    EXPECT_EQ(npc.posetime, r.wantposetime);
    EXPECT_EQ(npc.alarmtime, r.wantalarmtime);
    EXPECT_EQ(m.flags[CAnimModel::flag_isalerted] != 0, r.wantalerted);
    // An exact comparison: a displacement applied twice would give 2 and count as not moved.
    EXPECT_EQ(m.position.x == 1.0f, r.wantmoved);
    EXPECT_EQ(body.switchedatonce(), r.wantatonce);
    // An unarmed civilian's request is used up by the call even when the row shows no other
    // effect, as with request 210 during motion 211. For armed rows the request is not checked.
    if (!r.armed) {
        EXPECT_EQ(npc.reaction, NONE);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Armed, Reactions, ::testing::Values(
    // squatting, on guard or nothing asked
    ReactionRow{true, ONGUARD, 190, 223, true,  kSoon, 225, 225, 2, 1000, 1000, true, false, false},
    ReactionRow{true, ONGUARD, 190, 223, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, true, false},
    ReactionRow{true, ONGUARD, 190, 225, true,  kLate, 224, 224, 2, 0, 1000, true, false, false},
    ReactionRow{true, ONGUARD, 190, 225, true,  kSoon, 225, 225, 2, 1000, 1000, true, false, false},
    ReactionRow{true, NONE,    190, 225, true,  kSoon, 225, 225, 2, 1000, 1000, true, true, false},
    ReactionRow{true, ONGUARD, 190, 224, true,  kSoon, 228, kKeep, 2, 1000, 1000, true, false, false},
    ReactionRow{true, ONGUARD, 191, 228, true,  kLate, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{true, ONGUARD, 190, 190, true,  kSoon, 228, kKeep, 2, 1000, 1000, true, false, false},
    ReactionRow{true, NONE,    191, 228, true,  kLate, 191, kKeep, 2, 1000, 0, false, false, false},
    ReactionRow{true, NONE,    190, 228, true,  kSoon, 228, kKeep, 2, 1000, 1000, true, true, false},
    // standing or walking
    ReactionRow{true, ONGUARD, 189, 216, true,  kSoon, kGuard, kKeep, 0, 1000, 1000, true, false, false},
    ReactionRow{true, ONGUARD, 189, 216, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, true, false},
    ReactionRow{true, ONGUARD, 208, 5,   false, kSoon, kGuard, kKeep, 0, 1000, 1000, true, false, false},
    ReactionRow{true, ONGUARD, 208, 229, true,  kLate, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{true, NONE,    208, 229, true,  kLate, 0, kKeep, 0, 1000, 1000, false, false, false},
    ReactionRow{true, NONE,    189, 230, true,  kLate, 189, kKeep, 0, 1000, 1000, false, false, false},
    ReactionRow{true, NONE,    189, 230, false, kLate, kKeep, kKeep, kKeep, 1000, 1000, true, true, false},
    ReactionRow{true, NONE,    189, 222, true,  kLate, 221, 221, 0, 0, 1000, true, false, false},
    ReactionRow{true, NONE,    189, 222, true,  kSoon, 222, 222, 0, 1000, 1000, true, true, false},
    // unlike a squatting one, a standing civilian on guard moves by its root while it falls or lies
    ReactionRow{true, ONGUARD, 189, 222, true,  kSoon, 222, 222, 0, 1000, 1000, true, true, false},
    ReactionRow{true, ONGUARD, 189, 220, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, true, false},
    ReactionRow{true, NONE,    189, 0,   true,  kLate, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    // hits
    ReactionRow{true, 216, 189, 214, false, kSoon, 220, 220, 0, kSoon, 1000, true, false, true},
    ReactionRow{true, 216, 209, 3,   false, kSoon, 216, 216, 0, 1000, 1000, true, false, true},
    ReactionRow{true, 216, 189, 222, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{true, 216, 189, 220, true,  kSoon, 222, 222, 0, 1000, 1000, true, false, false},
    ReactionRow{true, 219, 190, 190, false, kSoon, 223, 223, 2, kSoon, 1000, true, false, true},
    ReactionRow{true, 219, 190, 224, false, kSoon, 225, 225, 2, 1000, 1000, true, false, true},
    ReactionRow{true, 219, 190, 225, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{true, 219, 190, 223, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, true, false},
    // requests the table ignores
    ReactionRow{true, 216,     188, 0, true, kLate, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{true, ONGUARD, 188, 0, true, kLate, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{true, 210,     189, 0, true, kLate, kKeep, kKeep, kKeep, 1000, 1000, true, false, false}));

// The first two rows show the wait at work. Motion 210 has ended in both; at kLate it goes on to
// 211 and alarmtime is cleared, at kSoon it goes to 212 and alarmtime stays at 1000. Activity 188
// is a special case: when 221 ends, the motion slots keep it, yet posture becomes 0 and the alert
// is dropped, whereas activity 189 also puts 189 into the slots.
INSTANTIATE_TEST_SUITE_P(Plain, Reactions, ::testing::Values(
    ReactionRow{false, NONE, 189, 210, true,  kLate, 211, 211, 0, 1000, 0, true, false, false},
    ReactionRow{false, NONE, 189, 210, true,  kSoon, 212, 212, 0, 1000, 1000, true, true, false},
    ReactionRow{false, NONE, 189, 210, false, kSoon, 210, 210, 0, 1000, 1000, true, true, false},
    ReactionRow{false, NONE, 189, 212, false, kLate, 212, 212, 0, 1000, 1000, true, false, false},
    ReactionRow{false, NONE, 208, 211, true,  kSoon, 0, 0, 0, 1000, 1000, false, false, false},
    ReactionRow{false, NONE, 189, 221, true,  kSoon, 189, 189, 0, 1000, 1000, false, false, false},
    ReactionRow{false, NONE, 188, 221, true,  kSoon, kKeep, kKeep, 0, 1000, 1000, false, false, false},
    ReactionRow{false, NONE, 189, 221, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, true, false},
    ReactionRow{false, NONE, 189, 216, true,  kSoon, 210, 210, 0, 1000, 1000, true, false, false},
    ReactionRow{false, NONE, 190, 213, true,  kLate, 190, 190, 2, 1000, 0, false, false, false},
    ReactionRow{false, NONE, 190, 213, true,  kSoon, 213, 213, 2, 1000, 1000, true, false, false},
    ReactionRow{false, NONE, 189, 222, true,  kLate, 221, 221, 0, 1000, 1000, true, false, false},
    ReactionRow{false, NONE, 191, 225, true,  kLate, 224, 224, 2, 1000, 1000, true, false, false},
    ReactionRow{false, NONE, 191, 224, true,  kSoon, 191, 191, 2, 1000, 0, false, false, false},
    ReactionRow{false, NONE, 189, 100, true,  kLate, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{false, 210, 208, 4,   false, kSoon, 210, 210, 0, 1000, 1000, true, false, true},
    ReactionRow{false, 210, 189, 100, true,  kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{false, 210, 189, 216, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, false, false},
    ReactionRow{false, 210, 189, 211, false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, true, false},
    ReactionRow{false, 213, 191, 191, false, kSoon, 213, 213, 2, 1000, 1000, true, false, true},
    ReactionRow{false, 213, 191, 224, true,  kSoon, 213, 213, 2, 1000, 1000, true, false, false},
    ReactionRow{false, 216, 190, 224, false, kSoon, 225, 225, 2, 1000, 1000, true, false, true},
    ReactionRow{false, 216, 190, 191, false, kSoon, 223, 223, 2, 1000, 1000, true, false, true},
    ReactionRow{false, 216, 189, 216, false, kSoon, 220, 220, 0, 1000, 1000, true, false, true},
    ReactionRow{false, 218, 189, 0,   false, kSoon, 218, 218, 0, 1000, 1000, true, false, true},
    ReactionRow{false, 216, 188, 0,   false, kSoon, kKeep, kKeep, kKeep, 1000, 1000, true, false, false}));
// clang-format on

struct FadeRow {
    // Ticks between deathtime and the call; the test adds them to a deathtime of 500.
    std::uint32_t sincedeath;
    float wantalpha;
    bool wantremoved;
};

class Fade : public ::testing::TestWithParam<FadeRow> {};

TEST_P(Fade, AlphaAndRemoval)
{
    NpcBody body;
    body.npc.deathtime = 500;
    // Not 1, so that the first row can tell an alpha left alone from one that was set to full.
    body.model().alpha = 0.7f;
    fadenpc(body.npc, 500 + GetParam().sincedeath);
    EXPECT_FLOAT_EQ(body.model().alpha, GetParam().wantalpha);
    EXPECT_EQ(body.npc.removeflag != 0, GetParam().wantremoved);
}

// The middle rows fit alpha = (15000 - sincedeath) / 5000: 2500 / 5000 = 0.5 and 250 / 5000 =
// 0.05. At 10000 the alpha is still untouched. One tick past 14750 the line would give just under
// 0.05, and there alpha drops to 0 and the civilian is marked for removal.
INSTANTIATE_TEST_SUITE_P(Death, Fade, ::testing::Values(FadeRow{10000, 0.7f, false}, FadeRow{12500, 0.5f, false},
                                                        FadeRow{14750, 0.05f, false}, FadeRow{14751, 0.0f, true}));

// Holds one civilian about to die. Tests choose the motion and posture first, call arm() if
// something is to be dropped, and then step().
struct DeathFixture : ::testing::Test {
    CScene scene;
    NpcBody body;

    void SetUp() override
    {
        // A health of 0.5 is above zero but already counts as dead: the first test expects the
        // death to happen and the rest to be set to 0.
        body.model().animmodelaccess.health = 0.5f;
        // The walker and automatic animation flags start set so that a test can see death switch
        // them off.
        body.npc.properties.iswalker = 1;
        body.npc.autoanimchange.isactive = 1;
    }
    // Takes a fresh snapshot for this tick, so changes a test makes to the body between two steps
    // are seen by the next one.
    void step(std::uint32_t now)
    {
        npcdeathcheck(scene, body.npc, now, {}, takenpcsnapshot(body.model()));
    }
    // An armed civilian with one weapon of template 0 and `packs` packs of template 0.
    void arm(std::size_t packs)
    {
        body.npc.isarmed = 1;
        // Template 0 must exist in both template lists, because the weapon and its packs refer to
        // it by index.
        scene.worldweapons.resize(1);
        scene.worldweapons[0].weapontype = 3;
        scene.worldammunitionpacks_vec.resize(1);
        auto& access = body.model().animmodelaccess;
        access.weapons_vec.resize(1);
        access.curweapon_index = 0;
        access.weapons_vec[0].template_index = 0;
        access.weapons_vec[0].ammunition = 7;
        // The amounts run 10, 11, 12 and so on, so a test can tell the packs apart and check that
        // their order survives the drop.
        for (std::size_t i = 0; i < packs; ++i)
            access.weapons_vec[0].ammunitionpacks_vec.push_back({3, static_cast<std::int32_t>(10 + i), 0});
        // The axes have lengths 2, 50 and 3 on purpose: the drop uses the 50 for its height, while
        // the weapon's matrix must contain the axes scaled to length one.
        body.model().collsphere.semiaxes = {CVector3f{2, 0, 0}, CVector3f{0, 50, 0}, CVector3f{0, 0, 3}};
        body.model().position = {100.0f, 0.0f, 200.0f};
    }
};

// From the passed-out posture no dying motion is played: DEATH_UPRIGHT is skipped and the pose is
// set at once, although the current motion has not finished.
TEST_F(DeathFixture, UnconsciousGoesStraightToThePose)
{
    body.legsat(ST_PASSOUT_POSTURE, false);
    body.model().posture = posture_standing;
    step(4000);
    const CAnimModel& m = body.model();
    EXPECT_EQ(m.legsmotion, DEATH_UPRIGHT_POSE);
    EXPECT_EQ(m.headmotion, DEATH_UPRIGHT_POSE);
    EXPECT_TRUE(body.switchedatonce());
    EXPECT_EQ(m.flags[CAnimModel::flag_isdead], 1);
    EXPECT_EQ(m.animmodelaccess.health, 0.0f);
    EXPECT_EQ(body.npc.deathtime, 4000u);
    EXPECT_EQ(body.npc.properties.iswalker, 0);
    EXPECT_EQ(body.npc.autoanimchange.isactive, 0);
    EXPECT_EQ(scene.npcspawndata.plainkilled, 0.0f);  // not the hero's kill
}

// The body is unarmed here, so the kill goes to plainkilled and leaves armedkilled at zero.
TEST_F(DeathFixture, SquattingDiesSquattedAndOnlyTheHerosKillsCount)
{
    body.legsat(NPC_STATIONARY_2, false);
    body.model().posture = posture_squatting;
    body.npc.hitbyhero = 1;
    step(10);
    EXPECT_EQ(body.model().legsmotion, DEATH_SQUOTED);
    EXPECT_EQ(body.model().posture, posture_squatting);
    EXPECT_EQ(scene.npcspawndata.plainkilled, 1.0f);
    EXPECT_EQ(scene.npcspawndata.armedkilled, 0.0f);
}

// Death must take effect once per civilian. The second step finds a living motion in the slots
// again, so the motion alone cannot be what tells that the death was already handled; the kill
// count, the dropped weapon and deathtime all have to stay as the first step left them.
TEST_F(DeathFixture, AnyOtherPostureDiesUprightOnce)
{
    body.legsat(ST_STAND, false);
    body.model().posture = 1;
    body.npc.hitbyhero = 1;
    arm(1);
    step(10);
    EXPECT_EQ(body.model().legsmotion, DEATH_UPRIGHT);
    // A later step with the slots overwritten must not kill, count or drop again.
    body.legsat(ST_STAND, false);
    step(20);
    EXPECT_EQ(body.model().legsmotion, ST_STAND);
    EXPECT_EQ(scene.npcspawndata.armedkilled, 1.0f);
    EXPECT_EQ(scene.worldaccess.weapons_vec.size(), 1u);
    EXPECT_EQ(body.npc.deathtime, 10u);
}

// Three stages on one body: while the death motion runs, the root displacement still moves it,
// here by -2 in y. When the motion ends, the matching pose follows and posture goes back to
// standing. When the pose itself ends, it is started again.
TEST_F(DeathFixture, DeathMotionEndsInItsPoseWhichReplays)
{
    body.legsat(DEATH_SQUOTED, false);
    body.model().rootdisplacement = {0.0f, -2.0f, 0.0f};
    step(10);
    EXPECT_EQ(body.model().legsmotion, DEATH_SQUOTED);
    EXPECT_EQ(body.model().position.y, -2.0f);
    body.legsat(DEATH_SQUOTED, true);
    body.model().posture = posture_squatting;
    step(20);
    EXPECT_EQ(body.model().legsmotion, DEATH_SQUOTED_POSE);
    EXPECT_EQ(body.model().posture, posture_standing);
    body.legsat(DEATH_SQUOTED_POSE, true);
    // Emptying one slot makes the replay visible; the legs would show DEATH_SQUOTED_POSE whether
    // or not it was set again.
    body.model().armsmotion = NONE;
    step(30);
    EXPECT_EQ(body.model().armsmotion, DEATH_SQUOTED_POSE);
}

struct DropRow {
    std::size_t packs;
    // Only x and z are compared with these; the height is checked against the weapon's own.
    std::vector<CVector3f> offsets;  // each pack from the weapon
};

// Combines the fixture with a parameter through WithParamInterface, since DeathFixture already
// derives from testing::Test.
class Drop : public DeathFixture, public ::testing::WithParamInterface<DropRow> {};

TEST_P(Drop, WeaponAndPacksOnACircle)
{
    arm(GetParam().packs);
    body.legsat(ST_STAND, false);
    body.model().posture = posture_standing;
    step(10);
    const auto& world = scene.worldaccess;
    ASSERT_EQ(world.weapons_vec.size(), 1u);
    const auto& W = world.weapons_vec[0];
    EXPECT_EQ(W.weapontype, 3);
    EXPECT_EQ(W.ammunition, 7);
    EXPECT_EQ(W.texid, 0u);  // the template mesh has no texture layer
    EXPECT_FLOAT_EQ(W.position.x, 100.0f);
    EXPECT_FLOAT_EQ(W.position.y, -40.0f);  // minus the stored up axis, plus 10
    EXPECT_FLOAT_EQ(W.position.z, 200.0f);
    // The up axis (0, 50, 0) becomes (0, 1, 0) in the matrix, and the place sits in the fourth
    // column, so row 2 of it holds z = 200.
    EXPECT_FLOAT_EQ(W.worldmatrix.at(1, 1), 1.0f);  // axes normalised
    EXPECT_FLOAT_EQ(W.worldmatrix.at(2, 3), 200.0f);
    ASSERT_EQ(world.ammunitionpacks_vec.size(), GetParam().packs);
    for (std::size_t i = 0; i < GetParam().packs; ++i) {
        const auto& A = world.ammunitionpacks_vec[i];
        EXPECT_EQ(A.amount, static_cast<std::int32_t>(10 + i));
        EXPECT_EQ(A.weapontype, 3);
        EXPECT_NEAR(A.position.x - W.position.x, GetParam().offsets[i].x, 1e-3f);
        EXPECT_NEAR(A.position.z - W.position.z, GetParam().offsets[i].z, 1e-3f);
        EXPECT_FLOAT_EQ(A.position.y, W.position.y);
    }
    // The items move rather than being copied: the body ends up with no weapons and no current
    // one.
    EXPECT_TRUE(body.model().animmodelaccess.weapons_vec.empty());
    EXPECT_EQ(body.model().animmodelaccess.curweapon_index, -1);
}

// Pack i of n lies 100 from the weapon at the angle 360 * i / n, measured from +z towards +x. With
// four packs the angles are 0, 90, 180 and 270 degrees, which gives +z, +x, -z and -x.
INSTANTIATE_TEST_SUITE_P(Death, Drop,
                         ::testing::Values(DropRow{0, {}}, DropRow{1, {{0, 0, 100}}},
                                           DropRow{4, {{0, 0, 100}, {100, 0, 0}, {0, 0, -100}, {-100, 0, 0}}}));

// A squatting body drops at its position plus 10, without subtracting the up axis: 0 + 10 = 10,
// where a standing one gives 0 - 50 + 10 = -40.
TEST_F(DeathFixture, SquattingDropIsTenAboveAndItemsGoToTheNodeHoldingThePlace)
{
    arm(2);
    body.legsat(NPC_STATIONARY_2, false);
    body.model().posture = posture_squatting;
    // Root 0 holds leaves 1 (elsewhere) and 2 (here); the frame list names neither.
    scene.octreenodes_vec.resize(3);
    scene.octreenodes_vec[0].box = gridlevels::aabox(-1000, 1000, -1000, 1000, -1000, 1000);
    // The weapon lands at x = 100, z = 200 and the packs at z = 300 and z = 100, so all of them
    // fall in leaf 2, which covers x from 0 to 1000.
    scene.octreenodes_vec[0].childnodes_vec = {1, 2};
    scene.octreenodes_vec[1].box = gridlevels::aabox(-1000, 0, -1000, 1000, -1000, 1000);
    scene.octreenodes_vec[2].box = gridlevels::aabox(0, 1000, -1000, 1000, -1000, 1000);
    step(10);
    const auto& W = scene.worldaccess.weapons_vec.at(0);
    EXPECT_FLOAT_EQ(W.position.y, 10.0f);
    EXPECT_EQ(W.octreenode_index, 2);
    EXPECT_EQ(W.octreenode_slot, 0);
    EXPECT_EQ(scene.octreenodes_vec[2].worldaccess_weapons_index_vec, std::vector<std::uint32_t>{0});
    EXPECT_EQ(scene.octreenodes_vec[2].worldaccess_ammunitionpacks_index_vec, (std::vector<std::uint32_t>{0, 1}));
    // The slot is the item's place in its node's index list, so node and item refer to each other:
    // pack 1 is the second entry of leaf 2.
    EXPECT_EQ(scene.worldaccess.ammunitionpacks_vec[1].octreenode_slot, 1);
    EXPECT_TRUE(scene.octreenodes_vec[0].worldaccess_weapons_index_vec.empty());
}

// The root's box reaches only to 10 while the body is at x = 100, z = 200. The items must still be
// listed in a node, and node 0 takes them even though it does not contain them.
TEST_F(DeathFixture, NoNodeHoldsThePlace_ItemsGoToTheRoot)
{
    arm(1);
    body.legsat(ST_STAND, false);
    scene.octreenodes_vec.resize(1);
    scene.octreenodes_vec[0].box = gridlevels::aabox(-10, 10, -10, 10, -10, 10);
    step(10);
    EXPECT_EQ(scene.worldaccess.weapons_vec.at(0).octreenode_index, 0);
    EXPECT_EQ(scene.octreenodes_vec[0].worldaccess_ammunitionpacks_index_vec, std::vector<std::uint32_t>{0});
}

// Of the two weapon states tried, 4 resets the aim rotation of the five bones on death and 3
// leaves it as it was.
TEST_F(DeathFixture, KilledWhileAimingLowersTheArms)
{
    const CQuaternion tilt{0.0f, 1.0f, 0.0f, 0.0f};
    for (std::size_t state : {3u, 4u}) {
        // Both passes share one body and scene, so what the first death changed is put back by
        // hand: health and the two flags here, then the dropped weapon, the one carried and the
        // dead flag. With flag_isdead still set, the second pass would not count as a new death.
        DeathFixture::SetUp();
        scene.worldaccess.weapons_vec.clear();
        arm(0);
        body.npc.weaponseqstate = static_cast<std::int32_t>(state);
        body.model().flags[CAnimModel::flag_isdead] = 0;
        for (std::size_t b : {12u, 20u, 22u, 30u, 32u})
            body.model().bones_vec[b].aimrot = tilt;
        body.legsat(ST_STAND, false);
        step(10);
        const bool released = state == 4;
        // tilt has w = 0 and a rotation that does nothing has w = 1, so w alone shows whether the
        // bone was reset.
        for (std::size_t b : {12u, 20u, 22u, 30u, 32u})
            EXPECT_EQ(body.model().bones_vec[b].aimrot.w == 1.0f, released) << "state " << state << " bone " << b;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
