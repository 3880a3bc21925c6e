#pragma once
// Pieces the sample levels are built from: the texture table, the baked light, meshes of
// boxes and floors, world objects and the item templates.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "import/levelmodels.h"
#include "import/meshblock.h"
#include "import/triedges.h"
#include "scene/scene.h"
#include "tools/gamefolder_images.h"
#include "tools/samplecivilians.h"

namespace gamefolder {

// Assigns texture names to image paths: the level file stores paths, the scene names.
class TextureTable {
public:
    explicit TextureTable(std::vector<CMaps>& maps) : maps_(maps) {}

    std::uint32_t operator()(const char* path)
    {
        for (const CMaps& entry : maps_)
            if (entry.path == path)
                return entry.texid;
        CMaps entry(path);
        entry.texid = static_cast<std::uint32_t>(maps_.size() + 1);
        maps_.push_back(entry);
        return entry.texid;
    }

private:
    std::vector<CMaps>& maps_;
};

// The civilian templates every level carries, in their cloths: the text build of any level
// reads all five template files, so its level file holds them too.
inline std::vector<CNPC_Template> civiliantemplates(TextureTable& tex)
{
    std::vector<std::uint32_t> cloths;
    for (const char* cloth : imagepath::civiliancloths)
        cloths.push_back(tex(cloth));
    return samplecivilians::leveltemplates(cloths);
}

// Light baked into the colour vertices of the world: ambient, the sun and the lamps.
struct Lamp {
    CVector3f position;
    CVector3f colour;
    float range;
};

struct Lighting {
    CVector3f ambient{1.0f, 1.0f, 1.0f};
    CVector3f tosun{0.0f, 1.0f, 0.0f}; // unit
    CVector3f sun;
    std::vector<Lamp> lamps;

    CVector3f at(const CVector3f& p, const CVector3f& n) const
    {
        CVector3f c = ambient + sun * std::max(0.0f, dot(n, tosun));
        for (const Lamp& lamp : lamps) {
            const CVector3f d = lamp.position - p;
            const float dist = length(d);
            if (dist >= lamp.range || dist <= 0.0f)
                continue;
            const float fall = (1.0f - dist / lamp.range) * (1.0f - dist / lamp.range);
            c = c + lamp.colour * (fall * std::max(0.0f, dot(n, d * (1.0f / dist))));
        }
        return {std::min(c.x, 1.0f), std::min(c.y, 1.0f), std::min(c.z, 1.0f)};
    }
};

// The least and greatest corner of the points.
inline std::pair<CVector3f, CVector3f> extent(const std::vector<CVector3f>& points)
{
    CVector3f lo = points.front(), hi = points.front();
    for (const CVector3f& v : points) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return {lo, hi};
}

inline CVector3f planenormal(const CVector3f& a, const CVector3f& b, const CVector3f& c)
{
    return cross(b - a, c - a);
}

// A mesh of one texture made of boxes and floors. Textures clamp at their edges, so a
// surface is cut into tiles of about `tilesize` units that each show the whole (seamless)
// image once. Faces are wound counter-clockwise seen from outside.
class MeshBuilder {
public:
    MeshBuilder(std::string name, std::uint32_t texid, float tilesize)
        : name_(std::move(name)), texid_(texid), tilesize_(tilesize)
    {
    }

    // A closed box. Its faces share the corners of their tiles, so each edge of the box is
    // one run of shared edges and the top edges can be ledges.
    void box(const CVector3f& lo, const CVector3f& hi)
    {
        const std::array<float, 3> from{lo.x, lo.y, lo.z}, to{hi.x, hi.y, hi.z};
        std::array<int, 3> cells{};
        for (int axis = 0; axis < 3; ++axis)
            cells[axis] = tilesfor(to[axis] - from[axis]);
        std::map<std::array<int, 3>, std::uint32_t> corners;
        auto corner = [&](std::array<int, 3> at) {
            auto found = corners.find(at);
            if (found != corners.end())
                return found->second;
            CVector3f p;
            float* xyz[3] = {&p.x, &p.y, &p.z};
            for (int axis = 0; axis < 3; ++axis)
                *xyz[axis] = from[axis] + (to[axis] - from[axis]) * static_cast<float>(at[axis]) / cells[axis];
            verts_.push_back(p);
            return corners.emplace(at, static_cast<std::uint32_t>(verts_.size() - 1)).first->second;
        };
        // Each face: its fixed axis and side, then the two axes its tiles run along (the
        // second one up the walls).
        const std::array<std::array<int, 4>, 6> faces{{{0, 0, 2, 1}, {0, 1, 2, 1}, {2, 0, 0, 1},
                                                       {2, 1, 0, 1}, {1, 0, 0, 2}, {1, 1, 0, 2}}};
        for (const std::array<int, 4>& face : faces) {
            // Plain copies: a lambda cannot capture structured bindings on every compiler.
            const int fixed = face[0], side = face[1], u = face[2], v = face[3];
            CVector3f outward;
            float* out[3] = {&outward.x, &outward.y, &outward.z};
            *out[fixed] = side ? 1.0f : -1.0f;
            for (int j = 0; j < cells[v]; ++j)
                for (int i = 0; i < cells[u]; ++i) {
                    auto at = [&](int di, int dj) {
                        std::array<int, 3> g{};
                        g[fixed] = side ? cells[fixed] : 0;
                        g[u] = i + di;
                        g[v] = j + dj;
                        return corner(g);
                    };
                    quad({at(0, 0), at(1, 0), at(1, 1), at(0, 1)}, outward);
                }
        }
    }

    // A level floor facing up, in tiles sharing their corners.
    void floor(float x0, float z0, float x1, float z1, float y)
    {
        const int nx = tilesfor(x1 - x0), nz = tilesfor(z1 - z0);
        const std::uint32_t base = static_cast<std::uint32_t>(verts_.size());
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i)
                verts_.push_back({x0 + (x1 - x0) * i / nx, y, z0 + (z1 - z0) * j / nz});
        auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (nx + 1) + i); };
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i)
                quad({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, {0.0f, 1.0f, 0.0f});
    }

    // A convex solid: the convex planar polygon `ring` swept by `extrusion` (one tile a face).
    void prism(const std::vector<CVector3f>& ring, const CVector3f& extrusion)
    {
        const std::uint32_t base = static_cast<std::uint32_t>(verts_.size());
        const std::uint32_t n = static_cast<std::uint32_t>(ring.size());
        CVector3f centroid;
        for (const CVector3f& p : ring) {
            verts_.push_back(p);
            centroid += p * (1.0f / static_cast<float>(n));
        }
        for (const CVector3f& p : ring)
            verts_.push_back(p + extrusion);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t j = (i + 1) % n;
            const CVector3f mid = (ring[i] + ring[j]) * 0.5f;
            quad({base + i, base + j, base + n + j, base + n + i}, mid - centroid);
        }
        // The two caps, fanned from their first corner.
        for (std::uint32_t k = 1; k + 1 < n; ++k) {
            cap({base, base + k, base + k + 1}, -extrusion);
            cap({base + n, base + n + k, base + n + k + 1}, extrusion);
        }
    }

    // A solid with a notch: the planar polygon `ring` swept by `extrusion` (one tile a face),
    // its sides facing away by the ring's own turn. The caps fan from the ring's first corner,
    // which must see every other one (the inner corner of an L).
    void notchedprism(const std::vector<CVector3f>& ring, const CVector3f& extrusion)
    {
        const std::uint32_t base = static_cast<std::uint32_t>(verts_.size());
        const std::uint32_t n = static_cast<std::uint32_t>(ring.size());
        CVector3f turn;
        for (std::uint32_t i = 1; i + 1 < n; ++i)
            turn += cross(ring[i] - ring[0], ring[i + 1] - ring[0]);
        turn = normalised(turn);
        verts_.insert(verts_.end(), ring.begin(), ring.end());
        for (const CVector3f& p : ring)
            verts_.push_back(p + extrusion);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t j = (i + 1) % n;
            quad({base + i, base + j, base + n + j, base + n + i}, cross(ring[j] - ring[i], turn));
        }
        for (std::uint32_t k = 1; k + 1 < n; ++k) {
            cap({base, base + k, base + k + 1}, -extrusion);
            cap({base + n, base + n + k, base + n + k + 1}, extrusion);
        }
    }

    // A convex solid from its corners and its faces, each three or four corners in order
    // round it (either way: each is turned to face away from the middle).
    void convex(const std::vector<CVector3f>& corners, const std::vector<std::vector<std::uint32_t>>& faces)
    {
        const std::uint32_t base = static_cast<std::uint32_t>(verts_.size());
        CVector3f middle;
        for (const CVector3f& p : corners) {
            verts_.push_back(p);
            middle += p * (1.0f / static_cast<float>(corners.size()));
        }
        for (const std::vector<std::uint32_t>& f : faces) {
            CVector3f centre;
            for (std::uint32_t k : f)
                centre += corners[k] * (1.0f / static_cast<float>(f.size()));
            if (f.size() == 4)
                quad({base + f[0], base + f[1], base + f[2], base + f[3]}, centre - middle);
            else
                cap({base + f[0], base + f[1], base + f[2]}, centre - middle);
        }
    }

    // The finished mesh: planes, vertex normals, lit colour vertices (white without
    // lighting), one texture layer and shared edges.
    CModel build(const Lighting* light) const
    {
        CModel m;
        m.name = name_;
        m.verts_vec = verts_;
        const auto [lo, hi] = extent(verts_);
        m.nodeposition = (lo + hi) * 0.5f;
        CModel::CTextureData::TexturesEx frame;
        frame.texture = texid_;
        frame.ambient = {0.2f, 0.2f, 0.2f};
        frame.diffuse = {0.8f, 0.8f, 0.8f};
        for (std::uint32_t t = 0; t < tris_.size(); ++t) {
            CTriangle tri;
            tri.vertindices = tris_[t].corners;
            for (int k = 0; k < 3; ++k)
                tri.cornerpoints[k] = verts_[tri.vertindices[k]];
            m.trifaces_vec.push_back(std::move(tri));
        }
        // Planes and normals as the text build of a level model makes them.
        const MeshVariant variant = levelmodelvariant();
        computefaceplanes(m, variant);
        createvertnorms(m, variant);
        for (std::uint32_t t = 0; t < tris_.size(); ++t) {
            CTriangle& tri = m.trifaces_vec.edit()[t];
            const CVector3f unit = tri.plane.unitnormal();
            for (int k = 0; k < 3; ++k) {
                tri.colorindices[k] = 3 * t + static_cast<std::uint32_t>(k);
                m.vertcolors_vec.push_back(light ? light->at(tri.cornerpoints[k], unit) : CVector3f{1.0f, 1.0f, 1.0f});
                frame.textcoords_vec.push_back(tris_[t].uvs[k]);
            }
            frame.textfaces_vec.push_back({{3 * t, 3 * t + 1, 3 * t + 2}});
        }
        CModel::CTextureData layer;
        layer.texturesex_vec.push_back(std::move(frame));
        m.textures_vec.push_back(std::move(layer));
        buildtriedges(m);
        return m;
    }

private:
    struct Face {
        std::array<std::uint32_t, 3> corners;
        std::array<CVector2f, 3> uvs;
    };

    int tilesfor(float extent) const { return std::max(1, static_cast<int>(std::lround(extent / tilesize_))); }

    // One tile: corners in order around it, the first at the image's bottom left, the
    // second along its bottom edge. Turned to face `outward`.
    void quad(std::array<std::uint32_t, 4> c, const CVector3f& outward)
    {
        // A little in from the image's edges: a clamped texture filtered at its very edge
        // mixes in the border colour and would draw seams between the tiles.
        constexpr float in = 1.0f / 64.0f, out = 1.0f - in;
        std::array<CVector2f, 4> uv{CVector2f{in, in}, CVector2f{out, in}, CVector2f{out, out}, CVector2f{in, out}};
        if (dot(planenormal(verts_[c[0]], verts_[c[1]], verts_[c[2]]), outward) < 0.0f) {
            std::swap(c[1], c[3]);
            std::swap(uv[1], uv[3]);
        }
        tris_.push_back({{c[0], c[1], c[2]}, {uv[0], uv[1], uv[2]}});
        tris_.push_back({{c[0], c[2], c[3]}, {uv[0], uv[2], uv[3]}});
    }

    void cap(std::array<std::uint32_t, 3> c, const CVector3f& outward)
    {
        constexpr float in = 1.0f / 64.0f, out = 1.0f - in;
        std::array<CVector2f, 3> uv{CVector2f{in, in}, CVector2f{out, in}, CVector2f{out, out}};
        if (dot(planenormal(verts_[c[0]], verts_[c[1]], verts_[c[2]]), outward) < 0.0f) {
            std::swap(c[1], c[2]);
            std::swap(uv[1], uv[2]);
        }
        tris_.push_back({c, uv});
    }

    std::string name_;
    std::uint32_t texid_;
    float tilesize_;
    std::vector<CVector3f> verts_;
    std::vector<Face> tris_;
};
// Grid marks: floors people walk on, and obstacles.
constexpr std::int32_t walkable = 1;
constexpr std::int32_t obstacle = -1;

struct Box {
    CVector3f lo, hi;
};

// A world object of `model`: its grid digit, whether it can be climbed, and a box a little
// larger than its vertices.
CModelEx worldobject(CModel model, std::int32_t griddigit, bool canclimb);

// The matrix that turns by `heading` about the vertical and moves to `position`.
CMatrix4x4f placement(const CVector3f& position, float heading);
// The template's mesh carried into the world by the placement's matrix.
CModel placedmesh(const CModel& mesh, const CMatrix4x4f& world);
// An item's mesh: boxes in its own frame, standing on its origin, each face showing the
// whole image.
CModel itemmesh(const std::string& name, std::uint32_t texid, const std::vector<Box>& boxes);

// The template of weapon type 0 to 4 (Berettas, Desert Eagle, shotgun, Uzi, AK).
CWeaponProperties weapontemplate(int type, TextureTable& tex);
// Where the hero carries a gun he has while it is put away, made from its mesh and his body
// so that it lies against him, never through him: a gun longer than his thigh slung across
// his back on his chest, muzzle up over his right shoulder; a shorter one in a holster on the
// outside of his right thigh, muzzle down, its top at his hip. Sets the template's holster
// bone, offset and axes.
void putaway(CWeaponProperties& w);
// The template of the magazine or shell box of weapon type 0 to 4.
CAmmunitionPackProperties ammunitiontemplate(int type, TextureTable& tex);

} // namespace gamefolder
