#pragma once
// Meshes and levels for the level build's edge, octree and ledge passes. Header only: the
// benchmarks build the same large level.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "scene/scene.h"
#include "tools/samplelevels.h"

namespace importtest {

using Tri = std::array<std::uint32_t, 3>;

// Triangles with their planes and corner points set, as the model reader leaves them: the
// plane's normal is (B - A) x (C - A).
inline CModel meshof(const std::vector<CVector3f>& verts, const std::vector<Tri>& tris)
{
    CModel m;
    m.verts_vec = verts;
    for (const Tri& corners : tris) {
        CTriangle& tri = m.trifaces_vec.emplace_back();
        tri.vertindices = corners;
        tri.normalindices = corners;
        for (std::size_t k = 0; k < 3; ++k)
            tri.cornerpoints[k] = verts[corners[k]];
        const CVector3f n = cross(tri.cornerpoints[1] - tri.cornerpoints[0], tri.cornerpoints[2] - tri.cornerpoints[0]);
        tri.plane.setequation(n, -dot(n, tri.cornerpoints[0]));
    }
    return m;
}

// The least axis-aligned box around the mesh, padded a little so that flat meshes keep a
// depth: a culling box that encloses its model.
inline CBox enclosingbox(const CModel& m)
{
    CVector3f lo = m.verts_vec.front(), hi = lo;
    for (const CVector3f& v : m.verts_vec)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], v[a]);
            hi[a] = std::max(hi[a], v[a]);
        }
    const CVector3f pad{1.0f, 1.0f, 1.0f};
    lo -= pad;
    hi += pad;
    return samplelevel::makeaxisbox((lo + hi) * 0.5f, hi - lo);
}

inline CModelEx worldobject(CModel m)
{
    CModelEx object;
    object.modelbox = enclosingbox(m);
    object.model = std::move(m);
    return object;
}

// A tangle of triangles over few vertices on a coarse lattice: most sides are shared, many
// by three or more triangles in either direction, some triangles repeat a corner index or
// have all three corners in a line, and some vertices repeat the position of another.
inline CModel randommesh(std::uint32_t seed, std::uint32_t vertices, std::uint32_t triangles, float spacing = 64.0f)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lattice(0, 8);
    std::vector<CVector3f> verts;
    for (std::uint32_t v = 0; v < vertices; ++v) {
        if (v > 0 && rng() % 8 == 0)
            verts.push_back(verts[rng() % v]);
        else
            verts.push_back({lattice(rng) * spacing, lattice(rng) * spacing, lattice(rng) * spacing});
    }
    std::vector<Tri> tris;
    for (std::uint32_t t = 0; t < triangles; ++t) {
        // Corners near one another in index order, so that sides come back.
        const std::uint32_t base = static_cast<std::uint32_t>(rng() % vertices);
        Tri tri;
        for (std::uint32_t& corner : tri)
            corner = (base + static_cast<std::uint32_t>(rng() % 4)) % vertices;
        tris.push_back(tri);
    }
    return meshof(verts, tris);
}

// A square grid of quads at height y(x, z), two triangles each, wound to face up.
template <class Height>
CModel terrain(float x0, float z0, float cell, int cells, const Height& y)
{
    std::vector<CVector3f> verts;
    std::vector<Tri> tris;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = x0 + cell * static_cast<float>(i), z = z0 + cell * static_cast<float>(j);
            verts.push_back({x, y(x, z), z});
        }
    const auto at = [cells](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            tris.push_back({at(i, j), at(i, j + 1), at(i + 1, j)});
            tris.push_back({at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    return meshof(verts, tris);
}

// Closed axis-aligned boxes, 12 triangles each, faces out.
inline CModel boxes(const std::vector<std::array<CVector3f, 2>>& list)
{
    std::vector<CVector3f> verts;
    std::vector<Tri> tris;
    const std::uint32_t faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& [lo, hi] : list) {
        const std::uint32_t base = static_cast<std::uint32_t>(verts.size());
        for (int i = 0; i < 8; ++i)
            verts.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        for (const auto& f : faces) {
            tris.push_back({base + f[0], base + f[1], base + f[2]});
            tris.push_back({base + f[0], base + f[2], base + f[3]});
        }
    }
    return meshof(verts, tris);
}

// A level of 100 000 triangles over 20 000 x 20 000 units: rolling terrain in 100 pieces,
// four walls of tiled panels around it, 1 000 boxes in 50 models, items, lights and
// camera points scattered over it.
inline CScene largelevel(std::uint32_t seed = 7)
{
    CScene s;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> spot(-9800.0f, 9800.0f);
    const auto height = [](float x, float z) {
        return 150.0f * std::sin(x * 0.0011f) + 90.0f * std::cos(z * 0.0017f) + 40.0f * std::sin((x + z) * 0.005f);
    };
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            s.models_vec.push_back(
                worldobject(terrain(-10000.0f + 2000.0f * i, -10000.0f + 2000.0f * j, 100.0f, 20, height)));
    // Each wall 100 panels long and 10 high, two triangles a panel: 2 000 triangles.
    for (int w = 0; w < 4; ++w) {
        std::vector<CVector3f> verts;
        std::vector<Tri> tris;
        for (int j = 0; j <= 10; ++j)
            for (int i = 0; i <= 100; ++i) {
                const float along = -10000.0f + 200.0f * i, up = -300.0f + 80.0f * j;
                const float side = (w % 2 == 0) ? -10000.0f : 10000.0f;
                verts.push_back(w < 2 ? CVector3f{along, up, side} : CVector3f{side, up, along});
            }
        for (std::uint32_t j = 0; j < 10; ++j)
            for (std::uint32_t i = 0; i < 100; ++i) {
                const std::uint32_t a = j * 101 + i;
                tris.push_back({a, a + 101, a + 1});
                tris.push_back({a + 1, a + 101, a + 102});
            }
        s.models_vec.push_back(worldobject(meshof(verts, tris)));
    }
    std::uniform_real_distribution<float> extent(50.0f, 300.0f);
    for (int m = 0; m < 50; ++m) {
        std::vector<std::array<CVector3f, 2>> list;
        for (int b = 0; b < 20; ++b) {
            const float x = spot(rng), z = spot(rng), y = height(x, z) - 20.0f;
            list.push_back({CVector3f{x, y, z}, CVector3f{x + extent(rng), y + extent(rng), z + extent(rng)}});
        }
        s.models_vec.push_back(worldobject(boxes(list)));
    }
    for (int i = 0; i < 40; ++i) {
        const float x = spot(rng), z = spot(rng);
        s.worldaccess.valuables_vec.emplace_back().position = {x, height(x, z) + 1.0f, z};
        s.worldaccess.weapons_vec.emplace_back().position = {z, height(z, x) + 1.0f, x};
        CLightObject& light = s.lightobjects_vec.emplace_back();
        light.position = {x, 400.0f, -z};
        s.auxcams_vec.push_back({-x, 300.0f, z});
    }
    return s;
}

}  // namespace importtest
