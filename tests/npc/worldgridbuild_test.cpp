#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "npc/worldgridbuild.h"
#include "platform/headless/headless.h"
#include "scene/scene.h"
#include "scene/worldgridfile.h"
#include "support/gridlevels.h"

namespace GAME_TEST_FILE {

using gridlevels::aabox;
using gridlevels::levelwithroot;
using gridlevels::model;

namespace {

class WorldGridBuild : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::reset(); }
};

// One character per cell type, rows from z = 0 upwards.
std::vector<std::string> typemap(const CWorldGrid& grid)
{
    static const char kCodes[] = "#o.XrZbcyw";  // types -1 .. 8
    std::vector<std::string> rows(grid.side, std::string(grid.side, '?'));
    for (const CCell& cell : grid.cells_vec)
        rows[cell.z][cell.x] = kCodes[cell.type + 1];
    return rows;
}

std::vector<std::uint32_t> neighbours(const CWorldGrid& grid, std::uint32_t x, std::uint32_t z)
{
    return grid.cells_vec.at(x + z * grid.side).neighbours_vec;
}

TEST_F(WorldGridBuild, LaysCellsFromTheRootBoxOrigin)
{
    CScene scene = levelwithroot(0.0f, -300.0f, 0.0f, 1000.0f);
    ASSERT_TRUE(buildworldgrid(scene));
    const CWorldGrid& grid = scene.worldgrid;

    // 1000 x 0.0099999998 truncates to 9: nine cells over the level plus the border.
    EXPECT_EQ(grid.side, 11u);
    EXPECT_EQ(grid.origin, (CVector2f{0.0f, 0.0f}));
    EXPECT_EQ(grid.origincell, (CVector2ui{0, 0}));
    ASSERT_EQ(grid.cells_vec.size(), 121u);
    EXPECT_TRUE(grid.obstructions_vec.empty());

    const CCell& cell = grid.cells_vec[3 + 2 * 11];
    EXPECT_EQ(cell.x, 3u);
    EXPECT_EQ(cell.z, 2u);
    EXPECT_EQ(cell.aux, 1);
    EXPECT_EQ(cell.corners[0], (CVector2f{300.0f, 300.0f}));
    EXPECT_EQ(cell.corners[1], (CVector2f{400.0f, 300.0f}));
    EXPECT_EQ(cell.corners[2], (CVector2f{400.0f, 200.0f}));
    EXPECT_EQ(cell.corners[3], (CVector2f{300.0f, 200.0f}));
    EXPECT_EQ(cell.centre, (CVector2f{350.0f, 250.0f}));

    // With no obstacle: border, its two rings, then free cells.
    const std::vector<std::string> expected = {
        "###########", "#bbbbbbbbb#", "#bcccccccb#", "#bc.....cb#", "#bc.....cb#", "#bc.....cb#",
        "#bc.....cb#", "#bc.....cb#", "#bcccccccb#", "#bbbbbbbbb#", "###########",
    };
    EXPECT_EQ(typemap(grid), expected);

    struct Position {
        float x, z;
        bool inside;
        std::uint32_t index;
    };
    const Position positions[] = {
        {0.0f, 0.0f, true, 0},
        {99.9f, 0.0f, true, 0},
        {100.0f, 100.0f, true, 0},   // on the line: the product falls just short of 1
        {100.5f, 0.0f, true, 1},
        {-50.0f, -50.0f, true, 0},   // less than a cell below the origin truncates to 0
        {-150.0f, 0.0f, false, 0},
        {350.0f, 250.0f, true, 3 + 2 * 11},
        {1100.0f, 1100.0f, true, 120},
        {1100.5f, 0.0f, false, 0},   // column 11 of a grid of side 11
        {0.0f, std::numeric_limits<float>::quiet_NaN(), false, 0},
        {3e38f, 0.0f, false, 0},
    };
    for (const Position& p : positions) {
        std::uint32_t index = 12345;
        EXPECT_EQ(worldgridcell(grid, p.x, p.z, index), p.inside) << p.x << ", " << p.z;
        if (p.inside) {
            EXPECT_EQ(index, p.index) << p.x << ", " << p.z;
        }
    }
    EXPECT_EQ(worldgridcolumn(100.0f, 0.0f), 0);
    EXPECT_EQ(worldgridcolumn(200.0f, 0.0f), 1);
    EXPECT_EQ(worldgridcolumn(-150.0f, 0.0f), -1);
    EXPECT_EQ(worldgridcolumn(3e38f, 0.0f), std::numeric_limits<std::int32_t>::min());
}

TEST_F(WorldGridBuild, NeighboursRunClockwiseFromTheUpperLeft)
{
    CScene scene = levelwithroot(0.0f, 0.0f, 0.0f, 250.0f);
    ASSERT_TRUE(buildworldgrid(scene));
    ASSERT_EQ(scene.worldgrid.side, 4u);
    EXPECT_EQ(neighbours(scene.worldgrid, 0, 0), (std::vector<std::uint32_t>{4, 5, 1}));
    EXPECT_EQ(neighbours(scene.worldgrid, 3, 3), (std::vector<std::uint32_t>{11, 10, 14}));
    EXPECT_EQ(neighbours(scene.worldgrid, 1, 0), (std::vector<std::uint32_t>{4, 5, 6, 2, 0}));
    EXPECT_EQ(neighbours(scene.worldgrid, 1, 1), (std::vector<std::uint32_t>{8, 9, 10, 6, 2, 1, 0, 4}));
}

TEST_F(WorldGridBuild, SideAndOriginCellFollowTheFloatConstant)
{
    struct Case {
        float x, z, edge;
        std::uint32_t side;
        CVector2ui origincell;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 10000.0f, 101, {0, 0}},  // an exact multiple of 100 gives one cell fewer
        {0.0f, 0.0f, 10001.0f, 102, {0, 0}},
        {-250.0f, 130.0f, 400.0f, 5, {0xFFFFFFFEu, 1}},  // -2 keeps its two's-complement bits
        {0.0f, 0.0f, 50.0f, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        CScene scene = levelwithroot(c.x, 0.0f, c.z, c.edge);
        ASSERT_TRUE(buildworldgrid(scene));
        EXPECT_EQ(scene.worldgrid.side, c.side) << c.edge;
        EXPECT_EQ(scene.worldgrid.origin, (CVector2f{c.x, c.z}));
        EXPECT_EQ(scene.worldgrid.origincell, c.origincell) << c.x << ", " << c.z;
        EXPECT_EQ(scene.worldgrid.cells_vec.size(), std::size_t{c.side} * c.side);
    }
}

// A 21 x 21 grid with an obstacle (unmarked, colliding) over the corners 600..700, a
// zone over 1300, three models that must change nothing over 1600/500, a box whose
// faces lie on grid lines and a box inside one cell.
TEST_F(WorldGridBuild, TypesObstaclesZonesAndTheirRings)
{
    CScene scene = levelwithroot(0.0f, -100.0f, 0.0f, 2000.0f);
    const CBox ignored = aabox(1550.0f, 1750.0f, -100.0f, 100.0f, 450.0f, 650.0f);
    scene.models_vec = {
        model(aabox(550.0f, 750.0f, -100.0f, 100.0f, 550.0f, 750.0f), -1),
        model(ignored, 0),
        model(ignored, 1),
        model(ignored, 5, 0),
        model(aabox(1000.0f, 1100.0f, -100.0f, 100.0f, 300.0f, 400.0f), 3),   // corners on its faces
        model(aabox(1610.0f, 1690.0f, -100.0f, 100.0f, 1610.0f, 1690.0f), 7), // no corner inside
        model(aabox(1250.0f, 1350.0f, -100.0f, 100.0f, 1250.0f, 1350.0f), 2),
    };
    ASSERT_TRUE(buildworldgrid(scene));
    const CWorldGrid& grid = scene.worldgrid;
    ASSERT_EQ(grid.side, 21u);

    const std::vector<std::string> expected = {
        "#####################",  // z = 0
        "#bbbbbbbbbbbbbbbbbbb#",
        "#bcccccccccccccccccb#",
        "#bcrrrrrrr........cb#",
        "#bcrooooor........cb#",
        "#bcroXXXor........cb#",
        "#bcroXXXor........cb#",
        "#bcroXXXor........cb#",
        "#bcrooooor........cb#",
        "#bcrrrrrrr........cb#",
        "#bc.......wwwwww..cb#",  // z = 10
        "#bc.......wyyyyw..cb#",
        "#bc.......wyZZyw..cb#",
        "#bc.......wyZZyw..cb#",
        "#bc.......wyyyyw..cb#",
        "#bc.......wwwwww..cb#",
        "#bc...............cb#",
        "#bc...............cb#",
        "#bcccccccccccccccccb#",
        "#bbbbbbbbbbbbbbbbbbb#",
        "#####################",  // z = 20
    };
    EXPECT_EQ(typemap(grid), expected);

    // One record per colliding model not marked 0 or 1, in model order.
    ASSERT_EQ(grid.obstructions_vec.size(), 4u);
    const CWorldGrid::CObstruction& obstacle = grid.obstructions_vec[0];
    EXPECT_EQ(obstacle.insidecells_vec, (std::vector<std::uint32_t>{110, 111, 112, 131, 132, 133, 152, 153, 154}));
    ASSERT_EQ(obstacle.ring1cells_vec.size(), 16u);
    // Round cell (5, 5) first, each in neighbour order: (4, 6), (6, 4), (5, 4), (4, 4), (4, 5).
    EXPECT_EQ(std::vector<std::uint32_t>(obstacle.ring1cells_vec.begin(), obstacle.ring1cells_vec.begin() + 5),
              (std::vector<std::uint32_t>{130, 90, 89, 88, 109}));
    EXPECT_EQ(obstacle.ring2cells_vec.size(), 24u);
    EXPECT_TRUE(obstacle.edgedata_vec.empty());
    for (std::size_t i = 1; i < 4; ++i) {
        const CWorldGrid::CObstruction& empty = grid.obstructions_vec[i];
        EXPECT_TRUE(empty.insidecells_vec.empty() && empty.ring1cells_vec.empty() && empty.ring2cells_vec.empty())
            << "record " << i;
    }
    EXPECT_TRUE(scene.gridbuildhelp_vec.empty());
}

TEST_F(WorldGridBuild, LaterModelsRetypeButEarlierRecordsKeepTheirCells)
{
    CScene scene = levelwithroot(0.0f, -100.0f, 0.0f, 2000.0f);
    scene.models_vec = {
        model(aabox(550.0f, 750.0f, -100.0f, 100.0f, 550.0f, 750.0f), 9),
        model(aabox(590.0f, 610.0f, -100.0f, 100.0f, 590.0f, 610.0f), 2),  // zone over corner (600, 600)
    };
    ASSERT_TRUE(buildworldgrid(scene));
    const CWorldGrid& grid = scene.worldgrid;
    const std::vector<std::string> map = typemap(grid);
    EXPECT_EQ(map[5].substr(3, 7), "roZZXor");
    EXPECT_EQ(map[6].substr(3, 7), "roZZXor");
    EXPECT_EQ(map[7].substr(3, 7), "roXXXor");
    // The zone's cells stay listed with the obstacle and still seed its full first ring.
    EXPECT_EQ(grid.obstructions_vec[0].insidecells_vec.size(), 9u);
    EXPECT_EQ(grid.obstructions_vec[0].ring1cells_vec.size(), 16u);
    EXPECT_TRUE(grid.obstructions_vec[1].insidecells_vec.empty());
}

TEST_F(WorldGridBuild, RefusesLevelsTooWideForItsMemoryAndLevelsWithoutARoot)
{
    // The bound is memory: side 1448 is the last that fits, a level under 144700 units.
    EXPECT_LE(worldgridmaxcells * worldgridcellbytes, 256u * 1024 * 1024);
    EXPECT_EQ(worldgridmaxcells, 1448u * 1448u + 448u);
    EXPECT_EQ(worldgridextentfault(levelwithroot(0.0f, 0.0f, 0.0f, 144690.0f)), "");
    const std::string limit = " units wide, more than the 144700 its world grid can hold; ";
    const struct {
        float edge;
        std::string extent;
    } cases[] = {
        {144710.0f, "144710"},
        {800000.0f, "800000"},
        // The corners of an infinite cube are no numbers, nor is the extent between them.
        {std::numeric_limits<float>::infinity(), "nan"},
    };
    for (const auto& c : cases) {
        platform::headless::clearmessageboxes();
        CScene scene = levelwithroot(0.0f, 0.0f, 0.0f, c.edge);
        EXPECT_FALSE(buildworldgrid(scene)) << c.edge;
        EXPECT_EQ(scene.worldgrid.side, 0u);
        EXPECT_TRUE(scene.worldgrid.cells_vec.empty());
        const auto& boxes = platform::headless::messageboxes();
        ASSERT_EQ(boxes.size(), 1u) << c.edge;
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes[0].text, "Bad level data: the level is " + c.extent + limit + "its octree root box sets it");
    }

    // A model with a far vertex is named with it, the farthest point over models and doors.
    CScene far = levelwithroot(0.0f, 0.0f, 0.0f, 700000.0f);
    far.models_vec = {model(aabox(0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 10.0f), 3),
                      model(aabox(0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 10.0f), 3)};
    far.models_vec[1].model.name = "crate";
    far.models_vec[1].model.verts_vec = {{5.0f, 1.0f, 2.0f}, {0.0f, 0.0f, -690000.0f}};
    far.scenedoors.resize(1);
    far.scenedoors[0].modelex.model.verts_vec = {{0.0f, 600000.0f, 0.0f}};
    EXPECT_EQ(worldgridextentfault(far),
              "Bad level data: the level is 700000" + limit + "world model 1 \"crate\" reaches z = -690000");

    // No octree root: nothing to lay the grid over; the caller reports the level.
    CScene scene = levelwithroot(0.0f, 0.0f, 0.0f, 1000.0f);
    scene.worldgrid.side = 3;
    scene.worldgrid.cells_vec.resize(9);
    scene.octreenodes_vec.clear();
    platform::headless::clearmessageboxes();
    EXPECT_FALSE(buildworldgrid(scene));
    EXPECT_TRUE(scene.worldgrid.cells_vec.empty());
    EXPECT_TRUE(platform::headless::messageboxes().empty());
}

// The footprint build must give the plain build's grid byte for byte, including for
// tilted boxes, boxes over the border and boxes whose planes disagree with their corners.
TEST_F(WorldGridBuild, FootprintBuildEqualsThePlainBuild)
{
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        CScene fast = gridlevels::randomlevel(6000.0f, 120, seed);
        CScene plain = fast;
        ASSERT_TRUE(buildworldgrid(fast));
        ASSERT_TRUE(buildworldgridliteral(plain));
        EXPECT_FALSE(fast.worldgrid.obstructions_vec.empty());
        EXPECT_EQ(encodeworldgrid(fast.worldgrid), encodeworldgrid(plain.worldgrid)) << "seed " << seed;
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
