#pragma once
// Shared triangle edges of the level's meshes: one record per unordered pair of vertex
// indices that a triangle uses as a side, the triangles that have it, the crease between
// the first two, and each triangle's sides and neighbours. Built once when a level is made
// from its authoring files (and for the sample levels made in code).

#include "render/model.h"

class CScene;

// Every world model in order, then every door's mesh. The lists it fills (the meshes'
// triedges_vec, the triangles' edges_vec and neighbourtris_vec) are expected empty.
void buildtriedges(CScene& scene);

// One mesh whose vertices, triangles and triangle planes are set, its vertex indices below
// its vertex count. Sides are taken A->B, B->C, C->A and matched by the unordered pair of
// vertex indices (never by position); a record keeps the direction of the triangle that
// made it. Each join recomputes the crease from the first two triangles and enters those two
// as each other's neighbours once more; a third triangle gets no neighbour from that side.
// Neighbour edges are the other records sharing a vertex index, ascending.
void buildtriedges(CModel& mesh);

// The same records in the same order, found by scanning the edge list for every side and
// comparing every pair of edges: quadratic in the edges of a mesh. Kept to check the
// hashed build against.
void buildtriedgesbyscan(CModel& mesh);
