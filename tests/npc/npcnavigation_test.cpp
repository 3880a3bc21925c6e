/*
 * Calls updatenpcnavigation one step at a time on a small grid to check how a civilian starts a
 * walk, bends or cuts its path round whoever is in the way, moves along it and faces the next
 * cell, and turns its head to the hero. Gait and stare rolls reseed the shared generator from the
 * platform's tick count, so the tests search for a tick that gives the wanted roll and set it
 * beforehand. The next draw after a step then shows whether it reseeded and how often it drew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "npc/npcnavigation.h"
#include "platform/headless/headless.h"
#include "tests/common/nearchecks.h"
#include "tests/npc/support/navworld.h"

namespace GAME_TEST_FILE {

using testsupport::expectnear;

namespace {

using Path = std::vector<CVector2ui>;
using navworld::centre;

// Seeds the generator just before a step, so draws made ahead of any reseed are known as well.
constexpr std::uint32_t kSeed = 12345;

// The n-th draw (from 1) after seeding with `seed`.
int draw(std::uint32_t seed, int n)
{
    // The shared generator is left reseeded, so a test has to seed it again before the step and
    // store the draw it wants to compare before calling this.
    gamesrand(seed);
    int r = 0;
    for (int k = 0; k < n; ++k)
        r = gamerand();
    return r;
}

// A clock reading whose reseed gives an even gait draw (a walk) or an odd one (a slow run).
std::uint32_t gaittick(bool walk)
{
    for (std::uint32_t t = 1000;; ++t)
        if ((draw(t, 1) % 2 == 0) == walk)
            return t;
}

// A clock reading whose reseed with `x` added wins the one-in-fifty roll, or loses it.
std::uint32_t rolltick(std::int32_t x, bool wins)
{
    // The seed is the tick plus x, where x is the civilian's own x coordinate: 1550 for the
    // staring tests, whose civilian stands in cell (15, 15).
    for (std::uint32_t t = 1000;; ++t)
        if ((draw(static_cast<std::uint32_t>(x) + t, 1) % 50 == 0) == wins)
            return t;
}

// Where a body's heading turns its resting facing (-z).
CVector3f facing(const CNPC& npc) { return rotatebyquaternion(npc.animmodel.globalrot.rotation, {0.0f, 0.0f, -1.0f}); }

// Shared base of the test groups below. The time passed to run() drives waits and stares, while
// the platform's tick count set with settick only seeds rolls, so the two can be chosen
// independently.
class Navigation : public testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::reset();
        // An even gait draw by default, so tests that do not care about the gait get a plain walk.
        platform::headless::settick(gaittick(true));
    }

    // Adding may move the civilians in memory, so a reference from npc() must not be kept across a
    // call.
    std::size_t add(CNPC npc)
    {
        scene.NPCs_vec.push_back(std::move(npc));
        return scene.NPCs_vec.size() - 1;
    }
    CNPC& npc(std::size_t k = 0) { return scene.NPCs_vec[k]; }
    void run(std::uint32_t now, std::size_t k = 0) { updatenpcnavigation(scene, scene.NPCs_vec[k], now); }

    // Takes the finished mark off each bone's current motion, so that marks found after a step
    // were set by that step.
    void clearfinished(CNPC& n)
    {
        for (CBone& bone : n.animmodel.bones_vec)
            bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished = 0;
    }

    // Every bone of the four groups has its current motion marked finished.
    bool allgroupsfinished(const CNPC& n)
    {
        const CAnimModel& b = n.animmodel;
        for (const std::vector<std::uint32_t>* group :
             {&b.legbonesids_vec, &b.torsobonesids_vec, &b.armbonesids_vec, &b.headbonesids_vec})
            for (std::uint32_t id : *group) {
                const CBone& bone = b.bones_vec[id];
                if (!bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished)
                    return false;
            }
        return true;
    }

    // Cells are 100 units wide: cell (15, 15) has its centre at x = 1550, z = 1550.
    CScene scene = navworld::gridscene(30);
};

// ---- Walk start -------------------------------------------------------------------------

struct StartCase {
    // The wait is over once now - stoptick, in unsigned 32-bit arithmetic, is greater than `wait`;
    // being equal is not enough.
    std::string name;
    std::int32_t legs;
    std::uint32_t stoptick;
    std::uint32_t wait;
    std::uint32_t now;
    int flag;  // a character flag set, -1 none
    bool starts;
};

class WalkStart : public Navigation, public testing::WithParamInterface<StartCase> {};

TEST_P(WalkStart, StartsOnlyWhenTheLegsStandAndTheWaitHasPassed)
{
    const StartCase& c = GetParam();
    CNPC w = navworld::walker(15, 15);
    navworld::legsmotion(w) = c.legs;
    w.waitstarttime = c.stoptick;
    w.walkwaittime = c.wait;
    // Set beforehand, so that its return to 0 shows the staring part ran in this step.
    w.staringcontrol.isturned = 1;
    if (c.flag >= 0)
        w.animmodel.flags[static_cast<std::size_t>(c.flag)] = 1;
    add(std::move(w));
    gamesrand(kSeed);

    run(c.now);

    if (c.starts) {
        EXPECT_EQ(npc().walkstarted, 1);
        ASSERT_GT(npc().path_vec.size(), 1u);
        EXPECT_EQ(npc().path_vec[0], (CVector2ui{15, 15}));
        EXPECT_EQ(npc().pathindex, 0);
        // One neighbour draw, then the gait's draw after the reseed.
        const int next = gamerand();  // before the expectation reseeds the generator
        EXPECT_EQ(next, draw(platform::tickcount(), 2));
    } else {
        EXPECT_EQ(npc().walkstarted, 0);
        EXPECT_EQ(npc().path_vec, (Path{{15, 15}}));
        const int next = gamerand();
        // Without a start there is neither a draw nor a reseed, so the generator still gives the
        // first draw of kSeed.
        EXPECT_EQ(next, draw(kSeed, 1));
    }
    // The dead and the alerted are left alone, their head turn included.
    EXPECT_EQ(npc().staringcontrol.isturned, c.flag >= 0 ? 1 : 0);
}

// In the wrapped cases 0x10 - 0xFFFFFF00 is 272 modulo 2^32. That is short of 5000 but one more
// than 271, so the second of them starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkStart,
    testing::Values(StartCase{"WaitedLongEnough", ST_STAND, 0, 5000, 5001, -1, true},
                    StartCase{"WaitedExactly", ST_STAND, 0, 5000, 5000, -1, false},
                    StartCase{"LegsMoving", ST_FW_RIGHTFOOT_WALK_START, 0, 5000, 9000, -1, false},
                    StartCase{"ClockWrappedStillWaiting", ST_STAND, 0xFFFFFF00u, 5000, 0x10, -1, false},
                    StartCase{"ClockWrappedWaited", ST_STAND, 0xFFFFFF00u, 271, 0x10, -1, true},
                    StartCase{"Dead", ST_STAND, 0, 5000, 9000, static_cast<int>(CAnimModel::flag_isdead), false},
                    StartCase{"Alerted", ST_STAND, 0, 5000, 9000, static_cast<int>(CAnimModel::flag_isalerted), false}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// `walk` asks for a tick whose first draw after the reseed is even; activity and motion are what
// the step must then set.
struct GaitCase {
    std::string name;
    bool walk;
    std::int32_t activity;
    std::int32_t motion;
};

class Gait : public Navigation, public testing::WithParamInterface<GaitCase> {};

TEST_P(Gait, TheUnseededDrawPicksTheNeighbourAndTheReseededOneTheGait)
{
    const GaitCase& c = GetParam();
    const std::uint32_t tick = gaittick(c.walk);
    platform::headless::settick(tick);
    CNPC w = navworld::walker(15, 15);
    // With the step at 6001 the civilian has waited 5001, one more than its wait of 5000.
    w.waitstarttime = 1000;
    clearfinished(w);
    add(std::move(w));
    gamesrand(kSeed);

    run(6001);

    const CCell& S = navworld::cell(scene, 15, 15);
    // The neighbour comes from the first draw of kSeed, before the reseed, modulo the eight
    // neighbours of an inner cell.
    const CCell& N = scene.worldgrid.cells_vec[S.neighbours_vec[static_cast<std::size_t>(draw(kSeed, 1)) % 8]];
    const CNPC& n = npc();
    ASSERT_GT(n.path_vec.size(), 2u);
    EXPECT_EQ(n.path_vec[1], (CVector2ui{N.x, N.z}));
    EXPECT_EQ(n.currentcell, (CVector2ui{15, 15}));
    EXPECT_EQ(n.activity, c.activity);
    const CAnimModel& b = n.animmodel;
    // The gait has to be set for legs, torso, arms and head alike.
    EXPECT_EQ((std::vector<std::int32_t>{b.legsmotion, b.torsomotion, b.armsmotion, b.headmotion}),
              std::vector<std::int32_t>(4, c.motion));
    EXPECT_TRUE(allgroupsfinished(n));
    EXPECT_EQ(n.walkwaittime, 5000u);  // nothing blocking on the way: no cut
    EXPECT_EQ(navworld::legsmotion(npc()), ST_STAND);  // the legs change at the bone update
}

INSTANTIATE_TEST_SUITE_P(Cases, Gait,
                         testing::Values(GaitCase{"EvenWalks", true, NPC_WALK, ST_FW_RIGHTFOOT_WALK_START},
                                         GaitCase{"OddSlowRuns", false, NPC_SLOWRUN, ST_FS_RIGHTFOOT_SLOWRUN_START}),
                         [](const testing::TestParamInfo<GaitCase>& info) { return info.param.name; });

TEST_F(Navigation, AWalkTowardABlockingNeighbourLeavesTheStartCellAndNoGait)
{
    // With all the neighbours blocking, the outcome does not depend on which one is drawn.
    for (std::uint32_t n : navworld::cell(scene, 15, 15).neighbours_vec)
        scene.worldgrid.cells_vec[n].type = CELL_OBSTACLE;
    CNPC w = navworld::walker(15, 15);
    // A leftover path with a wrong index and current cell, so the test can see that the start
    // replaces all three.
    w.path_vec = {{14, 15}, {15, 15}, {16, 15}};
    w.pathindex = 1;
    w.currentcell = {14, 15};
    clearfinished(w);
    add(std::move(w));
    gamesrand(kSeed);

    run(5001);

    const CNPC& n = npc();
    EXPECT_EQ(n.path_vec, (Path{{15, 15}}));
    EXPECT_EQ(n.pathindex, 0);
    EXPECT_EQ(n.walkstarted, 1);
    EXPECT_EQ(n.currentcell, (CVector2ui{15, 15}));
    EXPECT_EQ(n.activity, NPC_ACTIVITY_NONE);
    EXPECT_EQ(n.animmodel.legsmotion, ST_STAND);
    EXPECT_EQ(n.animmodel.headmotion, ST_STAND);
    EXPECT_EQ(n.walkwaittime, 5000u);
    // No gait was chosen, so the motions must not be cut short either: the marks cleared above
    // stay cleared.
    EXPECT_FALSE(allgroupsfinished(n));
    const int next = gamerand();
    EXPECT_EQ(next, draw(kSeed, 2));  // the neighbour's draw only, no reseed
}

TEST_F(Navigation, OffTheGridNoWalkStartsAndNothingChanges)
{
    for (const bool emptygrid : {false, true}) {
        SCOPED_TRACE(emptygrid ? "empty grid" : "left of the grid");
        // The civilian of the first round has to go, since npc() looks at index 0.
        scene.NPCs_vec.clear();
        if (emptygrid)
            scene.worldgrid = CWorldGrid{};
        CNPC w = navworld::walker(15, 15);
        if (!emptygrid)
            w.animmodel.position = {-150.0f, 0.0f, 1550.0f};  // column -1, never 0
        add(std::move(w));
        gamesrand(kSeed);

        run(5001);

        EXPECT_EQ(npc().walkstarted, 0);
        EXPECT_EQ(npc().path_vec, (Path{{15, 15}}));
        EXPECT_EQ(npc().currentcell, (CVector2ui{15, 15}));
        const int next = gamerand();
        EXPECT_EQ(next, draw(kSeed, 1));
    }
}

TEST_F(Navigation, ACellWithoutNeighboursIsAWalkTowardABlockingCellWithoutADraw)
{
    CWorldGrid& grid = scene.worldgrid;
    grid = CWorldGrid{};
    // A grid of one cell whose neighbour list is empty: drawing modulo its size would divide by
    // zero, so the step has to see this before it draws.
    grid.side = 1;
    CCell& only = grid.cells_vec.emplace_back();
    only.type = CELL_FREE;
    only.centre = {50.0f, 50.0f};
    CNPC w = navworld::walker(0, 0);
    w.animmodel.position = centre(0, 0);
    add(std::move(w));
    gamesrand(kSeed);

    run(5001);

    EXPECT_EQ(npc().walkstarted, 1);
    EXPECT_EQ(npc().path_vec, (Path{{0, 0}}));
    EXPECT_EQ(npc().activity, NPC_ACTIVITY_NONE);
    const int next = gamerand();
    // Still the first draw of kSeed, so the start neither drew nor reseeded.
    EXPECT_EQ(next, draw(kSeed, 1));
}

TEST_F(Navigation, AWalkFromABlockingCellIsCutToItAndTheNextWalkNeedNotWait)
{
    navworld::cell(scene, 15, 15).type = CELL_OBSTACLE;
    add(navworld::walker(15, 15));

    run(5001);

    EXPECT_EQ(npc().path_vec, (Path{{15, 15}}));
    // A wait of 0 lets the next walk begin as soon as any time has passed, so a civilian in a
    // blocking cell keeps trying to leave.
    EXPECT_EQ(npc().walkwaittime, 0u);
    EXPECT_EQ(npc().activity, NPC_WALK);  // the gait of a lane neighbour all the same
}

// ---- Blocking, bypasses and cuts ------------------------------------------------------------

// A civilian standing at `position` in cell (x, z), walking through the first cell of `path`.
CNPC bystander(std::uint32_t x, std::uint32_t z, const CVector3f& position, Path path)
{
    // The path matters as much as the position: someone who stands in a cell but whose path begins
    // elsewhere does not block it.
    CNPC n = navworld::walker(x, z);
    n.properties.iswalker = 0;
    n.animmodel.position = position;
    n.path_vec = std::move(path);
    return n;
}

// `index` must still hold after the step. A wait of 2000 is the test's own value, so the walk was
// not cut; 1000 follows a cut with cells still ahead, and 5000 a blocker met at the last cell.
struct BypassCase {
    std::string name;
    Path path;
    std::int32_t index;
    std::function<void(CScene&)> setup;
    Path expected;
    std::uint32_t wait;
};

// Five cells along x. The walker is at index 1, in (10, 5), so (11, 5) is the cell it would enter
// next.
const Path kStraight{{9, 5}, {10, 5}, {11, 5}, {12, 5}, {13, 5}};

class Blocking : public Navigation, public testing::WithParamInterface<BypassCase> {};

TEST_P(Blocking, ReshapesOrCutsThePath)
{
    const BypassCase& c = GetParam();
    CNPC w = navworld::walker(10, 5);  // at (1050, 0, 550)
    w.path_vec = c.path;
    w.pathindex = c.index;
    w.walkwaittime = 2000;
    add(std::move(w));
    // Runs after the walker is added, so civilians pushed here follow it and npc() still means the
    // walker.
    c.setup(scene);

    run(100);

    EXPECT_EQ(npc().path_vec, c.expected);
    // The cells up to the walker's own are kept in each case, so the index stays valid after a
    // detour or a cut.
    EXPECT_EQ(npc().pathindex, c.index);
    EXPECT_EQ(npc().walkwaittime, c.wait);
}

void heroat(CScene& s, const CVector3f& p) { s.hero.position = p; }

// A detour replaces the blocked cell by three in the row beside it and then rejoins the line. With
// (11, 5) blocked the forward side is tried first: (10, 6), (11, 6), (12, 6), back to (12, 5),
// which turns five cells into seven. If a civilian holds that side, the other row, z = 4, is
// taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blocking,
    testing::Values(
        BypassCase{"HeroGoneRoundForward", kStraight, 1, [](CScene& s) { heroat(s, centre(11, 5)); },
                   {{9, 5}, {10, 5}, {10, 6}, {11, 6}, {12, 6}, {12, 5}, {13, 5}}, 2000},
        BypassCase{"OccupiedCellTurnsTheWalkBack", kStraight, 1,
                   [](CScene& s) {
                       heroat(s, centre(11, 5));
                       // Occupies (11, 6), the middle of the forward detour, so the walk has to
                       // take row 4.
                       s.NPCs_vec.push_back(bystander(11, 6, {1100.0f, 0.0f, 640.0f}, {{11, 6}}));
                   },
                   {{9, 5}, {10, 5}, {10, 4}, {11, 4}, {12, 4}, {12, 5}, {13, 5}}, 2000},
        BypassCase{"HeroAboveOutOfDistance", kStraight, 1, [](CScene& s) { heroat(s, {1150.0f, 250.0f, 550.0f}); },
                   kStraight, 2000},
        BypassCase{"HeroNearInAnotherCell", kStraight, 1, [](CScene& s) { heroat(s, centre(10, 6)); }, kStraight,
                   2000},
        BypassCase{"BlockingCellEndsTheWalkRound", kStraight, 1,
                   [](CScene& s) {
                       heroat(s, centre(11, 5));
                       // An obstacle cell is not treated like an occupied one: the other side is
                       // not tried, and the path ends at the walker's own cell.
                       navworld::cell(s, 11, 6).type = CELL_OBSTACLE;
                   },
                   {{9, 5}, {10, 5}}, 1000},
        BypassCase{"CivilianPathAheadTurnsTheWalkBack", kStraight, 1,
                   [](CScene& s) { s.NPCs_vec.push_back(bystander(11, 5, centre(11, 5), {{11, 5}, {11, 6}})); },
                   {{9, 5}, {10, 5}, {10, 4}, {11, 4}, {12, 4}, {12, 5}, {13, 5}}, 2000},
        BypassCase{"CivilianWalkingElsewhere", kStraight, 1,
                   [](CScene& s) { s.NPCs_vec.push_back(bystander(11, 5, centre(11, 5), {{12, 5}})); }, kStraight,
                   2000},
        BypassCase{"HeroInTheWalkersCellAtTheStart", {{10, 5}, {11, 5}, {12, 5}, {13, 5}}, 0,
                   [](CScene& s) { heroat(s, {1040.0f, 0.0f, 560.0f}); }, {{10, 5}}, 1000},
        BypassCase{"CivilianInTheLastCell", {{10, 5}, {11, 5}}, 0,
                   [](CScene& s) { s.NPCs_vec.push_back(bystander(11, 5, centre(11, 5), {{11, 5}})); }, {{10, 5}},
                   5000},
        BypassCase{"HeroBesideAtTheLastCell", {{9, 5}, {10, 5}}, 1,
                   [](CScene& s) { heroat(s, {1080.0f, 0.0f, 550.0f}); }, {{9, 5}, {10, 5}}, 5000}),
    [](const testing::TestParamInfo<BypassCase>& info) { return info.param.name; });

// ---- Advance and heading -------------------------------------------------------------------

struct StepCase {
    // `startcell` is the current cell before the step, `cell` the one after it; `facing` is where
    // the body must look, in world axes.
    std::string name;
    Path path;
    std::int32_t index;
    CVector3f position;
    CVector2ui startcell;
    std::int32_t pathindex;
    CVector2ui cell;
    CVector3f facing;
    std::uint32_t wait;
};

class Advance : public Navigation, public testing::WithParamInterface<StepCase> {};

TEST_P(Advance, MovingLegsAdvanceOneCellAndFaceTheNext)
{
    const StepCase& c = GetParam();
    CNPC w = navworld::walker(10, 5);
    // Legs in motion keep the walk start out of the way: the step can only follow the path it has.
    navworld::legsmotion(w) = ST_FW_RIGHTFOOT_WALK_CONTINUE;
    w.animmodel.position = c.position;
    w.currentcell = c.startcell;
    w.path_vec = c.path;
    w.pathindex = c.index;
    w.walkwaittime = 2000;
    add(std::move(w));

    run(100);

    const CNPC& n = npc();
    EXPECT_EQ(n.pathindex, c.pathindex);
    EXPECT_EQ(n.currentcell, c.cell);
    expectnear(facing(n), c.facing, 1e-3f);
    EXPECT_EQ(n.animmodel.globalrot.angle, 0.0f);
    EXPECT_EQ(n.walkwaittime, c.wait);
    // Advancing moves the index along but leaves the cells themselves alone.
    EXPECT_EQ(n.path_vec, c.path);
}

// The index goes up only if the civilian stands in the very next path cell. In OneCellPerFrame it
// is already in (11, 5) while the next cell is (10, 5), so the index stays 0 and the body turns
// back toward -x. On the centre of the cell it heads for there is no direction to take, so the
// facing stays; 30 units short of it, at z = 520, it turns to +z.
INSTANTIATE_TEST_SUITE_P(
    Cases, Advance,
    testing::Values(
        StepCase{"EntersTheNextCell", {{10, 5}, {11, 5}, {12, 5}}, 0, centre(11, 5), {10, 5}, 1, {11, 5}, {1, 0, 0}, 2000},
        StepCase{"OneCellPerFrame", {{9, 5}, {10, 5}, {11, 5}, {12, 5}}, 0, centre(11, 5), {9, 5}, 0, {11, 5},
                 {-1, 0, 0}, 2000},
        StepCase{"NextCellStraightBehind", {{10, 5}, {10, 6}}, 0, centre(10, 5), {10, 5}, 0, {10, 5}, {0, 0, 1}, 2000},
        StepCase{"NoNextCell", {{9, 5}, {10, 5}}, 1, centre(10, 5), {10, 5}, 1, {10, 5}, {0, 0, -1}, 5000},
        StepCase{"OnTheCentreOfItsOwnNextCell", {{9, 5}, {10, 5}, {10, 5}}, 0, centre(10, 5), {9, 5}, 1, {10, 5},
                 {0, 0, -1}, 2000},
        StepCase{"OffTheCentreOfItsOwnNextCell", {{9, 5}, {10, 5}, {10, 5}}, 0, {1050, 0, 520}, {9, 5}, 1, {10, 5},
                 {0, 0, 1}, 2000},
        StepCase{"OffTheGridKeepsItsCell", {{0, 5}, {1, 5}}, 0, {-150, 0, 550}, {0, 5}, 0, {0, 5}, {1, 0, 0}, 2000}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// ---- Staring ----------------------------------------------------------------------------

constexpr std::uint32_t kNow = 100000;
// Three stare states: declined after a failed roll, ready to roll, and staring.
constexpr std::int32_t kDeclined = -1;
constexpr std::int32_t kReady = 0;
constexpr std::int32_t kStaring = 1;
// A civilian with no turn faces -z, so a negative z offset puts the hero in front of it.
const CVector3f kAhead{0.0f, 0.0f, -1000.0f};
const CVector3f kBehind{0.0f, 0.0f, 1000.0f};
// Past the reach of 2000, which is itself already out: at exactly 2000 no roll is made.
const CVector3f kOutOfReach{0.0f, 0.0f, -2500.0f};

// One step of the stare: state and age going in, then the state, restart, head turn and roll
// expected from it. `wins` also matters where no roll is due, since a winning tick would expose
// one made by mistake.
struct StareCase {
    std::string name;
    CVector3f offset;            // hero from the civilian (and head from head)
    std::int32_t state;
    std::uint32_t since;         // now - starttime
    std::uint8_t enabled;
    bool wins;                   // how a roll would go
    std::int32_t endstate;
    bool restarted;              // starttime became now
    std::uint8_t turned;
    bool rolled;
};

class Staring : public Navigation, public testing::WithParamInterface<StareCase> {
protected:
    // A standing civilian at (1550, 0, 1550) and the hero `offset` from it.
    void place(const CVector3f& offset, std::int32_t state, std::uint32_t starttime)
    {
        CNPC c = navworld::walker(15, 15);
        c.properties.iswalker = 0;
        c.staringcontrol.state = state;
        c.staringcontrol.starttime = starttime;
        // Starts as turned, so a result of 0 proves that the step cleared it.
        c.staringcontrol.isturned = 1;
        scene.hero.position = c.animmodel.position + offset;
        add(std::move(c));
    }
};

TEST_P(Staring, StateTable)
{
    const StareCase& c = GetParam();
    place(c.offset, c.state, kNow - c.since);
    npc().staringcontrol.isenabled = c.enabled;
    // The roll seeds from the civilian's x plus the tick, hence the search with 1550.
    const std::uint32_t tick = rolltick(1550, c.wins);
    platform::headless::settick(tick);
    gamesrand(kSeed);
    // A copy, to show that a head which is not turned toward the hero is left exactly as it was.
    const CQuaternion head = npc().animmodel.bones_vec[CAnimModel::bone_head].rotation;

    run(kNow);

    const CNPC::CStaringControl& s = npc().staringcontrol;
    EXPECT_EQ(s.state, c.endstate);
    EXPECT_EQ(s.starttime, c.restarted ? kNow : kNow - c.since);
    EXPECT_EQ(s.isturned, c.turned);
    const int next = gamerand();
    // A roll reseeds and draws once, so the second draw of that seed is next; without a roll the
    // generator is still at the first draw of kSeed.
    EXPECT_EQ(next, c.rolled ? draw(1550 + tick, 2) : draw(kSeed, 1));
    if (!c.turned) {
        EXPECT_EQ(npc().animmodel.bones_vec[CAnimModel::bone_head].rotation, head);
    }
}

// A stare lasts until its start is 5000 old: 4999 goes on and 5000 ends it. With the hero behind,
// a running stare continues but the head is not turned, whereas a new one cannot begin even if the
// roll wins. The same goes for a hero far overhead: (0, 1500, -300) is within reach at about 1530
// but too steep.
INSTANTIATE_TEST_SUITE_P(
    Cases, Staring,
    testing::Values(StareCase{"ExactlyAtReach", {0, 0, -2000}, kReady, kNow, 1, true, kReady, false, 0, false},
                    StareCase{"InFrontRollWins", {300, 0, -1000}, kReady, kNow, 1, true, kStaring, true, 1, true},
                    StareCase{"InFrontRollFails", kAhead, kReady, kNow, 1, false, kDeclined, false, 0, true},
                    StareCase{"BehindRollWins", kBehind, kReady, kNow, 1, true, kReady, false, 0, true},
                    StareCase{"BehindRollFails", kBehind, kReady, kNow, 1, false, kDeclined, false, 0, true},
                    StareCase{"FarAboveRollWins", {0, 1500, -300}, kReady, kNow, 1, true, kReady, false, 0, true},
                    StareCase{"Disabled", kAhead, kReady, kNow, 0, true, kDeclined, false, 0, false},
                    StareCase{"StareGoesOn", kAhead, kStaring, 4999, 1, true, kStaring, false, 1, false},
                    StareCase{"StareRunsOut", kAhead, kStaring, 5000, 1, true, kReady, false, 0, false},
                    StareCase{"StareHeroOutOfReach", kOutOfReach, kStaring, 100, 1, true, kReady, false, 0, false},
                    StareCase{"StareHeroBehind", kBehind, kStaring, 100, 1, true, kStaring, false, 0, false},
                    StareCase{"DeclinedAfterAFullStare", kAhead, kDeclined, 6000, 1, true, kReady, false, 0, false},
                    StareCase{"DeclinedAfterAnEarlyEnd", kAhead, kDeclined, 1000, 1, true, kDeclined, false, 0, false},
                    StareCase{"DeclinedHeroGone", kOutOfReach, kDeclined, 1000, 1, true, kReady, false, 0, false},
                    StareCase{"UnknownState", kAhead, 7, 100, 1, true, 7, false, 0, false}),
    [](const testing::TestParamInfo<StareCase>& info) { return info.param.name; });

TEST_F(Staring, AfterAFullStareAFailedRollHoldsForOneFrame)
{
    place(kAhead, kStaring, kNow - 5000);
    const std::uint32_t lose = rolltick(1550, false);
    const std::uint32_t win = rolltick(1550, true);
    // The start time still belongs to the old stare. At an age of 5000 it ends, at 5038 the roll
    // fails, and at 5076 the decline is already too old to hold, so the state is ready again; the
    // roll at 5114 wins. A decline after an early end would have lasted longer.
    const std::vector<std::pair<std::uint32_t, std::int32_t>> frames = {
        {lose, kReady}, {lose, kDeclined}, {lose, kReady}, {win, kStaring}};
    std::uint32_t now = kNow;
    for (const auto& [tick, state] : frames) {
        platform::headless::settick(tick);
        run(now);
        EXPECT_EQ(npc().staringcontrol.state, state) << now - kNow;
        now += 38;
    }
    EXPECT_EQ(npc().staringcontrol.isturned, 1);
}

TEST_F(Staring, TheHeadTurnsTowardTheHerosHead)
{
    // Left, right, below and above, about 22 degrees sideways and 27 degrees up or down, so both
    // signs of each turn are covered.
    for (const CVector3f& offset : {CVector3f{-400, 0, -1000}, CVector3f{400, 0, -1000}, CVector3f{0, -500, -1000},
                                    CVector3f{0, 500, -1000}}) {
        SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y << ", " << offset.z);
        scene.NPCs_vec.clear();
        place(offset, kStaring, kNow - 100);

        run(kNow);

        ASSERT_EQ(npc().staringcontrol.isturned, 1);
        const CQuaternion& q = npc().animmodel.bones_vec[CAnimModel::bone_head].rotation;
        // The body has no turn of its own here, so the head's rotation alone must carry -z onto
        // the direction to the hero.
        expectnear(rotatebyquaternion(q, {0.0f, 0.0f, -1.0f}), unit(offset), 1e-5f);
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
