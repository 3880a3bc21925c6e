#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "anim/animmodel.h"
#include "geometry/geometry.h"
#include "scene/scene.h"

// Small collision worlds built in code: meshes, characters and octrees for the octree,
// contact and sweep tests.
namespace collisionworld {

using Tri = std::array<std::uint32_t, 3>;

// A box from its centre and full-length axes, with corners, faces, planes, face edges,
// sizes and the world-to-box matrices (rows: unit axes) filled in.
CBox makebox(const CVector3f& centre, const CVector3f& a0, const CVector3f& a1, const CVector3f& a2);
// Axis-aligned cube of edge `edge`.
CBox makecube(const CVector3f& centre, float edge);

// A world object: triangles with corner copies and planes (raw normal (c1 - c0) x (c2 - c0)),
// edges shared by triangles listed once (triangle edge k runs corner k -> k + 1), and a
// culling box padded by one unit around the vertices.
CModelEx makemesh(const std::vector<CVector3f>& verts, const std::vector<Tri>& tris);
// Two triangles a b c and a c d; the face normal is (b - a) x (c - a).
CModelEx makequad(const CVector3f& a, const CVector3f& b, const CVector3f& c, const CVector3f& d);
// Square of half-edge h at height y, facing up.
CModelEx makefloor(float y, float h);
// Square in the plane x = x0 spanning y, z in [-h, h], facing -x (towards smaller x).
CModelEx makewallfacingminusx(float x0, float h);

// A character whose ellipsoid has semi-axes r along the world axes, centred at `centre`
// (position = centre - centreoffset), its main and enlarged boxes enclosing the ellipsoid,
// a root bone standing, the volumes placed.
CAnimModel makecharacter(const CVector3f& centre, const CVector3f& r, const CVector3f& centreoffset = {});

// Appends a world model; returns its index.
std::uint32_t addmodel(CScene& scene, CModelEx model);
// Appends a door holding `model`; returns its index.
std::uint32_t adddoor(CScene& scene, CModelEx model);
// Appends a leaf with `box` listing every triangle of the given models and the given doors;
// returns its index.
std::uint32_t addleaf(CScene& scene, const CBox& box, const std::vector<std::uint32_t>& models,
                      const std::vector<std::uint32_t>& doors = {});
// A scene whose root (node 0) is a leaf over a cube of edge 100000 listing every model.
void makerootleaf(CScene& scene);

}  // namespace collisionworld
