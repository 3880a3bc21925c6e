/*
 * Checks how many civilians a spawn pass adds, where it puts them and which candidate cells the
 * acceptance functions take. The pass tests set the headless clock to a value whose first random
 * draw gives the wanted target population, run spawnnpcswithlimit and inspect the civilians made.
 * The later tests call spawndistanceok, acceptwalker and acceptstationary directly on a prepared
 * grid. Random results are made repeatable through the clock and the generator's seed, so clock,
 * seed and grid must be set before the call under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "npc/npcpopulation.h"
#include "npc/npcspawn.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "support/populationworld.h"

namespace GAME_TEST_FILE {

namespace {

using popworld::cellindex;
using popworld::settype;
using popworld::spawnlevel;

// Candidate cells of spawnlevel(): ahead, 30 degrees left (+z) and right (-z) of it.
constexpr CVector2ui kAheadCell{55, 30};
constexpr CVector2ui kLeft{48, 55};
constexpr CVector2ui kRight{48, 5};

// A stopped clock whose first draw makes the target `target` of a level limit `limit`.
std::uint32_t clockfortarget(std::uint32_t target, std::uint32_t limit)
{
    // The target must not exceed the limit: the remainder by limit + 1 lies between 0 and limit,
    // so a larger target would keep this loop running forever.
    for (std::uint32_t t = 1000;; ++t) {
        gamesrand(t);
        if (static_cast<std::uint32_t>(gamerand()) % (limit + 1) == target)
            return t;
    }
}

class SpawnPass : public testing::Test {
protected:
    // The headless platform is shared state, so a clock left over from another test is cleared
    // first.
    void SetUp() override { platform::headless::reset(); }
    void spawn(CScene& scene, std::uint32_t target, std::uint32_t limit)
    {
        // The clock has to be set before the pass, whose first draw depends on it. Searching for
        // it also reseeds the generator, so a seed chosen by the caller does not survive this
        // helper.
        platform::headless::settick(clockfortarget(target, limit));
        spawnnpcswithlimit(scene, 50000, {}, limit);
    }
    static std::vector<CVector2ui> spawncells(const CScene& scene, std::size_t from = 0)
    {
        // The front of the path stands for the cell a civilian was made in. That holds for the
        // template as spawnlevel() delivers it; with a path of its own another cell can come
        // first, as {20, 20} does in PathCheckCutsOnlyTheNewCivilians.
        std::vector<CVector2ui> cells;
        for (std::size_t k = from; k < scene.NPCs_vec.size(); ++k)
            cells.push_back(scene.NPCs_vec[k].path_vec.front());
        return cells;
    }
};

TEST_F(SpawnPass, LimitZeroNeverSpawns)
{
    CScene scene = spawnlevel();
    // With limit 0 the draw is taken modulo 1, so the target is 0 whatever the clock says; the
    // range of ticks checks this over 200 seeds.
    for (std::uint32_t t = 1000; t < 1200; ++t) {
        platform::headless::settick(t);
        spawnnpcswithlimit(scene, t, {}, 0);
    }
    EXPECT_TRUE(scene.NPCs_vec.empty());
}

// A civilian far behind the hero, standing in `cell`.
CNPC bystander(const CScene& scene, const CVector2ui& cell)
{
    CNPC npc(scene.NPC_templates_vec.front());
    npc.path_vec = {cell};
    npc.currentcell = cell;
    return npc;
}

TEST_F(SpawnPass, TargetAtThePopulationAddsNoneAboveItAtMostTheDifference)
{
    CScene scene = spawnlevel();
    for (std::uint32_t k = 0; k < 4; ++k)
        scene.NPCs_vec.push_back(bystander(scene, {1, 10 * k}));
    // The pass changes the scene, so the first run works on a copy and the second starts again
    // from four civilians.
    CScene same = scene;
    spawn(same, 4, 10);
    EXPECT_EQ(same.NPCs_vec.size(), 4u);
    // Four are present and the target is 6, so two of the three candidates are used and the third
    // is not needed.
    spawn(scene, 6, 10);
    ASSERT_EQ(scene.NPCs_vec.size(), 6u) << "all three candidates qualify";
    for (const CVector2ui& cell : spawncells(scene, 4))
        EXPECT_TRUE(cell == kAheadCell || cell == kLeft || cell == kRight);
    EXPECT_EQ(scene.npcspawndata.plainspawned, 3.0f);
}

TEST_F(SpawnPass, CameraLookingStraightDownSpawnsNothing)
{
    CScene scene = spawnlevel();
    // The line of sight then has no horizontal part, so there is no heading along which candidates
    // could be placed.
    scene.camera.center = scene.camera.eye + CVector3f{0.0f, -100.0f, 0.0f};
    spawn(scene, 3, 3);
    EXPECT_TRUE(scene.NPCs_vec.empty());
}

TEST_F(SpawnPass, GridThatIsNotTheSquareOfItsSideSpawnsNothing)
{
    CScene scene = spawnlevel();
    // One cell fewer makes the count differ from side * side, so row and column no longer map
    // reliably to an index. The pass is expected to give up before it uses any candidate.
    scene.worldgrid.cells_vec.pop_back();
    spawn(scene, 3, 3);
    EXPECT_TRUE(scene.NPCs_vec.empty());
}

// What is compared of a new civilian. Equality is exact, also for the heading, so one additional
// draw that shifts the random sequence can show up as a difference.
struct Made {
    CVector2ui cell;
    std::int32_t activity;
    CQuaternion heading;
    std::uint8_t walker;

    friend bool operator==(const Made&, const Made&) = default;
};

std::vector<Made> made(const CScene& scene)
{
    std::vector<Made> out;
    for (const CNPC& npc : scene.NPCs_vec)
        out.push_back({npc.path_vec.front(), npc.activity, npc.animmodel.globalrot.rotation, npc.properties.iswalker});
    return out;
}

// The ahead candidate off the grid, or on a cell of a type no flow takes: passed over at its
// turn without a draw, so the other two make the same civilians.
TEST_F(SpawnPass, OffGridAndUnspawnableCandidatesAreSkippedWithoutADraw)
{
    // On a grid of side 52 the ahead candidate in column 55 is outside, while the side candidates
    // in column 48, rows 50 and 0, still fit. The clock search gives the same tick for each scene
    // here, so all the passes start from the same seed.
    CScene offgrid = spawnlevel(52, {5, 25});
    spawn(offgrid, 3, 3);
    const std::vector<Made> expected = made(offgrid);
    ASSERT_EQ(expected.size(), 2u);
    for (std::int32_t type : {CELL_BORDER_RING1, CELL_BORDER_RING2, CELL_ZONE_RING1, CELL_BORDER, CELL_OBSTACLE}) {
        CScene scene = spawnlevel(60, {5, 25});
        settype(scene.worldgrid, kAheadCell.x, 25, type);
        spawn(scene, 3, 3);
        EXPECT_TRUE(made(scene) == expected) << type;
    }
}

// One stationary candidate left: the one made when the target is reached ends the pass
// before the path check, which otherwise cuts every new civilian's path at a blocking cell.
TEST_F(SpawnPass, StationaryCivilianReachingTheTargetSkipsThePathCheck)
{
    // Only one candidate is usable, so target 1 is reached and target 2 is not. In the first case
    // the path keeps both cells and the wait time; in the second the check runs, leaving one cell
    // and a wait time of 0.
    for (std::uint32_t target : {1u, 2u}) {
        CScene scene = spawnlevel();
        for (const CVector2ui& c : {kAheadCell, kLeft})
            settype(scene.worldgrid, c.x, c.y, CELL_BORDER_RING2);
        settype(scene.worldgrid, kRight.x, kRight.y, CELL_ZONE_RING2);
        // The template's path leads to a cell that is made an obstacle in the next line, which
        // gives the path check something to cut.
        scene.NPC_templates_vec.front().path_vec = {{0, 0}};
        settype(scene.worldgrid, 0, 0, CELL_OBSTACLE);
        spawn(scene, target, 2);
        ASSERT_EQ(scene.NPCs_vec.size(), 1u) << target;
        const CNPC& npc = scene.NPCs_vec.front();
        EXPECT_EQ(npc.properties.iswalker, 0);
        EXPECT_EQ(npc.path_vec.size(), target == 1 ? 2u : 1u);
        EXPECT_EQ(npc.walkwaittime, target == 1 ? 10000u : 0u);
    }
}

// The check cuts a new walker's path after its zone cell; a civilian there before is untouched.
TEST_F(SpawnPass, PathCheckCutsOnlyTheNewCivilians)
{
    CScene scene = spawnlevel();
    settype(scene.worldgrid, 20, 20, CELL_ZONE);
    CNPC old = bystander(scene, {1, 1});
    // This path also crosses the zone cell, so it would be shortened if the check went over the
    // whole list and not just over the new civilians.
    old.path_vec = {{20, 20}, {21, 20}};
    scene.NPCs_vec.push_back(old);
    scene.NPC_templates_vec.front().path_vec = {{20, 20}};
    // One civilian is present, so target 2 asks for exactly one more, found at index 1 below.
    spawn(scene, 2, 3);
    ASSERT_EQ(scene.NPCs_vec.size(), 2u);
    EXPECT_EQ(scene.NPCs_vec[0].path_vec.size(), 2u);
    EXPECT_EQ(scene.NPCs_vec[0].walkwaittime, 5000u);
    const CNPC& fresh = scene.NPCs_vec[1];
    EXPECT_EQ(fresh.path_vec, (std::vector<CVector2ui>{{20, 20}}));
    EXPECT_EQ(fresh.walkwaittime, 0u);
}

// --- Acceptance -----------------------------------------------------------------------

struct DistanceCase {
    // The offsets are in cells from the tested cell (30, 30). The hero is placed at a cell's
    // centre, and pathindex selects which cell of the civilian's path is measured.
    const char* name;
    std::int32_t herodx, herodz;
    std::int32_t npcdx, npcdz;
    std::int32_t pathindex;
    bool ok;
};

class SpawnDistance : public testing::TestWithParam<DistanceCase> {};

TEST_P(SpawnDistance, MoreThanFiveCellsFromHeroAndCivilians)
{
    const DistanceCase& c = GetParam();
    CScene scene = spawnlevel();
    const CVector2ui cell{30, 30};
    scene.hero.position = {100.0f * static_cast<float>(30 + c.herodx) + 50.0f, 0.0f,
                           100.0f * static_cast<float>(30 + c.herodz) + 50.0f};
    CNPC npc = bystander(scene, {static_cast<std::uint32_t>(30 + c.npcdx), static_cast<std::uint32_t>(30 + c.npcdz)});
    // The path becomes {0, 0}, the civilian's own cell, {0, 59}. Index 1 therefore measures its
    // own cell, index 0 a corner about 42 cells away, and index 7 is past the end.
    npc.path_vec.insert(npc.path_vec.begin(), CVector2ui{0, 0});
    npc.path_vec.push_back({0, 59});
    npc.pathindex = c.pathindex;
    scene.NPCs_vec.push_back(npc);
    EXPECT_EQ(spawndistanceok(scene, cellindex(scene.worldgrid, cell.x, cell.y)), c.ok);
}

// Five cells is still too near: (5, 0) and (-3, -4) both give 5 and are refused, while (5, 1)
// gives sqrt(26) = 5.1 and passes. Where one side is under test, the other is put at (20, 20),
// some 28 cells away, so that it cannot decide the result.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnDistance,
    testing::Values(DistanceCase{"heroFiveColumns", 5, 0, 20, 20, 1, false},
                    DistanceCase{"heroFiveAndOne", 5, 1, 20, 20, 1, true},
                    DistanceCase{"heroThreeFourBefore", -3, -4, 20, 20, 1, false},
                    DistanceCase{"heroOffGridFarAway", -40, 0, 20, 20, 1, true},
                    DistanceCase{"civilianFourCells", 20, 20, 4, 0, 1, false},
                    DistanceCase{"civilianMeasuredAtPathIndex", 20, 20, 4, 0, 0, true},
                    DistanceCase{"noCellAtPathIndexCurrentCell", 20, 20, 20, 20, 7, true}),
    [](const testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

TEST(SpawnDistanceCurrentCell, PathIndexPastThePathMeasuresTheCurrentCell)
{
    CScene scene = spawnlevel();
    CNPC npc = bystander(scene, {50, 50});
    // The path has one cell, far off at {50, 50}, so index 3 finds none. The current cell is
    // sqrt(2) cells away and causes the refusal; measuring the path cell would have accepted.
    npc.currentcell = {31, 31};
    npc.pathindex = 3;
    scene.NPCs_vec.push_back(npc);
    EXPECT_FALSE(spawndistanceok(scene, cellindex(scene.worldgrid, 30, 30)));
}

struct FacingCase {
    const char* name;
    CVector2ui neighbour;
    float facing;
};

class WalkerFacing : public testing::TestWithParam<FacingCase> {};

TEST_P(WalkerFacing, TowardTheDrawnNeighbour)
{
    const FacingCase& c = GetParam();
    platform::headless::reset();
    CScene scene = spawnlevel();
    CWorldGrid& grid = scene.worldgrid;
    const std::uint32_t cell = cellindex(grid, 30, 30);
    // A single neighbour makes the random choice certain, whatever the seed.
    grid.cells_vec[cell].neighbours_vec = {cellindex(grid, c.neighbour.x, c.neighbour.y)};
    CSpawnAcceptance accepted;
    ASSERT_TRUE(acceptwalker(scene, 1000, cell, accepted));
    EXPECT_NEAR(accepted.facing, c.facing, 1e-6f);
    // The facing is measured from +z toward +x, so its sine is the x part and its cosine the z
    // part of the unit direction. For a neighbour at -x this gives -pi/2, with sine -1 and cosine
    // 0.
    EXPECT_NEAR(std::sin(accepted.facing), accepted.direction.x, 1e-6f);
    EXPECT_NEAR(std::cos(accepted.facing), accepted.direction.z, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, WalkerFacing,
                         testing::Values(FacingCase{"plusZ", {30, 31}, 0.0f}, FacingCase{"plusX", {31, 30}, 1.5707964f},
                                         FacingCase{"minusX", {29, 30}, -1.5707964f},
                                         FacingCase{"minusZ", {30, 29}, 3.1415927f},
                                         FacingCase{"minusXplusZ", {29, 31}, -0.7853982f}),
                         [](const testing::TestParamInfo<FacingCase>& info) { return std::string(info.param.name); });

TEST(WalkerAcceptance, CellWithoutNeighboursIsRefusedWithoutADraw)
{
    CScene scene = spawnlevel();
    const std::uint32_t cell = cellindex(scene.worldgrid, 30, 30);
    scene.worldgrid.cells_vec[cell].neighbours_vec.clear();
    // If the refusal used up a draw or reseeded the generator, the number drawn after it would
    // differ from the first one after seed 9.
    gamesrand(9);
    CSpawnAcceptance accepted;
    EXPECT_FALSE(acceptwalker(scene, 1000, cell, accepted));
    const int next = gamerand();
    gamesrand(9);
    EXPECT_EQ(next, gamerand());
}

// With the clock stopped a redraw from a reseeded generator would repeat itself forever:
// each neighbour is drawn once at most.
TEST(StationaryAcceptance, StoppedClockTriesEveryNeighbourOnceThenRefuses)
{
    platform::headless::reset();
    platform::headless::settick(4242);
    CScene scene = spawnlevel();
    const std::uint32_t cell = cellindex(scene.worldgrid, 30, 30);
    // On this cell type an obstacle neighbour is not acceptable to face, so turning all the
    // neighbours into obstacles leaves nothing to choose.
    settype(scene.worldgrid, 30, 30, CELL_OBSTACLE_RING1);
    for (std::uint32_t n : scene.worldgrid.cells_vec[cell].neighbours_vec)
        scene.worldgrid.cells_vec[n].type = CELL_OBSTACLE;
    CSpawnAcceptance accepted;
    EXPECT_FALSE(acceptstationary(scene, 1000, cell, accepted));
    EXPECT_EQ(scene.npcspawnsession.active, 0) << "no throttle for a refused candidate";

    // Only the last neighbour in list order (x - 1, z) faces a lane: it is found.
    settype(scene.worldgrid, 29, 30, CELL_ZONE_RING1);
    ASSERT_TRUE(acceptstationary(scene, 1000, cell, accepted));
    EXPECT_NEAR(accepted.facing, -1.5707964f, 1e-6f);
}

// After a refused draw the next comes from the generator, not from the clock: with the clock
// stopped the facing is still random among the acceptable neighbours.
TEST(StationaryAcceptance, ARefusedDrawIsFollowedByARandomDrawNotTheListOrder)
{
    platform::headless::reset();
    CScene scene = spawnlevel();
    const std::uint32_t cell = cellindex(scene.worldgrid, 30, 30);
    settype(scene.worldgrid, 30, 30, CELL_OBSTACLE_RING1);
    // A reference into the grid, valid throughout because the loops change cell types only and
    // never the vectors.
    const std::vector<std::uint32_t>& n = scene.worldgrid.cells_vec[cell].neighbours_vec;
    ASSERT_EQ(n.size(), 8u);
    // The first half of the list refuses, the second half faces a lane.
    std::set<std::uint32_t> lanes;
    for (std::size_t k = 0; k < n.size(); ++k) {
        scene.worldgrid.cells_vec[n[k]].type = k < 4 ? CELL_OBSTACLE : CELL_ZONE_RING1;
        if (k >= 4)
            lanes.insert(n[k]);
    }
    std::set<std::uint32_t> chosen;
    int refusedfirst = 0;
    for (std::uint32_t t = 5000; t < 5400; ++t) {
        platform::headless::settick(t);
        gamesrand(t);
        // Repeats the first draw that a tick of t leads to. Indices 4 to 7 face a lane and would
        // be taken at once, so just the ticks whose first draw is refused are of interest here.
        if (static_cast<std::size_t>(gamerand()) % n.size() >= 4)
            continue;
        ++refusedfirst;
        CSpawnAcceptance accepted;
        ASSERT_TRUE(acceptstationary(scene, 1000, cell, accepted)) << t;
        EXPECT_EQ(platform::tickcount(), t) << "the clock did not move";
        for (std::uint32_t lane : lanes) {
            // The centre is a two-part vector whose y holds the world's z.
            const CVector2f& to = scene.worldgrid.cells_vec[lane].centre;
            const CVector2f& from = scene.worldgrid.cells_vec[cell].centre;
            const float dx = to.x - from.x;
            const float dz = to.y - from.y;
            // Neighbouring directions are 45 degrees apart, so with this tolerance the accepted
            // unit vector can match one lane at most.
            if (std::fabs(accepted.direction.x - dx / std::hypot(dx, dz)) < 1e-5f &&
                std::fabs(accepted.direction.z - dz / std::hypot(dx, dz)) < 1e-5f)
                chosen.insert(lane);
        }
    }
    // Guards against a loop that skipped nearly every tick, in which case the set of chosen lanes
    // would say little.
    ASSERT_GT(refusedfirst, 20);
    // All four lanes have to turn up. Walking on through the list after a refusal would favour the
    // first lane and leave others out.
    EXPECT_EQ(chosen, lanes);
}

TEST(StationaryAcceptance, RunningClockRedrawsFromTheTickCount)
{
    platform::headless::reset();
    platform::headless::settick(4242);
    platform::headless::setautoadvance(1);
    CScene scene = spawnlevel();
    const std::uint32_t cell = cellindex(scene.worldgrid, 30, 30);
    settype(scene.worldgrid, 30, 30, CELL_ZONE);
    CSpawnAcceptance accepted;
    ASSERT_TRUE(acceptstationary(scene, 1000, cell, accepted));
    const std::vector<std::uint32_t>& n = scene.worldgrid.cells_vec[cell].neighbours_vec;
    // Rebuilds the expected choice: seed 4242, the starting tick, and one draw modulo the
    // neighbour count. The accepted direction must point from the centre of cell 30, at 100 * 30 +
    // 50 = 3050 on both axes, to that neighbour.
    gamesrand(4242);
    const std::uint32_t first = n[static_cast<std::size_t>(gamerand()) % n.size()];
    const CCell& c = scene.worldgrid.cells_vec[first];
    EXPECT_NEAR(accepted.direction.x, (c.centre.x - 3050.0f) / std::hypot(c.centre.x - 3050.0f, c.centre.y - 3050.0f),
                1e-6f);
}

}  // namespace

} // namespace GAME_TEST_FILE
