#pragma once
// The straight walk of a civilian across the world grid: a guide line of cells from the
// path's first cell, lane steps where the line leaves the grid or meets a blocking cell,
// gap runs and detours where it comes back onto a lane cell that does not touch the path.
// Shared by the first path of a spawned walker and every later walk.

#include <cstdint>
#include <vector>

#include "npc/worldgrid.h"

// Free cells and the second rings around obstacles, borders and zones; every other type blocks.
bool islanecell(std::int32_t type);

// How a gap run toward a guide-line cell J that does not touch the path's last cell B starts.
enum class GapRun : std::uint8_t {
    fromlast,  // with B itself, so B stands twice in a row (a later walk's path)
    between,   // with the cell after B (a spawned walker's first path)
};

// One lane step from the path's last cell: the first neighbour, by the preference of the last
// cell's type and then in neighbour order, that is not among the path's last eight cells.
// Appends it and gives its index in `appended`; false, appending nothing, when there is none.
// The path's cells lie inside the grid.
bool appendlanestep(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::uint32_t& appended);

// Appends the straight walk from the path's first cell (the path holds that one cell, inside
// the grid) with guide-line steps (xstep, zstep), about 1000 times a unit direction. At most
// 999 guide cells; every appended cell lies inside the grid. Allocates only while the path
// outgrows its capacity.
void buildgridpath(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::int32_t xstep, std::int32_t zstep,
                   GapRun mode);

// Removes every cell after the path's first blocking cell; false, changing nothing, when the
// path holds none. Cells are appended only onto lane cells, so in a built path only its first
// cell can block.
bool cutatblockingcell(const CWorldGrid& grid, std::vector<CVector2ui>& path);
