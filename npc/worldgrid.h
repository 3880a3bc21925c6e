#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "geometry/geometry.h"

// Navigation grid of a level: square cells 100 units wide laid over x and z.
// Built once by the installation, stored in the level's grid file, read-only
// while the level runs. Vectors hold (x, z); a CVector2ui holds (column, row).

// Cell type codes. The codes are stored in the grid file and must not change.
inline constexpr std::int32_t CELL_BORDER = -1;
inline constexpr std::int32_t CELL_OBSTACLE_RING1 = 0;
inline constexpr std::int32_t CELL_FREE = 1;
inline constexpr std::int32_t CELL_OBSTACLE = 2;
inline constexpr std::int32_t CELL_OBSTACLE_RING2 = 3;
inline constexpr std::int32_t CELL_ZONE = 4;
inline constexpr std::int32_t CELL_BORDER_RING1 = 5;
inline constexpr std::int32_t CELL_BORDER_RING2 = 6;
inline constexpr std::int32_t CELL_ZONE_RING1 = 7;
inline constexpr std::int32_t CELL_ZONE_RING2 = 8;

class CCell {
public:
    std::uint32_t x = 0;  // column
    std::uint32_t z = 0;  // row
    std::int32_t aux = 1;  // 1 for every built cell; kept only for the grid file
    // A cell nobody has typed yet must never take a civilian: border until built.
    std::int32_t type = CELL_BORDER;
    // Touching cells, clockwise from the upper-left one, off-grid ones left out.
    std::vector<std::uint32_t> neighbours_vec;
    CVector2f centre;
    // (x0, z1), (x1, z1), (x1, z0), (x0, z0).
    std::array<CVector2f, 4> corners;
};

class CWorldGrid {
public:
    class CObstruction {
    public:
        // Grid-file edge record; nothing creates one, the lists stay empty.
        class CEdgeData {
        public:
            std::uint32_t value0 = 0;
            std::uint32_t value1 = 0;
            CVector2f point0;
            CVector2f point1;
            CVector2ui cell0;
            CVector2ui cell1;
        };

        std::vector<std::uint32_t> insidecells_vec;  // CELL_OBSTACLE cells, by cell index
        std::vector<std::uint32_t> ring1cells_vec;
        std::vector<std::uint32_t> ring2cells_vec;
        std::vector<CEdgeData> edgedata_vec;
    };

    std::uint32_t side = 0;  // cells per side; side x side cells
    CVector2f origin;        // minimum corner; the only origin used to find a cell
    CVector2ui origincell;   // stored in the grid file, never used for look-ups
    std::vector<CCell> cells_vec;  // row by row: index = column + row x side
    std::vector<CObstruction> obstructions_vec;  // one per obstacle model, in model order
};

// Scratch record of the grid build; the scene keeps a list of them that the
// build clears and never fills. Not part of the grid file.
class CWorldGridBuild_Help {
public:
    std::array<std::uint32_t, 6> values{};
    CVector2f point;
    std::vector<CVector2f> points_vec;
};
