#pragma once
// Walking paths over the world grid: a straight line of cells in the walking direction that
// turns onto the walking lanes wherever the line is blocked or leaves the grid. The first
// path of a new walker and every later path of a walking civilian are built alike.

#include <cstdint>
#include <vector>

#include "geometry/vector.h"
#include "npc/worldgrid.h"

// Where the cells that join the path's end to a line cell it does not touch begin: at the
// cell after the end (a spawned walker's first path), or at the end itself, which is then
// repeated (the paths the navigation builds later).
enum class PathBridge { afterlast, fromlast };

// Lane types 1, 3, 6 and 8: walking lanes.
bool islanecell(std::int32_t type);

// One lane step from the path's last cell: the first neighbour, by the lane preference of
// that cell's type and then in neighbour order, that is none of the path's last eight cells.
// Appends it and gives its cell index in `appended`; false (nothing appended) when none is
// found or the last cell lies off the grid.
bool appendlanestep(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::uint32_t& appended);

// Extends `path`, which holds its start cell, along the unit `direction` (x, z) for up to
// trunc(1000 x direction) cells: line cells that touch the path's end are taken, blocked or
// off-grid ones make a lane step, farther ones are joined by their cells in between or, when
// one of those is no lane, by a detour of at most ten lane steps.
void buildstraightpath(const CWorldGrid& grid, std::vector<CVector2ui>& path, const CVector3f& direction,
                       PathBridge bridge);

// Cuts the path after its first blocked cell: types -1, 0, 2, 4, 5 and 7 for a walker, -1, 2
// and 5 for a civilian that stands. True when it cut.
bool cutpath(const CWorldGrid& grid, std::vector<CVector2ui>& path, bool walker);
