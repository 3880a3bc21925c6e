/*
 * Grows a path of grid cells along a straight line and bends it onto lane cells where the line
 * can't be walked. The line is fixed by the path's first cell and the direction, while each new
 * cell is judged against the path's last one, so the path may wander and still return to the line.
 * A finished path can then be shortened at its first blocked cell, by rules that differ for
 * walking and standing. The path vector carries the state between the steps.
 */
#include "npc/npcpath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr int kRevisitWindow = 8;
constexpr int kDetourSteps = 10;

// The cell at column x, row z; false off the grid. Signed 64 bits: a slope times a column
// leaves the 32-bit range on a large grid.
bool cellat(const CWorldGrid& grid, std::int64_t x, std::int64_t z, std::uint32_t& index)
{
    if (x < 0 || z < 0 || x >= grid.side || z >= grid.side)
        return false;
    // Computed in 64 bits so the product can't wrap: with side 100, column 5 and row 2 give 205.
    // The size check below also refuses a cell inside the square but beyond a shorter cell list.
    const std::uint64_t i = static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(z) * grid.side;
    if (i >= grid.cells_vec.size())
        return false;
    index = static_cast<std::uint32_t>(i);
    return true;
}

bool pathcell(const CWorldGrid& grid, const CVector2ui& cell, std::uint32_t& index)
{
    // A path entry keeps in y the row that the cell itself calls z.
    return cellat(grid, cell.x, cell.y, index);
}

void appendcell(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::uint32_t index)
{
    // The index is used without a test, so callers must have checked it.
    const CCell& cell = grid.cells_vec[index];
    path.push_back({cell.x, cell.z});
}

// Neighbour types a lane step tries, by the type of the cell it starts from.
const std::array<std::int32_t, 4>* lanepreference(std::int32_t type)
{
    // A free cell prefers further free cells; a second-ring cell stays in its own kind of ring
    // first and takes a free cell last.
    static constexpr std::array<std::int32_t, 4> fromfree{CELL_FREE, CELL_OBSTACLE_RING2, CELL_ZONE_RING2,
                                                          CELL_BORDER_RING2};
    static constexpr std::array<std::int32_t, 4> fromring2{CELL_OBSTACLE_RING2, CELL_ZONE_RING2, CELL_BORDER_RING2,
                                                           CELL_FREE};
    static constexpr std::array<std::int32_t, 4> fromborder2{CELL_BORDER_RING2, CELL_OBSTACLE_RING2, CELL_ZONE_RING2,
                                                             CELL_FREE};
    static constexpr std::array<std::int32_t, 4> fromzone2{CELL_ZONE_RING2, CELL_OBSTACLE_RING2, CELL_BORDER_RING2,
                                                           CELL_FREE};
    switch (type) {
    case CELL_FREE: return &fromfree;
    case CELL_OBSTACLE_RING2: return &fromring2;
    case CELL_BORDER_RING2: return &fromborder2;
    case CELL_ZONE_RING2: return &fromzone2;
    default: return nullptr;
    }
}

bool isblocked(std::int32_t type, bool walker)
{
    // The first three types block everyone, the next three only walkers, so a standing civilian
    // may keep a zone cell.
    switch (type) {
    case CELL_BORDER:
    case CELL_OBSTACLE:
    case CELL_BORDER_RING1: return true;
    case CELL_OBSTACLE_RING1:
    case CELL_ZONE:
    case CELL_ZONE_RING1: return walker;
    default: return false;
    }
}

bool inrecentcells(const CWorldGrid& grid, const std::vector<CVector2ui>& path, std::uint32_t index)
{
    // A path shorter than the window is searched whole. The window keeps lane steps from turning
    // straight back, yet a long path may cross its older cells again.
    const std::size_t k = std::min<std::size_t>(kRevisitWindow, path.size());
    for (std::size_t j = path.size() - k; j < path.size(); ++j) {
        const std::uint64_t recent = static_cast<std::uint64_t>(path[j].x) + static_cast<std::uint64_t>(path[j].y) * grid.side;
        if (recent == index)
            return true;
    }
    return false;
}

// Whole-number line from (x0, z0) with step (dx, dz): the cell of step i.
struct Line {
    std::int64_t x0 = 0, z0 = 0, dx = 0, dz = 0, sign = 1, slope = 0, offset = 0, reach = 0;

    Line(std::int64_t fromx, std::int64_t fromz, std::int64_t stepx, std::int64_t stepz)
        : x0(fromx), z0(fromz), dx(stepx), dz(stepz), sign(stepx < 0 ? -1 : 1)
    {
        // The slope is a whole-number quotient cut toward zero. Steps (600, 800) give slope 1 over
        // 600 columns, (800, 600) give slope 0, a run along one row, and (300, 950) give slope 3,
        // which leaves rows between successive cells for join to fill.
        if (dx != 0) {
            slope = dz / dx;
            offset = z0 - slope * x0;
            reach = dx < 0 ? -dx : dx;
        } else {
            reach = dz < 0 ? -dz : dz;
        }
    }
    void cell(std::int64_t i, std::int64_t& x, std::int64_t& z) const
    {
        // Without a column step the line runs along z. If both steps are 0 the reach is 0 too, and
        // the loops over the line don't run.
        if (dx == 0) {
            x = x0;
            z = dz > 0 ? z0 + i : z0 - i;
        } else {
            x = x0 + i * sign;
            z = slope * x + offset;
        }
    }
};

// trunc(1000 x component) in single precision; a non-number or a huge value gives no step.
std::int64_t linestep(float component)
{
    const float v = 1000.0f * component;
    // Written as a negated less-than because a comparison with a non-number is false, so such a
    // value leaves here before the cast.
    if (!(std::fabs(v) < 2147483648.0f))
        return 0;
    return static_cast<std::int64_t>(v);
}

// Only `ended` stops buildstraightpath; after the other two it goes on with its next line cell.
enum class Joined { yes, detoured, ended };

// Joins the path's end to the line cell S it does not touch: the cells in between when all
// are lanes, else lane steps until S is reached (ten other cells end the walk).
Joined join(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::uint32_t s, PathBridge bridge)
{
    const CVector2ui last = path.back();
    const CCell& target = grid.cells_vec[s];
    // When the path's end already is S, the reach is 0: nothing is added and the answer is yes.
    const Line gap(last.x, last.y, static_cast<std::int64_t>(target.x) - last.x,
                   static_cast<std::int64_t>(target.z) - last.y);
    const std::size_t before = path.size();
    bool lanes = true;
    // The loop stops short of S, so a bridge of lanes ends on the cell before it.
    for (std::int64_t j = bridge == PathBridge::fromlast ? 0 : 1; j < gap.reach; ++j) {
        std::int64_t x = 0, z = 0;
        gap.cell(j, x, z);
        std::uint32_t index = 0;
        if (!cellat(grid, x, z, index) || !islanecell(grid.cells_vec[index].type)) {
            lanes = false;
            break;
        }
        appendcell(grid, path, index);
    }
    if (lanes)
        return Joined::yes;
    // Takes back the bridge cells added before the non-lane was met, so the detour starts from the
    // old end.
    path.resize(before);
    for (int counted = 0; counted < kDetourSteps;) {
        std::uint32_t appended = 0;
        // A lane step that finds no cell also counts as detoured, leaving the path wherever it
        // stopped.
        if (!appendlanestep(grid, path, appended) || appended == s)
            return Joined::detoured;
        ++counted;
    }
    return Joined::ended;
}

}  // namespace

bool islanecell(std::int32_t type)
{
    return type == CELL_FREE || type == CELL_OBSTACLE_RING2 || type == CELL_BORDER_RING2 || type == CELL_ZONE_RING2;
}

bool appendlanestep(const CWorldGrid& grid, std::vector<CVector2ui>& path, std::uint32_t& appended)
{
    std::uint32_t last = 0;
    if (path.empty() || !pathcell(grid, path.back(), last))
        return false;
    const CCell& from = grid.cells_vec[last];
    const std::array<std::int32_t, 4>* preference = lanepreference(from.type);
    if (preference == nullptr)
        return false;
    // Type order outweighs neighbour order: from a free cell, a free neighbour listed last beats
    // an obstacle-ring cell listed first. Neighbour indices are used unchecked, so the grid must
    // hold valid ones.
    for (std::int32_t type : *preference) {
        for (std::uint32_t n : from.neighbours_vec) {
            if (grid.cells_vec[n].type != type || inrecentcells(grid, path, n))
                continue;
            appendcell(grid, path, n);
            appended = n;
            return true;
        }
    }
    return false;
}

void buildstraightpath(const CWorldGrid& grid, std::vector<CVector2ui>& path, const CVector3f& direction,
                       PathBridge bridge)
{
    if (path.empty())
        return;
    // Anchored at the front, not the back: detours don't shift the line.
    const Line line(path.front().x, path.front().y, linestep(direction.x), linestep(direction.z));
    for (std::int64_t i = 1; i < line.reach; ++i) {
        std::int64_t x = 0, z = 0;
        line.cell(i, x, z);
        std::uint32_t s = 0;
        std::uint32_t appended = 0;
        // Each blocked line cell buys one lane step while i moves on, so going round an obstacle
        // uses up the line's length.
        if (!cellat(grid, x, z, s) || isblocked(grid.cells_vec[s].type, true)) {
            if (!appendlanestep(grid, path, appended))
                return;
            continue;
        }
        if (!islanecell(grid.cells_vec[s].type))
            continue;
        std::uint32_t last = 0;
        const bool touching = pathcell(grid, path.back(), last) &&
                              std::find(grid.cells_vec[last].neighbours_vec.begin(),
                                        grid.cells_vec[last].neighbours_vec.end(), s) !=
                                  grid.cells_vec[last].neighbours_vec.end();
        if (touching) {
            appendcell(grid, path, s);
            continue;
        }
        if (join(grid, path, s, bridge) == Joined::ended)
            return;
    }
}

bool cutpath(const CWorldGrid& grid, std::vector<CVector2ui>& path, bool walker)
{
    for (std::size_t k = 0; k < path.size(); ++k) {
        std::uint32_t index = 0;
        if (!pathcell(grid, path[k], index) || !isblocked(grid.cells_vec[index].type, walker))
            continue;
        // The blocked cell stays as the new end: a block at index 3 leaves 4 cells. The answer is
        // true even if that cell already was the last one.
        path.resize(k + 1);
        return true;
    }
    return false;
}
