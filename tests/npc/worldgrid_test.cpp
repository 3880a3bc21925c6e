/*
 * Checks the values that the world grid's types hold straight after default construction, before a
 * build fills them. A fresh grid has side 0 and no cells or obstructions.
 */
#include <gtest/gtest.h>

#include "npc/worldgrid.h"

namespace GAME_TEST_FILE {

namespace {

TEST(WorldGrid, DefaultsAreAnEmptyGridAndUntypedCells)
{
    // Both come from the vectors' own default constructors, so the comparisons below show that a
    // member equals a default vector, not which numbers it holds.
    const CVector2f zero2f;
    const CVector2ui zero2ui;

    const CWorldGrid grid;
    EXPECT_EQ(grid.side, 0u);
    EXPECT_EQ(grid.origin, zero2f);
    EXPECT_EQ(grid.origincell, zero2ui);
    EXPECT_TRUE(grid.cells_vec.empty());
    EXPECT_TRUE(grid.obstructions_vec.empty());

    const CCell cell;
    EXPECT_EQ(cell.x, 0u);
    EXPECT_EQ(cell.z, 0u);
    // Starts at 1, unlike the coordinates, so a zero-filled cell differs from a default one.
    EXPECT_EQ(cell.aux, 1);
    EXPECT_EQ(cell.type, CELL_BORDER);  // no civilian walks or spawns on it
    EXPECT_TRUE(cell.neighbours_vec.empty());
    EXPECT_EQ(cell.centre, zero2f);
    for (const CVector2f& corner : cell.corners) EXPECT_EQ(corner, zero2f);

    const CWorldGrid::CObstruction obstruction;
    EXPECT_TRUE(obstruction.insidecells_vec.empty());
    EXPECT_TRUE(obstruction.ring1cells_vec.empty());
    EXPECT_TRUE(obstruction.ring2cells_vec.empty());
    EXPECT_TRUE(obstruction.edgedata_vec.empty());

    const CWorldGrid::CObstruction::CEdgeData edge;
    EXPECT_EQ(edge.value0, 0u);
    EXPECT_EQ(edge.value1, 0u);
    EXPECT_EQ(edge.point0, zero2f);
    EXPECT_EQ(edge.point1, zero2f);
    EXPECT_EQ(edge.cell0, zero2ui);
    EXPECT_EQ(edge.cell1, zero2ui);

    const CWorldGridBuild_Help help;
    for (std::uint32_t v : help.values) EXPECT_EQ(v, 0u);
    EXPECT_EQ(help.point, zero2f);
    EXPECT_TRUE(help.points_vec.empty());
}

}  // namespace

} // namespace GAME_TEST_FILE
