/*
 * Converts a navigation grid to and from one packed byte image, and moves that image to and from
 * disk. Saving encodes the grid in memory and then writes it atomically; loading reads the whole
 * file, then rebuilds and checks the grid. The encoder, the decoder with its helpers, the size
 * constants and worldgbnfilesize all depend on the same field order and widths, so a change to a
 * record must be made in each. Cells come before obstructions because their count bounds every
 * index list.
 */
#include "scene/worldgridfile.h"

#include <cstdio>

#include "base/bytes.h"
#include "geometry/geometryio.h"
#include "npc/worldgridbuild.h"
#include "platform/platform.h"

namespace {

// Four 4-byte fields, the neighbour count, the centre and four corners: 16 + 4 + 8 + 32 = 60.
constexpr std::size_t kCellBytes = 60;         // a cell without neighbours
constexpr std::size_t kObstructionBytes = 16;  // four empty lists
// Two 4-byte values and four 8-byte pairs: 8 + 32 = 40. An edge holds no list, so its size is
// fixed.
constexpr std::size_t kEdgeBytes = 40;

std::string gridpath(const std::string& leveldirectory) { return leveldirectory + "/world.gbn"; }

void errorbox(const std::string& text) { platform::messagebox("ERROR", text, platform::BoxIcon::error); }

void putindices(ByteWriter& w, const std::vector<std::uint32_t>& list)
{
    w.u32(static_cast<std::uint32_t>(list.size()));
    for (std::uint32_t v : list)
        w.u32(v);
}

// A list of cell indices, each below `cells`.
bool getindices(ByteReader& r, std::vector<std::uint32_t>& list, std::uint32_t cells)
{
    std::uint32_t n = 0;
    if (r.count(n, 4, worldgridmaxcells) != ByteReader::CountResult::ok)
        return false;
    list.resize(n);
    // The bound is the total cell count, not the cells decoded so far, so a neighbour may point
    // ahead to a cell still to be read.
    for (std::uint32_t& v : list)
        if (!r.u32(v) || v >= cells)
            return false;
    return true;
}

bool getcell(ByteReader& r, CCell& cell, std::uint32_t side, std::uint32_t cells)
{
    if (!r.u32(cell.x) || !r.u32(cell.z) || !r.i32(cell.aux) || !r.i32(cell.type))
        return false;
    if (cell.x >= side || cell.z >= side || cell.type < CELL_BORDER || cell.type > CELL_ZONE_RING2)
        return false;
    // The operands of && run left to right and stop at the first failure, so their order here is
    // the order of the fields in the file.
    return getindices(r, cell.neighbours_vec, cells) && readvec2f(r, cell.centre) && readvec2f(r, cell.corners[0]) &&
           readvec2f(r, cell.corners[1]) && readvec2f(r, cell.corners[2]) && readvec2f(r, cell.corners[3]);
}

bool getobstruction(ByteReader& r, CWorldGrid::CObstruction& o, std::uint32_t cells)
{
    if (!getindices(r, o.insidecells_vec, cells) || !getindices(r, o.ring1cells_vec, cells) ||
        !getindices(r, o.ring2cells_vec, cells))
        return false;
    std::uint32_t e = 0;
    // The ceiling keeps e * kEdgeBytes within 32 bits.
    if (r.count(e, kEdgeBytes, UINT32_MAX / kEdgeBytes) != ByteReader::CountResult::ok)
        return false;
    o.edgedata_vec.resize(e);
    for (CWorldGrid::CObstruction::CEdgeData& edge : o.edgedata_vec)
        if (!r.u32(edge.value0) || !r.u32(edge.value1) || !readvec2f(r, edge.point0) || !readvec2f(r, edge.point1) ||
            !readvec2ui(r, edge.cell0) || !readvec2ui(r, edge.cell1))
            return false;
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodeworldgrid(const CWorldGrid& grid)
{
    ByteWriter w;
    // The size is exact, so the buffer does not have to grow while the records are appended.
    w.data().reserve(static_cast<std::size_t>(worldgbnfilesize(grid)));
    w.u32(grid.side);
    writevec2f(w, grid.origin);
    writevec2ui(w, grid.origincell);
    w.u32(static_cast<std::uint32_t>(grid.cells_vec.size()));
    for (const CCell& cell : grid.cells_vec) {
        w.u32(cell.x);
        w.u32(cell.z);
        w.i32(cell.aux);
        w.i32(cell.type);
        putindices(w, cell.neighbours_vec);
        writevec2f(w, cell.centre);
        for (const CVector2f& corner : cell.corners)
            writevec2f(w, corner);
    }
    w.u32(static_cast<std::uint32_t>(grid.obstructions_vec.size()));
    for (const CWorldGrid::CObstruction& o : grid.obstructions_vec) {
        putindices(w, o.insidecells_vec);
        putindices(w, o.ring1cells_vec);
        putindices(w, o.ring2cells_vec);
        w.u32(static_cast<std::uint32_t>(o.edgedata_vec.size()));
        for (const CWorldGrid::CObstruction::CEdgeData& edge : o.edgedata_vec) {
            w.u32(edge.value0);
            w.u32(edge.value1);
            writevec2f(w, edge.point0);
            writevec2f(w, edge.point1);
            writevec2ui(w, edge.cell0);
            writevec2ui(w, edge.cell1);
        }
    }
    // data() refers to the writer's own buffer; without the move the return would copy the whole
    // image.
    return std::move(w.data());
}

bool decodeworldgrid(const std::vector<std::uint8_t>& bytes, CWorldGrid& grid)
{
    ByteReader r(bytes);
    CWorldGrid g;
    if (!r.u32(g.side) || !readvec2f(r, g.origin) || !readvec2ui(r, g.origincell))
        return false;
    std::uint32_t n = 0;
    // The square test after this multiplies in 64 bits: a side of 65536 would wrap to 0 in 32 bits
    // and match an empty cell list.
    if (r.count(n, kCellBytes, worldgridmaxcells) != ByteReader::CountResult::ok)
        return false;
    // Readers find a cell as column + row x side: the cells must be exactly the square.
    if (static_cast<std::uint64_t>(g.side) * g.side != n)
        return false;
    g.cells_vec.resize(n);
    for (CCell& cell : g.cells_vec)
        if (!getcell(r, cell, g.side, n))
            return false;
    std::uint32_t m = 0;
    if (r.count(m, kObstructionBytes, UINT32_MAX / kObstructionBytes) != ByteReader::CountResult::ok)
        return false;
    g.obstructions_vec.resize(m);
    for (CWorldGrid::CObstruction& o : g.obstructions_vec)
        if (!getobstruction(r, o, n))
            return false;
    // Bytes past the last record mean the file is not what was written.
    if (!r.ok() || r.remaining() != 0)
        return false;
    // Decoding fills the local g, and the caller's grid is touched only here, after the last check
    // has passed.
    grid = std::move(g);
    return true;
}

bool writeworldgbn(const std::string& leveldirectory, const CWorldGrid& grid)
{
    if (writefileatomic(gridpath(leveldirectory), encodeworldgrid(grid)))
        return true;
    errorbox("Cannot open output bin file.");
    return false;
}

bool loadworldgbn(const std::string& leveldirectory, CWorldGrid& grid)
{
    const std::string path = gridpath(leveldirectory);
    std::vector<std::uint8_t> bytes;
    // A file that cannot be read stays on disk; only one that was read and failed to decode is
    // removed.
    if (!readwholefile(path, bytes)) {
        errorbox("Cannot open output bin file.");
        return false;
    }
    if (decodeworldgrid(bytes, grid))
        return true;
    // A damaged grid is dropped, so the installation bakes it anew at the next start.
    std::remove(path.c_str());
    errorbox("The world grid file " + path + " is damaged; it will be rebuilt at the next start.");
    return false;
}

double bytesize(const CWorldGrid& grid)
{
    // Side, origin and origin cell: 4 + 8 + 8 = 20. Each cell then adds 56, its 60 bytes less the
    // neighbour count.
    double size = 20.0;
    for (const CCell& cell : grid.cells_vec)
        size += 56.0 + 4.0 * static_cast<double>(cell.neighbours_vec.size());
    for (const CWorldGrid::CObstruction& o : grid.obstructions_vec)
        size += 4.0 * static_cast<double>(o.insidecells_vec.size() + o.ring1cells_vec.size() + o.ring2cells_vec.size()) +
                40.0 * static_cast<double>(o.edgedata_vec.size());
    return size;
}

std::uint64_t worldgbnfilesize(const CWorldGrid& grid)
{
    // The 20 bytes of fixed fields plus the two record counts. Four cells with two neighbours each
    // and no obstructions give 28 + 4 * (60 + 8) = 300, where bytesize gives 276.
    std::uint64_t size = 28;
    for (const CCell& cell : grid.cells_vec)
        size += kCellBytes + 4 * static_cast<std::uint64_t>(cell.neighbours_vec.size());
    for (const CWorldGrid::CObstruction& o : grid.obstructions_vec)
        size += kObstructionBytes +
                4 * static_cast<std::uint64_t>(o.insidecells_vec.size() + o.ring1cells_vec.size() + o.ring2cells_vec.size()) +
                kEdgeBytes * static_cast<std::uint64_t>(o.edgedata_vec.size());
    return size;
}
