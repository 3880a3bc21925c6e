/*
 * Checks how a fired shot is resolved: what it hits, what the hit does and whom the noise alarms.
 * The tests place walls, doors, civilians or the hero along the shot line, then call findshothit()
 * for the search alone or dispatchshots() for the whole chain from the fired mark to damage and
 * alarm. The search also writes to the visible civilians, setting their hit bone and ellipsoid, so
 * it is not a pure query. Along the standard shot t runs from 0 at the muzzle to 1 at 2048 units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "anim/animotions.h"
#include "render/door.h"
#include "scene/scene.h"
#include "tests/geometry/support/collisionworld.h"
#include "support/shotworld.h"
#include "weapons/shots.h"

namespace GAME_TEST_FILE {

namespace {

using namespace shotworld;
using Kind = CShotHit::Kind;

// Tick passed to each dispatch. Alarm times and the flash start are compared with it, so it must
// differ from their untouched value of 0.
constexpr std::uint32_t kNow = 7000;

// The hero fires the shot and it is resolved.
void herofires(CScene& scene)
{
    // Arming comes first because dispatchshots() acts only on shooters marked as having fired. A
    // test that needs a changed weapon index must arm the hero itself and dispatch directly, as
    // this call would arm him again.
    arm(scene.hero);
    dispatchshots(scene, kNow);
}

float health(const CScene& scene, std::uint32_t civilian)
{
    return scene.NPCs_vec[civilian].animmodel.animmodelaccess.health;
}

// --- The search -------------------------------------------------------------------------

TEST(ShotSearch, AShotThatMeetsNothingLeavesNoRecordAndNoDamage)
{
    CScene scene = makescene();
    const std::uint32_t wall = addwall(scene, 1024.0f);
    const std::uint32_t civilian = addcivilian(scene, 1500.0f);
    // The shot points along -z while the wall and the civilian stand on the +z side, so both lie
    // behind the muzzle. The fired mark must be cleared even though nothing was hit.
    scene.hero.shotvector = {0.0f, 0.0f, -2048.0f};
    scene.hero.shotorigin = kOrigin;
    scene.hero.fired = 1;
    dispatchshots(scene, kNow);

    EXPECT_EQ(scene.hero.fired, 0);
    EXPECT_TRUE(scene.models_vec[wall].assulted_vec.empty());
    EXPECT_EQ(health(scene, civilian), 100.0f);
    EXPECT_EQ(scene.hero.animmodelaccess.health, 100.0f);
}

TEST(ShotSearch, CrossingsAtTheMuzzleAndAtFullRangeCountButNotBehind)
{
    struct Case {
        float wallz;
        bool hit;
    };
    // Both ends of the shot are included: z = 0 gives t = 0 and z = 2048 gives t = 1. One unit
    // behind the muzzle t is already negative, and 2100 / 2048 is above 1, so those walls are
    // missed. Dividing by 2048, a power of two, is exact in floats, which allows the equality
    // checks below.
    for (const Case& c : {Case{0.0f, true}, Case{2048.0f, true}, Case{-1.0f, false}, Case{-1024.0f, false},
                          Case{2100.0f, false}}) {
        CScene scene = makescene();
        addwall(scene, c.wallz);
        const CShotHit hit = findshothit(scene, kOrigin, kShot);
        EXPECT_EQ(hit.kind == Kind::worldface, c.hit) << c.wallz;
        if (c.hit) {
            EXPECT_EQ(hit.t, c.wallz / 2048.0f);
            EXPECT_EQ(hit.point.z, c.wallz);
        }
    }
}

// All three targets are met at 1024 / 2048 = 0.5, so only the tie rule decides. The winner is
// taken out of the search each time to show who comes next: the wall by its collision flag, the
// civilian by leaving the visible list.
TEST(ShotSearch, OnEqualTTheWallBeatsACivilianAndACivilianBeatsTheHero)
{
    CScene scene = makescene();
    addwall(scene, 1024.0f);
    const std::uint32_t civilian = addcivilian(scene, 1024.0f);
    placehero(scene, 1024.0f);
    EXPECT_EQ(findshothit(scene, kOrigin, kShot).kind, Kind::worldface);

    scene.models_vec[0].colltest = 0;
    const CShotHit overhero = findshothit(scene, kOrigin, kShot);
    EXPECT_EQ(overhero.kind, Kind::civilian);
    EXPECT_EQ(overhero.index, static_cast<std::int32_t>(civilian));
    EXPECT_EQ(overhero.t, 0.5f);

    scene.visiblenpcs_vec.clear();
    const CShotHit hero = findshothit(scene, kOrigin, kShot);
    EXPECT_EQ(hero.kind, Kind::hero);
    EXPECT_EQ(hero.t, 0.5f);
}

TEST(ShotSearch, AModelLeftOutOfCollisionsLetsTheShotThroughToTheCivilianBehind)
{
    CScene scene = makescene();
    const std::uint32_t wall = addwall(scene, 512.0f);
    const std::uint32_t civilian = addcivilian(scene, 1024.0f);
    scene.models_vec[wall].colltest = 0;
    herofires(scene);
    // A skipped model must not gather a record either, or a bullet hole would be asked for on a
    // wall the shot passed through.
    EXPECT_TRUE(scene.models_vec[wall].assulted_vec.empty());
    EXPECT_EQ(health(scene, civilian), 100.0f - kImpact);
}

TEST(ShotSearch, OnlyTheNearerOfTwoCiviliansIsDamagedButBothChooseABone)
{
    CScene scene = makescene();
    // The farther civilian is added first, so the result cannot come from taking the first body
    // found.
    const std::uint32_t far = addcivilian(scene, 1500.0f);
    const std::uint32_t near = addcivilian(scene, 1024.0f);
    aimatbone(scene, far, 31);
    aimatbone(scene, near, 9);
    // A value other than 31 beforehand shows that the search itself writes the bone. It does so
    // for each visible civilian on the shot line, before it is known who is nearest, while damage
    // and reaction go to the winner alone.
    scene.NPCs_vec[far].animmodel.hitbone = 5;
    herofires(scene);

    EXPECT_EQ(health(scene, near), 100.0f - 2.0f * kImpact);
    EXPECT_EQ(scene.NPCs_vec[near].animmodel.hitbone, 9);
    EXPECT_EQ(scene.NPCs_vec[near].reaction, ST_TORSO_SHOT);
    EXPECT_EQ(health(scene, far), 100.0f);
    EXPECT_EQ(scene.NPCs_vec[far].animmodel.hitbone, 31);
}

TEST(ShotSearch, AVisibleCivilianTheShotMissesHasItsHitBoneResetAndEllipsoidSetUp)
{
    CScene scene = makescene();
    const std::uint32_t civilian = addcivilian(scene, 1024.0f);
    CAnimModel& body = scene.NPCs_vec[civilian].animmodel;
    // Stale values go in so that the search has to overwrite them. The bone falls back to 0 on a
    // miss, and the ellipsoid scales are set up before the outcome is known, so code that reads
    // them later finds them filled in even for a body the shot passed by.
    body.hitbone = 12;
    body.collsphere.isellipsoid = 0;
    body.collsphere.yscale = 0.0f;
    EXPECT_EQ(findshothit(scene, kOrigin + CVector3f{1000.0f, 0.0f, 0.0f}, kShot).kind, Kind::none);
    EXPECT_EQ(body.hitbone, 0);
    EXPECT_EQ(body.collsphere.isellipsoid, 1);
    EXPECT_EQ(body.collsphere.yscale, 32.0f / 90.0f);
    EXPECT_EQ(body.collsphere.zscale, 1.0f);
}

TEST(ShotSearch, ADoorListedTwiceTakesOneRecordOfTheHit)
{
    CScene scene = makescene();
    const std::uint32_t door = collisionworld::adddoor(
        scene, collisionworld::makequad({-50, 0, 800}, {50, 0, 800}, {50, 200, 800}, {-50, 200, 800}));
    // The second visit meets the same face at the same t. Records are made for the one final hit
    // and not during the walk over the doors, so the duplicate adds nothing.
    scene.visibledoors_vec = {door, door};
    herofires(scene);
    const std::vector<CAssulted>& records = scene.scenedoors[door].modelex.assulted_vec;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].weaponindex, 0);
    EXPECT_EQ(records[0].weapontype, 1);
    EXPECT_EQ(records[0].hitpoint, (CVector3f{0.0f, 100.0f, 800.0f}));
    // The record holds a direction of length 1, although the shot vector handed to the search is
    // 2048 long.
    EXPECT_EQ(records[0].shotdir, (CVector3f{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(records[0].reserved, 0);
}

TEST(ShotSearch, AWallHitQueuesARecordForTheHitFace)
{
    CScene scene = makescene();
    const std::uint32_t wall = addwall(scene, 1024.0f);
    herofires(scene);
    const std::vector<CAssulted>& records = scene.models_vec[wall].assulted_vec;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].hitpoint, (CVector3f{0.0f, 100.0f, 1024.0f}));
    // (0, 100) lies in the second triangle (corners -500,-500 / 500,500 / -500,500).
    EXPECT_EQ(records[0].triangleindex, 1);
}

// --- Doors as they stand ----------------------------------------------------------------

// A slab door x in [0, 100], y in [0, 200], z in [795, 805], hinged at (0, *, 800).
CModelEx doorslab()
{
    // Corners 0 to 3 go round the face at z = 795, and 4 to 7 repeat them at z = 805.
    const std::vector<CVector3f> v = {{0, 0, 795},   {100, 0, 795},   {100, 200, 795}, {0, 200, 795},
                                      {0, 0, 805},   {100, 0, 805},   {100, 200, 805}, {0, 200, 805}};
    // Two triangles for each of the six sides, wound so that the right-hand normal points out of
    // the slab. For {0, 2, 1}, for example, it points along -z, towards the muzzle.
    return collisionworld::makemesh(v, {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                        {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}});
}

TEST(ShotDoors, AClosedDoorIsHitWhereItStandsAndAnOpenedOneLetsTheShotThroughTheDoorway)
{
    CScene scene = makescene();
    const std::uint32_t d = collisionworld::adddoor(scene, doorslab());
    scene.visibledoors_vec = {d};
    const CVector3f origin{50.0f, 100.0f, 0.0f};

    // Closed: the face and point its triangles give.
    const CShotHit closed = findshothit(scene, origin, kShot);
    ASSERT_EQ(closed.kind, Kind::doorface);
    // The shot passes through (50, 100), which lies on the diagonal that both triangles of the
    // near side share. Either face may be reported, so the test takes the one named in the hit and
    // recomputes point and t from it, instead of expecting a fixed number.
    const CTriangle& tri = scene.scenedoors[d].modelex.model.trifaces_vec[static_cast<std::size_t>(closed.face)];
    CVector3f q;
    float t = 0.0f;
    ASSERT_TRUE(segmenttriangle(tri, origin, kShot, q, t));
    EXPECT_EQ(closed.t, t);
    EXPECT_EQ(closed.point, q);
    EXPECT_EQ(closed.point.z, 795.0f);

    // Swung open 90 degrees about +Y through the hinge, no one near: the slab now runs along -z
    // at x near 0.
    CPhyscAnimModel_Door& door = scene.scenedoors[d];
    // The hinge has to be in place before the door moves, as the swing turns about it. Left in the
    // middle of the slab, it would keep half of the door in the doorway.
    door.modelex.model.nodeposition = {0.0f, 100.0f, 800.0f};
    door.axis = {0.0f, 1.0f, 0.0f};
    door.angspeed = 2.0f;
    door.maxangle = 1.5707964f;
    const CBox farhero = collisionworld::makecube({5000.0f, 0.0f, 5000.0f}, 10.0f);
    ASSERT_TRUE(door.use(1000));
    // State 1 lasts while the door is opening. The tick limit ends the loop if the door never gets
    // there, and the check after it then reports the failure.
    for (std::uint32_t tick = 1000; door.state == 1 && tick < 5000; tick += 40)
        door.update(tick, farhero);
    // Exact equality holds only if the last step is cut to the maximum; 40 ms steps would hardly
    // land on it by themselves.
    ASSERT_EQ(door.angle, door.maxangle);
    EXPECT_EQ(findshothit(scene, origin, kShot).kind, Kind::none);

    // A shot across the doorway's side meets the door where it stands.
    const CShotHit swung = findshothit(scene, {-400.0f, 100.0f, 750.0f}, {800.0f, 0.0f, 0.0f});
    ASSERT_EQ(swung.kind, Kind::doorface);
    EXPECT_NEAR(swung.point.x, -5.0f, 0.001f);
    EXPECT_NEAR(swung.point.z, 750.0f, 0.001f);
}

// --- Collapsed shapes and broken shots --------------------------------------------------

TEST(ShotSearch, ACollapsedCivilianBoxOrHeroAndANaNShotHitNothing)
{
    CScene scene = makescene();
    const std::uint32_t civilian = addcivilian(scene, 1024.0f);
    // The box flattened into the plane x = 0, which holds the whole shot line.
    CAnimModel& body = scene.NPCs_vec[civilian].animmodel;
    body.mainbox = collisionworld::makebox(body.mainbox.centre, {0.0f, 0, 0}, {0, 180, 0}, {0, 0, 64});
    // With the box flat and one semi-axis zero, the civilian has no volume to hit. The ellipsoid
    // flag checked below stays 0, which shows that such a body is passed over before its scales
    // are set up, where a zero axis would enter a ratio.
    body.collsphere.semiaxes[0] = {};
    body.collsphere.isellipsoid = 0;
    placehero(scene, 1500.0f);
    scene.hero.collsphere.semiaxes[1] = {};
    EXPECT_EQ(findshothit(scene, kOrigin, kShot).kind, Kind::none);
    EXPECT_EQ(body.collsphere.isellipsoid, 0);

    // A valid shot would meet the hero at t = 0.125, the civilian at 0.25 and the wall at 0.5.
    // Comparisons with NaN are false, so a range test written the wrong way round would let one of
    // them through.
    CScene sound = makescene();
    addwall(sound, 1024.0f);
    addcivilian(sound, 512.0f);
    placehero(sound, 256.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(findshothit(sound, kOrigin, {nan, nan, nan}).kind, Kind::none);
    EXPECT_EQ(findshothit(sound, {nan, 100.0f, 0.0f}, kShot).kind, Kind::none);
}

// --- Effects ----------------------------------------------------------------------------

TEST(ShotEffects, DamageFollowsTheBodyPartOfTheHitBoneAndTheHeroTakesHalf)
{
    struct Case {
        std::int32_t bone;
        float damage;
        std::int32_t reaction;
    };
    // The base damage is 20. The torso takes it twice, the head four times, and arms and legs
    // once.
    for (const Case& c : {Case{9, 40.0f, ST_TORSO_SHOT}, Case{31, 80.0f, ST_HEAD_SHOT}, Case{2, 20.0f, ST_RIGHTLEG_SHOT},
                          Case{5, 20.0f, ST_LEFTLEG_SHOT}, Case{15, 20.0f, ST_RIGHTARM_SHOT},
                          Case{25, 20.0f, ST_LEFTARM_SHOT}}) {
        CScene scene = makescene();
        const std::uint32_t civilian = addcivilian(scene, 1024.0f);
        aimatbone(scene, civilian, c.bone);
        herofires(scene);
        EXPECT_EQ(health(scene, civilian), 100.0f - c.damage) << c.bone;
        EXPECT_EQ(scene.NPCs_vec[civilian].reaction, c.reaction) << c.bone;
        EXPECT_EQ(scene.NPCs_vec[civilian].hitbyhero, 1);
        EXPECT_EQ(scene.NPCs_vec[civilian].alarmtime, kNow);
        EXPECT_EQ(scene.NPCs_vec[civilian].animmodel.flags[CAnimModel::flag_isalerted], 1);
    }

    CScene scene = makescene();
    // The hero stands in the line of his own shot, and the search does not leave out the shooter.
    // He loses half of the base damage, 20 / 2 = 10.
    placehero(scene, 1024.0f);
    herofires(scene);
    EXPECT_EQ(scene.hero.animmodelaccess.health, 90.0f);
}

TEST(ShotEffects, TheReactionZoneIsTheBoneNumberAloneNotItsGroup)
{
    // The zones are runs of bone numbers: 0 to 3, 4 to 7, 8 to 10, 11 to 20, 21 to 30, and 31 to
    // 32. Off-by-one errors would show at the ends of the runs, which is why each bone is checked.
    const std::vector<std::int32_t> expected = {214, 214, 214, 214, 215, 215, 215, 215, 216, 216, 216,
                                                217, 217, 217, 217, 217, 217, 217, 217, 217, 217, 218,
                                                218, 218, 218, 218, 218, 218, 218, 218, 218, 219, 219};
    for (std::int32_t b = 0; b < 33; ++b)
        EXPECT_EQ(shotreaction(b), expected[static_cast<std::size_t>(b)]) << b;

    // Bone 0 in the head group: four times the damage, still a right-leg reaction.
    CScene scene = makescene();
    const std::uint32_t civilian = addcivilian(scene, 1024.0f);
    scene.NPCs_vec[civilian].animmodel.bones_vec[0].group = CAnimModel::group_head;
    herofires(scene);
    EXPECT_EQ(health(scene, civilian), 100.0f - 4.0f * kImpact);
    EXPECT_EQ(scene.NPCs_vec[civilian].reaction, ST_RIGHTLEG_SHOT);
}

// A walker on a five-cell path at cell 1, with `activity`.
void walking(CNPC& npc, std::int32_t activity)
{
    // The odd wait of 1234 and the full five cells are marks: an alarm replaces the wait with 5000
    // and cuts the path, so either change tells that the alarm ran.
    npc.activity = activity;
    npc.properties.iswalker = 1;
    npc.walkwaittime = 1234;
    npc.pathindex = 1;
    npc.path_vec = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
}

TEST(ShotEffects, AHitCivilianIsKeptOutOfTheAlarmUnlessArmedAndHitByALightGun)
{
    struct Case {
        bool armed;
        std::int32_t grade;
        std::int32_t reaction;
        bool alarmed;
    };
    // The alarm would overwrite the wound reaction, so a hit civilian is normally left out of it.
    // The exception is an armed one hit by a weapon of grade 0 or 1, who goes on guard. The walker
    // is at cell 1, so an alarm leaves cells 0 and 1, two in all.
    for (const Case& c : {Case{false, 0, ST_TORSO_SHOT, false}, Case{true, 0, ONGUARD, true},
                          Case{true, 1, ONGUARD, true}, Case{true, 2, ST_TORSO_SHOT, false},
                          Case{true, 3, ST_TORSO_SHOT, false}}) {
        CScene scene = makescene(c.grade);
        const std::uint32_t civilian = addcivilian(scene, 1024.0f, c.armed);
        aimatbone(scene, civilian, 9);
        CNPC& npc = scene.NPCs_vec[civilian];
        walking(npc, NPC_WALK);
        herofires(scene);
        EXPECT_EQ(npc.reaction, c.reaction) << c.armed << c.grade;
        EXPECT_EQ(npc.path_vec.size(), c.alarmed ? 2u : 5u) << c.armed << c.grade;
        EXPECT_EQ(npc.walkwaittime, c.alarmed ? 5000u : 1234u) << c.armed << c.grade;
    }
}

TEST(ShotEffects, ACivilianHitByAnotherCivilianCountsAsNotTheHeros)
{
    CScene scene = makescene();
    const std::uint32_t target = addcivilian(scene, 1024.0f);
    // Set beforehand so that the hit has to clear the mark, not merely leave it unset.
    scene.NPCs_vec[target].hitbyhero = 1;
    // At 3000 the shooter's body is beyond the 2048 reach and cannot be struck by its own shot.
    // The shot still hits the target at 1024, because it starts from the stored shot origin and
    // not from where the body stands.
    const std::uint32_t shooter = addcivilian(scene, 3000.0f, true);
    arm(scene.NPCs_vec[shooter].animmodel);
    dispatchshots(scene, kNow);
    EXPECT_EQ(scene.NPCs_vec[shooter].animmodel.fired, 0);
    EXPECT_EQ(health(scene, target), 100.0f - kImpact);
    EXPECT_EQ(scene.NPCs_vec[target].hitbyhero, 0);
}

TEST(ShotEffects, TheHeroHitStartsTheFlashOnlyWhenNoneIsRunning)
{
    CScene scene = makescene();
    placehero(scene, 1024.0f);
    herofires(scene);
    EXPECT_EQ(scene.hudflash.requested, 2);
    EXPECT_EQ(scene.hudflash.onstart, kNow);
    EXPECT_EQ(scene.hudflash.texindex, 1);

    CScene running = makescene();
    placehero(running, 1024.0f);
    // Any request already under way keeps its start and texture, while the damage is still taken.
    // Restarting the flash on each hit would draw it out under steady fire.
    running.hudflash.requested = 1;
    running.hudflash.onstart = 300;
    running.hudflash.texindex = 0;
    herofires(running);
    EXPECT_EQ(running.hero.animmodelaccess.health, 90.0f);
    EXPECT_EQ(running.hudflash.requested, 1);
    EXPECT_EQ(running.hudflash.onstart, 300u);
    EXPECT_EQ(running.hudflash.texindex, 0);
}

// --- Dispatch ---------------------------------------------------------------------------

TEST(ShotDispatch, TheHerosShotGoesFirstAndLaterShotsSeeItsEffects)
{
    CScene scene = makescene();
    const std::uint32_t target = addcivilian(scene, 1024.0f);
    const std::uint32_t shooter = addcivilian(scene, 3000.0f, true);
    arm(scene.NPCs_vec[shooter].animmodel);
    herofires(scene);
    // Both shots hit the target; the last one, the civilian's, wrote the shooter mark.
    EXPECT_EQ(health(scene, target), 100.0f - 2.0f * kImpact);
    // The mark is rewritten by each hit, so 0 here means that the civilian's shot was resolved
    // after the hero's. In the other order it would be 1.
    EXPECT_EQ(scene.NPCs_vec[target].hitbyhero, 0);
    EXPECT_EQ(scene.hero.fired, 0);
    EXPECT_EQ(scene.NPCs_vec[shooter].animmodel.fired, 0);
}

TEST(ShotDispatch, AShooterWithoutItsWeaponHasItsMarkClearedAndResolvesNothing)
{
    for (std::int32_t current : {-1, 1}) {
        CScene scene = makescene();
        const std::uint32_t civilian = addcivilian(scene, 1024.0f);
        arm(scene.hero);
        // Changed after arming, so the fired mark is set but the index leads to no weapon. Without
        // a weapon there is no damage and no alarm, yet the mark must go, or the shot would come
        // up again on the next dispatch.
        scene.hero.animmodelaccess.curweapon_index = current;
        dispatchshots(scene, kNow);
        EXPECT_EQ(scene.hero.fired, 0);
        EXPECT_EQ(health(scene, civilian), 100.0f);
        EXPECT_EQ(scene.NPCs_vec[civilian].alarmtime, 0u);
    }
}

// --- The alarm --------------------------------------------------------------------------

// A civilian out of the shot's way at distance `distance` along +x from the muzzle.
CNPC& bystander(CScene& scene, float distance, bool armed, std::int32_t activity)
{
    const std::uint32_t n = addcivilian(scene, 0.0f, armed);
    // Off the visible list the civilian cannot be hit, but the alarm still reaches it, since it
    // goes by distance and not by sight.
    scene.visiblenpcs_vec.clear();
    CNPC& npc = scene.NPCs_vec[n];
    npc.animmodel.position = kOrigin + CVector3f{distance, 0.0f, 0.0f};
    npc.activity = activity;
    // A mark unlike the reactions expected from an alarm, so an untouched reaction can be told
    // from a new one.
    npc.reaction = 177;
    // The reference points into the scene's civilian list, so adding another civilian may leave it
    // dangling. Finish with it first, or look the civilian up again by index.
    return npc;
}

TEST(ShotAlarm, CiviliansWithinEarshotOfTheMuzzleReactByActivity)
{
    struct Case {
        float distance;
        bool armed;
        std::int32_t activity;
        bool alarmed;
        std::int32_t reaction;
    };
    for (const Case& c : {
             // Earshot is 10000 for the unarmed and 2000 for the armed, and the limit itself is
             // outside. Unarmed civilians choose a reaction by activity, while armed ones go on
             // guard. With no activity the reaction stays at 177, but the alarm time and alert
             // flag are still set.
             Case{10000.0f, false, NPC_STATIONARY_2, false, 177},
             Case{9999.0f, false, NPC_STATIONARY_2, true, SQ_TAKECOVER_SHOTSFIRED_POSTURE},
             Case{9999.0f, false, NPC_STATIONARY_3, true, SQ_TAKECOVER_SHOTSFIRED_POSTURE},
             Case{9999.0f, false, NPC_STATIONARY_1, true, ST_TO_TAKECOVER_SHOTSFIRED},
             Case{9999.0f, false, NPC_SLOWRUN, true, ST_TO_TAKECOVER_SHOTSFIRED},
             Case{9999.0f, false, NPC_ACTIVITY_NONE, true, 177},
             Case{2500.0f, true, NPC_STATIONARY_2, false, 177},
             Case{2000.0f, true, NPC_STATIONARY_2, false, 177},
             Case{1999.0f, true, NPC_STATIONARY_2, true, ONGUARD},
             Case{1999.0f, true, NPC_WALK, true, ONGUARD},
             Case{1999.0f, true, NPC_ACTIVITY_NONE, true, 177},
         }) {
        CScene scene = makescene();
        CNPC& npc = bystander(scene, c.distance, c.armed, c.activity);
        // Staring is switched on first, because the alarm has to end it; beyond earshot both
        // values must survive.
        npc.staringcontrol.isturned = 1;
        npc.staringcontrol.state = 1;
        herofires(scene);
        const auto label = testing::Message() << c.distance << " " << c.armed << " " << c.activity;
        EXPECT_EQ(npc.reaction, c.reaction) << label;
        EXPECT_EQ(npc.alarmtime, c.alarmed ? kNow : 0u) << label;
        EXPECT_EQ(npc.animmodel.flags[CAnimModel::flag_isalerted], c.alarmed ? 1 : 0) << label;
        EXPECT_EQ(npc.staringcontrol.isturned, c.alarmed ? 0 : 1) << label;
        EXPECT_EQ(npc.staringcontrol.state, c.alarmed ? 0 : 1) << label;
    }
}

TEST(ShotAlarm, AnAlarmedWalkerStopsAtTheCellItReachedAndWaits)
{
    struct Case {
        std::int32_t pathindex;
        std::size_t cells;
        std::size_t kept;
    };
    // The path keeps pathindex + 1 cells, held between 1 and the present length. Index 1 of 5
    // keeps 2, index -1 still keeps the first cell, and index 7 keeps all 5 without growing the
    // path.
    for (const Case& c : {Case{1, 5, 2}, Case{0, 5, 1}, Case{4, 5, 5}, Case{-1, 5, 1}, Case{-1, 1, 1}, Case{7, 5, 5}}) {
        CScene scene = makescene();
        CNPC& npc = bystander(scene, 100.0f, false, NPC_WALK);
        walking(npc, NPC_WALK);
        npc.pathindex = c.pathindex;
        npc.path_vec.resize(c.cells);
        herofires(scene);
        ASSERT_EQ(npc.path_vec.size(), c.kept) << c.pathindex;
        EXPECT_EQ(npc.path_vec[0], (CVector2ui{0, 0}));
        // The wait is a length of time, not a moment: it is 5000 although the shot falls at tick
        // 7000.
        EXPECT_EQ(npc.walkwaittime, 5000u);
    }

    // Not a walker: the path stays, and so does the wait.
    CScene scene = makescene();
    CNPC& npc = bystander(scene, 100.0f, false, NPC_WALK);
    walking(npc, NPC_WALK);
    npc.properties.iswalker = 0;
    herofires(scene);
    EXPECT_EQ(npc.path_vec.size(), 5u);
    EXPECT_EQ(npc.walkwaittime, 1234u);
}

TEST(ShotAlarm, TheDeadAndTheShooterThemselvesAreAlarmed)
{
    CScene scene = makescene();
    CNPC& dead = bystander(scene, 500.0f, false, NPC_STATIONARY_2);
    dead.animmodel.flags[CAnimModel::flag_isdead] = 1;
    const std::uint32_t shooter = addcivilian(scene, 0.0f, true);
    // Adding the shooter put it on the visible list again. Cleared, the shot hits no one and the
    // reactions below come from the alarm alone.
    scene.visiblenpcs_vec.clear();
    CNPC& armed = scene.NPCs_vec[shooter];
    armed.activity = NPC_STATIONARY_1;
    armed.animmodel.position = kOrigin + CVector3f{0.0f, 0.0f, -40.0f};
    arm(armed.animmodel);
    dispatchshots(scene, kNow);
    // Read by index because the list has grown since the reference to this civilian was taken.
    EXPECT_EQ(scene.NPCs_vec[0].reaction, SQ_TAKECOVER_SHOTSFIRED_POSTURE);
    EXPECT_EQ(armed.reaction, ONGUARD);
    EXPECT_EQ(armed.alarmtime, kNow);
}

}  // namespace

} // namespace GAME_TEST_FILE
