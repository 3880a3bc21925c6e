#include "geometry/sightline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "geometry/box.h"
#include "geometry/collgather.h"
#include "geometry/triangle.h"
#include "scene/scene.h"

CSightLine::CSightLine(const CVector3f& from, const CVector3f& to)
    : a(from), b(to), middle((from + to) * 0.5f), half((to - from) * 0.5f),
      lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
      hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}
{
}

void boxreach(const CBox& box, CVector3f& lo, CVector3f& hi)
{
    const std::array<CVector3f, 3>& e = box.axes;
    const CVector3f half{0.5f * (std::fabs(e[0].x) + std::fabs(e[1].x) + std::fabs(e[2].x)),
                         0.5f * (std::fabs(e[0].y) + std::fabs(e[1].y) + std::fabs(e[2].y)),
                         0.5f * (std::fabs(e[0].z) + std::fabs(e[1].z) + std::fabs(e[2].z))};
    lo = box.centre - half;
    hi = box.centre + half;
}

namespace {

// Whether the object's box lies apart from lo..hi. A box with an axis of no length bounds
// nothing (an object made without one): its triangles are all looked at.
bool outsidebox(const CBox& box, const CVector3f& lo, const CVector3f& hi)
{
    if (lengthsq(box.axes[0]) <= 0.0f || lengthsq(box.axes[1]) <= 0.0f || lengthsq(box.axes[2]) <= 0.0f)
        return false;
    CVector3f blo, bhi;
    boxreach(box, blo, bhi);
    return boxesapart(lo, hi, blo, bhi);
}

// The one rule of which faces a line may meet, for every source: visit(triangle, reach) for each
// triangle of a collision-tested world model listed in the leaf, and (with `doors`) of every
// collision-tested door, whose object's box meets lo..hi; stops at the first visit that
// returns true, and returns it. The reach is the table's, worked out when the level was loaded,
// or null for an object made in code without one.
template <class Visit>
bool leaffaces(const CScene& scene, const COctreeNode& leaf, const CVector3f& lo, const CVector3f& hi, Visit&& visit)
{
    for (const COctreeNode::CModel_Octree_Rep& rep : leaf.model_octree_rep_vec) {
        const CModelEx& object = scene.models_vec[static_cast<std::size_t>(rep.modelindex)];
        if (object.colltest == 0 || outsidebox(object.modelbox, lo, hi))
            continue;
        const CModel& mesh = object.model;
        const CTriReach* table = object.trireach_table.of(mesh);
        for (const std::uint32_t face : rep.face_indices_vec)
            if (visit(mesh.trifaces_vec[face], table ? table + face : nullptr))
                return true;
    }
    return false;
}

// Doors swing out of the leaf that lists them: each is looked at by its own box.
template <class Visit>
bool doorfaces(const CScene& scene, const CVector3f& lo, const CVector3f& hi, Visit&& visit)
{
    for (const CPhyscAnimModel_Door& door : scene.scenedoors) {
        const CModelEx& object = door.modelex;
        if (object.colltest == 0 || outsidebox(object.modelbox, lo, hi))
            continue;
        const CModel& mesh = object.model;
        const CTriReach* table = object.trireach_table.of(mesh);
        const std::uint32_t count = static_cast<std::uint32_t>(mesh.trifaces_vec.size());
        for (std::uint32_t face = 0; face < count; ++face)
            if (visit(mesh.trifaces_vec[face], table ? table + face : nullptr))
                return true;
    }
    return false;
}

// Whether all three corners lie beyond one face of the box lo..hi; a corner that is not a number
// lies beyond none.
bool cornersoutside(const CTriangle& triangle, const CVector3f& lo, const CVector3f& hi)
{
    const std::array<CVector3f, 3>& c = triangle.cornerpoints;
    for (int i = 0; i < 3; ++i)
        if ((c[0][i] < lo[i] && c[1][i] < lo[i] && c[2][i] < lo[i]) ||
            (c[0][i] > hi[i] && c[1][i] > hi[i] && c[2][i] > hi[i]))
            return true;
    return false;
}

// Whether the triangle crosses the line, its reach first. With no reach table the corners are
// read instead, which is all the crossing test reads: working out the whole reach from the
// mesh's edges for every line cost more than the plain test of every triangle it was to spare.
bool crosses(const CTriangle& triangle, const CTriReach* reach, const CSightLine& line, std::size_t* read)
{
    if (read)
        ++*read;
    if (reach ? reachoutside(*reach, line.lo, line.hi) : cornersoutside(triangle, line.lo, line.hi))
        return false;
    CVector3f q;
    float t = 0.0f;
    return segmenttriangle(triangle, line.middle, line.half, q, t);
}

bool nodeblocks(const CScene& scene, std::uint32_t index, const CSightLine& line, std::size_t* read)
{
    const COctreeNode& node = scene.octreenodes_vec[index];
    CVector3f lo, hi;
    boxreach(node.box, lo, hi);
    if (boxesapart(line.lo, line.hi, lo, hi))
        return false;
    const auto cross = [&](const CTriangle& t, const CTriReach* r) { return crosses(t, r, line, read); };
    if (node.isleaf())
        return leaffaces(scene, node, line.lo, line.hi, cross);
    return std::any_of(node.childnodes_vec.begin(), node.childnodes_vec.end(),
                       [&](std::uint32_t child) { return nodeblocks(scene, child, line, read); });
}

// The box round the triangle's corners, for the cells of a face with no reach table; not a
// number on an axis where a corner is.
CTriReach cornerreach(const CTriangle& triangle)
{
    CTriReach reach;
    const std::array<CVector3f, 3>& c = triangle.cornerpoints;
    for (int i = 0; i < 3; ++i) {
        const bool nan = std::isnan(c[0][i]) || std::isnan(c[1][i]) || std::isnan(c[2][i]);
        reach.lo[i] = nan ? std::numeric_limits<float>::quiet_NaN() : std::min({c[0][i], c[1][i], c[2][i]});
        reach.hi[i] = nan ? std::numeric_limits<float>::quiet_NaN() : std::max({c[0][i], c[1][i], c[2][i]});
    }
    return reach;
}

}  // namespace

bool sightblockedamong(const CScene& scene, const std::vector<CSightLeaf>& leaves, const CSightLine& line,
                       std::size_t* facesread)
{
    const auto cross = [&](const CTriangle& t, const CTriReach* r) { return crosses(t, r, line, facesread); };
    for (const CSightLeaf& leaf : leaves)
        if (!boxesapart(line.lo, line.hi, leaf.lo, leaf.hi) &&
            leaffaces(scene, scene.octreenodes_vec[leaf.node], line.lo, line.hi, cross))
            return true;
    return doorfaces(scene, line.lo, line.hi, cross);
}

bool sightblocked(const CScene& scene, const CVector3f& a, const CVector3f& b, std::size_t* facesread)
{
    const CSightLine line(a, b);
    const auto cross = [&](const CTriangle& t, const CTriReach* r) { return crosses(t, r, line, facesread); };
    return (!scene.octreenodes_vec.empty() && nodeblocks(scene, 0, line, facesread)) ||
           doorfaces(scene, line.lo, line.hi, cross);
}

void CSightFaces::cellsof(const CVector3f& lo, const CVector3f& hi, int& x0, int& z0, int& x1, int& z1) const
{
    // Not a number reaches every cell.
    const auto cell = [](float v, float from, float per, int otherwise) {
        const float at = (v - from) * per;
        return at >= 0.0f ? (at < static_cast<float>(kCells) ? static_cast<int>(at) : kCells - 1) : at < 0.0f ? 0 : otherwise;
    };
    x0 = cell(lo.x, lo_.x, perx_, 0);
    x1 = cell(hi.x, lo_.x, perx_, kCells - 1);
    z0 = cell(lo.z, lo_.z, perz_, 0);
    z1 = cell(hi.z, lo_.z, perz_, kCells - 1);
}

namespace {

// The box aligned with the world's axes from lo to hi, its planes worked out, as the collision
// gather takes a volume.
CBox volumebetween(const CVector3f& lo, const CVector3f& hi)
{
    CBox box;
    box.axes = {CVector3f{hi.x - lo.x, 0.0f, 0.0f}, CVector3f{0.0f, hi.y - lo.y, 0.0f}, CVector3f{0.0f, 0.0f, hi.z - lo.z}};
    box.centre = (lo + hi) * 0.5f;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return box;
}

// The reach of a triangle the collision gather gives, from its object's table where built, else
// the box round its corners.
CTriReach reachof(const CModelEx& object, std::uint32_t triangle)
{
    const CTriReach* table = object.trireach_table.of(object.model);
    return table ? table[triangle] : cornerreach(object.model.trifaces_vec[triangle]);
}

}  // namespace

bool CSightFaces::covers(const CVector3f& lo, const CVector3f& hi) const
{
    return gathered_ && lo.x >= lo_.x && lo.y >= lo_.y && lo.z >= lo_.z && hi.x <= hi_.x && hi.y <= hi_.y &&
           hi.z <= hi_.z && lo.x <= hi.x && lo.z <= hi.z;
}

void CSightFaces::gather(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& volume)
{
    CVector3f lo, hi;
    boxreach(volume, lo, hi);
    lo_ = lo;
    hi_ = hi;
    nodes_.assign(nodes.begin(), nodes.end());
    perx_ = static_cast<float>(kCells) / std::max(hi.x - lo.x, 1e-3f);
    perz_ = static_cast<float>(kCells) / std::max(hi.z - lo.z, 1e-3f);
    gathered_ = std::isfinite(lo.x) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.z);
    faces_.clear();
    doors_.clear();
    cellstart_.assign(kCells * kCells + 1, 0);
    cellfaces_.clear();
    if (!gathered_)
        return;
    // A door's triangles come one after another, again for each node that lists it.
    bool skipdoor = false;
    forcollisiontriangles(scene, volume, nodes, [&](const CModelEx& object, std::int32_t owner, bool isdoor,
                                                    std::uint32_t index) {
        if (isdoor && index == 0) {
            skipdoor = std::find(doors_.begin(), doors_.end(), owner) != doors_.end();
            if (!skipdoor)
                doors_.push_back(owner);
        }
        if (isdoor && skipdoor)
            return;
        const CTriReach reach = reachof(object, index);
        if (reachoutside(reach, lo, hi))
            return;
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        cellsof(reach.lo, reach.hi, x0, z0, x1, z1);
        faces_.push_back({reach, &object.model.trifaces_vec[index], &object, owner, index, isdoor,
                          static_cast<std::uint8_t>(x0), static_cast<std::uint8_t>(z0), static_cast<std::uint8_t>(x1),
                          static_cast<std::uint8_t>(z1)});
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                ++cellstart_[static_cast<std::size_t>(z * kCells + x)];
    });
    for (std::size_t c = 1; c < cellstart_.size(); ++c)
        cellstart_[c] += cellstart_[c - 1];
    cellfaces_.resize(cellstart_.back());
    // Each cell's count summed with those before it is its end; filled from there backwards,
    // it ends at the cell's start, and the last entry stays the whole count.
    for (std::size_t f = faces_.size(); f-- > 0;) {
        const Face& face = faces_[f];
        for (int z = face.z0; z <= face.z1; ++z)
            for (int x = face.x0; x <= face.x1; ++x)
                cellfaces_[--cellstart_[static_cast<std::size_t>(z * kCells + x)]] = static_cast<std::uint32_t>(f);
    }
}

template <class Visit>
bool CSightFaces::facesin(const CScene& scene, const CVector3f& lo, const CVector3f& hi, Visit&& visit) const
{
    if (!covers(lo, hi)) {
        // Out of the box: the same gather, round lo..hi.
        bool found = false;
        const CVector3f pad{1.0f, 1.0f, 1.0f};
        forcollisiontriangles(scene, volumebetween(lo - pad, hi + pad), nodes_,
                              [&](const CModelEx& object, std::int32_t owner, bool isdoor, std::uint32_t index) {
                                  if (!found)
                                      found = visit(Face{reachof(object, index), &object.model.trifaces_vec[index],
                                                         &object, owner, index, isdoor});
                              });
        return found;
    }
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    cellsof(lo, hi, x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(z * kCells + x);
            for (std::uint32_t k = cellstart_[cell]; k < cellstart_[cell + 1]; ++k) {
                const Face& face = faces_[cellfaces_[k]];
                // A face over several of the line's cells is looked at in the first of them only.
                if (std::max<int>(face.x0, x0) != x || std::max<int>(face.z0, z0) != z)
                    continue;
                if (visit(face))
                    return true;
            }
        }
    return false;
}

bool CSightFaces::blocked(const CScene& scene, const CSightLine& line, std::size_t* facesread) const
{
    return facesin(scene, line.lo, line.hi,
                   [&](const Face& face) { return crosses(*face.triangle, &face.reach, line, facesread); });
}

CCollResult CSightFaces::nearest(const CScene& scene, const CVector3f& from, const CVector3f& along,
                                 bool climbableonly) const
{
    // The segment's box widened for the rounding of the crossing and of the in-triangle test at
    // its ends, where a probe's wall stands.
    const CSightLine line(from, from + along);
    const float far = std::max({std::fabs(line.lo.x), std::fabs(line.lo.y), std::fabs(line.lo.z),
                                std::fabs(line.hi.x), std::fabs(line.hi.y), std::fabs(line.hi.z)});
    const float size = std::fabs(along.x) + std::fabs(along.y) + std::fabs(along.z);
    const float pad = 1.0f + 0.01f * size + 0.0001f * far;
    const CVector3f margin{pad, pad, pad};
    const CVector3f lo = line.lo - margin, hi = line.hi + margin;
    CCollResult best;
    facesin(scene, lo, hi, [&](const Face& face) {
        // Doors are never climbing walls.
        if (climbableonly && (face.isdoor || face.object->canclimb == 0))
            return false;
        if (reachoutside(face.reach, lo, hi))
            return false;
        CVector3f q;
        float t = 0.0f;
        if (!segmenttriangle(*face.triangle, from, along, q, t) || t < 0.0f || t > 1.0f || !(t < best.t))
            return false;
        best.hit = 1;
        best.isdoor = face.isdoor ? 1 : 0;
        best.model = face.owner;
        best.kind = CCollResult::kind_face;
        best.triangle = static_cast<std::int32_t>(face.index);
        best.t = t;
        best.point = q;
        return false;
    });
    return best;
}
