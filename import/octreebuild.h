#pragma once
// The world octree of a level made from its authoring files (and of the sample levels made
// in code): cubes split into eight octants while a node accepts more triangles than the
// limit; leaves list their triangles per model and the objects inside them.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/vector.h"
#include "scene/scene.h"

// The leaf triangle limit the level build uses.
inline constexpr std::uint32_t kOctreeLeafFaces = 1000;
// However many triangles it accepts, a node this deep, or with an edge below the least
// edge, is a leaf: triangles through one point could otherwise be split for ever.
inline constexpr int kOctreeMostDepth = 16;
inline constexpr float kOctreeLeastEdge = 1.0f;
// The most a tree may hold, face entries and nodes together, for each triangle the root
// accepts.
inline constexpr std::uint64_t kOctreeRoomPerFace = 8;

// How a node decides which candidate triangles touch its box.
enum class OctreeTriangleTest {
    clipeach,     // every triangle clipped by the six planes
    boundsfirst,  // triangles whose bounds lie clearly inside or outside the box skip the clip
};

// When a node over the limit is split.
enum class OctreeSplitRule {
    whileseparating,   // not when one child would take all its faces and another any, nor past the room
    bylimit,           // always (within the depth and edge bounds): kept to show ordinary trees are the same
};

// The scene bounds as the model readers leave them: the least box holding the origin and
// every vertex of every world model and door.
void octreescenebounds(const CScene& scene, CVector3f& mincorner, CVector3f& maxcorner);

// The root cube's edge lengths (e, e, e), e the largest extent of the bounds; the cube's
// least corner is `mincorner`.
CVector3f octreerootsize(const CVector3f& mincorner, const CVector3f& maxcorner);

// The root's candidates: one record per world model, in order, listing all its triangles.
std::vector<CScene::COctreeBuilderHelper> octreecandidates(const CScene& scene);

// Builds the tree over the axis-aligned box at `mincorner` of edges `size` and appends its
// nodes to octreenodes_vec, numbered depth first with each node before its children.
// A model whose culling box lies behind a node plane is skipped there; a triangle touching
// the closed box is accepted; up to `limit` accepted triangles make a leaf (also at the
// depth and edge bounds above, and where `rule` finds a split would not separate them or
// would pass the room), more split the node. Leaves list the objects of the nine
// kinds strictly inside them, ascending, and write each item's node and slot. Objects that
// no leaf lists that way (on a face between two leaves) are then listed in the first leaf,
// in node order, whose closed box holds them. Returns the root's index, or -1 when no
// triangle touches the box (nothing is appended then).
std::int32_t buildoctree(CScene& scene, const CVector3f& mincorner, const CVector3f& size,
                         const std::vector<CScene::COctreeBuilderHelper>& candidates, std::uint32_t limit,
                         OctreeTriangleTest test = OctreeTriangleTest::boundsfirst,
                         OctreeSplitRule rule = OctreeSplitRule::whileseparating);

// The whole build as a level needs it: bounds, root cube, candidates, the leaf limit.
std::int32_t buildworldoctree(CScene& scene);

// Empty when the world object's culling box encloses its mesh: every vertex lies within
// half of each non-zero axis of the centre (a little rounding allowed) and nowhere off the
// box along a zero axis. Otherwise a message naming `modelfile`: a box that misses part of
// its model makes that model vanish from the octree, the render lists and collisions.
std::string cullingboxfault(const CModelEx& object, const std::string& modelfile);
