#pragma once
#include <cstdint>
#include <string>

#include "npc/worldgrid.h"

class CScene;

// The grid is bounded by memory: a cell takes about worldgridcellbytes (its record, its
// eight neighbour indices and their allocation), and the whole grid at most
// worldgridmaxbytes, which makes the largest grid 2097152 cells (side 1448, a level about
// 144,700 units wide). A wider level is refused.
inline constexpr std::uint64_t worldgridmaxbytes = 256ull * 1024 * 1024;
inline constexpr std::uint64_t worldgridcellbytes = 128;
inline constexpr std::uint64_t worldgridmaxcells = worldgridmaxbytes / worldgridcellbytes;

// Why the scene's level is too wide for its grid: its extent, the most the grid holds, and
// the world model or door with the point farthest out. Empty when the grid fits or the
// scene has no octree root.
std::string worldgridextentfault(const CScene& scene);

// Column (or row) of a world coordinate: trunc((position - origin) x 0.01f), the
// difference and the product in extended precision, truncated toward zero. A
// coordinate on the line origin + 100 k falls into k - 1, and one less than 100 below
// the origin into 0. Out of the 32-bit range it gives INT32_MIN, as the x86 does.
std::int32_t worldgridcolumn(float position, float origin);

// Index of the cell holding world position (x, z); false when it lies off the grid.
bool worldgridcell(const CWorldGrid& grid, float x, float z, std::uint32_t& index);

// Builds the scene's world grid from its octree root box and its obstacle and zone
// models, replacing whatever grid it held. False, with the grid left empty, when the
// scene has no octree root or the level is too wide (worldgridextentfault is shown, before
// anything is allocated). Each model box tests only the cells under its footprint.
bool buildworldgrid(CScene& scene);

// The same build with every obstacle model testing every cell: the plain form, kept
// to check the fast one against and to measure it by. Same result, byte for byte.
bool buildworldgridliteral(CScene& scene);
