/*
 * Builds solid meshes with known ledges and puts the hero on them for the ledge tests. The shapes
 * end in `solid`, which derives the edges and the hang edges from the triangles, so a test can
 * name a ledge by two vertex indices and look up its edge. `makeposable` gives the hero the body
 * points and root keys for his poses, `hangon` hangs him on such an edge, and `framefor` and
 * `hintfaces` then gather the geometry around wherever he is at that moment.
 */
#include "ledgeworld.h"

#include <cmath>

#include "geometry/collvolumes.h"
#include "import/hangedges.h"
#include "import/triedges.h"
#include "player/ledgegeometry.h"

namespace ledgeworld {

using namespace collisionworld;

namespace {

// A prism over the polygon `outline` (x, z; counter-clockwise seen with z up) from y0 to y1,
// its caps cut into the given triangles of outline indices.
CModelEx prism(const std::vector<CVector2f>& outline, float y0, float y1, const std::vector<Tri>& cap)
{
    // Vertices 0 to n - 1 are the top ring and n to 2n - 1 the bottom ring in the same order, so i
    // and n + i stand on one upright edge.
    const std::uint32_t n = static_cast<std::uint32_t>(outline.size());
    std::vector<CVector3f> verts;
    for (const CVector2f& p : outline)
        verts.push_back({p.x, y1, p.y});
    for (const CVector2f& p : outline)
        verts.push_back({p.x, y0, p.y});
    std::vector<Tri> tris;
    for (const Tri& t : cap) {
        // With y up, the outline's own order faces down, which suits the bottom cap; the top cap
        // swaps two indices to face up.
        tris.push_back({t[0], t[2], t[1]});
        tris.push_back({n + t[0], n + t[1], n + t[2]});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        // Wraps the last side back to the first corner: for four corners, side 3 joins 3 to 0 with
        // the triangles (7, 0, 4) and (7, 3, 0).
        const std::uint32_t j = (i + 1) % n;
        tris.push_back({n + i, j, n + j});
        tris.push_back({n + i, i, j});
    }
    return solid(verts, tris);
}

}  // namespace

CModelEx solid(const std::vector<CVector3f>& verts, const std::vector<Tri>& tris)
{
    CModelEx object = makemesh(verts, tris);
    CModel& mesh = object.model;
    // Edges and neighbours are emptied first so that the mesh holds only those built from these
    // triangles.
    mesh.triedges_vec.clear();
    for (CTriangle& tri : mesh.trifaces_vec.edit()) {
        tri.edges_vec.clear();
        tri.neighbourtris_vec.clear();
    }
    buildtriedges(mesh);
    findhangedges(mesh, {0.0f, -1.0f, 0.0f});
    return object;
}

// `lo` must be below `hi` on x, y and z; swapping one axis alone would turn the faces inward.
CModelEx block(const CVector3f& lo, const CVector3f& hi)
{
    return prism({{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}}, lo.y, hi.y, {{0, 1, 2}, {0, 2, 3}});
}

// The inner corner is at (200, 200). The corner at (200, 0) lies on a straight side, so the top
// rim along z = 0 is two edges, 0 to 1 and 1 to 2, not one.
CModelEx lblock(float top)
{
    return prism({{0, 0}, {200, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 400}, {0, 400}}, 0.0f, top,
                 {{0, 1, 4}, {1, 2, 3}, {1, 3, 4}, {0, 4, 5}, {0, 5, 6}});
}

CModelEx turnedwall(float yaw, float x0, float x1, bool climbable, float top)
{
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // Turns about the y axis through the origin: at yaw 0 nothing moves, and at a quarter turn (1,
    // 0) goes to (0, -1). The wall is 50 thick, and its front top edge joins vertices 0 and 1.
    const auto at = [&](float x, float z) { return CVector3f(c * x + s * z, 0.0f, -s * x + c * z); };
    std::vector<CVector3f> outline = {at(x0, 0), at(x1, 0), at(x1, 50), at(x0, 50)};
    std::vector<CVector3f> verts;
    for (const CVector3f& p : outline)
        verts.push_back({p.x, top, p.z});
    for (const CVector3f& p : outline)
        verts.push_back({p.x, -100.0f, p.z});
    std::vector<Tri> tris = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t j = (i + 1) % 4;
        tris.push_back({4 + i, j, 4 + j});
        tris.push_back({4 + i, i, j});
    }
    CModelEx wall = solid(verts, tris);
    wall.canclimb = climbable ? 1 : 0;
    return wall;
}

// The order of `a` and `b` does not matter; -1 means no edge joins them.
std::int32_t edgeof(const CModel& mesh, std::uint32_t a, std::uint32_t b)
{
    for (std::size_t e = 0; e < mesh.triedges_vec.size(); ++e) {
        const CModel::CTriEdges& edge = mesh.triedges_vec[e];
        if ((edge.vertindex0 == a && edge.vertindex1 == b) || (edge.vertindex0 == b && edge.vertindex1 == a))
            return static_cast<std::int32_t>(e);
    }
    return -1;
}

std::int32_t vertexat(const CModel& mesh, const CVector3f& p)
{
    for (std::size_t v = 0; v < mesh.verts_vec.size(); ++v)
        if (mesh.verts_vec[v] == p)
            return static_cast<std::int32_t>(v);
    return -1;
}

void makeposable(CAnimModel& hero)
{
    // The semi-axes must be set already, as the upright points come from them: with 30, 90, 30 the
    // top point is at 180, against 100 for the squat.
    const std::array<float, 3> r = hero.collsphere.semiaxislengths;
    CAnimPoseHelpers upright;
    upright.points = {CVector3f{0, 2 * r[1], 0}, CVector3f{0, 0, 0}, CVector3f{r[0], r[1], 0},
                      CVector3f{-r[0], r[1], 0}, CVector3f{0, r[1], r[2]}, CVector3f{0, r[1], -r[2]}};
    CAnimPoseHelpers squat;
    squat.points = {CVector3f{0, 100, 0}, CVector3f{0, 0, 0}, CVector3f{30, 50, 0},
                    CVector3f{-30, 50, 0}, CVector3f{0, 50, 30}, CVector3f{0, 50, -30}};
    hero.animposehelpers = {upright, upright, squat};
    CAnimotion& root = hero.bones_vec[CAnimModel::bone_root].animotions_vec[0];
    // Both keys of a track hold the same value, so the root neither turns nor changes size between
    // them.
    root.transforms.animrot.rotkeys = {CRotKey{1, 0, 0, {}}, CRotKey{1, 0, 1000000, {}}};
    root.transforms.animscale.scalekeys = {CScaleKey{0, {1, 1, 1}}, CScaleKey{1000000, {1, 1, 1}}};
}

void hangon(heroworld::World& world, std::int32_t model, std::uint32_t a, std::uint32_t b)
{
    CAnimModel& hero = world.hero();
    const CModel& mesh = world.scene.models_vec[static_cast<std::size_t>(model)].model;
    hero.posture = posture_hanging;
    // The posture is set before the pose is refreshed, and the box corners are computed before the
    // hands are measured against the edge.
    hero.refreshrootpose(world.tick);
    hero.mainbox.computecorners();
    const CVector3f& A = mesh.verts_vec[a];
    const CVector3f& B = mesh.verts_vec[b];
    // Shifts him so that his hands meet the line, then 2 units back along his third semi-axis.
    hero.position = hero.position + handsontoline(hero, hero.mainbox, A, B) - unit(hero.collsphere.semiaxes[2]) * 2.0f;
    // He has moved, so the pose, collision volumes and corners are brought to the new position.
    hero.refreshrootpose(world.tick);
    setcollvolumespos(hero, hero.position + hero.centreoffset);
    hero.mainbox.computecorners();
    hero.edgehangdata = {model, edgeof(mesh, a, b), static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), {A, B}};
    hero.flags[CAnimModel::flag_onledge] = 1;
    for (std::uint32_t bone = 0; bone < hero.bones_vec.size(); ++bone)
        hero.bones_vec[bone].currid = HA_HANG;
    hero.legsmotion = hero.armsmotion = hero.torsomotion = hero.headmotion = HA_HANG;
}

CLocomotionFrame framefor(heroworld::World& world, std::int32_t legs)
{
    CAnimModel& hero = world.hero();
    CLocomotionFrame frame{world.scene, hero, world.nodes, world.tick, legs, legs, {}};
    // Triangles are gathered around where he is now, so he must be placed before this call.
    gathertriangles(frame, {400.0f, 400.0f, 400.0f}, hero.position + hero.centreoffset);
    return frame;
}

CSightFaces hintfaces(const heroworld::World& world)
{
    const CVector3f half{1000.0f, 1000.0f, 1000.0f};
    CBox round;
    // The axes are full lengths, so the box reaches 1000 each way: with him at x 100 it spans -900
    // to 1100.
    round.axes = {CVector3f{2.0f * half.x, 0.0f, 0.0f}, CVector3f{0.0f, 2.0f * half.y, 0.0f},
                  CVector3f{0.0f, 0.0f, 2.0f * half.z}};
    round.centre = world.scene.hero.position;
    round.computecorners();
    round.setupfaces();
    round.computeplanes();
    CSightFaces faces;
    faces.gather(world.scene, world.nodes, round);
    return faces;
}

}  // namespace ledgeworld
