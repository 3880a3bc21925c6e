#pragma once
// Meshes, weapons and doors built in code for the decal and door tests.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/geometry.h"
#include "render/door.h"
#include "render/model.h"
#include "scene/itemtemplates.h"

namespace decalfixtures {

using Tri = std::array<std::uint32_t, 3>;

// A mesh with every triangle's plane and corner copies from its winding (normal
// (c1 - c0) x (c2 - c0)), one vertex normal per triangle (flat faces), one colour for all,
// edges shared by triangles listed once (triangle edge k runs corner k -> k + 1), the
// triangles sharing an edge listed as neighbours, and one texture frame bound to `texture`.
CModel makemesh(const std::vector<CVector3f>& verts, const std::vector<Tri>& tris, const CVector3f& node,
                const CVector3f& colour = {1.0f, 1.0f, 1.0f}, std::uint32_t texture = 0);

// Floor square x, z in [-100, 100] at y 0 facing up, two triangles (0 3 2) and (0 2 1) of
// the corners (-100, -100), (100, -100), (100, 100), (-100, 100) in x, z. The first edge of
// triangle 0 runs along +z, so a decal's width lies along z and its length along x.
CModel floorquad(const CVector3f& node);

// A weapon whose first decal look has these values.
CWeaponProperties decalweapon(float width, float length, std::int32_t fadetimethresh, std::int32_t timetolive,
                              std::uint32_t texid = 7);

// An axis-aligned box from its centre and edge lengths, corners and planes filled in.
CBox sizedbox(const CVector3f& centre, const CVector3f& size);

// The door slab x in [0, 100], y in [0, 200], z in [0, 10], hinged at (0, 0, 5) about +Y,
// with its culling box. Opening turns it towards -z. Its front face (z 10) is triangles
// 0 (4 5 7) and 1 (4 7 6); the first runs along +x, the decal width direction.
CPhyscAnimModel_Door makedoor(float angspeed, float maxangle, const CVector3f& colour = {1.0f, 1.0f, 1.0f},
                              std::uint32_t texture = 0);
constexpr CVector3f doorhinge{0.0f, 0.0f, 5.0f};

// p turned by `angle` radians about +Y through `pivot`.
CVector3f turnedabouty(const CVector3f& p, const CVector3f& pivot, float angle);

}  // namespace decalfixtures
