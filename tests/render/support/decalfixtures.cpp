/*
 * Builds the meshes, weapon, box and door for the decal and door tests from plain numbers.
 * makemesh turns vertices and index triples into a finished CModel; floorquad and makedoor both
 * send their geometry through it, and makedoor takes its culling box from sizedbox. turnedabouty
 * computes a turned point without touching a mesh.
 */
#include "decalfixtures.h"

#include <cmath>
#include <utility>

#include "meshes.h"
#include "import/triedges.h"

namespace decalfixtures {

CModel makemesh(const std::vector<CVector3f>& verts, const std::vector<Tri>& tris, const CVector3f& node,
                const CVector3f& colour, std::uint32_t texture)
{
    CModel m;
    m.nodeposition = node;
    m.verts_vec = verts;
    m.vertcolors_vec = {colour};
    CModel::CTextureData::TexturesEx frame;
    frame.texture = texture;
    for (std::uint32_t t = 0; t < tris.size(); ++t) {
        CTriangle tri;
        tri.vertindices = tris[t];
        // One normal is pushed per triangle, so triangle t finds its own at index t; the mesh's
        // single colour is index 0.
        tri.normalindices = {t, t, t};
        tri.colorindices = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            tri.cornerpoints[k] = verts[tris[t][k]];
        const CVector3f n = cross(tri.cornerpoints[1] - tri.cornerpoints[0], tri.cornerpoints[2] - tri.cornerpoints[0]);
        // The offset -dot(n, c0) makes corner 0 satisfy the plane equation.
        tri.plane.setequation(n, -dot(n, tri.cornerpoints[0]));
        m.vertnormals_vec.push_back(tri.plane.unitnormal());
        m.trifaces_vec.push_back(std::move(tri));
        frame.textcoords_vec.edit().insert(frame.textcoords_vec.edit().end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}});
        // Each triangle brings three texture coordinates of its own, so triangle 1 uses 3, 4 and 5
        // even where it shares vertices.
        frame.textfaces_vec.push_back({{3 * t, 3 * t + 1, 3 * t + 2}});
    }
    // Runs after the loop because shared edges and neighbours depend on the whole triangle list.
    buildtriedges(m);
    m.textures_vec.push_back(rendertest::layerof(std::move(frame)));
    return m;
}

CModel floorquad(const CVector3f& node)
{
    // Triangle 0 has edges (0, 0, 200) and (200, 0, 200), whose cross product is (0, 40000, 0):
    // upward. Reversing the order would turn the floor face down.
    return makemesh({{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}}, {{0, 3, 2}, {0, 2, 1}}, node);
}

CWeaponProperties decalweapon(float width, float length, std::int32_t fadetimethresh, std::int32_t timetolive,
                              std::uint32_t texid)
{
    CWeaponProperties w;
    CWeaponProperties::CDecalData d;
    d.texid = texid;
    d.width = width;
    d.length = length;
    d.fadetimethresh = fadetimethresh;
    d.timetolive = timetolive;
    w.decaldata_vec.push_back(d);
    return w;
}

CBox sizedbox(const CVector3f& centre, const CVector3f& size)
{
    CBox b;
    b.centre = centre;
    b.axes = {CVector3f{size.x, 0, 0}, CVector3f{0, size.y, 0}, CVector3f{0, 0, size.z}};
    b.sizes = {size.x, size.y, size.z};
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    b.setupfaceedges();
    return b;
}

CPhyscAnimModel_Door makedoor(float angspeed, float maxangle, const CVector3f& colour, std::uint32_t texture)
{
    CPhyscAnimModel_Door door;
    door.angspeed = angspeed;
    door.maxangle = maxangle;
    // Vertex i has x = 100 (i & 1), y = 200 (i & 2), z = 10 (i & 4).
    std::vector<CVector3f> verts;
    for (int i = 0; i < 8; ++i)
        verts.push_back({(i & 1) ? 100.0f : 0.0f, (i & 2) ? 200.0f : 0.0f, (i & 4) ? 10.0f : 0.0f});
    const std::vector<Tri> tris = {{4, 5, 7}, {4, 7, 6}, {0, 2, 3}, {0, 3, 1}, {0, 4, 6}, {0, 6, 2},
                                   {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}};
    door.modelex.model = makemesh(verts, tris, doorhinge, colour, texture);
    door.modelex.modelbox = sizedbox({50, 100, 5}, {100, 200, 10});
    door.doorverts_tmp = verts;
    return door;
}

CVector3f turnedabouty(const CVector3f& p, const CVector3f& pivot, float angle)
{
    // With angle pi/2 the offset (1, 0, 0) becomes (0, 0, -1), so a positive angle swings +x
    // towards -z; height is unchanged.
    const CVector3f d = p - pivot;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return CVector3f{d.x * c + d.z * s, d.y, -d.x * s + d.z * c} + pivot;
}

}  // namespace decalfixtures
