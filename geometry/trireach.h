#pragma once
#include <cstdint>
#include <vector>
#include "geometry/vector.h"

class CModel;

// How far one triangle of a mesh reaches: the box round its corners and the ends of its
// three edges, the points a sweep's face, edge and corner tests read. An axis on which any
// of them is not a number holds not-a-number at both ends, so no comparison leaves it out.
struct CTriReach {
    CVector3f lo, hi;
};

// The reach of one triangle, worked out from the mesh as it stands.
CTriReach trireach(const CModel& mesh, std::uint32_t triangle);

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
    const CTriReach* of(const CModel& mesh) const;
    const std::vector<CTriReach>& entries() const { return reach_vec; }

    friend bool operator==(const CTriReachTable&, const CTriReachTable&) { return true; }

private:
    std::vector<CTriReach> reach_vec;
};
