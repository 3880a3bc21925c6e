#include "import/octreebuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "geometry/octreequery.h"

namespace {

using Candidates = std::vector<CScene::COctreeBuilderHelper>;

// The nine kinds of object a leaf lists, in listing order: the six item kinds, lights,
// doors and camera points.
constexpr int kObjectKinds = 9;
constexpr std::array<std::vector<std::uint32_t> COctreeNode::*, kObjectKinds> kKindLists{
    &COctreeNode::worldaccess_weapons_index_vec,
    &COctreeNode::worldaccess_backpacks_index_vec,
    &COctreeNode::worldaccess_ammunitionpacks_index_vec,
    &COctreeNode::worldaccess_smallhealthpacks_index_vec,
    &COctreeNode::worldaccess_letters_index_vec,
    &COctreeNode::worldaccess_valuables_index_vec,
    &COctreeNode::worldlights_index_vec,
    &COctreeNode::scenedoors_index_vec,
    &COctreeNode::auxcams_index_vec,
};

std::size_t objectcount(const CScene& s, int kind)
{
    const CScene::CWorldAccess& w = s.worldaccess;
    switch (kind) {
    case 0: return w.weapons_vec.size();
    case 1: return w.backpacks_vec.size();
    case 2: return w.ammunitionpacks_vec.size();
    case 3: return w.smallhealthpacks_vec.size();
    case 4: return w.letters_vec.size();
    case 5: return w.valuables_vec.size();
    case 6: return s.lightobjects_vec.size();
    case 7: return s.scenedoors.size();
    default: return s.auxcams_vec.size();
    }
}

// The point that decides which leaf lists the object.
CVector3f objectpoint(const CScene& s, int kind, std::size_t i)
{
    const CScene::CWorldAccess& w = s.worldaccess;
    switch (kind) {
    case 0: return w.weapons_vec[i].position;
    case 1: return w.backpacks_vec[i].position;
    case 2: return w.ammunitionpacks_vec[i].position;
    case 3: return w.smallhealthpacks_vec[i].position;
    case 4: return w.letters_vec[i].position;
    case 5: return w.valuables_vec[i].position;
    case 6: return s.lightobjects_vec[i].position;
    case 7: return s.scenedoors[i].modelex.model.nodeposition;
    default: return s.auxcams_vec[i];
    }
}

template <class Placement>
void setslot(Placement& item, std::uint32_t node, std::size_t slot)
{
    item.octreenode_index = static_cast<std::int32_t>(node);
    item.octreenode_slot = static_cast<std::int32_t>(slot);
}

// Appends object i of `kind` to the node's list; an item learns its node and slot (they let
// a pickup take it out of the list again).
void listobject(CScene& s, std::uint32_t node, int kind, std::size_t i)
{
    std::vector<std::uint32_t>& list = s.octreenodes_vec[node].*kKindLists[static_cast<std::size_t>(kind)];
    list.push_back(static_cast<std::uint32_t>(i));
    const std::size_t slot = list.size() - 1;
    CScene::CWorldAccess& w = s.worldaccess;
    switch (kind) {
    case 0: setslot(w.weapons_vec[i], node, slot); break;
    case 1: setslot(w.backpacks_vec[i], node, slot); break;
    case 2: setslot(w.ammunitionpacks_vec[i], node, slot); break;
    case 3: setslot(w.smallhealthpacks_vec[i], node, slot); break;
    case 4: setslot(w.letters_vec[i], node, slot); break;
    case 5: setslot(w.valuables_vec[i], node, slot); break;
    default: break;
    }
}

CBox nodebox(const CVector3f& mincorner, const CVector3f& size)
{
    CBox box;
    box.sizes = {size.x, size.y, size.z};
    box.axes = {CVector3f{size.x, 0.0f, 0.0f}, CVector3f{0.0f, size.y, 0.0f}, CVector3f{0.0f, 0.0f, size.z}};
    const CVector3f half = size * 0.5f;
    box.centre = mincorner + half;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return box;
}

// More than the rounding of a node box's plane distances near its corners.
float roundingmargin(const CBox& box)
{
    float scale = 0.0f;
    for (const CVector3f& c : {box.corners[0], box.corners[4]})
        scale = std::max({scale, std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
    return 1e-3f + 1e-5f * scale;
}

// A closed node box with room for rounding: a point on a face is held by both leaves.
bool closedboxholds(const CBox& box, const CVector3f& p)
{
    return pointinsidevolume(box, p, -roundingmargin(box));
}

// Where a triangle's bounds lie against an axis-aligned node box, decided only when the
// answer is clear by more than rounding; the clip decides the rest.
enum class Bounds { inside, outside, unclear };

struct AxisBox {
    CVector3f lo, hi;
    float margin = 0.0f;
    bool usable = false;
};

Bounds classify(const AxisBox& box, const CModel& mesh, const CTriangle& tri)
{
    CVector3f lo = mesh.verts_vec[tri.vertindices[0]], hi = lo;
    for (std::size_t k = 1; k < 3; ++k) {
        const CVector3f& v = mesh.verts_vec[tri.vertindices[k]];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
        if (hi[a] < box.lo[a] - box.margin || lo[a] > box.hi[a] + box.margin)
            return Bounds::outside;
        inside = inside && lo[a] > box.lo[a] + box.margin && hi[a] < box.hi[a] - box.margin;
    }
    return inside ? Bounds::inside : Bounds::unclear;
}

// The triangles a node box accepts, grouped by candidate model in candidate order.
struct Accepted {
    Candidates lists;
    std::uint32_t count = 0;
};

class Builder {
public:
    Builder(CScene& scene, std::uint32_t limit, OctreeTriangleTest test, OctreeSplitRule rule)
        : s_(scene), limit_(limit), test_(test), rule_(rule)
    {
    }

    Accepted accept(const CBox& box, const CVector3f& size, const Candidates& candidates) const
    {
        const float leastedge = std::min({size.x, size.y, size.z});
        AxisBox quick;
        // A box too thin for its planes to have a direction is left to the clip.
        quick.usable = test_ == OctreeTriangleTest::boundsfirst && leastedge >= 1e-3f;
        quick.lo = box.corners[0];
        quick.hi = box.corners[4];
        quick.margin = roundingmargin(box);

        Accepted accepted;
        for (const CScene::COctreeBuilderHelper& candidate : candidates) {
            const CModelEx& object = s_.models_vec[static_cast<std::size_t>(candidate.modelindex)];
            if (boxoutsidevolume(box, object.modelbox))
                continue;
            CScene::COctreeBuilderHelper* entry = nullptr;
            for (std::uint32_t t : candidate.facesinnode) {
                const Bounds bounds =
                    quick.usable ? classify(quick, object.model, object.model.trifaces_vec[t]) : Bounds::unclear;
                const bool touches = bounds == Bounds::unclear
                                         ? !triangleoutsidevolume(box, object, static_cast<std::int32_t>(t), 0.0f)
                                         : bounds == Bounds::inside;
                if (!touches)
                    continue;
                if (!entry) {
                    entry = &accepted.lists.emplace_back();
                    entry->modelindex = candidate.modelindex;
                }
                ++accepted.count;
                entry->facesinnode.push_back(t);
            }
        }
        return accepted;
    }

    // The root: the triangles given and the room the tree may take for them.
    std::int32_t root(const CVector3f& mincorner, const CVector3f& size, const Candidates& candidates)
    {
        const CBox box = nodebox(mincorner, size);
        Accepted mine = accept(box, size, candidates);
        if (mine.count == 0)
            return -1;
        room_ = static_cast<std::uint64_t>(mine.count) * kOctreeRoomPerFace;
        held_ = mine.count;
        return node(mincorner, size, box, std::move(mine), 0);
    }

private:
    // A node that accepted `mine` (not empty): its index is taken before any child's.
    std::int32_t node(const CVector3f& mincorner, const CVector3f& size, const CBox& box, Accepted mine, int depth)
    {
        const auto index = static_cast<std::uint32_t>(s_.octreenodes_vec.size());
        COctreeNode& made = s_.octreenodes_vec.emplace_back();
        made.box = box;
        made.nodeindex = index;
        ++held_;

        const float leastedge = std::min({size.x, size.y, size.z});
        std::array<Accepted, 8> children;
        const CVector3f childsize = size * 0.5f;
        const CVector3f a0{size.x, 0.0f, 0.0f}, a1{0.0f, size.y, 0.0f}, a2{0.0f, 0.0f, size.z};
        const std::array<CVector3f, 8> offsets{a1 * 0.5f,        (a1 + a2) * 0.5f, CVector3f{},
                                               a2 * 0.5f,        (a0 + a1) * 0.5f, ((a0 + a1) + a2) * 0.5f,
                                               a0 * 0.5f,        (a0 + a2) * 0.5f};
        std::array<CBox, 8> boxes;
        bool split = mine.count > limit_ && depth < kOctreeMostDepth && leastedge >= kOctreeLeastEdge;
        if (split) {
            for (std::size_t k = 0; k < 8; ++k) {
                boxes[k] = nodebox(mincorner + offsets[k], childsize);
                children[k] = accept(boxes[k], childsize, mine.lists);
            }
            split = worthsplitting(mine, children);
        }
        if (!split) {
            makeleaf(index, box, mine);
            return static_cast<std::int32_t>(index);
        }
        held_ -= mine.count;
        for (const Accepted& child : children)
            held_ += child.count;
        mine = Accepted();
        for (std::size_t k = 0; k < 8; ++k) {
            if (children[k].count == 0)
                continue;
            const std::int32_t child = node(mincorner + offsets[k], childsize, boxes[k], std::move(children[k]), depth + 1);
            s_.octreenodes_vec[index].childnodes_vec.push_back(static_cast<std::uint32_t>(child));
        }
        return static_cast<std::int32_t>(index);
    }

    // A split that gives one child every face of the node and another child any face
    // separates nothing: the faces would only be listed twice, and again at every depth
    // below. (One child taking everything alone only narrows the box.) Nor may the tree
    // pass its room: face entries and nodes together within a small multiple of the faces.
    bool worthsplitting(const Accepted& mine, const std::array<Accepted, 8>& children) const
    {
        if (rule_ == OctreeSplitRule::bylimit)
            return true;
        std::uint64_t entries = 0, nodes = 0;
        bool whole = false;
        for (const Accepted& child : children) {
            entries += child.count;
            nodes += child.count > 0 ? 1 : 0;
            whole = whole || child.count == mine.count;
        }
        if (whole && nodes > 1)
            return false;
        return held_ - mine.count + entries + nodes <= room_;
    }

    void makeleaf(std::uint32_t index, const CBox& box, Accepted& mine)
    {
        COctreeNode& leaf = s_.octreenodes_vec[index];
        for (CScene::COctreeBuilderHelper& entry : mine.lists)
            leaf.model_octree_rep_vec.push_back({entry.modelindex, std::move(entry.facesinnode)});
        for (int kind = 0; kind < kObjectKinds; ++kind) {
            const std::size_t count = objectcount(s_, kind);
            for (std::size_t i = 0; i < count; ++i)
                if (pointinsidevolume(box, objectpoint(s_, kind, i), 0.0f))
                    listobject(s_, index, kind, i);
        }
    }

public:
    // Objects that lie on a face between leaves are strictly inside none: each goes to the
    // first leaf from `first` on whose closed box holds it. Listed objects stay where they are.
    void listleftovers(std::uint32_t first)
    {
        const std::size_t end = s_.octreenodes_vec.size();
        for (int kind = 0; kind < kObjectKinds; ++kind) {
            const auto list = kKindLists[static_cast<std::size_t>(kind)];
            std::vector<std::uint8_t> listed(objectcount(s_, kind), 0);
            for (std::size_t n = first; n < end; ++n)
                for (std::uint32_t i : s_.octreenodes_vec[n].*list)
                    listed[i] = 1;
            for (std::size_t i = 0; i < listed.size(); ++i) {
                if (listed[i])
                    continue;
                const CVector3f p = objectpoint(s_, kind, i);
                for (std::size_t n = first; n < end; ++n) {
                    const COctreeNode& leaf = s_.octreenodes_vec[n];
                    if (leaf.childnodes_vec.empty() && closedboxholds(leaf.box, p)) {
                        listobject(s_, static_cast<std::uint32_t>(n), kind, i);
                        break;
                    }
                }
            }
        }
    }

private:
    CScene& s_;
    std::uint32_t limit_;
    OctreeTriangleTest test_;
    OctreeSplitRule rule_;
    std::uint64_t room_ = 0;   // what the tree may hold: face entries and nodes
    std::uint64_t held_ = 0;   // entries of the leaves and of the nodes still to be built, and nodes
};

}  // namespace

void octreescenebounds(const CScene& scene, CVector3f& mincorner, CVector3f& maxcorner)
{
    mincorner = {};
    maxcorner = {};
    const auto widen = [&](const CModel& mesh) {
        for (const CVector3f& v : mesh.verts_vec)
            for (int a = 0; a < 3; ++a) {
                mincorner[a] = std::min(mincorner[a], v[a]);
                maxcorner[a] = std::max(maxcorner[a], v[a]);
            }
    };
    for (const CModelEx& object : scene.models_vec)
        widen(object.model);
    for (const CPhyscAnimModel_Door& door : scene.scenedoors)
        widen(door.modelex.model);
}

CVector3f octreerootsize(const CVector3f& mincorner, const CVector3f& maxcorner)
{
    const CVector3f d = maxcorner - mincorner;
    float e = d.x > d.y ? d.x : d.y;
    if (d.z > e)
        e = d.z;
    return {e, e, e};
}

std::vector<CScene::COctreeBuilderHelper> octreecandidates(const CScene& scene)
{
    std::vector<CScene::COctreeBuilderHelper> candidates(scene.models_vec.size());
    for (std::size_t m = 0; m < candidates.size(); ++m) {
        candidates[m].modelindex = static_cast<std::int32_t>(m);
        const std::size_t faces = scene.models_vec[m].model.trifaces_vec.size();
        candidates[m].facesinnode.reserve(faces);
        for (std::size_t t = 0; t < faces; ++t)
            candidates[m].facesinnode.push_back(static_cast<std::uint32_t>(t));
    }
    return candidates;
}

std::int32_t buildoctree(CScene& scene, const CVector3f& mincorner, const CVector3f& size,
                         const std::vector<CScene::COctreeBuilderHelper>& candidates, std::uint32_t limit,
                         OctreeTriangleTest test, OctreeSplitRule rule)
{
    Builder builder(scene, limit, test, rule);
    const std::int32_t root = builder.root(mincorner, size, candidates);
    if (root >= 0)
        builder.listleftovers(static_cast<std::uint32_t>(root));
    return root;
}

std::int32_t buildworldoctree(CScene& scene)
{
    CVector3f mincorner, maxcorner;
    octreescenebounds(scene, mincorner, maxcorner);
    return buildoctree(scene, mincorner, octreerootsize(mincorner, maxcorner), octreecandidates(scene),
                       kOctreeLeafFaces);
}

std::string cullingboxfault(const CModelEx& object, const std::string& modelfile)
{
    const CBox& box = object.modelbox;
    // Unit directions of the non-zero axes, made orthogonal, and the half extents along them.
    std::vector<CVector3f> directions, basis;
    std::vector<float> halves;
    float reach = length(box.centre);
    for (const CVector3f& axis : box.axes) {
        const float l = length(axis);
        reach += l;
        if (l <= 0.0f)
            continue;
        directions.push_back(axis * (1.0f / l));
        halves.push_back(0.5f * l);
        CVector3f u = axis;
        for (const CVector3f& b : basis)
            u -= b * dot(u, b);
        if (length(u) > 1e-4f * l)
            basis.push_back(normalised(u));
    }
    const float tolerance = 0.01f + 1e-4f * reach;
    const std::vector<CVector3f>& verts = object.model.verts_vec;
    for (std::size_t v = 0; v < verts.size(); ++v) {
        const CVector3f offset = verts[v] - box.centre;
        bool inside = true;
        for (std::size_t k = 0; k < directions.size() && inside; ++k)
            inside = std::fabs(dot(offset, directions[k])) <= halves[k] + tolerance;
        // Along a zero axis the box has no depth: the vertex must lie in its plane.
        CVector3f off = offset;
        for (const CVector3f& b : basis)
            off -= b * dot(offset, b);
        if (!inside || length(off) > tolerance)
            return "The culling box of model file \"" + modelfile + "\" does not enclose its vertex " +
                   std::to_string(v);
    }
    return {};
}
