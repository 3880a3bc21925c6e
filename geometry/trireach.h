#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "geometry/vector.h"
#include "render/model.h"

// How far one triangle of a mesh reaches: the box round its corners and the ends of its
// three edges, the points a sweep's face, edge and corner tests read. An axis on which any
// of them is not a number holds not-a-number at both ends, so no comparison leaves it out.
struct CTriReach {
    CVector3f lo, hi;
};

// The reach of one triangle, worked out from the mesh as it stands.
CTriReach trireach(const CModel& mesh, std::uint32_t triangle);

// True when the reach lies wholly beyond one face of the box lo .. hi: below its low corner
// or above its high one along one axis.
inline bool reachoutside(const CTriReach& reach, const CVector3f& lo, const CVector3f& hi)
{
    return reach.hi.x < lo.x || reach.hi.y < lo.y || reach.hi.z < lo.z || reach.lo.x > hi.x || reach.lo.y > hi.y ||
           reach.lo.z > hi.z;
}

// The reach of every triangle of a mesh, worked out once when the level is loaded and again
// whenever the mesh moves (a door's swing), so that a sweep's early reject reads it instead of
// walking each triangle's corners and edges. It is derived from the mesh it sits beside:
// copies and moves carry it along with that mesh, and it never tells two objects apart.
class CTriReachTable {
public:
    void build(const CModel& mesh);
    void clear() { reach_vec.clear(); }
    // One entry per triangle of `mesh`, or null when the table was not built for a mesh of
    // that many triangles (an object made in code and never loaded).
    const CTriReach* of(const CModel& mesh) const
    {
        return !reach_vec.empty() && reach_vec.size() == mesh.trifaces_vec.size() ? reach_vec.data() : nullptr;
    }
    // The triangle's reach from the table, or measured when the table is not built for `mesh`.
    CTriReach at(const CModel& mesh, std::uint32_t triangle) const
    {
        const CTriReach* table = of(mesh);
        return table ? table[triangle] : trireach(mesh, triangle);
    }

    friend bool operator==(const CTriReachTable&, const CTriReachTable&) { return true; }

private:
    std::vector<CTriReach> reach_vec;
};
