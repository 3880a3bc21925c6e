#pragma once
#include <cstdint>

#include "npc/worldgrid.h"

class CScene;

// Largest grid the build makes (side 7327); a larger level is refused.
inline constexpr std::uint64_t worldgridmaxcells = 53687091;

// Column (or row) of a world coordinate: trunc((position - origin) x 0.01f), the
// difference and the product in extended precision, truncated toward zero. A
// coordinate on the line origin + 100 k falls into k - 1, and one less than 100 below
// the origin into 0. Out of the 32-bit range it gives INT32_MIN, as the x86 does.
std::int32_t worldgridcolumn(float position, float origin);

// Index of the cell holding world position (x, z); false when it lies off the grid.
bool worldgridcell(const CWorldGrid& grid, float x, float z, std::uint32_t& index);

// Builds the scene's world grid from its octree root box and its obstacle and zone
// models, replacing whatever grid it held. False, with the grid left empty, when the
// scene has no octree root or the grid would exceed worldgridmaxcells (the guard
// message is shown). Each model box tests only the cells under its footprint.
bool buildworldgrid(CScene& scene);

// The same build with every obstacle model testing every cell: the plain form, kept
// to check the fast one against and to measure it by. Same result, byte for byte.
bool buildworldgridliteral(CScene& scene);
