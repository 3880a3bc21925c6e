// The armed civilian's aim and shot.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "anim/animmodel.h"
#include "base/oncebox.h"
#include "base/random.h"
#include "platform/headless/headless.h"
#include "render/billboard.h"
#include "scene/worldrecords.h"
#include "support/armedhero.h"
#include "tests/common/scratchfolder.h"
#include "weapons/armedcivilian.h"

namespace GAME_TEST_FILE {

namespace {

constexpr std::int32_t kFiring = 81;

CBox alignedbox(const CVector3f& lo, const CVector3f& hi)
{
    CBox box;
    box.centre = (lo + hi) * 0.5f;
    // The axes carry full edge lengths, not halves: corners (-50, 50, 500) and (50, 150, 600) give
    // the centre (0, 100, 550) and three axes of length 100.
    box.axes = {CVector3f{hi.x - lo.x, 0, 0}, CVector3f{0, hi.y - lo.y, 0}, CVector3f{0, 0, hi.z - lo.z}};
    box.sizes = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    box.setupfaceedges();
    return box;
}

// Sets up a civilian who is ready to fire once enough time has passed: on guard, loaded, the
// weapon pointing along +z and the hero straight ahead. Each test then spoils or shifts one
// condition and runs single frames.
class CivilianShot : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        forgetshownboxes();
        properties.shotsound = folder.write("shot.wav", {'R', 'I', 'F', 'F'});
        properties.range = 10000.0f;
        properties.regeneratetime = 1000.0f;
        properties.ammuorigpoint = {0.0f, 0.0f, 10.0f};
        properties.firing_animo = kFiring;
        // The bone lists below reach index 32, so 33 bones are the least that will do.
        owner.bones_vec.resize(33);
        for (CBone& b : owner.bones_vec) {
            b.animotions_vec.resize(1);
            b.animotions_vec[0].finished = 0;
            b.currid = ST_LEGS_ONGUARD_POSTURE_1;
        }
        owner.legbonesids_vec = {1};
        owner.torsobonesids_vec = {0, 9};
        owner.armbonesids_vec = {12};
        owner.headbonesids_vec = {31, 32};
        owner.legsmotion = ST_LEGS_ONGUARD_POSTURE_1;
        weapon.ammunition = 5;
        weapon.lastshottick = 1000;
        forward({0.0f, 0.0f, 1.0f});
        hero.position = {0.0f, 0.0f, 1000.0f};
    }
    // The weapon at (0, 100, 0) pointing along `f`.
    void forward(const CVector3f& f)
    {
        // Column 2 is the pointing direction and column 3 the place. The other columns may stay as
        // they are because the muzzle offset (0, 0, 10) has only a z part: pointing along +z it
        // lands at (0, 100, 10).
        weapon.weaponmatrix = CMatrix4x4f{};
        weapon.weaponmatrix.at(0, 2) = f.x;
        weapon.weaponmatrix.at(1, 2) = f.y;
        weapon.weaponmatrix.at(2, 2) = f.z;
        weapon.weaponmatrix.at(1, 3) = 100.0f;
    }
    void frame(std::uint32_t tick, std::int32_t sequence = 4)
    {
        // The pointers are gathered anew each frame because a test may refill blockers, which can
        // move its elements.
        std::vector<const CModelEx*> blocking;
        for (const CModelEx& m : blockers)
            blocking.push_back(&m);
        updatecivilianweapon(weapon, owner, tick, properties, blocking, hero, sequence, billboards, textures);
    }

    testsupport::ScratchFolder folder{"civilianshot"};
    CWeaponProperties properties;
    CAnimModelAccess::CWeapon weapon;
    CAnimModel owner;
    CAnimModel hero;
    CBillBoardsManager billboards;
    std::vector<std::uint32_t> textures;
    std::vector<CModelEx> blockers;
};

// The last shot was at 1000 and the interval is 1000, so with the extra 5000 the next one is due
// at 7000 exactly; 6999 is one tick early.
TEST_F(CivilianShot, FiresAfterIntervalPlusFiveSecondsWithAmmunition)
{
    frame(6999);
    EXPECT_EQ(owner.fired, 0);
    EXPECT_EQ(owner.shotorigin, (CVector3f{0.0f, 100.0f, 10.0f}));  // kept on the muzzle all the same
    EXPECT_EQ(owner.shotdirection, (CVector3f{0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(platform::headless::playedsounds().empty());

    frame(7000);
    EXPECT_EQ(owner.fired, 1);
    EXPECT_EQ(weapon.lastshottick, 7000u);
    EXPECT_EQ(weapon.ammunition, 4);
    EXPECT_EQ(platform::headless::playedsounds().size(), 1u);
    EXPECT_EQ(owner.armsmotion, kFiring);
    EXPECT_EQ(owner.torsomotion, kFiring);
    EXPECT_EQ(owner.headmotion, kFiring);
    EXPECT_EQ(owner.legsmotion, ST_LEGS_ONGUARD_POSTURE_1);
    // Firing marks the arm bone's motion finished, while the torso bone's is left running although
    // its motion id changes too.
    EXPECT_EQ(owner.bones_vec[12].animotions_vec[0].finished, 1);
    EXPECT_EQ(owner.bones_vec[0].animotions_vec[0].finished, 0);
    EXPECT_NEAR(length(owner.shotvector), 10000.0f, 0.5f);
    EXPECT_TRUE(billboards.billboards_vec.empty());  // no gun-blast textures, no flash
}

TEST_F(CivilianShot, EmptyWeaponIsSilent)
{
    weapon.ammunition = 0;
    frame(100000);
    EXPECT_EQ(owner.fired, 0);
    EXPECT_TRUE(platform::headless::playedsounds().empty());
    EXPECT_EQ(owner.shotorigin, (CVector3f{0.0f, 100.0f, 10.0f}));
}

TEST_F(CivilianShot, ConeOfSixtyDegrees)
{
    forward({0.8660254f, 0.0f, 0.5f});
    // Guards the boundary case: if rounding in the normalisation took z under 0.5, the cosine of
    // 60 degrees, the shot below would fail for the wrong reason.
    ASSERT_GE(unit(CVector3f{0.8660254f, 0.0f, 0.5f}).z, 0.5f);
    frame(100000);
    EXPECT_EQ(owner.fired, 1);
    owner.fired = 0;
    forward({0.8661f, 0.0f, 0.4999f});
    frame(200000);
    EXPECT_EQ(owner.fired, 0);
}

TEST_F(CivilianShot, AnyBoxOnTheFullRangeBlocks)
{
    struct Row {
        CVector3f lo, hi;
        bool blocks;
    };
    // The line starts at the muzzle, z = 10, and is 10000 long, so it ends near z = 10010, short
    // of the box at 10500.
    const Row rows[] = {{{-50, 50, 5000}, {50, 150, 5100}, true},    // beyond the hero
                        {{-50, 50, 500}, {50, 150, 600}, true},      // before him
                        {{-50, 50, 10500}, {50, 150, 10600}, false}, // out of range
                        {{200, 50, 500}, {300, 150, 600}, false}};   // beside the line
    for (const Row& r : rows) {
        blockers.assign(1, CModelEx{});
        blockers[0].modelbox = alignedbox(r.lo, r.hi);
        owner.fired = 0;
        // Without this reset a row that fired would leave the next one still inside the waiting
        // time at the same tick.
        weapon.lastshottick = 0;
        frame(100000);
        EXPECT_EQ(owner.fired == 0, r.blocks) << r.lo.z;
    }
}

// Outside step 4, or with the root bone off guard, not even the shot origin is updated, unlike an
// empty or waiting weapon.
TEST_F(CivilianShot, RunsOnlyAimingWithTheRootOnGuard)
{
    frame(100000, 3);
    EXPECT_EQ(owner.fired, 0);
    EXPECT_EQ(owner.shotorigin, (CVector3f{}));
    owner.bones_vec[0].currid = ST_STAND;
    frame(100000);
    EXPECT_EQ(owner.fired, 0);
    EXPECT_EQ(owner.shotorigin, (CVector3f{}));
}

TEST_F(CivilianShot, LegsOffGuardClearTheAimFlagEvenWhenFiring)
{
    owner.bones_vec[1].currid = ST_STAND;
    frame(100000);
    EXPECT_EQ(owner.fired, 1);
    EXPECT_EQ(weapon.mouseaim, 0);
    weapon.mouseaim = 1;
    // The squatting guard counts as on guard too, so a flag set by hand survives the frame.
    owner.bones_vec[1].currid = SQ_LEGS_ONGUARD_POSTURE;
    frame(100001);
    EXPECT_EQ(weapon.mouseaim, 1);
}

TEST(CivilianAim, BandsAndTheirOutcomes)
{
    struct Row {
        float d2;
        std::set<int> allowed;
    };
    // Each upper bound belongs to the nearer band. The last row is the next float after 100000000,
    // where neighbouring floats lie 8 apart.
    const Row rows[] = {{1000000.0f, {1, 2, 3}},
                        {1000001.0f, {1, 2, 3, 5}},
                        {100000000.0f, {1, 2, 3, 5}},
                        {100000008.0f, {1, 2, 3, 4, 5, 6}}};
    for (const Row& r : rows) {
        std::set<int> seen;
        // The seeds are fixed, so the run repeats exactly, and there are enough of them for each
        // allowed outcome to turn up; the sets must match both ways.
        for (std::uint32_t seed = 0; seed < 400; ++seed) {
            gamesrand(seed);
            seen.insert(civilianaimoutcome(r.d2));
        }
        EXPECT_EQ(seen, r.allowed) << r.d2;
    }
}

// The distance lies in the middle band, where four outcomes are possible, so agreement comes from
// the seed.
TEST(CivilianAim, SameSeedSameOutcome)
{
    gamesrand(42);
    const std::int32_t a = civilianaimoutcome(5e7f);
    gamesrand(42);
    EXPECT_EQ(civilianaimoutcome(5e7f), a);
}

// The chest is the third torso bone, 11, at (100, 120, 0) once the hero's position is added.
// Outcomes 1 and 3 step 30 to either side, the sphere's x half-width; 4 to 6 repeat the row 90
// lower, its y half-height, at y = 30.
TEST(CivilianAim, PointsBesideAndBelowTheChest)
{
    CAnimModel hero;
    hero.position = {100.0f, 0.0f, 0.0f};
    hero.bones_vec.resize(12);
    hero.torsobonesids_vec = {0, 9, 11};
    hero.bones_vec[11].position = {0.0f, 120.0f, 0.0f};
    hero.collsphere.semiaxes = {CVector3f{30, 0, 0}, CVector3f{0, 90, 0}, CVector3f{0, 0, 20}};
    const std::pair<int, CVector3f> rows[] = {{1, {70, 120, 0}},  {2, {100, 120, 0}}, {3, {130, 120, 0}},
                                              {4, {70, 30, 0}},   {5, {100, 30, 0}},  {6, {130, 30, 0}}};
    for (const auto& [outcome, point] : rows)
        EXPECT_EQ(civilianaimpoint(hero, outcome), point) << outcome;
}

} // namespace

} // namespace GAME_TEST_FILE
