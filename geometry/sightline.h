#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "geometry/trireach.h"
#include "geometry/vector.h"

class CScene;
struct CBox;
struct CTriangle;

// Whether a straight line passes through a face the game collides with: a face of a
// collision-tested world model (`colltest`) or of a collision-tested door where its swing has
// put it, so a shut door blocks and an open one does not. The fixed view's line of sight and
// the movement hints' ways ask the same question here. World faces are found through the
// octree's leaves; every triangle's reach is tested against the line's box before the triangle
// (its corners, in a level made in code without the reach tables the load works out).

// The segment a-b: its middle and half its run, as the triangle test takes it, and the box
// round it. A triangle whose corners all lie beyond the box along one axis is not crossed.
struct CSightLine {
    CSightLine(const CVector3f& a, const CVector3f& b);
    CVector3f a, b, middle, half, lo, hi;
};

// An octree leaf and the box aligned with the world's axes round its cube.
struct CSightLeaf {
    CVector3f lo, hi;
    std::uint32_t node = 0;
};

// The box aligned with the world's axes round an oriented box, from its centre and axes.
void boxreach(const CBox& box, CVector3f& lo, CVector3f& hi);

// Whether the boxes lo..hi lie apart along one axis (touching is not apart).
inline bool boxesapart(const CVector3f& alo, const CVector3f& ahi, const CVector3f& blo, const CVector3f& bhi)
{
    return ahi.x < blo.x || alo.x > bhi.x || ahi.y < blo.y || alo.y > bhi.y || ahi.z < blo.z || alo.z > bhi.z;
}

// The line is blocked by a world face listed in one of `leaves` or by a door. Every triangle
// looked at is counted in `facesread` when given.
bool sightblockedamong(const CScene& scene, const std::vector<CSightLeaf>& leaves, const CSightLine& line,
                       std::size_t* facesread = nullptr);

// The same question with the leaves found down the octree from its root: those whose cubes
// the line's box meets.
bool sightblocked(const CScene& scene, const CVector3f& a, const CVector3f& b, std::size_t* facesread = nullptr);

// The faces of `sightblockedamong` that reach into one box, gathered once into square cells of
// the ground plan, for many short lines near one place (the movement hints ask hundreds in a
// frame round the hero, where a leaf lists thousands of faces): a line reads only the faces of
// the cells its box covers, each once. Gathered again whenever the world moves (every frame);
// the lists keep their room, so a gather allocates nothing once grown.
class CSightFaces {
public:
    // The faces of `leaves` and of the doors whose reach meets lo..hi.
    void gather(const CScene& scene, const std::vector<CSightLeaf>& leaves, const CVector3f& lo, const CVector3f& hi);
    // The answer of `sightblockedamong` over the leaves gathered from; a line reaching out of
    // the box is answered by it.
    bool blocked(const CScene& scene, const std::vector<CSightLeaf>& leaves, const CSightLine& line,
                 std::size_t* facesread = nullptr) const;

private:
    struct Face {
        CTriReach reach;
        const CTriangle* triangle = nullptr;
        std::uint8_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // its first and last cells along each axis
    };
    static constexpr int kCells = 20;  // along each axis of the ground plan
    void cellsof(const CVector3f& lo, const CVector3f& hi, int& x0, int& z0, int& x1, int& z1) const;

    CVector3f lo_, hi_;
    float perx_ = 1.0f, perz_ = 1.0f;  // cells a unit
    bool gathered_ = false;
    std::vector<Face> faces_;
    std::vector<std::uint32_t> cellstart_, cellfaces_;
};
