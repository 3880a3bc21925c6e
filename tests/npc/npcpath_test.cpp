#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc/npcpath.h"
#include "support/populationworld.h"

namespace GAME_TEST_FILE {

namespace {

using popworld::makegrid;
using popworld::settype;
using Path = std::vector<CVector2ui>;

constexpr float kDiag = 0.70710677f;

Path walk(const CWorldGrid& grid, const CVector3f& direction, PathBridge bridge = PathBridge::afterlast,
          const CVector2ui& start = {10, 10})
{
    Path path{start};
    buildstraightpath(grid, path, direction, bridge);
    return path;
}

Path head(const Path& path, std::size_t n) { return Path(path.begin(), path.begin() + std::min(n, path.size())); }

struct LineCase {
    const char* name;
    CVector3f direction;
    Path expected;
};

class StraightLine : public testing::TestWithParam<LineCase> {};

TEST_P(StraightLine, FollowsTheLineOverFreeCells)
{
    const LineCase& c = GetParam();
    const Path path = walk(makegrid(40), c.direction);
    EXPECT_EQ(head(path, c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StraightLine,
    testing::Values(LineCase{"plusX", {1.0f, 0.0f, 0.0f}, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
                    LineCase{"minusZ", {0.0f, 0.0f, -1.0f}, {{10, 10}, {10, 9}, {10, 8}, {10, 7}}},
                    LineCase{"minusXplusZ", {-kDiag, 0.0f, kDiag}, {{10, 10}, {9, 11}, {8, 12}, {7, 13}}},
                    LineCase{"reachOfOne", {0.0015f, 0.0f, 1.0f}, {{10, 10}}},
                    LineCase{"reachOfTwoStepsRowsOffTheGrid", {0.0025f, 0.0f, 1.0f}, {{10, 10}, {9, 11}}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A grid typed as built without obstacles: border, its two rings, free inside.
CWorldGrid bordered(std::uint32_t side)
{
    CWorldGrid grid = makegrid(side);
    for (CCell& c : grid.cells_vec) {
        const std::uint32_t ring = std::min({c.x, c.z, side - 1 - c.x, side - 1 - c.z});
        c.type = ring == 0 ? CELL_BORDER : ring == 1 ? CELL_BORDER_RING1 : ring == 2 ? CELL_BORDER_RING2 : CELL_FREE;
    }
    return grid;
}

// Blocked and off-grid line cells make lane steps: the path climbs the border's second ring.
TEST(StraightPath, RunsUpTheBorderRingWhereTheLineLeaves)
{
    const Path path = walk(bordered(20), {1.0f, 0.0f, 0.0f});
    const Path expected{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10},
                        {17, 10}, {17, 11}, {17, 12}, {17, 13}, {17, 14}};
    EXPECT_EQ(head(path, expected.size()), expected);
    EXPECT_EQ(path.size(), 1000u) << "one cell for each of the 999 steps";
}

// A lane step back off the line: the farther line cells are joined by the cells in between,
// so the path runs on parallel to the line. Later paths repeat the end cell in each join.
TEST(StraightPath, BridgesRunParallelToTheLine)
{
    CWorldGrid grid = makegrid(40);
    settype(grid, 14, 10, CELL_OBSTACLE);
    const Path first = walk(grid, {1.0f, 0.0f, 0.0f});
    const Path expectedfirst{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {12, 11}, {13, 11},
                             {14, 11}, {15, 11}, {16, 11}, {17, 11}};
    EXPECT_EQ(head(first, expectedfirst.size()), expectedfirst);
    const Path later = walk(grid, {1.0f, 0.0f, 0.0f}, PathBridge::fromlast);
    const Path expectedlater{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {12, 11}, {12, 11}, {13, 11},
                             {14, 11}, {14, 11}, {15, 11}, {15, 11}, {16, 11}};
    EXPECT_EQ(head(later, expectedlater.size()), expectedlater);
}

// A blocked cell between the path's end and the line: lane steps; ten that miss the line
// cell end the walk and stay on the path.
TEST(StraightPath, DetourOfTenLaneStepsEndsTheWalk)
{
    CWorldGrid grid = makegrid(40);
    settype(grid, 14, 10, CELL_OBSTACLE);
    settype(grid, 13, 11, CELL_OBSTACLE);
    const Path path = walk(grid, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(path.size(), 15u);
    EXPECT_EQ(head(path, 6), (Path{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {12, 11}, {11, 12}}));
}

// A detour that reaches its line cell: the path goes on along the line after it. Only the
// path's cells are free. Walking -x, the lane step at (16, 10) goes up to (17, 11); the cell
// between it and the line cell (15, 10) is blocked, so lane steps run round over (16, 12)
// and (15, 11) onto (15, 10); from there the line runs to the far obstacle, longer than
// ten further lane steps would go.
TEST(StraightPath, DetourThatReachesTheLineCellGoesOnAlongTheLine)
{
    Path expected{{20, 10}, {19, 10}, {18, 10}, {17, 10}, {17, 11}, {16, 12}, {15, 11}, {15, 10}};
    for (std::uint32_t x = 14; x >= 2; --x)
        expected.push_back({x, 10});
    CWorldGrid grid = makegrid(30, CELL_OBSTACLE);
    for (const CVector2ui& c : expected)
        settype(grid, c.x, c.y, CELL_FREE);
    for (PathBridge bridge : {PathBridge::afterlast, PathBridge::fromlast})
        EXPECT_EQ(walk(grid, {-1.0f, 0.0f, 0.0f}, bridge, {20, 10}), expected);
}

TEST(LaneStep, PrefersByTypeThenNeighbourOrderAndAvoidsTheLastEightCells)
{
    CWorldGrid grid = makegrid(10, CELL_OBSTACLE);
    settype(grid, 5, 5, CELL_FREE);
    settype(grid, 6, 6, CELL_ZONE_RING2);
    settype(grid, 4, 4, CELL_OBSTACLE_RING2);
    settype(grid, 4, 5, CELL_OBSTACLE_RING2);
    Path path{{5, 5}};
    std::uint32_t appended = 0;
    ASSERT_TRUE(appendlanestep(grid, path, appended));
    EXPECT_EQ(path.back(), (CVector2ui{4, 4})) << "3 before 8, (x-1, z-1) before (x-1, z)";
    EXPECT_EQ(appended, popworld::cellindex(grid, 4, 4));

    path = {{4, 4}, {4, 5}, {5, 5}};
    ASSERT_TRUE(appendlanestep(grid, path, appended));
    EXPECT_EQ(path.back(), (CVector2ui{6, 6})) << "the recent cells are passed over";
    path = {{4, 4}, {4, 5}, {6, 6}, {5, 5}};
    EXPECT_FALSE(appendlanestep(grid, path, appended));
    EXPECT_EQ(path.size(), 4u);
    path = {{3, 3}};
    EXPECT_FALSE(appendlanestep(grid, path, appended)) << "a blocked cell has no lane preference";
}

struct CutCase {
    const char* name;
    std::int32_t type;
    bool walker;
    bool cut;
};

class PathCut : public testing::TestWithParam<CutCase> {};

TEST_P(PathCut, AfterTheFirstBlockedCell)
{
    const CutCase& c = GetParam();
    CWorldGrid grid = makegrid(10);
    settype(grid, 3, 1, c.type);
    Path path{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    EXPECT_EQ(cutpath(grid, path, c.walker), c.cut);
    EXPECT_EQ(path.size(), c.cut ? 3u : 5u);
}

INSTANTIATE_TEST_SUITE_P(Table, PathCut,
                         testing::Values(CutCase{"walkerZone", CELL_ZONE, true, true},
                                         CutCase{"walkerRing1", CELL_OBSTACLE_RING1, true, true},
                                         CutCase{"walkerZoneRing1", CELL_ZONE_RING1, true, true},
                                         CutCase{"walkerLane", CELL_BORDER_RING2, true, false},
                                         CutCase{"standingZone", CELL_ZONE, false, false},
                                         CutCase{"standingBorderRing1", CELL_BORDER_RING1, false, true},
                                         CutCase{"standingObstacle", CELL_OBSTACLE, false, true}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

}  // namespace

} // namespace GAME_TEST_FILE
