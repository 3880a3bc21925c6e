#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "npc/npcpath.h"
#include "tests/npc/support/navworld.h"

namespace GAME_TEST_FILE {

namespace {

using Path = std::vector<CVector2ui>;

bool touching(const CVector2ui& a, const CVector2ui& b)
{
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(a.x) - b.x);
    const std::int64_t dz = std::llabs(static_cast<std::int64_t>(a.y) - b.y);
    return dx <= 1 && dz <= 1 && dx + dz > 0;
}

std::int32_t celltype(CScene& scene, const CVector2ui& c) { return navworld::cell(scene, c.x, c.y).type; }

TEST(WalkPath, AlongXAcrossAFreeFieldTheBorderRingTakesOverUntilTheLineIsUsedUp)
{
    CScene scene = navworld::gridscene(30);  // columns 2 and 27, rows 2 and 27: the inner border ring
    Path path{{10, 10}};
    buildstraightpath(scene.worldgrid, path, {1.0f, 0.0f, 0.0f}, PathBridge::fromlast);

    ASSERT_EQ(path.size(), 1000u);  // the start and one cell for each of the 999 guide cells
    for (std::uint32_t c = 1; c <= 17; ++c)
        EXPECT_EQ(path[c], (CVector2ui{10 + c, 10})) << c;
    // Past the ring every guide cell blocks or lies off the grid: lane steps climb the ring.
    for (std::uint32_t k = 18; k <= 33; ++k)
        EXPECT_EQ(path[k], (CVector2ui{27, k - 7})) << k;
    for (std::size_t k = 1; k < path.size(); ++k) {
        EXPECT_TRUE(islanecell(celltype(scene, path[k]))) << k;
        EXPECT_TRUE(touching(path[k - 1], path[k])) << k;
    }
}

TEST(WalkPath, StraightTowardLowerZThenAlongTheRing)
{
    CScene scene = navworld::gridscene(30);
    Path path{{10, 20}};
    buildstraightpath(scene.worldgrid, path, {0.0f, 0.0f, -1.0f}, PathBridge::fromlast);

    ASSERT_GT(path.size(), 21u);
    for (std::uint32_t c = 1; c <= 18; ++c)
        EXPECT_EQ(path[c], (CVector2ui{10, 20 - c})) << c;
    // Row 1 blocks: the lane step from (10, 2) keeps to the ring, away from the window.
    EXPECT_EQ(path[19], (CVector2ui{11, 2}));
    EXPECT_EQ(path[20], (CVector2ui{12, 2}));
}

struct Neighbour {
    int dx;
    int dz;
    std::int32_t type;
};

struct LaneCase {
    std::string name;
    std::int32_t from;                 // type of (10, 10)
    std::vector<Neighbour> lanes;      // the others around it block
    bool found;
    int dx = 0;
    int dz = 0;
};

class LanePreference : public testing::TestWithParam<LaneCase> {};

TEST_P(LanePreference, TakesThePreferredTypeThenTheEarlierNeighbour)
{
    const LaneCase& c = GetParam();
    CScene scene = navworld::gridscene(30);
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            navworld::cell(scene, 10 + dx, 10 + dz).type = CELL_OBSTACLE;
    navworld::cell(scene, 10, 10).type = c.from;
    for (const Neighbour& n : c.lanes)
        navworld::cell(scene, 10 + n.dx, 10 + n.dz).type = n.type;

    Path path{{10, 10}};
    std::uint32_t appended = 99;
    ASSERT_EQ(appendlanestep(scene.worldgrid, path, appended), c.found);
    if (!c.found) {
        EXPECT_EQ(path.size(), 1u);
        EXPECT_EQ(appended, 99u);
        return;
    }
    const CVector2ui expected{static_cast<std::uint32_t>(10 + c.dx), static_cast<std::uint32_t>(10 + c.dz)};
    EXPECT_EQ(path, (Path{{10, 10}, expected}));
    EXPECT_EQ(appended, navworld::cellindex(scene, expected.x, expected.y));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanePreference,
    testing::Values(
        LaneCase{"ObstacleRingBeforeZoneRingFromFree", CELL_FREE, {{1, 1, CELL_ZONE_RING2}, {-1, -1, CELL_OBSTACLE_RING2}},
                 true, -1, -1},
        LaneCase{"BorderRingBeforeFreeFromZoneRing", CELL_ZONE_RING2, {{-1, 1, CELL_FREE}, {1, -1, CELL_BORDER_RING2}},
                 true, 1, -1},
        LaneCase{"FreeFirstFromFree", CELL_FREE, {{-1, 1, CELL_OBSTACLE_RING2}, {1, 0, CELL_FREE}}, true, 1, 0},
        LaneCase{"UpperLeftFirstAmongEquals", CELL_FREE, {{1, 0, CELL_FREE}, {-1, 1, CELL_FREE}}, true, -1, 1},
        LaneCase{"AboveBeforeLeft", CELL_FREE, {{-1, 0, CELL_FREE}, {0, 1, CELL_FREE}}, true, 0, 1},
        LaneCase{"NothingFromABlockingCell", CELL_OBSTACLE_RING1, {{0, 1, CELL_FREE}}, false},
        LaneCase{"NoLaneAround", CELL_BORDER_RING2, {}, false}),
    [](const testing::TestParamInfo<LaneCase>& info) { return info.param.name; });

// Around (10, 10) only (9, 10) and (11, 10) are lane cells.
CScene corridor()
{
    CScene scene = navworld::gridscene(30);
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            navworld::cell(scene, 10 + dx, 10 + dz).type = dz == 0 ? CELL_FREE : CELL_OBSTACLE;
    return scene;
}

TEST(WalkPath, ALaneStepAvoidsThePathsLastEightCells)
{
    CScene scene = corridor();
    std::uint32_t appended = 0;
    // A three-cell path holding both lane neighbours: nowhere to go.
    Path three{{9, 10}, {11, 10}, {10, 10}};
    EXPECT_FALSE(appendlanestep(scene.worldgrid, three, appended));
    EXPECT_EQ(three.size(), 3u);

    // (9, 10) eight cells back is in the window, nine cells back it is not.
    Path eight{{9, 10}, {20, 20}, {20, 21}, {20, 22}, {20, 23}, {20, 24}, {11, 10}, {10, 10}};
    EXPECT_FALSE(appendlanestep(scene.worldgrid, eight, appended));
    Path nine = eight;
    nine.insert(nine.begin() + 1, CVector2ui{20, 25});
    ASSERT_TRUE(appendlanestep(scene.worldgrid, nine, appended));
    EXPECT_EQ(nine.back(), (CVector2ui{9, 10}));
}

TEST(WalkPath, AGapRunRepeatsTheLastCellForAWalkAndStartsAfterItForAFirstPath)
{
    // The first guide cell (6, 10) blocks: the lane step goes to (4, 11), off the line, and
    // every later guide cell is two or more columns from the path's end.
    CScene scene = navworld::gridscene(40);
    navworld::cell(scene, 6, 10).type = CELL_OBSTACLE;

    Path walk{{5, 10}};
    buildstraightpath(scene.worldgrid, walk, {1.0f, 0.0f, 0.0f}, PathBridge::fromlast);
    const Path walkstart{{5, 10}, {4, 11}, {4, 11}, {5, 11}, {6, 11}, {6, 11}, {7, 11}, {7, 11}, {8, 11}};
    ASSERT_GE(walk.size(), walkstart.size());
    EXPECT_EQ(Path(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(walkstart.size())), walkstart);

    Path first{{5, 10}};
    buildstraightpath(scene.worldgrid, first, {1.0f, 0.0f, 0.0f}, PathBridge::afterlast);
    const Path firststart{{5, 10}, {4, 11}, {5, 11}, {6, 11}, {7, 11}, {8, 11}, {9, 11}};
    ASSERT_GE(first.size(), firststart.size());
    EXPECT_EQ(Path(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(firststart.size())), firststart);
}

TEST(WalkPath, ADetourThatReachesItsGuideCellLetsTheLineGoOn)
{
    // (16, 15) blocks the line; the run from (14, 16) toward (17, 15) crosses the blocking
    // (15, 16), and walls leave the detour one way round: (15, 17), (16, 16), then (17, 15).
    CScene scene = navworld::gridscene(40);
    navworld::cell(scene, 16, 15).type = CELL_OBSTACLE;
    navworld::cell(scene, 15, 16).type = CELL_ZONE;
    for (const auto& [x, z] : {std::pair{13, 17}, std::pair{14, 17}, std::pair{14, 18}, std::pair{15, 18},
                               std::pair{16, 18}, std::pair{16, 17}, std::pair{17, 17}, std::pair{17, 16}})
        navworld::cell(scene, x, z).type = CELL_OBSTACLE;

    Path path{{15, 15}};
    buildstraightpath(scene.worldgrid, path, {1.0f, 0.0f, 0.0f}, PathBridge::fromlast);
    const Path expected{{15, 15}, {14, 16}, {15, 17}, {16, 16}, {17, 15}, {18, 15}, {19, 15}};
    ASSERT_GE(path.size(), expected.size());
    EXPECT_EQ(Path(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

struct WalkCutCase {
    std::string name;
    std::size_t blocking;  // index of the one blocking cell, past the end for none
    std::size_t kept;
};

class WalkCut : public testing::TestWithParam<WalkCutCase> {};

TEST_P(WalkCut, KeepsThePathUpToItsFirstBlockingCell)
{
    const WalkCutCase& c = GetParam();
    CScene scene = navworld::gridscene(30);
    const Path path{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}};
    if (c.blocking < path.size())
        navworld::cell(scene, path[c.blocking].x, path[c.blocking].y).type = CELL_OBSTACLE_RING1;
    navworld::cell(scene, 14, 10).type = CELL_BORDER;  // after any earlier blocking cell it goes too
    Path cut = path;
    EXPECT_TRUE(cutpath(scene.worldgrid, cut, true));
    EXPECT_EQ(cut, Path(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(c.kept)));
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkCut,
                         testing::Values(WalkCutCase{"BlockingStart", 0, 1}, WalkCutCase{"ThirdCellRing", 2, 3},
                                         WalkCutCase{"LastCellOnly", 99, 5}),
                         [](const testing::TestParamInfo<WalkCutCase>& info) { return info.param.name; });

}  // namespace

} // namespace GAME_TEST_FILE
