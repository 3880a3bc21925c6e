/*
 * Drives updateplayerstate one frame at a time on a hero built from scratch, and checks what the
 * frame leaves in his four motion slots, his bones, posture, position and vitals. A test first
 * says what the bones are playing and whether it has ended, then sets slots, posture or vitals,
 * runs a frame and compares. Bones and slots are set separately, so a test can let them disagree
 * and show which of the two decides. The later tests add a weapon, whose state, ammunition and
 * packs settle whether the arms follow the legs, aim or reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/headless/headless.h"
#include "player/playercontrol.h"
#include "scene/scene.h"
#include "tests/geometry/support/collisionworld.h"
#include "tests/player/support/heroworld.h"

namespace GAME_TEST_FILE {

namespace {

namespace headless = platform::headless;
using CWeapon = CAnimModelAccess::CWeapon;

// Far enough from zero that the tests can subtract up to 500 ms from it without the unsigned tick
// wrapping.
constexpr std::uint32_t kStateNow = 100000;

// A hero centred at (0, 90, 0) (position is the centre), ellipsoid semi-axes 30, 90, 30,
// facing +z; bones of heroworld, every motion unfinished, vitals stepped at T.
struct State : ::testing::Test {
    // The two references below point into this scene, so they stay valid when SetUp assigns a new
    // hero over the old one.
    CScene s;
    CAnimModel& hero = s.hero;
    CAnimModelAccess& access = s.hero.animmodelaccess;
    // Table tests also call this at the top of each case, so that nothing the last case did to the
    // hero leaks into the next. The assignment has to come before the bones and the tick, since it
    // replaces the whole hero and would wipe them out.
    void SetUp() override
    {
        headless::reset();
        hero = collisionworld::makecharacter({0, 90, 0}, {30, 90, 30});
        heroworld::addbones(hero);
        // With the vitals last stepped at this tick, the default frame 10 ms later is too early
        // for a step, so health and stamina change only by the rule under test.
        access.vitalstick = kStateNow;
    }
    void TearDown() override { headless::reset(); }

    // The bones' current motions: legs (and the root) play `legs`, the upper body `arms`.
    void playing(std::int32_t legs, bool legsdone, std::int32_t arms, bool armsdone)
    {
        // Bones 0 to 2 count as legs and root, 3 and up as the upper body. Only motion 0 of a bone
        // gets the finished mark, so this suits bones whose current motion is that one.
        for (std::uint32_t b = 0; b < hero.bones_vec.size(); ++b) {
            const bool upper = b >= 3;
            hero.bones_vec[b].currid = upper ? arms : legs;
            hero.bones_vec[b].animotions_vec[0].finished = (upper ? armsdone : legsdone) ? 1 : 0;
        }
    }
    void playing(std::int32_t legs, bool done) { playing(legs, done, legs, done); }
    void slots(std::int32_t motion)
    {
        // Sets only what the hero believes he plays; the bones keep their motions until playing()
        // changes them.
        hero.legsmotion = hero.torsomotion = hero.armsmotion = hero.headmotion = motion;
    }
    std::vector<std::int32_t> slotvalues() const
    {
        return {hero.legsmotion, hero.torsomotion, hero.armsmotion, hero.headmotion};
    }
    // One byte for each bone, in bone order, so the last three entries of the six are the upper
    // body.
    std::vector<std::uint8_t> finishedbytes() const
    {
        std::vector<std::uint8_t> out;
        for (const CBone& b : hero.bones_vec)
            out.push_back(b.animotions_vec[0].finished);
        return out;
    }
    void frame(std::uint32_t tick = kStateNow + 10) { updateplayerstate(s, tick); }
};

TEST_F(State, HealthBelowOneKillsOneAndNaNDoNot)
{
    struct Case {
        float health;
        bool dies;
    };
    // The limit is exactly 1: health of 1.0 lives on, 0.999 is already death.
    for (const Case c : {Case{1.0f, false}, Case{0.999f, true}, Case{std::numeric_limits<float>::quiet_NaN(), true},
                         Case{-5.0f, true}}) {
        SCOPED_TRACE(c.health);
        SetUp();
        playing(ST_STAND, false);
        access.health = c.health;
        frame();
        EXPECT_EQ(hero.flags[CAnimModel::flag_isdead], c.dies ? 1 : 0);
        if (c.dies) {
            // Death sets health to exactly 0 from either side, so 0.999 and -5 end alike.
            EXPECT_EQ(access.health, 0.0f);
            EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, DEATH_UPRIGHT)));
        } else {
            EXPECT_EQ(access.health, 1.0f);
            EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, ST_STAND)));
        }
    }
}

TEST_F(State, TheDeathMotionFollowsThePostureAndWaitsForTheGround)
{
    struct Case {
        // A death of -1 means he is marked dead but no death motion starts yet.
        std::int32_t posture, legs, death;
    };
    // Standing on 5 gives the upright death. Squatting, the leg motion decides as well: 91 dies
    // squatting, 100 crawling. The motions listed with -1 must run on first, whatever the posture.
    for (const Case c : {Case{posture_standing, 5, DEATH_UPRIGHT}, Case{posture_squatting, SQ_SQUOTED, DEATH_SQUOTED},
                         Case{posture_squatting, 91, DEATH_SQUOTED}, Case{posture_squatting, 100, DEATH_CRAWLS},
                         Case{posture_standing, 19, -1}, Case{posture_standing, ST_FALLING, -1},
                         Case{posture_standing, ST_BUMPONJUMP, -1}, Case{posture_squatting, 88, -1},
                         Case{posture_hanging, 86, -1}, Case{posture_hanging, HA_SQ_TOHANG, -1}}) {
        SCOPED_TRACE(c.legs);
        SetUp();
        playing(c.legs, false);
        slots(c.legs);
        hero.posture = c.posture;
        // A value other than the default, so the check below can tell that a kill leaves the
        // motion data index alone.
        hero.curanimodata_index = 1;
        access.health = 0.5f;
        frame();
        EXPECT_EQ(hero.flags[CAnimModel::flag_isdead], 1);
        EXPECT_EQ(hero.bones_vec[0].switchrequest, 0);
        EXPECT_EQ(hero.curanimodata_index, 1);
        if (c.death < 0) {
            EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, c.legs)));
            EXPECT_EQ(hero.posture, c.posture);
            // All still 0, as playing() set them: while the death waits, the running motions are
            // not cut short.
            EXPECT_EQ(finishedbytes(), (std::vector<std::uint8_t>(6, 0)));
        } else {
            EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, c.death)));
            // Death motions count as standing, even when he was killed squatting.
            EXPECT_EQ(hero.posture, posture_standing);
            // Starting the death marks the motions of all six bones finished, although they were
            // still playing.
            EXPECT_EQ(finishedbytes(), (std::vector<std::uint8_t>(6, 1)));
        }
    }
}

TEST_F(State, KilledWhileHangingHeDropsFromRestWholeBody)
{
    // Unlike the 86 and HA_SQ_TOHANG of the test before, which run on, HA_HANG gives way to a fall
    // in the same frame.
    playing(HA_HANG, false, 200, false);
    slots(HA_HANG);
    // The arms start on a motion of their own, to show that the drop takes them along with the
    // rest.
    hero.armsmotion = 200;
    hero.posture = posture_hanging;
    // Restart and both velocities start from values the drop has to change; left at their
    // defaults, they would let the checks pass without it.
    hero.fallphysc.restart = 0;
    hero.fallphysc.fallvelocity = {1, 2, 3};
    hero.fallphysc.carriedvelocity = {4, 5, 6};
    access.health = 0.0f;
    frame();
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, ST_FALLING)));
    EXPECT_EQ(hero.posture, posture_standing);
    EXPECT_EQ(hero.curanimodata_index, 3);  // the motion data of ST_FALLING
    EXPECT_EQ(hero.fallphysc.restart, 1);
    EXPECT_EQ(hero.fallphysc.fallvelocity, CVector3f{});
    EXPECT_EQ(hero.fallphysc.carriedvelocity, CVector3f{});
    EXPECT_EQ(hero.bones_vec[0].switchrequest, 0);
    EXPECT_EQ(finishedbytes(), (std::vector<std::uint8_t>(6, 1)));
}

TEST_F(State, DeathMotionsCarryAndEndInTheirPoseWhichRepeats)
{
    // Added to the position on each frame that carries: from (0, 90, 0) to (1, 88, 3), then to (2,
    // 86, 6).
    hero.rootdisplacement = {1, -2, 3};
    hero.flags[CAnimModel::flag_isdead] = 1;
    access.health = 0.0f;
    playing(DEATH_CRAWLS, false);
    slots(DEATH_CRAWLS);
    frame();
    EXPECT_EQ(hero.position, (CVector3f{1, 88, 3}));
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, DEATH_CRAWLS)));
    // Squatting is set on purpose, to show that entering the pose puts the posture back to
    // standing.
    hero.posture = posture_squatting;
    playing(DEATH_CRAWLS, true);
    frame();
    // The frame that finds the motion finished still carries him once more before the pose takes
    // over.
    EXPECT_EQ(hero.position, (CVector3f{2, 86, 6}));
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, DEATH_CRAWLS_POSE)));
    EXPECT_EQ(hero.posture, posture_standing);
    playing(DEATH_CRAWLS_POSE, true);
    // The slots are made to disagree with the bones. The pose comes back, so what the bones
    // finished decides, not what the slots say.
    slots(ST_STAND);
    frame();
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, DEATH_CRAWLS_POSE)));
    // The pose itself does not carry: the root displacement is still set, yet he stays where he
    // was.
    EXPECT_EQ(hero.position, (CVector3f{2, 86, 6}));
}

TEST_F(State, AnExhaustedFastRunEndsInASlowRunOnTheOtherFoot)
{
    struct Case {
        std::int32_t run, slow;
    };
    for (const Case c : {Case{15, 13}, Case{16, 13}, Case{17, 10}, Case{18, 10}}) {
        SCOPED_TRACE(c.run);
        SetUp();
        // Just under 1, where exhaustion begins; the last test of turning shows that 1.0 counts as
        // rested.
        access.stamina = 0.9f;
        playing(c.run, false);
        slots(c.run);
        frame();
        EXPECT_EQ(hero.flags[CAnimModel::flag_isexhausted], 1);
        // Exhaustion alone does not break off the run. The slow run waits until the bones report
        // the fast one finished.
        EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, c.run)));
        playing(c.run, true);
        hero.posture = posture_squatting;
        frame();
        EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, c.slow)));
        EXPECT_EQ(hero.posture, posture_standing);
    }
    // Arms out of step (a weapon drawn) keep their slots.
    CWeapon& w = access.weapons_vec.emplace_back();
    // Owned, in state 2 and loaded, which keeps the arms out of the legs' changes. The stamina of
    // 0.9 still holds from the last case of the loop, so he is exhausted here too.
    w.owned = 1;
    w.state = 2;
    w.ammunition = 5;
    access.curweapon_index = 0;
    playing(16, true, 200, true);
    slots(16);
    frame();
    EXPECT_EQ(hero.legsmotion, 13);
    // The slot keeps the 16 that slots() wrote, though the arm bones play 200: the change of run
    // leaves it untouched.
    EXPECT_EQ(hero.armsmotion, 16);
}

TEST_F(State, ExhaustedFastRunTurnsRightThenLeftByTheClampedTime)
{
    access.stamina = 0.5f;
    playing(16, false);
    slots(16);
    hero.globalrot.setangle(1.0f);
    // 40 ms at a quarter turn a second is about 0.063 radians, and turning right lowers the angle:
    // 1.0 becomes about 0.937.
    hero.globalrot.lastturntick = kStateNow - 40;
    headless::setkey(platform::key_right, true);
    frame(kStateNow);
    EXPECT_FLOAT_EQ(hero.globalrot.angle, 1.0f - 40.0f * 1.5707963f * 0.001f);
    EXPECT_EQ(hero.globalrot.lastturntick, kStateNow);

    // The right key is still down, so both are held now, and right wins.
    headless::setkey(platform::key_left, true);
    hero.globalrot.setangle(1.0f);
    // 500 ms have passed but only 112 count, so a long gap between frames turns him by about 0.176
    // radians at most.
    hero.globalrot.lastturntick = kStateNow - 500;
    frame(kStateNow);
    EXPECT_FLOAT_EQ(hero.globalrot.angle, 1.0f - 112.0f * 1.5707963f * 0.001f);
    // The quaternion has to be rebuilt together with the angle; half the angle is what its w
    // holds.
    EXPECT_FLOAT_EQ(hero.globalrot.rotation.w, std::cos(hero.globalrot.angle / 2.0f));

    // With right released, left alone raises the angle: 30 ms add about 0.047.
    headless::setkey(platform::key_right, false);
    hero.globalrot.setangle(1.0f);
    hero.globalrot.lastturntick = kStateNow - 30;
    frame(kStateNow);
    EXPECT_FLOAT_EQ(hero.globalrot.angle, 1.0f + 30.0f * 1.5707963f * 0.001f);

    // The left key is still held, so an unchanged angle proves that this rule is off, not that
    // there was no input.
    access.stamina = 1.0f;  // rested: the key rules turn him, not this
    hero.globalrot.setangle(1.0f);
    frame(kStateNow + 20);
    EXPECT_EQ(hero.globalrot.angle, 1.0f);
    EXPECT_EQ(hero.flags[CAnimModel::flag_isexhausted], 0);
}

TEST_F(State, VitalsStepEveryFiftyOneMillisecondsByMotion)
{
    struct Case {
        std::int32_t legs, posture;
        float stamina, health, stamina2;
    };
    // One step adds 0.1 stamina at rest or in motion 11, takes 0.75 in motion 16 and leaves it
    // alone in 10 and 12. Standing, stamina is capped by health as it was before the step's own
    // loss: 90 falls to 80.0, not 79.9996. Hanging has no such cap, and death sets it to 0.
    for (const Case c : {Case{ST_STAND, posture_standing, 50.0f, 80.0f, 50.1f},
                         Case{ST_STAND, posture_standing, 90.0f, 80.0f, 80.0f},
                         Case{11, posture_standing, 50.0f, 80.0f, 50.1f}, Case{16, posture_standing, 50.0f, 80.0f, 49.25f},
                         Case{10, posture_standing, 50.0f, 80.0f, 50.0f}, Case{12, posture_standing, 50.0f, 80.0f, 50.0f},
                         Case{HA_HANG, posture_hanging, 90.0f, 80.0f, 90.0f},
                         Case{DEATH_UPRIGHT_POSE, posture_standing, 50.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.legs);
        SetUp();
        playing(c.legs, false);
        slots(c.legs);
        hero.posture = c.posture;
        access.stamina = c.stamina;
        access.health = c.health;
        // Marked dead beforehand, as health of 0 would otherwise make the first frame a kill and
        // change his motions.
        if (c.health == 0.0f)
            hero.flags[CAnimModel::flag_isdead] = 1;
        // 50 ms is one too few: nothing may move, the stored tick included.
        frame(kStateNow + 50);
        EXPECT_EQ(access.stamina, c.stamina);
        EXPECT_EQ(access.health, c.health);
        EXPECT_EQ(access.vitalstick, kStateNow);
        frame(kStateNow + 51);
        EXPECT_FLOAT_EQ(access.stamina, c.stamina2);
        // Health shrinks by the same factor in each case, whatever the motion.
        EXPECT_EQ(access.health, c.health * 0.999995f);
        EXPECT_EQ(access.vitalstick, kStateNow + 51);
    }
}

TEST_F(State, ThirtyEightMillisecondFramesStepEverySecondFrame)
{
    playing(ST_STAND, false);
    access.stamina = 10.0f;
    std::vector<std::uint32_t> steps;
    for (std::uint32_t f = 1; f <= 6; ++f) {
        // Frame 1 is 38 ms after the last step, too early; frame 2 is at 76 and steps. The tick
        // stored is that of the frame, so the 25 ms over are dropped. Were they kept, frame 3
        // would be 63 ms on and step too.
        frame(kStateNow + 38 * f);
        if (access.vitalstick == kStateNow + 38 * f)
            steps.push_back(f);
    }
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{2, 4, 6}));
    // Three steps of 0.1 from 10.0.
    EXPECT_FLOAT_EQ(access.stamina, 10.3f);
}

TEST_F(State, SquatPickEndsStandingAndTheUpperBodyFollowsOnlyThen)
{
    hero.rootdisplacement = {0, -1, 0};
    // The upper body has finished and the legs have not: nothing may change until the legs are
    // done.
    playing(ST_SQUOTING_TOPICK, false, ST_SQUOTING_TOPICK, true);
    slots(ST_SQUOTING_TOPICK);
    frame();
    EXPECT_EQ(hero.position, (CVector3f{0, 89, 0}));
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, ST_SQUOTING_TOPICK)));
    playing(ST_SQUOTING_TOPICK, true);
    hero.posture = posture_squatting;
    frame();
    // The frame that ends the squat does not carry, unlike the one that ends a death motion, so y
    // stays at 89.
    EXPECT_EQ(hero.position, (CVector3f{0, 89, 0}));
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, ST_STAND)));
    EXPECT_EQ(hero.posture, posture_standing);
    EXPECT_EQ(hero.curanimodata_index, 0);
}

TEST_F(State, ClimbOntoTheLedgeLaysTheBoxEdgeOnItTwoUnitsIn)
{
    struct Case {
        CVector3f a, b, displacement, result;
    };
    // The box's back bottom edge runs from (-30, 0, -30) to (30, 0, -30).
    for (const Case c : {Case{{-100, 100, -50}, {100, 100, -50}, {1, 0, 0}, {1, 190, -18}},
                         Case{{5, 100, -50}, {5, 100, -50}, {0, 0, 0}, {5, 190, -18}}}) {
        SetUp();
        hero.curanimodata_index = 1;
        hero.rootdisplacement = c.displacement;
        hero.edgehangdata.edgepoints = {c.a, c.b};
        // The legs are done and the arms are not, so only the legs may leave motion 88.
        playing(88, true, 88, false);
        slots(88);
        hero.posture = posture_hanging;
        frame();
        // The box's edge goes from y 0 to the ledge's 100, and from z -30 to -48, two past the
        // ledge's -50. That shifts his centre by 100 and -18. Along the ledge he keeps x plus the
        // displacement of 1; in the second case the ledge is a single point, so he is brought to
        // its x of 5.
        EXPECT_EQ(hero.position, c.result);
        EXPECT_EQ(hero.posture, posture_squatting);
        EXPECT_EQ(hero.legsmotion, SQ_SQUOTED);
        EXPECT_EQ(hero.armsmotion, 88);
    }
}

TEST_F(State, HangFollowUpsMoveTheUpperBodyWheneverItIsReady)
{
    struct Case {
        std::int32_t legs, next, posture;
        // Shift along z when the legs go over to the next motion.
        float dz;
    };
    for (const Case c : {Case{86, HA_CLIMB_HANG, posture_hanging, 0.0f}, Case{HA_SQ_TOHANG, HA_HANG, posture_hanging, -2.0f},
                         Case{HA_HANG_SWING, HA_HANG, posture_hanging, -2.0f}}) {
        SCOPED_TRACE(c.legs);
        SetUp();
        hero.rootdisplacement = {0, 0, 5};
        // Upper body ready, legs not: the three upper slots go ahead, while legs and posture wait.
        playing(c.legs, false, c.legs, true);
        slots(c.legs);
        hero.posture = posture_squatting;
        frame();
        // Of the three, only HA_SQ_TOHANG applies the root displacement.
        const float carried = c.legs == HA_SQ_TOHANG ? 5.0f : 0.0f;
        EXPECT_EQ(hero.position.z, carried);
        EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>{c.legs, c.next, c.next, c.next}));
        EXPECT_EQ(hero.posture, posture_squatting);
        playing(c.legs, true, c.legs, false);
        frame();
        // For HA_SQ_TOHANG two frames carry 5 each and the change takes 2, which gives 8; for
        // HA_HANG_SWING nothing is carried and -2 remains.
        EXPECT_EQ(hero.position.z, 2.0f * carried + c.dz);
        EXPECT_EQ(hero.legsmotion, c.next);
        EXPECT_EQ(hero.posture, c.posture);
    }
}

TEST_F(State, ShieldEndCostsTwoHealthAndResyncsTheUpperBody)
{
    playing(ST_STAND, false, SHIELDFACEANDHEAD, true);
    slots(SHIELDFACEANDHEAD);
    // Put back after slots(), since the shield is a motion of the upper body only.
    hero.legsmotion = ST_STAND;
    access.health = 50.0f;
    frame();
    EXPECT_EQ(access.health, 48.0f);
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, ST_STAND)));
    // The bones have to rejoin the legs as well, not just the slots.
    for (std::uint32_t b = 3; b < 6; ++b)
        EXPECT_EQ(hero.bones_vec[b].currid, ST_STAND);
}

// Adds one owned weapon in hand, with a separate motion id each for aiming, reloading and firing,
// so a slot value tells which was chosen.
struct Reload : State {
    CWeapon& weapon() { return access.weapons_vec[0]; }
    void SetUp() override
    {
        // Has to run first: it replaces the hero, and with him the weapons, so one added earlier
        // would be lost.
        State::SetUp();
        CWeapon& w = access.weapons_vec.emplace_back();
        w.owned = 1;
        w.animoids[CWeapon::animo_targetpose] = 140;
        w.animoids[CWeapon::animo_reload] = 141;
        w.animoids[CWeapon::animo_firing] = 142;
        access.curweapon_index = 0;
    }
};

TEST_F(Reload, AnEmptyWeaponWithAPackReloadsWhateverItsHandlingState)
{
    weapon().ammunitionpacks_vec = {{0, 7, 0}, {0, 9, 0}};
    // In this state the arms would otherwise just follow the legs, yet the reload still takes
    // them.
    weapon().state = -1;
    playing(ST_STAND, false);
    frame();
    EXPECT_EQ(hero.flags[CAnimModel::flag_armaimoff], 1);
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>{ST_STAND, 141, 141, 141}));
    // Only the upper bones are cut short; the legs play on undisturbed.
    EXPECT_EQ(finishedbytes(), (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 1}));

    weapon().state = 4;
    playing(ST_STAND, false, 141, false);
    frame();
    // The rounds arrive when the motion ends, not when it starts.
    EXPECT_EQ(weapon().ammunition, 0);
    playing(ST_STAND, false, 141, true);
    frame();
    EXPECT_EQ(hero.flags[CAnimModel::flag_armaimoff], 0);
    // The last pack, of 9, is the one used up; the pack of 7 stays for the next time.
    EXPECT_EQ(weapon().ammunition, 9);
    EXPECT_EQ(weapon().ammunitionpacks_vec, (std::vector<CWeapon::CAmmunitionPack>{{0, 7, 0}}));
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>{ST_STAND, 140, 140, 140}));
}

// The shield ends the events only once finished: while it plays, an empty weapon with a
// pack starts its reload.
TEST_F(Reload, AShieldStillPlayingLetsTheAutomaticReloadStart)
{
    struct Case {
        const char* what;
        bool shielddone;
        std::int32_t ammunition;
        float health;
        std::vector<std::int32_t> slots;
        std::uint8_t aimoff;
    };
    const Case cases[] = {
        {"playing, weapon empty", false, 0, 50.0f, {ST_STAND, 141, 141, 141}, 1},
        {"playing, weapon loaded", false, 5, 50.0f, {ST_STAND, SHIELDFACEANDHEAD, SHIELDFACEANDHEAD, SHIELDFACEANDHEAD}, 0},
        {"finished, weapon empty", true, 0, 48.0f, {ST_STAND, ST_STAND, ST_STAND, ST_STAND}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one hero without a new SetUp, so everything a frame may change is set
        // again here.
        weapon().ammunition = c.ammunition;
        weapon().ammunitionpacks_vec = {{0, 7, 0}};
        weapon().state = 4;
        hero.flags[CAnimModel::flag_armaimoff] = 0;
        access.health = 50.0f;
        playing(ST_STAND, false, SHIELDFACEANDHEAD, c.shielddone);
        slots(SHIELDFACEANDHEAD);
        hero.legsmotion = ST_STAND;
        frame();
        EXPECT_EQ(access.health, c.health);
        EXPECT_EQ(slotvalues(), c.slots);
        EXPECT_EQ(hero.flags[CAnimModel::flag_armaimoff], c.aimoff);
    }
}

TEST_F(Reload, NoPackNoReloadAndAReloadSharedWithFiringKeepsItsAmmunition)
{
    weapon().state = 4;
    playing(ST_STAND, false);
    frame();
    EXPECT_EQ(hero.flags[CAnimModel::flag_armaimoff], 0);
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, ST_STAND)));

    // With one id for both, the end of 141 clears the aim flag and returns to the aim pose 140,
    // but the 3 rounds stay as they are.
    weapon().animoids[CWeapon::animo_firing] = 141;
    weapon().ammunition = 3;
    hero.flags[CAnimModel::flag_armaimoff] = 1;
    playing(ST_STAND, false, 141, true);
    frame();
    EXPECT_EQ(weapon().ammunition, 3);
    EXPECT_EQ(hero.flags[CAnimModel::flag_armaimoff], 0);
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>{ST_STAND, 140, 140, 140}));

    // A finished shot goes back to the aim pose as well.
    weapon().animoids[CWeapon::animo_firing] = 142;
    playing(ST_STAND, false, 142, true);
    frame();
    EXPECT_EQ(hero.armsmotion, 140);
}

TEST_F(State, UpperSyncCopiesTheLegCursorsAndReseeksAShortTrack)
{
    // Every bone holds two motions: 0 (id 7) and 1 (id 0, the legs' one).
    for (CBone& b : hero.bones_vec) {
        b.animotions_vec.resize(2);
        b.animotions_vec[1].id = ST_STAND;
        b.animotions_vec[0].id = 7;
    }
    // All three leg bones get the same cursors, so the result does not depend on which of them the
    // arm copies.
    for (std::uint32_t b : {1u, 2u, 0u}) {
        CBone& leg = hero.bones_vec[b];
        leg.currindex = 1;
        leg.currid = ST_STAND;
        CTransforms& t = leg.animotions_vec[1].transforms;
        // The last four numbers are previous key, current key, start time and elapsed time, as the
        // checks below read them back.
        t.animrot = {1, 1, std::vector<CRotKey>(5), 3, 4, 900, 50};
        t.animpos = {std::vector<CPosKey>(5), 2, 3, 800, 40};
        t.animscale = {std::vector<CScaleKey>(5), 0, 1, 700, 30};
        leg.animotions_vec[1].finished = 0;
    }
    CBone& arm = hero.bones_vec[4];
    arm.currid = 7;
    arm.animotions_vec[0].finished = 1;
    arm.animotions_vec[0].transforms.animrot.prevkey = 2;
    arm.animotions_vec[0].transforms.animrot.currkey = 3;
    CTransforms& mine = arm.animotions_vec[1].transforms;
    // Two keys are too few for the copied pair 3 and 4, so this track has to seek again from -1
    // and 0. The four position keys just hold the pair 2 and 3, and the three scale keys hold 0
    // and 1.
    mine.animrot.rotkeys.resize(2);
    mine.animpos.poskeys.resize(4);
    mine.animscale.scalekeys.resize(3);
    arm.animotions_vec[1].finished = 1;
    slots(ST_STAND);
    hero.armsmotion = 7;
    frame();

    EXPECT_EQ(arm.currindex, 1);
    EXPECT_EQ(arm.currid, ST_STAND);
    // The motion left behind is rewound to its start, so its old keys 2 and 3 are gone when it is
    // played again.
    EXPECT_EQ(arm.animotions_vec[0].finished, 0);
    EXPECT_EQ(arm.animotions_vec[0].transforms.animrot.prevkey, -1);
    EXPECT_EQ(arm.animotions_vec[0].transforms.animrot.currkey, 0);
    EXPECT_EQ(arm.animotions_vec[1].finished, 0);
    const CAnimRot& r = mine.animrot;
    // The times are copied even where the keys are not, which keeps this track in step with the
    // legs.
    EXPECT_EQ((std::vector<std::int64_t>{r.prevkey, r.currkey, r.starttime, r.elapsedtime}),
              (std::vector<std::int64_t>{-1, 0, 900, 50}));
    const CAnimPos& p = mine.animpos;
    EXPECT_EQ((std::vector<std::int64_t>{p.prevkey, p.currkey, p.starttime, p.elapsedtime}),
              (std::vector<std::int64_t>{2, 3, 800, 40}));
    const CAnimScale& c = mine.animscale;
    EXPECT_EQ((std::vector<std::int64_t>{c.prevkey, c.currkey, c.starttime, c.elapsedtime}),
              (std::vector<std::int64_t>{0, 1, 700, 30}));
    EXPECT_EQ(slotvalues(), (std::vector<std::int32_t>(4, ST_STAND)));

    // The reseeked track samples the key the copied time falls in, not a stale pair.
    CQuaternion out;
    std::uint8_t marker = 0;
    mine.animrot.rotkeys.edit()[0].time = 0;
    mine.animrot.rotkeys.edit()[1].time = 100;
    // 930 is 30 ms after the start of 900, between the keys at 0 and 100, so the pair becomes 0
    // and 1.
    mine.animrot.sample(930, out, arm.animotions_vec[1], marker);
    EXPECT_EQ(mine.animrot.prevkey, 0);
    EXPECT_EQ(mine.animrot.currkey, 1);
    EXPECT_EQ(arm.animotions_vec[1].finished, 0);
}

TEST_F(State, AWeaponDrawnKeepsTheArmsOnTheirOwnMotion)
{
    CWeapon& w = access.weapons_vec.emplace_back();
    w.owned = 1;
    w.state = 2;
    // Loaded, so that no reload can claim the arms.
    w.ammunition = 5;
    access.curweapon_index = 0;
    playing(ST_STAND, false, 200, false);
    slots(ST_STAND);
    hero.armsmotion = 200;
    frame();
    EXPECT_EQ(hero.armsmotion, 200);
    // Out of state 2, the arms join the legs at the next frame, although their own motion 200 has
    // not finished.
    w.state = -1;
    frame();
    EXPECT_EQ(hero.armsmotion, ST_STAND);
    EXPECT_EQ(hero.bones_vec[4].currid, ST_STAND);
}

}  // namespace

} // namespace GAME_TEST_FILE
