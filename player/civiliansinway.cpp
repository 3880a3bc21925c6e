/*
 * Finds civilians by grid cell and distance, and shifts them out of a cell the hero needs. A
 * civilian counts when its currentcell is the cell of the point asked about and it stands within
 * reach. clearcell sends each one it concerns to movenpcalongpath or movenpctoneighbourcell and
 * erases it if that fails; both take only cells that npccellfree finds nobody else heading for. A
 * successful move has to keep position, currentcell and the path entry at pathindex in agreement,
 * since later searches read all three. jumpfallnpccheck applies this to a hero in the air.
 */
#include "player/civiliansinway.h"

#include <array>

#include "npc/npcpopulation.h"
#include "npc/worldgridbuild.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

// The square of the 200-unit reach, compared with squared lengths so that no root is needed.
constexpr float kReachSq = 40000.0f;

bool samecell(const CVector2ui& a, const CVector2ui& b) { return a.x == b.x && a.y == b.y; }

bool isdead(const CAnimModel& m) { return m.flags[CAnimModel::flag_isdead] != 0; }
bool isalerted(const CAnimModel& m) { return m.flags[CAnimModel::flag_isalerted] != 0; }

// The grid index of a cell given by its coordinates; false off the grid.
bool cellindex(const CWorldGrid& grid, const CVector2ui& cell, std::uint32_t& index)
{
    if (cell.x >= grid.side || cell.y >= grid.side)
        return false;
    // Multiplied in 64 bits so that a large grid can't wrap round to a valid index. On failure
    // `index` is left as it was.
    const std::uint64_t i = static_cast<std::uint64_t>(cell.y) * grid.side + cell.x;
    if (i >= grid.cells_vec.size())
        return false;
    index = static_cast<std::uint32_t>(i);
    return true;
}

// Sets the civilian's x and z to the centre of `cell` (its height stays).
void placeatcentre(CNPC& npc, const CCell& cell)
{
    // The cell centre is two-dimensional: its y is the world's z. currentcell is not updated here,
    // so the caller has to set it.
    npc.animmodel.position.x = cell.centre.x;
    npc.animmodel.position.z = cell.centre.y;
}

// Neighbour types a standing civilian may move to, by its own cell's type, most wanted first.
std::array<std::int32_t, 4> celltypepreference(std::int32_t type)
{
    // The order matters: the caller tries all neighbours of the first type before it looks at the
    // second.
    switch (type) {
    case CELL_FREE: return {CELL_FREE, CELL_OBSTACLE_RING2, CELL_ZONE_RING2, CELL_BORDER_RING2};
    case CELL_ZONE: return {CELL_ZONE_RING1, CELL_ZONE_RING2, CELL_OBSTACLE_RING2, CELL_FREE};
    case CELL_BORDER_RING2: return {CELL_BORDER_RING2, CELL_OBSTACLE_RING2, CELL_ZONE_RING2, CELL_FREE};
    case CELL_ZONE_RING2: return {CELL_ZONE_RING2, CELL_OBSTACLE_RING2, CELL_BORDER_RING2, CELL_FREE};
    default: return {CELL_OBSTACLE_RING2, CELL_ZONE_RING2, CELL_BORDER_RING2, CELL_FREE};
    }
}

}  // namespace

CGridCell gridcellof(const CWorldGrid& grid, const CVector3f& point)
{
    CGridCell result;
    std::uint32_t index = 0;
    if (!worldgridcell(grid, point.x, point.z, index))
        return result;
    result.ongrid = true;
    result.index = index;
    // Cells are stored row by row: with side 10, index 23 is column 3, row 2.
    result.cell = {index % grid.side, index / grid.side};
    return result;
}

// The comparison is strict: two points exactly 200 apart are out of reach.
bool withinreach(const CVector3f& a, const CVector3f& b) { return lengthsq(a - b) < kReachSq; }

std::int32_t npcinplayerway(const CScene& scene, const CVector3f& next, const CVector3f& reference)
{
    // The cell comes from `next` but the distance is measured from `reference`, so a caller can
    // look ahead while measuring from where the hero stands now.
    const CGridCell cell = gridcellof(scene.worldgrid, next);
    if (!cell.ongrid)
        return -1;
    for (std::size_t i = 0; i < scene.NPCs_vec.size(); ++i) {
        const CNPC& npc = scene.NPCs_vec[i];
        if (isdead(npc.animmodel) || isalerted(npc.animmodel))
            continue;
        if (samecell(npc.currentcell, cell.cell) && withinreach(npc.animmodel.position, reference))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool npccellfree(const CScene& scene, std::size_t npc, const CVector2ui& cell)
{
    const CVector3f& position = scene.NPCs_vec[npc].animmodel.position;
    for (std::size_t m = 0; m < scene.NPCs_vec.size(); ++m) {
        const CNPC& other = scene.NPCs_vec[m];
        if (m == npc || other.path_vec.empty())
            continue;
        // What counts is the cell the other one is heading for, not the one it stands in. The
        // distance is taken between the two civilians, not to the cell, and dead or alerted ones
        // with a path block it too.
        const CVector2ui& heading = other.path_vec[static_cast<std::size_t>(other.pathindex)];
        if (samecell(heading, cell) && withinreach(other.animmodel.position, position))
            return false;
    }
    return true;
}

bool movenpcalongpath(CScene& scene, std::size_t npc, const CGridCell& herocell)
{
    CNPC& j = scene.NPCs_vec[npc];
    const std::int64_t n = static_cast<std::int64_t>(j.path_vec.size());
    const std::int64_t i = j.pathindex;
    // With 5 entries and pathindex 3 the entries are tried in the order 3, 4, 1, 0. The current
    // entry comes first because a walker may not have reached it yet. An empty path fails at once.
    for (std::int64_t k = 0; k < n; ++k) {
        // Past the end forward, back from 2i - n; steps left over bring nothing new.
        std::int64_t candidate = 0;
        if (i + k < n)
            candidate = i + k;
        else if (i - k >= 0)
            candidate = i - k;
        else
            continue;
        const CVector2ui& cell = j.path_vec[static_cast<std::size_t>(candidate)];
        std::uint32_t index = 0;
        if (!cellindex(scene.worldgrid, cell, index))
            continue;
        if ((herocell.ongrid && samecell(cell, herocell.cell)) || !npccellfree(scene, npc, cell))
            continue;
        j.pathindex = static_cast<std::int32_t>(candidate);
        placeatcentre(j, scene.worldgrid.cells_vec[index]);
        j.currentcell = cell;
        return true;
    }
    return false;
}

bool movenpctoneighbourcell(CScene& scene, std::size_t npc)
{
    CNPC& j = scene.NPCs_vec[npc];
    const CWorldGrid& grid = scene.worldgrid;
    std::uint32_t own = 0;
    // The starting cell is the current path entry, not currentcell; without a path there is
    // nothing to start from and the move fails.
    if (j.path_vec.empty() || !cellindex(grid, j.path_vec[static_cast<std::size_t>(j.pathindex)], own))
        return false;
    const CCell& c = grid.cells_vec[own];
    for (std::int32_t type : celltypepreference(c.type)) {
        for (std::uint32_t neighbour : c.neighbours_vec) {
            const CCell& candidate = grid.cells_vec[neighbour];
            const CVector2ui coords{neighbour % grid.side, neighbour / grid.side};
            if (candidate.type != type || !npccellfree(scene, npc, coords))
                continue;
            placeatcentre(j, candidate);
            const CGridCell moved = gridcellof(grid, j.animmodel.position);
            const CVector2ui cell = moved.ongrid ? moved.cell : coords;
            // The path entry is rewritten too, because npccellfree reads it: otherwise another
            // civilian could be sent into this same cell.
            j.path_vec[static_cast<std::size_t>(j.pathindex)] = cell;
            j.currentcell = cell;
            return true;
        }
    }
    return false;
}

void clearcell(CScene& scene, const CVector3f& point, ClearMode mode)
{
    const CGridCell cell = gridcellof(scene.worldgrid, point);
    if (!cell.ongrid)
        return;
    // The list shrinks as civilians are removed: its size is read anew every step.
    for (std::size_t i = 0; i < scene.NPCs_vec.size();) {
        CNPC& npc = scene.NPCs_vec[i];
        bool concerned = samecell(npc.currentcell, cell.cell) && withinreach(npc.animmodel.position, point);
        // In fall mode this filter is skipped, so dead and alerted civilians in the cell are moved
        // or erased as well.
        if (mode == ClearMode::perframe)
            concerned = concerned && !isalerted(npc.animmodel) && !isdead(npc.animmodel);
        if (!concerned) {
            ++i;
            continue;
        }
        // Walkers have a path to move along; the others are shifted to a neighbouring cell.
        const bool moved =
            npc.properties.iswalker != 0 ? movenpcalongpath(scene, i, cell) : movenpctoneighbourcell(scene, i);
        if (!moved) {
            // The next civilian has taken this place: it is examined next.
            erasenpc(scene, i);
            continue;
        }
        // Only civilians that were moved get here, since an erased one has already left through
        // the continue.
        if (mode == ClearMode::fall)
            switchupperbodynow(scene.NPCs_vec[i].animmodel, SHIELDFACEANDHEAD);
        ++i;
    }
}

void clearplayercell(CScene& scene, ClearMode mode) { clearcell(scene, scene.hero.position, mode); }

bool jumpfallnpccheck(CLocomotionFrame& frame, const CVector3f& next)
{
    const std::int32_t found = npcinplayerway(frame.scene, next, next);
    if (found < 0)
        return false;
    if (frame.legs == ST_FALLING || frame.legs == HA_HANG_WHENFALLING) {
        // Clearing may erase civilians and shift the list, so `found` must not be used as an index
        // after this call.
        clearplayercell(frame.scene, ClearMode::fall);
        // The civilian was found ahead, in the cell of `next`: when the hero's own cell was
        // another one it is still there, and the hero would hang in the air behind it.
        if (npcinplayerway(frame.scene, next, next) >= 0)
            clearcell(frame.scene, next, ClearMode::fall);
        return true;
    }
    switchmotionnow(frame, ST_BUMPONJUMP, posture_standing, UpperSwitch::instep, false);
    // Nothing has been erased on this branch, so `found` still names the civilian that was hit.
    switchupperbodynow(frame.scene.NPCs_vec[static_cast<std::size_t>(found)].animmodel, SHIELDFACEANDHEAD);
    return true;
}
