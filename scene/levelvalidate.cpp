/*
 * Proves that the indices, list sizes and links of a finished scene hold before frame code uses
 * them without checks. validatelevel runs characters, world models, doors, octree, placements and
 * templates in that order, then the navigation grid's limit. All checks share one Checker, which
 * keeps the text of the first fault; each check returns false from then on, so the run stops
 * there. Order matters, because later steps index lists whose sizes or indices earlier steps have
 * confirmed. The scene is only read, never repaired.
 */
#include "scene/levelvalidate.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/octreequery.h"
#include "npc/worldgridbuild.h"

namespace {

using std::to_string;

// How the frame code uses a mesh, which decides what it needs beyond sound indices.
enum class MeshUse {
    // Ordered by what the drawing demands: a plain mesh may have frames without texture faces,
    // while the other two uses need a face for every triangle in every frame.
    plain,      // templates, carried items, skins
    placement,  // world items: drawn from the first frame of the first layer, face by face
    world,      // world objects and doors: every layer's current frame filled face by face,
                // and each triangle's three edges read by collision and ledge code
};

// Where a fault lies: a text, or a function making it, so that the many checks that pass
// build no text.
const std::string& describe(const std::string& where) { return where; }
// Chosen when the place is given as a lambda. It is called only from Checker::fail, so a scene
// without faults never builds these strings, even over many thousands of triangles.
template <std::invocable F>
std::string describe(const F& where)
{
    return where();
}

// Collects the first fault; every check returns false once one is found.
class Checker {
public:
    // Empty means no fault so far. validatelevel returns it, so its text is what the caller gets
    // to show.
    std::string error;

    template <class Where>
    bool fail(const Where& where, const std::string& what)
    {
        // A fault already stored is not overwritten. The result is always false, so a check can
        // report and return in one statement.
        if (error.empty())
            error = "Bad level data: " + describe(where) + ": " + what;
        return false;
    }

    // `index` (an index named `what`) must lie below `count` items named `items`.
    template <class Where>
    bool below(const Where& where, const char* what, std::int64_t index, std::size_t count, const char* items)
    {
        // The 64-bit signed parameter takes both signed and unsigned 32-bit indices without
        // changing their value: -1 stays negative and is refused, and 4294967295 stays large. With
        // 12 vertices, 11 passes and 12 gives "vertex index 12 is not below 12 vertices". An empty
        // list refuses every index.
        if (index >= 0 && static_cast<std::uint64_t>(index) < count)
            return true;
        return fail(where, std::string(what) + " " + to_string(index) + " is not below " + to_string(count) + " " +
                               items);
    }
};

// False for infinities as well as for NaN, which would otherwise slip through later comparisons
// since NaN compares false with everything.
bool finite(const CVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const CVector4f& v) { return finite(CVector3f{v.x, v.y, v.z}) && std::isfinite(v.w); }

// Checks one mesh from the inside out: points, then triangles with their edges and ledges, then
// edges, then texture frames. The use decides only how many edges and texture faces are needed;
// index ranges are checked alike for all uses. An empty mesh passes.
bool checkmesh(Checker& c, const std::string& where, const CModel& m, MeshUse use)
{
    // Huge authored coordinates can overflow the plane and normal sums on import.
    for (const std::vector<CVector3f>* points : {&m.verts_vec, &m.vertnormals_vec}) {
        // Vertices and normals share this loop, and the address of the list tells which word goes
        // into the message.
        for (std::size_t i = 0; i < points->size(); ++i) {
            if (!finite((*points)[i]))
                return c.fail(where, std::string(points == &m.verts_vec ? "vertex " : "normal ") + to_string(i) +
                                         " is not finite");
        }
    }
    const std::size_t tris = m.trifaces_vec.size();
    const std::size_t edges = m.triedges_vec.size();
    const std::size_t verts = m.verts_vec.size();
    for (std::size_t t = 0; t < tris; ++t) {
        const CTriangle& tri = m.trifaces_vec[t];
        // The place is a lambda holding references to where and t, so it must not outlive this
        // turn of the loop. It is called only when a check fails.
        const auto at = [&] { return where + ", triangle " + to_string(t); };
        for (int k = 0; k < 3; ++k) {
            // A mesh without colour vertices is drawn white and reads no colour index.
            if (!c.below(at, "vertex index", tri.vertindices[k], verts, "vertices") ||
                !c.below(at, "normal index", tri.normalindices[k], m.vertnormals_vec.size(), "normals") ||
                (!m.vertcolors_vec.empty() &&
                 !c.below(at, "colour index", tri.colorindices[k], m.vertcolors_vec.size(), "colours")))
                return false;
        }
        const CPlane& p = tri.plane;
        // All four forms of the plane are tested because each is stored separately, and one may
        // have overflowed while another has not.
        if (!finite(p.equation) || !finite(p.unitequation) || !finite(p.negequation) || !finite(p.negunitequation))
            return c.fail(at, "plane is not finite");
        for (std::uint32_t n : tri.neighbourtris_vec) {
            if (!c.below(at, "neighbour triangle", n, tris, "triangles"))
                return false;
        }
        // A plain or placed mesh may have any number of edges per triangle, none included, since
        // the code reading three of them handles only world objects and doors.
        if (use == MeshUse::world && tri.edges_vec.size() != 3)
            return c.fail(at, "has " + to_string(tri.edges_vec.size()) + " edges instead of 3");
        // These indices must be checked before the ledge test below, which looks up m.triedges_vec
        // with them directly.
        for (std::uint32_t e : tri.edges_vec) {
            if (!c.below(at, "edge index", e, edges, "edges"))
                return false;
        }
        for (const CTriangle::CNeighHangTri& hang : tri.neighhangtris_vec) {
            // The neighbour is an index into the triangles and the other two into the vertices of
            // this same mesh, so each is held against its own list.
            if (!c.below(at, "ledge neighbour triangle", hang.neighbourtri, tris, "triangles") ||
                !c.below(at, "ledge vertex", hang.vertindex0, verts, "vertices") ||
                !c.below(at, "ledge vertex", hang.vertindex1, verts, "vertices"))
                return false;
            // A hanging hero follows the ledge by its edge: a pair that is no edge of its
            // triangle would leave him holding an edge of another mesh.
            bool isedge = false;
            // The pair may be stored in either direction: ledge 4-7 matches an edge stored as 4-7
            // or as 7-4. A triangle without edges can have no ledge, as the flag then stays false.
            for (std::uint32_t e : tri.edges_vec) {
                const CModel::CTriEdges& edge = m.triedges_vec[e];
                isedge = isedge || (edge.vertindex0 == hang.vertindex0 && edge.vertindex1 == hang.vertindex1) ||
                         (edge.vertindex0 == hang.vertindex1 && edge.vertindex1 == hang.vertindex0);
            }
            if (!isedge)
                return c.fail(at, "ledge " + to_string(hang.vertindex0) + "-" + to_string(hang.vertindex1) +
                                      " is not an edge of the triangle");
        }
    }
    // A separate pass over the edges also covers those that no triangle names, which the triangle
    // loop does not reach.
    for (std::size_t e = 0; e < edges; ++e) {
        const CModel::CTriEdges& edge = m.triedges_vec[e];
        const auto at = [&] { return where + ", edge " + to_string(e); };
        if (!c.below(at, "vertex index", edge.vertindex0, verts, "vertices") ||
            !c.below(at, "vertex index", edge.vertindex1, verts, "vertices"))
            return false;
        // Sharing triangles index the triangle list and neighbour edges the edge list, so the two
        // lists need different limits although both hold plain 32-bit numbers.
        for (std::uint32_t t : edge.sharingtris_vec) {
            if (!c.below(at, "sharing triangle", t, tris, "triangles"))
                return false;
        }
        for (std::uint32_t n : edge.neighedge_indices_vec) {
            if (!c.below(at, "neighbour edge", n, edges, "edges"))
                return false;
        }
    }
    // Every frame of every layer is checked, not just the first, because an animated layer moves
    // on to the others. A mesh without layers skips the loop.
    for (std::size_t l = 0; l < m.textures_vec.size(); ++l) {
        const CModel::CTextureData& layer = m.textures_vec[l];
        for (std::size_t f = 0; f < layer.texturesex_vec.size(); ++f) {
            const CModel::CTextureData::TexturesEx& frame = layer.texturesex_vec[f];
            const auto at = [&] { return where + ", texture layer " + to_string(l) + " frame " + to_string(f); };
            // Texture coordinates are addressed by triangle index: a frame that has faces
            // needs one per triangle, and the face-by-face fillers need them in every frame.
            const bool needfaces = !frame.textfaces_vec.empty() || (use != MeshUse::plain && tris > 0);
            if (needfaces && frame.textfaces_vec.size() < tris)
                return c.fail(at, "has " + to_string(frame.textfaces_vec.size()) + " texture faces for " +
                                      to_string(tris) + " triangles");
            // Runs over all stored faces, those beyond the number of triangles too, so no
            // coordinate index in the frame is left untested. The nested lambda adds the face
            // number to the frame's place only if a message is needed.
            for (std::size_t t = 0; t < frame.textfaces_vec.size(); ++t) {
                for (std::uint32_t i : frame.textfaces_vec[t].coordindices) {
                    if (!c.below([&] { return at() + ", texture face " + to_string(t); }, "coordinate index", i,
                                 frame.textcoords_vec.size(), "texture coordinates"))
                        return false;
                }
            }
        }
    }
    // Only the first frame of the first layer is asked for, as that is what placed items are drawn
    // from. Without triangles there is nothing to draw, so no frame is needed.
    if (use == MeshUse::placement && tris > 0 &&
        (m.textures_vec.empty() || m.textures_vec[0].texturesex_vec.empty()))
        return c.fail(where, "has triangles but no texture frame to draw them with");
    return true;
}

// The fixed-size door shape the swing and the door drawing rely on.
bool checkdoor(Checker& c, const std::string& where, const CPhyscAnimModel_Door& door)
{
    const CModel& m = door.modelex.model;
    // The general mesh test runs first, so the shape test sees only a mesh whose indices are in
    // range. doorshapefault returns a text, and an empty one means the door fits.
    if (!checkmesh(c, where, m, MeshUse::world))
        return false;
    const std::string fault = doorshapefault(door);
    return fault.empty() || c.fail(where, fault);
}

// The parts of a character the per-frame code addresses by fixed numbers and indices.
class CharacterCheck {
public:
    // Keeps references to the checker, the scene and the model, which must outlive the object;
    // only the place text is its own. validatelevel uses it as a temporary within one expression.
    CharacterCheck(Checker& c, const CScene& scene, const CAnimModel& model, std::string where)
        : c_(c), scene_(scene), m_(model), where_(std::move(where))
    {
    }

    // The order is needed: skeleton settles the number of bones before motions looks at bone 0,
    // and before the bone lists and carried items are held against that number. The first failing
    // step ends the chain. ishero makes the pose and rule checks stricter.
    bool run(bool ishero)
    {
        return checkmesh(c_, where_ + " skin mesh", m_.modelpos0, MeshUse::plain) && skeleton() && motions() &&
               bonelists() && posehelpers(ishero) && rules(ishero) && carried();
    }

private:
    bool skeleton()
    {
        // The lower limit comes first because code elsewhere addresses certain bones by fixed
        // number, whatever the skeleton's size.
        const std::size_t bones = m_.bones_vec.size();
        if (bones < static_cast<std::size_t>(CAnimModel::minbones))
            return c_.fail(where_, "has " + to_string(bones) + " bones, fewer than " +
                                       to_string(CAnimModel::minbones));
        // Every bone is the child of at most one bone and the root of none, so the walk from
        // the root is a tree: it ends and reaches each bone once.
        std::vector<std::uint8_t> hasparent(bones, 0);
        // One pass covers both the links to child bones and the skin vertices each bone moves,
        // which index the vertices of modelpos0.
        for (std::size_t b = 0; b < bones; ++b) {
            const CBone& bone = m_.bones_vec[b];
            const auto at = [&] { return where_ + ", bone " + to_string(b); };
            for (std::uint32_t child : bone.children) {
                if (!c_.below(at, "child", child, bones, "bones"))
                    return false;
                if (child == 0)
                    return c_.fail(at, "names the root bone as its child");
                // The increment tests and marks at once: the first parent finds 0 and leaves 1, a
                // second one finds 1 and fails. A child listed twice under the same bone is
                // refused in the same way.
                if (hasparent[child]++)
                    return c_.fail(at, "names bone " + to_string(child) + " as its child, which has another parent");
            }
            for (const CVertsData& v : bone.influencedverts_vec) {
                if (!c_.below(at, "skin vertex", v.vertexindex, m_.modelpos0.verts_vec.size(), "skin vertices"))
                    return false;
            }
        }
        return true;
    }

    bool motions()
    {
        // Bones switch motions by one index valid in every bone, and the samplers need a key.
        const std::vector<CAnimotion>& first = m_.bones_vec[0].animotions_vec;
        for (std::size_t b = 0; b < m_.bones_vec.size(); ++b) {
            const CBone& bone = m_.bones_vec[b];
            const auto at = [&] { return where_ + ", bone " + to_string(b); };
            if (bone.animotions_vec.empty())
                return c_.fail(at, "has no motion");
            // Equal sizes must be established before the loop below indexes this bone's list with
            // k counted from bone 0's list.
            if (bone.animotions_vec.size() != first.size())
                return c_.fail(at, "has " + to_string(bone.animotions_vec.size()) + " motions where bone 0 has " +
                                       to_string(first.size()));
            for (std::size_t k = 0; k < first.size(); ++k) {
                const CAnimotion& motion = bone.animotions_vec[k];
                const auto mat = [&] { return at() + ", motion " + to_string(k); };
                // Equal length alone is not enough: motion k must carry the same id in every bone,
                // or one switch would make bones play parts of different motions.
                if (motion.id != first[k].id)
                    return c_.fail(mat, "is motion id " + to_string(motion.id) + " where bone 0 has " +
                                            to_string(first[k].id));
                // Rotation and scale need a key in every bone, position only in bone 0. An empty
                // position track in another bone is accepted.
                if (motion.transforms.animrot.rotkeys.empty() || motion.transforms.animscale.scalekeys.empty() ||
                    (b == 0 && motion.transforms.animpos.poskeys.empty()))
                    return c_.fail(mat, "has a track without keys");
            }
        }
        return true;
    }

    // The smallest size differs per list because callers read fixed places in it: with least 2,
    // entries 0 and 1 can be read without a further test.
    bool idlist(const char* name, const std::vector<std::uint32_t>& list, std::size_t least)
    {
        const auto at = [&] { return where_ + ", " + name + " bone list"; };
        if (list.size() < least)
            return c_.fail(at, "has " + to_string(list.size()) + " entries, fewer than " + to_string(least));
        for (std::uint32_t b : list) {
            if (!c_.below(at, "bone", b, m_.bones_vec.size(), "bones"))
                return false;
        }
        return true;
    }

    bool bonelists()
    {
        // Must come first, as the two tests below read torso entry 0 and head entry 1, which exist
        // only once the sizes are confirmed.
        if (!idlist("leg", m_.legbonesids_vec, 1) || !idlist("torso", m_.torsobonesids_vec, 3) ||
            !idlist("arm", m_.armbonesids_vec, 1) || !idlist("head", m_.headbonesids_vec, 2))
            return false;
        // Only the first place is fixed; the other torso bones may stand in any order so long as
        // they are in range.
        if (m_.torsobonesids_vec[0] != static_cast<std::uint32_t>(CAnimModel::bone_root))
            return c_.fail(where_ + ", torso bone list", "does not start with the root bone");
        // The head look and the staring turn the list's second bone, the bone update composes bone 32.
        if (m_.headbonesids_vec[1] != static_cast<std::uint32_t>(CAnimModel::bone_head))
            return c_.fail(where_ + ", head bone list",
                           "names bone " + to_string(m_.headbonesids_vec[1]) + " second, not the head bone " +
                               to_string(CAnimModel::bone_head));
        return true;
    }

    // The collision volumes are fitted to the helpers of the posture the character is in:
    // standing, hanging (the hero only) and squatting. A civilian template's hanging record
    // may be left empty.
    bool posehelpers(bool ishero)
    {
        const std::size_t count = m_.animposehelpers.size();
        // The posture value is used as an index into this list, so the size is checked before the
        // loop reads any record.
        if (count < 3)
            return c_.fail(where_, "has " + to_string(count) + " pose helpers, fewer than 3");
        for (std::int32_t posture : {posture_standing, posture_hanging, posture_squatting}) {
            if (posture == posture_hanging && !ishero)
                continue;
            const std::array<CVector3f, 6>& p = m_.animposehelpers[static_cast<std::size_t>(posture)].points;
            // The six points form the pairs 0-1, 2-3 and 4-5, and the two points of a pair must
            // differ. The comparison is exact, so points that are merely very close pass.
            for (std::size_t k = 0; k < 6; k += 2) {
                if (p[k] == p[k + 1])
                    return c_.fail(where_ + ", pose helpers " + to_string(posture),
                                   "points " + to_string(k) + " and " + to_string(k + 1) + " coincide");
            }
        }
        return true;
    }

    bool rules(bool ishero)
    {
        // Used as the limit for every target below, because key rules name motion data of the same
        // character by index.
        const std::size_t datas = m_.animodata_vec.size();
        // The hero's key rules read the current motion data every frame.
        if (ishero && datas == 0)
            return c_.fail(where_, "has no motion data");
        for (std::size_t d = 0; d < datas; ++d) {
            const CAnimotion_Data& data = m_.animodata_vec[d];
            const auto at = [&] { return where_ + ", motion data " + to_string(d); };
            // The posture selects a pose helper record, so it is held against the number of
            // records and not against the three that posehelpers requires.
            if (!c_.below(at, "posture class", data.posture, m_.animposehelpers.size(), "pose helpers"))
                return false;
            for (std::size_t k = 0; k < data.pressedkeyssettings_vec.size(); ++k) {
                const CPressedKeysSettings& rule = data.pressedkeyssettings_vec[k];
                if (!rule.enabled)
                    continue;  // never matched, so never applied
                const auto rat = [&] { return at() + ", key rule " + to_string(k); };
                if (!c_.below(rat, "target motion data", rule.instepanimodata_index, datas, "motion data"))
                    return false;
                // The legs-only target counts only for a rule with needsinstep set. In other rules
                // the field may hold any number.
                if (rule.needsinstep &&
                    !c_.below(rat, "legs-only target motion data", rule.legsanimodata_index, datas, "motion data"))
                    return false;
                // Each entry names one of the character's flag bytes by position, so its index
                // must stay below flagcount.
                for (const CPressedKeysSettings::CCollTestConfigData& sw : rule.colltestconfigdata_vec) {
                    if (!c_.below(rat, "switch byte", sw.index, CAnimModel::flagcount, "flag bytes"))
                        return false;
                }
            }
        }
        return true;
    }

    bool carried()
    {
        const CAnimModelAccess& items = m_.animmodelaccess;
        const std::size_t bones = m_.bones_vec.size();
        // -1 means no weapon in hand and is the only negative value allowed; with two carried
        // weapons the valid values are -1, 0 and 1.
        if (items.curweapon_index != -1 &&
            !c_.below(where_, "current weapon", items.curweapon_index, items.weapons_vec.size(), "carried weapons"))
            return false;
        for (std::size_t w = 0; w < items.weapons_vec.size(); ++w) {
            const CAnimModelAccess::CWeapon& weapon = items.weapons_vec[w];
            const auto at = [&] { return where_ + ", carried weapon " + to_string(w); };
            // Template indices point into the scene's lists, bone indices into this character's
            // own skeleton, so a weapon valid for one character may be refused for another with
            // fewer bones.
            if (!c_.below(at, "template", weapon.template_index, scene_.worldweapons.size(), "weapon templates") ||
                !c_.below(at, "holster bone", weapon.holsterbone, bones, "bones") ||
                !c_.below(at, "hand bone", weapon.handbone, bones, "bones"))
                return false;
            // Packs held with a carried weapon refer to the same ammunition pack templates as
            // packs lying in the world.
            for (const CAnimModelAccess::CWeapon::CAmmunitionPack& pack : weapon.ammunitionpacks_vec) {
                if (!c_.below(at, "ammunition pack template", pack.template_index,
                              scene_.worldammunitionpacks_vec.size(), "ammunition pack templates"))
                    return false;
            }
            // A carried weapon holds its own mesh, so checking the template's mesh would not cover
            // it.
            if (!checkmesh(c_, at() + " mesh", weapon.weaponmesh, MeshUse::plain))
                return false;
        }
        // Backpacks follow the pattern of the weapons, with one link bone instead of a holster and
        // a hand bone.
        for (std::size_t p = 0; p < items.backpacks_vec.size(); ++p) {
            const CAnimModelAccess::CBackPack& pack = items.backpacks_vec[p];
            const auto at = [&] { return where_ + ", carried backpack " + to_string(p); };
            if (!c_.below(at, "template", pack.template_index, scene_.worldbackpacks_vec.size(),
                          "backpack templates") ||
                !c_.below(at, "link bone", pack.linkbone, bones, "bones") ||
                !checkmesh(c_, at() + " mesh", pack.backpackmesh, MeshUse::plain))
                return false;
        }
        return true;
    }

    Checker& c_;
    const CScene& scene_;
    const CAnimModel& m_;
    std::string where_;
};

// One kind of item placement with the octree list that names it.
struct PlacementKind {
    const char* name;
    // A pointer to a member of COctreeNode: node.*kind.nodelist picks this kind's list out of any
    // node, so one template can check all six kinds.
    std::vector<std::uint32_t> COctreeNode::*nodelist;
};

// An item is seen and picked up only while a leaf holding it is gathered: one that lies in
// no leaf's box (its faces included, give or take rounding) could never be reached. The
// mission letter is laid at the hero's feet on load and stays listed where it was placed.
template <class Placement>
bool outsideeveryleaf(const CScene& scene, const Placement& placement)
{
    // Decided at compile time: only a placement type that has a missionflag member gets this test,
    // the others compile without it.
    if constexpr (requires { placement.missionflag; })
        if (placement.missionflag)
            return false;
    // Searches by position alone, so the leaf found need not be the node the placement is listed
    // in. Each placement may visit every node, a cost paid during validation and not in the
    // frames.
    for (const COctreeNode& node : scene.octreenodes_vec)
        if (node.childnodes_vec.empty() && pointinsidevolume(node.box, placement.position, -0.01f))
            return false;
    return true;
}

// Checks that placements and octree nodes refer to each other one to one. If placement 4 names
// node 9 and slot 2, entry 2 of node 9 must be 4; the second pass then refuses any other entry
// that holds 4.
template <class Placement>
bool checkplacements(Checker& c, const CScene& scene, const std::vector<Placement>& placements,
                     const PlacementKind& kind, std::size_t templates)
{
    const std::vector<COctreeNode>& nodes = scene.octreenodes_vec;
    for (std::size_t p = 0; p < placements.size(); ++p) {
        const Placement& placement = placements[p];
        const auto at = [&] { return std::string(kind.name) + " placement " + to_string(p); };
        // Template and node indices must pass before the node is looked up. Both may be negative
        // in the data, and below refuses that too.
        if (!c.below(at, "template", placement.propertyindex, templates, "templates") ||
            !c.below(at, "octree node", placement.octreenode_index, nodes.size(), "octree nodes"))
            return false;
        const COctreeNode& node = nodes[static_cast<std::size_t>(placement.octreenode_index)];
        const std::vector<std::uint32_t>& list = node.*kind.nodelist;
        // The slot is compared with the size of this kind's own list, since each item kind has a
        // separate list in the node.
        if (!c.below(at, "node slot", placement.octreenode_slot, list.size(), "entries of its node's list"))
            return false;
        if (list[static_cast<std::size_t>(placement.octreenode_slot)] != p)
            return c.fail(at, "is not the entry its octree node holds at its slot");
        if (outsideeveryleaf(scene, placement))
            return c.fail(at, "lies outside every octree leaf");
        // A placement has its own mesh beside that of its template, and it is held to the stricter
        // demand of having a first frame.
        if (!checkmesh(c, at() + " mesh", placement.model, MeshUse::placement))
            return false;
    }
    // The other way round: every node entry names a placement that names that node and slot,
    // so pick-ups can take entries out of the lists and renumber them.
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const std::vector<std::uint32_t>& list = nodes[n].*kind.nodelist;
        for (std::size_t s = 0; s < list.size(); ++s) {
            const auto at = [&] { return "octree node " + to_string(n) + ", " + kind.name + " entry " + to_string(s); };
            if (!c.below(at, "placement", list[s], placements.size(), "placements"))
                return false;
            const Placement& placement = placements[list[s]];
            // Catches duplicates: if placement 4 belongs to node 9, slot 2, an extra 4 in slot 5
            // fails here, although the first pass was content. The casts keep a negative value
            // from matching a large unsigned one.
            if (placement.octreenode_index != static_cast<std::int64_t>(n) ||
                placement.octreenode_slot != static_cast<std::int64_t>(s))
                return c.fail(at, "names a placement that is listed elsewhere");
        }
    }
    return true;
}

// Checks what nodes refer to: world models and their faces, children, lights, doors and camera
// points. The item lists are left to checkplacements, which tests them in both directions.
bool checkoctree(Checker& c, const CScene& scene)
{
    const std::vector<COctreeNode>& nodes = scene.octreenodes_vec;
    if (nodes.empty())
        return c.fail("octree", "has no root node");
    std::vector<std::uint8_t> hasparent(nodes.size(), 0);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const COctreeNode& node = nodes[n];
        const auto at = [&] { return "octree node " + to_string(n); };
        // Each node stores its own position in the list, and the two must agree, or code following
        // nodeindex would land on another node.
        if (node.nodeindex != n)
            return c.fail(at, "holds node index " + to_string(node.nodeindex));
        for (const COctreeNode::CModel_Octree_Rep& rep : node.model_octree_rep_vec) {
            // The model index must be in range before the line below fetches that model to learn
            // how many triangles it has. Face indices count within that one model.
            if (!c.below(at, "world model", rep.modelindex, scene.models_vec.size(), "world models"))
                return false;
            const CModel& model = scene.models_vec[static_cast<std::size_t>(rep.modelindex)].model;
            const std::size_t tris = model.trifaces_vec.size();
            for (std::uint32_t f : rep.face_indices_vec) {
                const auto where = [&] { return at() + ", world model " + to_string(rep.modelindex); };
                if (!c.below(where, "face", f, tris, "triangles"))
                    return false;
            }
        }
        // Children come after their parent and have one parent, so the tree cannot loop and
        // every leaf stands once in the lists built from it.
        for (std::uint32_t child : node.childnodes_vec) {
            if (!c.below(at, "child", child, nodes.size(), "octree nodes"))
                return false;
            // Node 3 may name 4 or higher, but neither 3 nor 2. Since a child's number is always
            // greater than its parent's, node 0 can never be a child and stays the root.
            if (child <= n)
                return c.fail(at, "names child " + to_string(child) + ", which does not come after it");
            // Works as in the skeleton check: the first parent leaves a 1 behind, and any later
            // mention of the same child finds it and fails.
            if (hasparent[child]++)
                return c.fail(at, "names child " + to_string(child) + ", which has another parent");
        }
        for (std::uint32_t l : node.worldlights_index_vec) {
            if (!c.below(at, "light", l, scene.lightobjects_vec.size(), "lights"))
                return false;
        }
        for (std::uint32_t d : node.scenedoors_index_vec) {
            if (!c.below(at, "door", d, scene.scenedoors.size(), "doors"))
                return false;
        }
        for (std::uint32_t a : node.auxcams_index_vec) {
            if (!c.below(at, "camera point", a, scene.auxcams_vec.size(), "camera points"))
                return false;
        }
    }
    return true;
}

// Pairs each placement list with its node list and its template list. The three must belong to the
// same kind; a mixed-up pair would compile, as all node lists have the same type.
bool checkplacementsall(Checker& c, const CScene& scene)
{
    const CScene::CWorldAccess& world = scene.worldaccess;
    if (!checkplacements(c, scene, world.weapons_vec, {"weapon", &COctreeNode::worldaccess_weapons_index_vec},
                         scene.worldweapons.size()) ||
        !checkplacements(c, scene, world.backpacks_vec, {"backpack", &COctreeNode::worldaccess_backpacks_index_vec},
                         scene.worldbackpacks_vec.size()) ||
        !checkplacements(c, scene, world.ammunitionpacks_vec,
                         {"ammunition pack", &COctreeNode::worldaccess_ammunitionpacks_index_vec},
                         scene.worldammunitionpacks_vec.size()) ||
        !checkplacements(c, scene, world.smallhealthpacks_vec,
                         {"small health pack", &COctreeNode::worldaccess_smallhealthpacks_index_vec},
                         scene.worldsmallhealthpacks_vec.size()) ||
        !checkplacements(c, scene, world.letters_vec, {"letter", &COctreeNode::worldaccess_letters_index_vec},
                         scene.worldlettersprops_vec.size()) ||
        !checkplacements(c, scene, world.valuables_vec, {"valuable", &COctreeNode::worldaccess_valuables_index_vec},
                         scene.worldvaluables_vec.size()))
        return false;
    // Contents are a second level of indices: each names an ammunition pack template, not a
    // placement in the world, so the template count is the limit.
    for (std::size_t p = 0; p < world.backpacks_vec.size(); ++p) {
        for (const auto& content : world.backpacks_vec[p].contents_vec) {
            if (!c.below("backpack placement " + to_string(p), "ammunition pack template", content.propertyindex,
                         scene.worldammunitionpacks_vec.size(), "ammunition pack templates"))
                return false;
        }
    }
    return true;
}

bool checktemplates(Checker& c, const CScene& scene)
{
    // Any character may carry a weapon template, so its bones must exist in every skeleton.
    std::size_t leastbones = scene.hero.bones_vec.size();
    for (const CNPC_Template& templ : scene.NPC_templates_vec)
        leastbones = std::min(leastbones, templ.animmodel.bones_vec.size());
    for (std::size_t t = 0; t < scene.worldweapons.size(); ++t) {
        const CWeaponProperties& props = scene.worldweapons[t];
        const auto at = [&] { return "weapon template " + to_string(t); };
        // Both bones must exist, so a negative number meaning no bone is not accepted here.
        if (!c.below(at, "holster bone", props.holsterbone_id, leastbones, "bones of every character") ||
            !c.below(at, "hand bone", props.unholsterbone_id, leastbones, "bones of every character") ||
            !checkmesh(c, at() + " mesh", props.weaponmesh, MeshUse::plain))
            return false;
    }
    // Only the hero picks up backpacks.
    for (std::size_t t = 0; t < scene.worldbackpacks_vec.size(); ++t) {
        const CBackPackProperties& props = scene.worldbackpacks_vec[t];
        const auto at = [&] { return "backpack template " + to_string(t); };
        // The hero's bone count is enough for this test; a civilian who already carries a backpack
        // has his link bone checked against his own skeleton in carried.
        if (!c.below(at, "link bone", props.linkbone_id, scene.hero.bones_vec.size(), "bones of the hero") ||
            !checkmesh(c, at() + " mesh", props.backpackmesh, MeshUse::plain))
            return false;
    }
    // The remaining four kinds name no bone, so only their meshes are checked, as plain ones: a
    // frame may lack texture faces, but the indices must be in range.
    for (std::size_t t = 0; t < scene.worldammunitionpacks_vec.size(); ++t) {
        if (!checkmesh(c, "ammunition pack template " + to_string(t) + " mesh",
                       scene.worldammunitionpacks_vec[t].ammunitionpackmesh, MeshUse::plain))
            return false;
    }
    for (std::size_t t = 0; t < scene.worldsmallhealthpacks_vec.size(); ++t) {
        if (!checkmesh(c, "small health pack template " + to_string(t) + " mesh",
                       scene.worldsmallhealthpacks_vec[t].smallhealthpackmesh, MeshUse::plain))
            return false;
    }
    for (std::size_t t = 0; t < scene.worldlettersprops_vec.size(); ++t) {
        if (!checkmesh(c, "letter template " + to_string(t) + " mesh", scene.worldlettersprops_vec[t].lettermesh,
                       MeshUse::plain))
            return false;
    }
    for (std::size_t t = 0; t < scene.worldvaluables_vec.size(); ++t) {
        if (!checkmesh(c, "valuable template " + to_string(t) + " mesh", scene.worldvaluables_vec[t].valuablemesh,
                       MeshUse::plain))
            return false;
    }
    return true;
}

}  // namespace

// Returns an empty string for a usable scene, otherwise the text of the first fault. The cheap ok
// flag in each loop condition stops the walk as soon as one check fails, so no later check runs on
// a scene already refused.
std::string validatelevel(const CScene& scene)
{
    Checker c;
    bool ok = CharacterCheck(c, scene, scene.hero, "hero").run(true);
    for (std::size_t t = 0; ok && t < scene.NPC_templates_vec.size(); ++t)
        ok = CharacterCheck(c, scene, scene.NPC_templates_vec[t].animmodel, "civilian template " + to_string(t))
                 .run(false);
    // World models are checked before the octree, whose face lists refer to their triangles.
    for (std::size_t m = 0; ok && m < scene.models_vec.size(); ++m)
        ok = checkmesh(c, "world model " + to_string(m), scene.models_vec[m].model, MeshUse::world);
    for (std::size_t d = 0; ok && d < scene.scenedoors.size(); ++d)
        ok = checkdoor(c, "door " + to_string(d), scene.scenedoors[d]);
    // The octree goes first because placements are looked up in its nodes; templates come last as
    // nothing after them depends on them.
    ok = ok && checkoctree(c, scene) && checkplacementsall(c, scene) && checktemplates(c, scene);
    // Its navigation grid is laid over the octree root: a level too wide for it is refused
    // here, whether it is built from text, loaded, or installed.
    if (ok)
        return worldgridextentfault(scene);
    return c.error;
}
