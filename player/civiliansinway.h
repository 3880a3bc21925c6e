#pragma once
// Civilians kept out of the hero's way: the hero never pushes against a civilian; instead the
// civilians leave the grid cell the hero stands in or is about to enter.

#include <cstddef>
#include <cstdint>

#include "geometry/vector.h"

class CScene;
class CWorldGrid;
class CNPC;
struct CLocomotionFrame;

// The grid cell of a world point. Off the grid (or not a number) it is no cell at all and
// matches no civilian.
struct CGridCell {
    bool ongrid = false;
    CVector2ui cell;            // (column, row)
    std::uint32_t index = 0;
};
CGridCell gridcellof(const CWorldGrid& grid, const CVector3f& point);

// Within 200 units (3-D) of each other.
bool withinreach(const CVector3f& a, const CVector3f& b);

// The first living, unalerted civilian standing in the cell of the next position `next`
// within 200 units of `reference`; -1 when none.
std::int32_t npcinplayerway(const CScene& scene, const CVector3f& next, const CVector3f& reference);

// No other civilian heading for `cell` (its current path entry) within 200 units of civilian
// `npc`.
bool npccellfree(const CScene& scene, std::size_t npc, const CVector2ui& cell);

// Moves a walking civilian to a free cell of its path other than `herocell`: forward from its
// path index, then back from 2i - n. True when it moved.
bool movenpcalongpath(CScene& scene, std::size_t npc, const CGridCell& herocell);

// Moves a standing civilian to a free neighbour cell, by the type preference of its cell.
bool movenpctoneighbourcell(CScene& scene, std::size_t npc);

enum class ClearMode {
    perframe,   // living, unalerted civilians; their motions are left alone
    fall,       // every civilian, the moved ones shielding face and head
};

// Moves every civilian in the cell of `point` within 200 units of it to a free cell, or
// removes it when there is none.
void clearcell(CScene& scene, const CVector3f& point, ClearMode mode);

// clearcell at the hero's position.
void clearplayercell(CScene& scene, ClearMode mode);

// The civilian check of a jump or fall after its physics step, `next` the hero's position
// moved by the step: a falling hero clears his cell, a jumping one bumps off. True when the
// frame's locomotion ends here.
bool jumpfallnpccheck(CLocomotionFrame& frame, const CVector3f& next);
