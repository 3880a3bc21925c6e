#include "npc/pathbuild.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr std::size_t kRevisitWindow = 8;  // a lane step never goes back to the path's last cells
constexpr int kDetourSteps = 10;           // lane steps a detour may take without reaching its cell

// Cells are unsigned, lines run off the grid: all line arithmetic is signed 64-bit.
std::int64_t indexof(const CWorldGrid& grid, const CVector2ui& cell)
{
    return static_cast<std::int64_t>(cell.x) + static_cast<std::int64_t>(cell.y) * grid.side;
}

bool inside(const CWorldGrid& grid, std::int64_t x, std::int64_t z)
{
    return x >= 0 && z >= 0 && x < grid.side && z < grid.side;
}

const CCell& cellat(const CWorldGrid& grid, std::int64_t index)
{
    return grid.cells_vec[static_cast<std::size_t>(index)];
}

void append(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::int64_t index)
{
    const CCell& cell = cellat(grid, index);
    path.push_back({cell.x, cell.z});
}

// The neighbour types a lane step tries from a cell of `type`, in order; none from a blocking cell.
const std::array<std::int32_t, 4>* preference(std::int32_t type)
{
    static constexpr std::array<std::int32_t, 4> fromfree{CELL_FREE, CELL_OBSTACLE_RING2, CELL_ZONE_RING2,
                                                          CELL_BORDER_RING2};
    static constexpr std::array<std::int32_t, 4> fromobstacle{CELL_OBSTACLE_RING2, CELL_ZONE_RING2, CELL_BORDER_RING2,
                                                              CELL_FREE};
    static constexpr std::array<std::int32_t, 4> fromborder{CELL_BORDER_RING2, CELL_OBSTACLE_RING2, CELL_ZONE_RING2,
                                                            CELL_FREE};
    static constexpr std::array<std::int32_t, 4> fromzone{CELL_ZONE_RING2, CELL_OBSTACLE_RING2, CELL_BORDER_RING2,
                                                          CELL_FREE};
    switch (type) {
    case CELL_FREE:
        return &fromfree;
    case CELL_OBSTACLE_RING2:
        return &fromobstacle;
    case CELL_BORDER_RING2:
        return &fromborder;
    case CELL_ZONE_RING2:
        return &fromzone;
    default:
        return nullptr;
    }
}

bool inwindow(const CWorldGrid& grid, const std::vector<CVector2ui>& path, std::uint32_t index)
{
    const std::size_t k = std::min(kRevisitWindow, path.size());
    return std::any_of(path.end() - static_cast<std::ptrdiff_t>(k), path.end(),
                       [&](const CVector2ui& c) { return indexof(grid, c) == index; });
}

// Cell g of the run from B toward J (dx, dz) into (x, z); the slope is a whole number.
void runcell(const CVector2ui& B, std::int64_t dx, std::int64_t dz, std::int64_t g, std::int64_t& x, std::int64_t& z)
{
    if (dx != 0) {
        const std::int64_t slope = dz / dx;
        x = static_cast<std::int64_t>(B.x) + g * (dx < 0 ? -1 : 1);
        z = slope * x + (static_cast<std::int64_t>(B.y) - slope * static_cast<std::int64_t>(B.x));
    } else {
        x = B.x;
        z = static_cast<std::int64_t>(B.y) + g * (dz < 0 ? -1 : 1);
    }
}

// The guide line came back onto lane cell J, which does not touch the path's last cell B:
// the run from B to J when all of it is lane, else a detour of lane steps toward J. False
// when the detour used up its steps, which ends the build.
bool gaprun(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::int64_t jx, std::int64_t jz, GapRun mode)
{
    const CVector2ui B = path.back();
    const std::int64_t dx = jx - static_cast<std::int64_t>(B.x);
    const std::int64_t dz = jz - static_cast<std::int64_t>(B.y);
    const std::int64_t m = dx != 0 ? std::llabs(dx) : std::llabs(dz);
    const std::int64_t first = mode == GapRun::fromlast ? 0 : 1;

    // The run lies between B and J, inside the grid; it is checked whole before any of it goes on.
    bool clear = true;
    for (std::int64_t g = first; g < m && clear; ++g) {
        std::int64_t x = 0, z = 0;
        runcell(B, dx, dz, g, x, z);
        clear = inside(grid, x, z) && islanecell(cellat(grid, x + z * grid.side).type);
    }
    if (clear) {
        for (std::int64_t g = first; g < m; ++g) {
            std::int64_t x = 0, z = 0;
            runcell(B, dx, dz, g, x, z);
            append(grid, path, x + z * grid.side);
        }
        return true;
    }

    const std::int64_t j = jx + jz * grid.side;
    for (int counted = 0; counted < kDetourSteps; ++counted) {
        std::uint32_t appended = 0;
        if (!appendlanestep(grid, path, appended) || appended == j)
            return true;
    }
    return false;
}

// One guide-line cell (x, z); false ends the build.
bool guidecell(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::int64_t x, std::int64_t z, GapRun mode)
{
    std::uint32_t appended = 0;
    if (!inside(grid, x, z))
        return appendlanestep(grid, path, appended);
    const std::int64_t j = x + z * grid.side;
    if (!islanecell(cellat(grid, j).type))
        return appendlanestep(grid, path, appended);
    const std::vector<std::uint32_t>& around = cellat(grid, indexof(grid, path.back())).neighbours_vec;
    if (std::find(around.begin(), around.end(), static_cast<std::uint32_t>(j)) != around.end()) {
        append(grid, path, j);
        return true;
    }
    return gaprun(grid, path, x, z, mode);
}

}  // namespace

bool islanecell(std::int32_t type)
{
    return type == CELL_FREE || type == CELL_OBSTACLE_RING2 || type == CELL_BORDER_RING2 || type == CELL_ZONE_RING2;
}

bool appendlanestep(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::uint32_t& appended)
{
    const CCell& last = cellat(grid, indexof(grid, path.back()));
    const std::array<std::int32_t, 4>* types = preference(last.type);
    if (types == nullptr)
        return false;
    for (std::int32_t type : *types) {
        for (std::uint32_t n : last.neighbours_vec) {
            if (grid.cells_vec[n].type == type && !inwindow(grid, path, n)) {
                append(grid, path, n);
                appended = n;
                return true;
            }
        }
    }
    return false;
}

void buildgridpath(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::int32_t xstep, std::int32_t zstep,
                   GapRun mode)
{
    const CVector2ui S = path.front();
    const std::int64_t n = xstep != 0 ? std::llabs(xstep) : std::llabs(zstep);
    const std::int64_t sx = xstep < 0 ? -1 : 1;
    const std::int64_t sz = zstep < 0 ? -1 : 1;
    const std::int64_t slope = xstep != 0 ? static_cast<std::int64_t>(zstep) / xstep : 0;
    const std::int64_t intercept = static_cast<std::int64_t>(S.y) - slope * static_cast<std::int64_t>(S.x);
    for (std::int64_t c = 1; c < n; ++c) {
        std::int64_t x = S.x;
        std::int64_t z = static_cast<std::int64_t>(S.y) + c * sz;
        if (xstep != 0) {
            x = static_cast<std::int64_t>(S.x) + c * sx;
            z = slope * x + intercept;
        }
        if (!guidecell(grid, path, x, z, mode))
            return;
    }
}

bool cutatblockingcell(const CWorldGrid& grid, std::vector<CVector2ui>& path)
{
    for (std::size_t k = 0; k < path.size(); ++k) {
        if (!islanecell(cellat(grid, indexof(grid, path[k])).type)) {
            path.resize(k + 1);
            return true;
        }
    }
    return false;
}
