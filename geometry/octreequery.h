#pragma once
#include <cstdint>
#include <vector>
#include "geometry/box.h"
#include "geometry/vector.h"

class CScene;
class CAnimModel;
struct CModelEx;

// Spatial questions about oriented boxes used as six-plane volumes (planes facing inward),
// answered against the level's octree. Pure queries: apart from the scene's `querybox` and
// the caller's node list nothing is written. A level without octree nodes has nothing in
// it: no leaf is collected and every volume is free.

// Rebuilds the scene's `querybox`, the axis-aligned cube of edge `queryboxsize` around the
// character's position plus centre offset, and appends the leaves it touches to `nodes`
// (appended to, never cleared).
void collectplayeroctreenodes(CScene& scene, const CAnimModel& character, std::vector<std::uint32_t>& nodes);

// Appends to `nodes`, depth first in child order, every leaf under node `node` that is not
// separated from `box` by one of its planes. Nodes with children are never appended.
void collectoctreenodesinbox(const CScene& scene, const CBox& box, std::vector<std::uint32_t>& nodes,
                             std::uint32_t node);

// `box` lies wholly behind one of the volume's planes; touching counts as outside.
bool boxoutsidevolume(const CBox& volume, const CBox& box);

// `p` lies more than `margin` inside all six planes (strictly); a negative margin accepts
// points up to that far outside.
bool pointinsidevolume(const CBox& volume, const CVector3f& p, float margin);

// Nothing of the model's triangle `triangle` remains inside the volume once it is clipped
// plane by plane (a corner counts as inside at n . p + d >= margin).
bool triangleoutsidevolume(const CBox& volume, const CModelEx& model, std::int32_t triangle, float margin);

// No triangle of any world model under node `node` reaches into the volume, whatever the
// model's collision flag. Doors are not considered.
bool isvolumefree(const CScene& scene, const CBox& volume, std::int32_t node);

// The same answer for a volume whose planes were worked out from its corners, faster: a
// triangle whose reach lies wholly beyond the corners' box is passed over unclipped.
bool isvolumefreewithin(const CScene& scene, const CBox& volume, std::int32_t node);
