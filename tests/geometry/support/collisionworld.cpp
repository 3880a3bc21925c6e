/*
 * Builds small collision worlds in code: boxes, triangle meshes with shared edges, a standing
 * character, and the scene lists that hold them. The shape builders return finished values, and
 * the add functions append to a scene and return the new index. Those indices are what leaves use
 * to name models and doors, so models and doors go in before the leaves that list them.
 */
#include "collisionworld.h"

#include <algorithm>
#include <map>
#include <utility>
#include "geometry/collvolumes.h"
#include "tests/common/octreeleaf.h"

namespace collisionworld {

CBox makebox(const CVector3f& centre, const CVector3f& a0, const CVector3f& a1, const CVector3f& a2)
{
    CBox b;
    b.axes = {a0, a1, a2};
    b.centre = centre;
    // The axes are full edges, not half extents. Each matrix row is a unit axis and minus its dot
    // product with the centre, which measures position from the centre: for a cube at x = 2 the
    // first row is (1, 0, 0, -2), and x = 3 maps to 1.
    for (int i = 0; i < 3; ++i) {
        const float len = length(b.axes[i]);
        b.sizes[i] = len;
        const CVector3f u = normalised(b.axes[i]);
        b.worldtobox.at(i, 0) = u.x;
        b.worldtobox.at(i, 1) = u.y;
        b.worldtobox.at(i, 2) = u.z;
        b.worldtobox.at(i, 3) = -dot(u, centre);
    }
    b.worldtoboxtransposed = transposed(b.worldtobox);
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    b.setupfaceedges();
    return b;
}

CBox makecube(const CVector3f& centre, float edge)
{
    return makebox(centre, {edge, 0, 0}, {0, edge, 0}, {0, 0, edge});
}

CModelEx makemesh(const std::vector<CVector3f>& verts, const std::vector<Tri>& tris)
{
    CModelEx m;
    CModel& mesh = m.model;
    mesh.verts_vec = verts;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> edgeindex;
    for (std::size_t t = 0; t < tris.size(); ++t) {
        CTriangle tri;
        tri.vertindices = tris[t];
        for (int k = 0; k < 3; ++k)
            tri.cornerpoints[k] = verts[tris[t][k]];
        const CVector3f& c0 = tri.cornerpoints[0];
        const CVector3f n = cross(tri.cornerpoints[1] - c0, tri.cornerpoints[2] - c0);
        // The plane is zero at the first corner and so across the triangle. The normal keeps the
        // length of the cross product, and the winding decides which way it points.
        tri.plane.setequation(n, -dot(n, c0));
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = tris[t][k];
            const std::uint32_t b = tris[t][(k + 1) % 3];
            // Ordering the pair lets two triangles that run along an edge in opposite directions
            // find the same record. The key refers to a and b, which outlive it, and emplace
            // copies the numbers into the map.
            const auto key = std::minmax(a, b);
            auto found = edgeindex.find(key);
            if (found == edgeindex.end()) {
                CModel::CTriEdges e;
                e.vertindex0 = a;
                e.vertindex1 = b;
                e.edgevector = verts[b] - verts[a];
                e.length = length(e.edgevector);
                // The size before the push is the index the new edge will get. The first triangle
                // to use an edge fixes its direction: in a quad, the diagonal is stored from
                // corner 2 to corner 0 and serves both triangles.
                found = edgeindex.emplace(key, static_cast<std::uint32_t>(mesh.triedges_vec.size())).first;
                mesh.triedges_vec.push_back(e);
            }
            mesh.triedges_vec[found->second].sharingtris_vec.push_back(static_cast<std::uint32_t>(t));
            // Entry k is the edge from corner k to the next corner, in step with cornerpoints.
            tri.edges_vec.push_back(found->second);
        }
        mesh.trifaces_vec.push_back(tri);
    }
    // Starting from the first vertex means the list must not be empty.
    CVector3f lo = verts.front(), hi = verts.front();
    for (const CVector3f& v : verts)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v[i]);
            hi[i] = std::max(hi[i], v[i]);
        }
    // Adds 1 on each side, so a flat mesh such as a floor still gets a box 2 thick.
    const CVector3f size = hi - lo + CVector3f(2, 2, 2);
    m.modelbox = makebox((lo + hi) * 0.5f, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, size.z});
    return m;
}

CModelEx makequad(const CVector3f& a, const CVector3f& b, const CVector3f& c, const CVector3f& d)
{
    // Splits along the diagonal from a to c; the corners must run in order round the quad for both
    // halves to face the same way.
    return makemesh({a, b, c, d}, {{0, 1, 2}, {0, 2, 3}});
}

CModelEx makefloor(float y, float h)
{
    // This winding makes the normal point up, towards +y.
    return makequad({-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h});
}

CModelEx makewallfacingminusx(float x0, float h)
{
    return makequad({x0, -h, -h}, {x0, -h, h}, {x0, h, h}, {x0, h, -h});
}

CAnimModel makecharacter(const CVector3f& centre, const CVector3f& r, const CVector3f& centreoffset)
{
    CAnimModel c;
    c.centreoffset = centreoffset;
    // Keeps position plus offset equal to the requested centre, as the player query expects.
    c.position = centre - centreoffset;
    CSphere& s = c.collsphere;
    s.isellipsoid = (r.x == r.y && r.x == r.z) ? 0 : 1;
    s.radius = r.x;
    s.yscale = r.x / r.y;
    s.zscale = r.x / r.z;
    s.semiaxislengths = {r.x, r.y, r.z};
    s.semiaxes = {CVector3f(r.x, 0, 0), CVector3f(0, r.y, 0), CVector3f(0, 0, r.z)};
    s.centre = centre;
    s.tounit.at(0, 0) = 1.0f / r.x;
    s.tounit.at(1, 1) = 1.0f / r.y;
    s.tounit.at(2, 2) = 1.0f / r.z;
    c.mainbox = makebox(centre, {2 * r.x, 0, 0}, {0, 2 * r.y, 0}, {0, 0, 2 * r.z});
    // Despite its name, this box starts out the same size as the main one.
    c.enlargedbox = c.mainbox;
    c.bones_vec.resize(1);
    c.bones_vec[0].currid = ST_STAND;
    // Runs last, when the sphere and both boxes have their sizes.
    setcollvolumespos(c, centre);
    return c;
}

std::uint32_t addmodel(CScene& scene, CModelEx model)
{
    // Callers keep the index, which stays valid as the vector grows; a reference could dangle.
    scene.models_vec.push_back(std::move(model));
    return static_cast<std::uint32_t>(scene.models_vec.size() - 1);
}

std::uint32_t adddoor(CScene& scene, CModelEx model)
{
    CPhyscAnimModel_Door door;
    door.modelex = std::move(model);
    scene.scenedoors.push_back(std::move(door));
    return static_cast<std::uint32_t>(scene.scenedoors.size() - 1);
}

std::uint32_t addleaf(CScene& scene, const CBox& box, const std::vector<std::uint32_t>& models,
                      const std::vector<std::uint32_t>& doors)
{
    COctreeNode node = testsupport::makeleaf(scene, box, models, doors);
    // Taken before the push, so it matches the node's final position. No parent is linked here;
    // the caller fills in childnodes_vec.
    node.nodeindex = static_cast<std::uint32_t>(scene.octreenodes_vec.size());
    scene.octreenodes_vec.push_back(std::move(node));
    return static_cast<std::uint32_t>(scene.octreenodes_vec.size() - 1);
}

void makerootleaf(CScene& scene)
{
    // Lists what the scene holds at this moment, so models and doors added later are not in the
    // leaf. It becomes node 0 when the octree is still empty.
    std::vector<std::uint32_t> models;
    for (std::uint32_t m = 0; m < scene.models_vec.size(); ++m)
        models.push_back(m);
    std::vector<std::uint32_t> doors;
    for (std::uint32_t d = 0; d < scene.scenedoors.size(); ++d)
        doors.push_back(d);
    addleaf(scene, makecube({}, 100000.0f), models, doors);
}

}  // namespace collisionworld
