#include "npc/worldgridbuild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scene/scene.h"

// Which cell a position on a cell line falls into, and the grid's side, are settled in
// x87 extended arithmetic; a narrower long double would move them.
static_assert(std::numeric_limits<long double>::digits >= 64, "the grid needs extended precision");
// The memory bound counts a cell's record and its eight neighbour indices within this.
static_assert(sizeof(CCell) + 8 * sizeof(std::uint32_t) <= worldgridcellbytes, "a cell outgrew its estimate");

namespace {

constexpr long double kCellScale = 0.01f;  // deliberately the float constant, 0.0099999998

// Truncation toward zero to 32 bits; NaN and out-of-range give the x86 "integer
// indefinite" value instead of undefined behaviour.
std::int32_t trunc32(long double v)
{
    if (!(v > -2147483649.0L && v < 2147483648.0L))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// World coordinate of grid line k (a cell's lower edge), rounded to a float.
float gridline(float origin, std::uint32_t k)
{
    return static_cast<float>(static_cast<long double>(origin) + static_cast<long double>(k) * 100.0L);
}

void errorbox(const char* text) { platform::messagebox("ERROR", text, platform::BoxIcon::error); }

bool pointinside(const CBox& box, const CVector3f& p)
{
    for (const CPlane& plane : box.planes)
        if (!(plane.distance(p) > 0.0f))
            return false;
    return true;
}

// A corner of the cell inside the box, tried in corner order at the box's height.
bool cellcovered(const CCell& cell, const CBox& box)
{
    for (const CVector2f& corner : cell.corners)
        if (pointinside(box, {corner.x, box.centre.y, corner.y}))
            return true;
    return false;
}

// A covered cell takes the type of the last model over it; an obstacle's record lists it.
void cover(CWorldGrid& grid, std::uint32_t index, const CModelEx& model, CWorldGrid::CObstruction& record)
{
    CCell& cell = grid.cells_vec[index];
    if (!cellcovered(cell, model.modelbox))
        return;
    if (model.worldgriddigit == 2) {
        cell.type = CELL_ZONE;
    } else {
        record.insidecells_vec.push_back(index);
        cell.type = CELL_OBSTACLE;
    }
}

bool isobstacle(const CModelEx& model) { return model.worldgriddigit != 0 && model.worldgriddigit != 1 && model.colltest; }

// --- Footprint of a model box on the grid -------------------------------------------
//
// The corner test reads only the six planes, which the level file stores apart from
// the box's corners, so the footprint is taken from the planes themselves: along each
// grid line z = const (at the box's height) every plane bounds x on one side. The
// bounds are widened well past the float rounding of the test, so they hold every
// corner that can pass it; the test then decides exactly as in the plain build.

struct Span {
    long double lo = -std::numeric_limits<long double>::infinity();
    long double hi = std::numeric_limits<long double>::infinity();
    bool empty = false;
};

Span linespan(const CBox& box, float y, float z, long double xbound)
{
    Span span;
    for (const CPlane& plane : box.planes) {
        const long double nx = plane.unitequation.x;
        const long double ny = plane.unitequation.y;
        const long double nz = plane.unitequation.z;
        const long double d = plane.unitequation.w;
        const long double rest = ny * y + nz * z + d;
        const long double scale = std::fabs(nx) * xbound + std::fabs(ny * y) + std::fabs(nz * z) + std::fabs(d);
        // Unbounded or near float overflow: this plane prunes nothing.
        if (!std::isfinite(nx) || !std::isfinite(rest) || !(scale < 1e30L))
            continue;
        // A float n . p + d errs by a few units of 2^-24 of `scale`; allow far more.
        const long double slack = -(rest + 1e-5L * scale + 1e-30L);
        if (nx > 0.0L)
            span.lo = std::max(span.lo, slack / nx);
        else if (nx < 0.0L)
            span.hi = std::min(span.hi, slack / nx);
        else if (slack >= 0.0L)
            span.empty = true;
    }
    if (span.lo > span.hi)
        span.empty = true;
    return span;
}

// First grid line k in [0, side] whose x is at least v (side + 1 when none).
std::uint32_t firstlineatleast(float origin, std::uint32_t side, long double v)
{
    std::uint32_t lo = 0, hi = side + 1;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (gridline(origin, mid) >= v)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Columns [first, last] of the cells in one row that may have a corner inside the box;
// first > last when none.
struct ColumnRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
};

ColumnRange linecells(const CWorldGrid& grid, const Span& span)
{
    ColumnRange r;
    if (span.empty)
        return r;
    const std::uint32_t kfirst = firstlineatleast(grid.origin.x, grid.side, span.lo);
    const std::uint32_t kend = firstlineatleast(grid.origin.x, grid.side, std::nextafter(span.hi, INFINITY));
    if (kfirst >= kend)
        return r;
    // Lines kfirst .. kend - 1 carry candidate corners; the cells left and right of them.
    r.first = std::max<std::int64_t>(0, static_cast<std::int64_t>(kfirst) - 1);
    r.last = std::min<std::int64_t>(grid.side - 1, static_cast<std::int64_t>(kend) - 1);
    return r;
}

void coverfootprint(CWorldGrid& grid, const CModelEx& model, CWorldGrid::CObstruction& record)
{
    const CBox& box = model.modelbox;
    const std::uint32_t side = grid.side;
    const long double xbound = std::max(std::fabs(static_cast<long double>(gridline(grid.origin.x, 0))),
                                        std::fabs(static_cast<long double>(gridline(grid.origin.x, side))));
    std::vector<ColumnRange> lines(side + 1);
    for (std::uint32_t r = 0; r <= side; ++r)
        lines[r] = linecells(grid, linespan(box, box.centre.y, gridline(grid.origin.y, r), xbound));

    for (std::uint32_t row = 0; row < side; ++row) {
        // A cell's corners lie on its own row line and the next one.
        const ColumnRange& a = lines[row];
        const ColumnRange& b = lines[row + 1];
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        std::int64_t last = -1;
        for (const ColumnRange* r : {&a, &b})
            if (r->first <= r->last) {
                first = std::min(first, r->first);
                last = std::max(last, r->last);
            }
        for (std::int64_t col = first; col <= last; ++col) {
            cover(grid, static_cast<std::uint32_t>(col) + row * side, model, record);
        }
    }
}

void coverall(CWorldGrid& grid, const CModelEx& model, CWorldGrid::CObstruction& record)
{
    for (std::uint32_t index = 0; index < grid.cells_vec.size(); ++index)
        cover(grid, index, model, record);
}

// --- The build ------------------------------------------------------------------------

void laycells(CWorldGrid& grid)
{
    const std::uint32_t side = grid.side;
    grid.cells_vec.reserve(static_cast<std::size_t>(side) * side);
    for (std::uint32_t z = 0; z < side; ++z) {
        const float z0 = gridline(grid.origin.y, z);
        const float z1 = gridline(grid.origin.y, z + 1);
        for (std::uint32_t x = 0; x < side; ++x) {
            CCell& cell = grid.cells_vec.emplace_back();
            cell.aux = 1;
            cell.type = (z == 0 || z == side - 1 || x == 0 || x == side - 1) ? CELL_BORDER : CELL_FREE;
            cell.x = x;
            cell.z = z;
            const float x0 = gridline(grid.origin.x, x);
            const float x1 = gridline(grid.origin.x, x + 1);
            cell.corners = {CVector2f{x0, z1}, CVector2f{x1, z1}, CVector2f{x1, z0}, CVector2f{x0, z0}};
            cell.centre = {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f};

            // Clockwise from the upper left; off-grid positions are left out.
            static constexpr int kOffsets[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0},
                                                   {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
            cell.neighbours_vec.reserve((x == 0 || x == side - 1 ? 2 : 3) * (z == 0 || z == side - 1 ? 2 : 3) - 1);
            for (const auto& o : kOffsets) {
                const std::int64_t nx = static_cast<std::int64_t>(x) + o[0];
                const std::int64_t nz = static_cast<std::int64_t>(z) + o[1];
                if (nx < 0 || nz < 0 || nx >= side || nz >= side)
                    continue;
                cell.neighbours_vec.push_back(static_cast<std::uint32_t>(nx + nz * side));
            }
        }
    }
}

// Every neighbour of the cells listed in `from` whose type is free becomes `ring`, and
// is listed in `to` (first come, first served across records).
void growobstaclering(CWorldGrid& grid, const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to,
                      std::int32_t ring)
{
    for (std::uint32_t index : from)
        for (std::uint32_t n : grid.cells_vec[index].neighbours_vec) {
            CCell& neighbour = grid.cells_vec[n];
            if (neighbour.type == CELL_FREE) {
                to.push_back(n);
                neighbour.type = ring;
            }
        }
}

// Neighbours of every `source` cell whose type is in `targets` become `ring`. A cell
// retyped here never becomes a source of the same pass, so the visiting order is moot.
void growring(CWorldGrid& grid, std::int32_t source, std::initializer_list<std::int32_t> targets, std::int32_t ring)
{
    for (const CCell& cell : grid.cells_vec) {
        if (cell.type != source)
            continue;
        for (std::uint32_t n : cell.neighbours_vec) {
            CCell& neighbour = grid.cells_vec[n];
            if (std::find(targets.begin(), targets.end(), neighbour.type) != targets.end())
                neighbour.type = ring;
        }
    }
}

// Extent of the level along the grid's side: the x edge of the octree root box.
long double rootextent(const CScene& scene)
{
    const CBox& root = scene.octreenodes_vec[0].box;
    return std::fabs(static_cast<long double>(root.corners[5].x) - root.corners[0].x);
}

// Cells per side of the scene's grid. A negative side (NaN or a huge extent) has the bits
// of a huge unsigned one.
std::uint32_t gridside(const CScene& scene)
{
    const std::int64_t side = static_cast<std::int64_t>(trunc32(rootextent(scene) * kCellScale)) + 2;
    return static_cast<std::uint32_t>(side);
}

bool sidefits(std::uint32_t side) { return static_cast<std::uint64_t>(side) * side <= worldgridmaxcells; }

// A number for a message: whole units, or the float's own text when it is not finite.
std::string units(long double v)
{
    if (!std::isfinite(v))
        return v != v ? "nan" : (v < 0 ? "-inf" : "inf");
    char text[64];
    std::snprintf(text, sizeof text, "%.0Lf", v);
    return text;
}

bool build(CScene& scene, bool footprintonly)
{
    CWorldGrid& grid = scene.worldgrid;
    grid = CWorldGrid{};
    scene.gridbuildhelp_vec.clear();
    if (scene.octreenodes_vec.empty())
        return false;

    const std::uint32_t uside = gridside(scene);
    if (!sidefits(uside)) {
        // The grid is refused before any of it is allocated.
        errorbox(worldgridextentfault(scene).c_str());
        return false;
    }
    const CBox& root = scene.octreenodes_vec[0].box;
    const CVector3f& c0 = root.corners[0];

    grid.origin = {c0.x, c0.z};
    grid.origincell = {static_cast<std::uint32_t>(trunc32(static_cast<long double>(c0.x) * kCellScale)),
                       static_cast<std::uint32_t>(trunc32(static_cast<long double>(c0.z) * kCellScale))};
    grid.side = uside;
    try {
        laycells(grid);

        for (const CModelEx& model : scene.models_vec) {
            scene.gridbuildhelp_vec.clear();
            if (!isobstacle(model))
                continue;
            CWorldGrid::CObstruction& record = grid.obstructions_vec.emplace_back();
            if (footprintonly)
                coverfootprint(grid, model, record);
            else
                coverall(grid, model, record);
        }
        // Every first ring is grown before any second one: a cell joins one list only.
        for (CWorldGrid::CObstruction& record : grid.obstructions_vec)
            growobstaclering(grid, record.insidecells_vec, record.ring1cells_vec, CELL_OBSTACLE_RING1);
        for (CWorldGrid::CObstruction& record : grid.obstructions_vec)
            growobstaclering(grid, record.ring1cells_vec, record.ring2cells_vec, CELL_OBSTACLE_RING2);
    } catch (const std::bad_alloc&) {
        grid = CWorldGrid{};
        errorbox("Memory allocation failure. -worldgrid.cells_vec");
        return false;
    }

    growring(grid, CELL_BORDER, {CELL_FREE, CELL_OBSTACLE_RING2, CELL_ZONE}, CELL_BORDER_RING1);
    growring(grid, CELL_BORDER_RING1, {CELL_FREE, CELL_OBSTACLE_RING2, CELL_ZONE}, CELL_BORDER_RING2);
    growring(grid, CELL_ZONE, {CELL_FREE, CELL_OBSTACLE_RING2}, CELL_ZONE_RING1);
    growring(grid, CELL_ZONE_RING1, {CELL_FREE}, CELL_ZONE_RING2);
    return true;
}

}  // namespace

std::string worldgridextentfault(const CScene& scene)
{
    if (scene.octreenodes_vec.empty() || sidefits(gridside(scene)))
        return {};
    // The root box is the cube round every point of the level and the origin: the point
    // farthest from the origin along any axis is the one that makes it this wide.
    std::string owner;
    const char* axis = "x";
    long double farthest = -1.0L;
    long double coordinate = 0.0L;
    const auto visit = [&](const CModel& model, const std::string& what) {
        for (const CVector3f& v : model.verts_vec) {
            const float c[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) {
                const long double d = std::fabs(static_cast<long double>(c[k]));
                if (d > farthest) {
                    farthest = d;
                    coordinate = c[k];
                    axis = k == 0 ? "x" : (k == 1 ? "y" : "z");
                    owner = what;
                }
            }
        }
    };
    for (std::size_t m = 0; m < scene.models_vec.size(); ++m)
        visit(scene.models_vec[m].model,
              "world model " + std::to_string(m) + " \"" + scene.models_vec[m].model.name + "\"");
    for (std::size_t d = 0; d < scene.scenedoors.size(); ++d)
        visit(scene.scenedoors[d].modelex.model,
              "door " + std::to_string(d) + " \"" + scene.scenedoors[d].modelex.model.name + "\"");
    const std::string setby = owner.empty() ? "its octree root box sets it"
                                            : owner + " reaches " + axis + " = " + units(coordinate);
    // Side s holds a level narrower than (s - 1) x 100 units.
    std::uint32_t maxside = 0;
    while (sidefits(maxside + 1))
        ++maxside;
    return "Bad level data: the level is " + units(rootextent(scene)) + " units wide, more than the " +
           std::to_string((maxside - 1) * 100) + " its world grid can hold; " + setby;
}

std::int32_t worldgridcolumn(float position, float origin)
{
    return trunc32((static_cast<long double>(position) - static_cast<long double>(origin)) * kCellScale);
}

bool worldgridcell(const CWorldGrid& grid, float x, float z, std::uint32_t& index)
{
    const std::int64_t column = worldgridcolumn(x, grid.origin.x);
    const std::int64_t row = worldgridcolumn(z, grid.origin.y);
    if (column < 0 || row < 0 || column >= grid.side || row >= grid.side)
        return false;
    const std::uint64_t i = static_cast<std::uint64_t>(column) + static_cast<std::uint64_t>(row) * grid.side;
    if (i >= grid.cells_vec.size())
        return false;
    index = static_cast<std::uint32_t>(i);
    return true;
}

bool buildworldgrid(CScene& scene) { return build(scene, true); }

bool buildworldgridliteral(CScene& scene) { return build(scene, false); }
