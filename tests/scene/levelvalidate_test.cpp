/*
 * Checks validatelevel with a table of small damages to a level. The first test shows that the
 * sample levels yield an empty message. The second copies the sound richlevel scene for each table
 * entry, lets the entry spoil the copy, and compares the returned text with the expected one.
 * Entries without a fault text mark the limits of the rules: unusual data that still has to pass.
 * Since the whole text is compared, a changed wording, index or count in the validator has to be
 * matched in the table.
 */
#include "scene/levelvalidate.h"

#include "support/levelfilefixtures.h"
#include "tools/samplelevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <string>
#include <vector>

namespace GAME_TEST_FILE {

using namespace levelfiletest;

namespace {

// One table entry. The spoil function changes a scene that was sound before, so the expected text
// describes the result of that change alone. The name serves only to label a failed comparison.
struct Case {
    const char* name;
    std::function<void(CScene&)> spoil;
    std::string fault;   // after "Bad level data: "; empty when the level stays sound
};

// These accessors return references into the scene passed in, so writing through them damages that
// copy. They index without a check and need the level to have at least one world model, door,
// octree node, motion data entry and key rule.
CModel& floormesh(CScene& s) { return s.models_vec[0].model; }
CModel& doormesh(CScene& s) { return s.scenedoors[0].modelex.model; }
COctreeNode& root(CScene& s) { return s.octreenodes_vec[0]; }
CAnimModel& hero(CScene& s) { return s.hero; }
CPressedKeysSettings& firstrule(CScene& s) { return s.hero.animodata_vec[0].pressedkeyssettings_vec[0]; }

// The index has to equal the position the node will take in octreenodes_vec, since a node holding
// another number is a fault of its own. A new second node is therefore leaf(1), pushed when the
// list has one entry.
COctreeNode leaf(std::uint32_t index)
{
    COctreeNode n;
    n.nodeindex = index;
    return n;
}

// Takes triangle t out of a mesh together with every mention of it.
void droptriangle(CModel& m, std::uint32_t t)
{
    // Higher triangle numbers are not shifted down afterwards, so the mesh stays consistent only
    // when t is the last triangle, as with 11 of a box's 12. Texture faces are left alone too; the
    // caller removes the matching one.
    m.trifaces_vec.edit().erase(m.trifaces_vec.edit().begin() + t);
    // std::remove only moves the kept numbers to the front; the erase then cuts off the rest. A
    // list that does not mention t stays as it is.
    auto drop = [t](std::vector<std::uint32_t>& v) { v.erase(std::remove(v.begin(), v.end(), t), v.end()); };
    for (CTriangle& tri : m.trifaces_vec.edit())
        drop(tri.neighbourtris_vec);
    // The edges themselves stay, so edge numbers held by the remaining triangles keep their
    // meaning.
    for (CModel::CTriEdges& edge : m.triedges_vec)
        drop(edge.sharingtris_vec);
}

const std::vector<Case>& cases()
{
    // Built on the first call and kept for the whole run. Many entries use the first value past a
    // limit, such as vertex 4 of 4 or bone 33 of 33. Only one fault is reported per scene, so an
    // entry that breaks several rules also fixes their order: without octree nodes the placements'
    // node numbers are out of range as well, yet the missing root is what must be named.
    static const std::vector<Case> list = {
        // Mesh indices (the floor is world model 0: 4 vertices, 2 triangles, 5 edges).
        {"vertex", [](CScene& s) { floormesh(s).trifaces_vec.edit()[1].vertindices[2] = 4; },
         "world model 0, triangle 1: vertex index 4 is not below 4 vertices"},
        {"normal", [](CScene& s) { floormesh(s).trifaces_vec.edit()[0].normalindices[0] = 9; },
         "world model 0, triangle 0: normal index 9 is not below 4 normals"},
        {"colour", [](CScene& s) { floormesh(s).trifaces_vec.edit()[0].colorindices[1] = 4; },
         "world model 0, triangle 0: colour index 4 is not below 4 colours"},
        {"no colours, no colour index",
         [](CScene& s) {
             // With the colour list empty, colour indices are not held to any limit, so 7 passes.
             // The entry above shows the opposite: with 4 colours, index 4 is a fault.
             s.worldweapons[0].weaponmesh.vertcolors_vec.clear();
             s.worldweapons[0].weaponmesh.trifaces_vec.edit()[0].colorindices = {0, 7, 0};
         },
         ""},
        {"vertex not finite", [](CScene& s) { floormesh(s).verts_vec[2].y = std::numeric_limits<float>::infinity(); },
         "world model 0: vertex 2 is not finite"},
        {"normal not finite", [](CScene& s) { floormesh(s).vertnormals_vec[1].x = std::nanf(""); },
         "world model 0: normal 1 is not finite"},
        {"plane not finite",
         [](CScene& s) { floormesh(s).trifaces_vec.edit()[1].plane.negunitequation.w = -std::numeric_limits<float>::infinity(); },
         "world model 0, triangle 1: plane is not finite"},
        {"neighbour", [](CScene& s) { floormesh(s).trifaces_vec.edit()[0].neighbourtris_vec.push_back(2); },
         "world model 0, triangle 0: neighbour triangle 2 is not below 2 triangles"},
        {"edge count", [](CScene& s) { floormesh(s).trifaces_vec.edit()[0].edges_vec.pop_back(); },
         "world model 0, triangle 0: has 2 edges instead of 3"},
        {"edge index", [](CScene& s) { floormesh(s).trifaces_vec.edit()[0].edges_vec[0] = 5; },
         "world model 0, triangle 0: edge index 5 is not below 5 edges"},
        {"ledge", [](CScene& s) { floormesh(s).trifaces_vec.edit()[0].neighhangtris_vec = {{5, 0, 1}}; },
         "world model 0, triangle 0: ledge neighbour triangle 5 is not below 2 triangles"},
        {"ledge off its triangle",
         [](CScene& s) {
             // The diagonal of the two triangles' far corners.
             CModel& m = floormesh(s);
             // The floor's two triangles share one diagonal, so each has exactly one corner the
             // other lacks. Those two corners span the other diagonal, which is an edge of neither
             // triangle.
             const auto& a = m.trifaces_vec[0].vertindices;
             const auto& b = m.trifaces_vec[1].vertindices;
             // Returns the first corner of one triangle that is missing in the other. Both return
             // statements must yield the same type, so v is declared with the element type of the
             // corner list.
             const auto only = [](const auto& in, const auto& other) {
                 for (std::uint32_t v : in)
                     if (std::find(other.begin(), other.end(), v) == other.end())
                         return v;
                 // Reached only when the two triangles have all corners in common, which the
                 // floor's do not.
                 return in[0];
             };
             // Comes out as {1, 0, 2}: neighbour triangle 1, then the ledge's two vertices. Each
             // number is in range by itself, so only the rule that a ledge lies on an edge of its
             // own triangle can fail.
             m.trifaces_vec.edit()[0].neighhangtris_vec = {{1, only(a, b), only(b, a)}};
         },
         "world model 0, triangle 0: ledge 0-2 is not an edge of the triangle"},
        {"ledge either way round", [](CScene& s) { floormesh(s).trifaces_vec.edit()[0].neighhangtris_vec = {{1, 1, 0}}; }, ""},
        {"edge vertex", [](CScene& s) { floormesh(s).triedges_vec[0].vertindex1 = 7; },
         "world model 0, edge 0: vertex index 7 is not below 4 vertices"},
        {"edge triangle", [](CScene& s) { floormesh(s).triedges_vec[2].sharingtris_vec.push_back(2); },
         "world model 0, edge 2: sharing triangle 2 is not below 2 triangles"},
        {"texture coordinate",
         [](CScene& s) { floormesh(s).textures_vec[0].texturesex_vec[0].textfaces_vec.edit()[1].coordindices[0] = 4; },
         "world model 0, texture layer 0 frame 0, texture face 1: coordinate index 4 is not below 4 texture "
         "coordinates"},
        {"texture faces", [](CScene& s) { floormesh(s).textures_vec[0].texturesex_vec[0].textfaces_vec.edit().pop_back(); },
         "world model 0, texture layer 0 frame 0: has 1 texture faces for 2 triangles"},
        {"placement mesh frame", [](CScene& s) { s.worldaccess.valuables_vec[0].model.textures_vec.clear(); },
         "valuable placement 0 mesh: has triangles but no texture frame to draw them with"},
        {"template mesh", [](CScene& s) { s.worldweapons[0].weaponmesh.trifaces_vec.edit()[3].vertindices[0] = 8; },
         "weapon template 0 mesh, triangle 3: vertex index 8 is not below 8 vertices"},
        // Doors.
        {"door vertices", [](CScene& s) { doormesh(s).verts_vec.push_back({}); },
         "door 0: has 9 vertices instead of the 8 of a box"},
        {"door triangles",
         [](CScene& s) {
             // 11 is the last of the box's triangles, so no remaining number needs shifting and
             // the mesh stays consistent.
             droptriangle(doormesh(s), 11);
             // Keeps one texture face per triangle, so that the number of triangles in the door is
             // the only thing wrong.
             doormesh(s).textures_vec[0].texturesex_vec[0].textfaces_vec.edit().pop_back();
         },
         "door 0: has 11 triangles instead of the 12 of a box"},
        {"door texture", [](CScene& s) { doormesh(s).textures_vec.clear(); },
         "door 0: has no texture frame to draw it with"},
        {"door axis", [](CScene& s) { s.scenedoors[0].axis = {}; }, "door 0: has a rotation axis without a direction"},
        // Octree.
        {"no root", [](CScene& s) { s.octreenodes_vec.clear(); }, "octree: has no root node"},
        {"node index", [](CScene& s) { root(s).nodeindex = 3; }, "octree node 0: holds node index 3"},
        {"octree model", [](CScene& s) { root(s).model_octree_rep_vec[0].modelindex = 1; },
         "octree node 0: world model 1 is not below 1 world models"},
        {"octree face", [](CScene& s) { root(s).model_octree_rep_vec[0].face_indices_vec.push_back(2); },
         "octree node 0, world model 0: face 2 is not below 2 triangles"},
        {"child range", [](CScene& s) { root(s).childnodes_vec = {5}; },
         "octree node 0: child 5 is not below 1 octree nodes"},
        {"child loop",
         [](CScene& s) {
             // Makes the chain 0, 1, 0. A child must have a higher number than its parent, and
             // that rule alone keeps a walk down the tree from going round for ever; node 1 naming
             // child 0 breaks it.
             root(s).childnodes_vec = {1};
             s.octreenodes_vec.push_back(leaf(1));
             s.octreenodes_vec[1].childnodes_vec = {0};
         },
         "octree node 1: names child 0, which does not come after it"},
        {"child twice",
         [](CScene& s) {
             // Node 2 comes after node 1, so the order rule holds here. The fault is that the root
             // has already claimed node 2, and a node may have only one parent.
             root(s).childnodes_vec = {1, 2};
             s.octreenodes_vec.push_back(leaf(1));
             s.octreenodes_vec.push_back(leaf(2));
             s.octreenodes_vec[1].childnodes_vec = {2};
         },
         "octree node 1: names child 2, which has another parent"},
        {"octree light", [](CScene& s) { root(s).worldlights_index_vec = {1}; },
         "octree node 0: light 1 is not below 1 lights"},
        {"octree door", [](CScene& s) { root(s).scenedoors_index_vec.push_back(1); },
         "octree node 0: door 1 is not below 1 doors"},
        {"octree camera point", [](CScene& s) { root(s).auxcams_index_vec = {1}; },
         "octree node 0: camera point 1 is not below 1 camera points"},
        // Placements.
        {"placement template", [](CScene& s) { s.worldaccess.weapons_vec[0].propertyindex = -1; },
         "weapon placement 0: template -1 is not below 1 templates"},
        {"placement node", [](CScene& s) { s.worldaccess.valuables_vec[0].octreenode_index = 1; },
         "valuable placement 0: octree node 1 is not below 1 octree nodes"},
        {"placement slot", [](CScene& s) { s.worldaccess.valuables_vec[0].octreenode_slot = 1; },
         "valuable placement 0: node slot 1 is not below 1 entries of its node's list"},
        {"placement slot taken",
         [](CScene& s) {
             // The copy keeps the slot number 0 of the original. The node lists both placements,
             // but its slot 0 holds placement 0, so placement 1 points at an entry that is not its
             // own. Node and placement have to agree in both directions.
             s.worldaccess.valuables_vec.push_back(s.worldaccess.valuables_vec[0]);
             root(s).worldaccess_valuables_index_vec = {0, 1};
         },
         "valuable placement 1: is not the entry its octree node holds at its slot"},
        {"node entry range", [](CScene& s) { root(s).worldaccess_weapons_index_vec.push_back(4); },
         "octree node 0, weapon entry 1: placement 4 is not below 1 placements"},
        {"node entry twice", [](CScene& s) { root(s).worldaccess_letters_index_vec.push_back(0); },
         "octree node 0, letter entry 1: names a placement that is listed elsewhere"},
        {"item outside every leaf", [](CScene& s) { s.worldaccess.valuables_vec[0].position = {150, 0, 2100}; },
         "valuable placement 0: lies outside every octree leaf"},
        {"item on the root's face", [](CScene& s) { s.worldaccess.weapons_vec[0].position = {2000, 0, 0}; }, ""},
        {"item in an inner node only",
         [](CScene& s) {
             // With a child the root stops being a leaf, so lying inside its box no longer counts
             // for an item.
             root(s).childnodes_vec = {1};
             s.octreenodes_vec.push_back(leaf(1));
             s.octreenodes_vec[1].box = samplelevel::makeaxisbox({0, 0, 0}, {1000, 1000, 1000});
             // x = 1500 is past the child's 1000 but still within the root, whose face at 2000 is
             // accepted above. An item must lie in a leaf, so this one fails.
             s.worldaccess.valuables_vec[0].position = {1500, 0, 0};
         },
         "valuable placement 0: lies outside every octree leaf"},
        {"mission letter at the hero's feet",
         [](CScene& s) {
             // A letter with this flag set is exempt from having to lie in a leaf: z = -2500 is
             // accepted here, although a valuable at z = 2100 is a fault.
             s.worldaccess.letters_vec[0].missionflag = 1;
             s.worldaccess.letters_vec[0].position = {0, 0, -2500};
         },
         ""},
        {"backpack content", [](CScene& s) { s.worldaccess.backpacks_vec[0].contents_vec[1].propertyindex = 1; },
         "backpack placement 0: ammunition pack template 1 is not below 1 ammunition pack templates"},
        // Templates.
        {"weapon template bone", [](CScene& s) { s.worldweapons[0].unholsterbone_id = 33; },
         "weapon template 0: hand bone 33 is not below 33 bones of every character"},
        {"backpack template bone", [](CScene& s) { s.worldbackpacks_vec[0].linkbone_id = -1; },
         "backpack template 0: link bone -1 is not below 33 bones of the hero"},
        // The hero's skeleton.
        {"bone count", [](CScene& s) { hero(s).bones_vec.resize(32); }, "hero: has 32 bones, fewer than 33"},
        {"bone child", [](CScene& s) { hero(s).bones_vec[32].children = {40}; },
         "hero, bone 32: child 40 is not below 33 bones"},
        {"bone child root", [](CScene& s) { hero(s).bones_vec[32].children = {0}; },
         "hero, bone 32: names the root bone as its child"},
        {"bone cycle", [](CScene& s) { hero(s).bones_vec[32].children = {31}; },
         "hero, bone 32: names bone 31 as its child, which has another parent"},
        {"skin vertex", [](CScene& s) { hero(s).bones_vec[3].influencedverts_vec = {CVertsData{}}; },
         "hero, bone 3: skin vertex 0 is not below 0 skin vertices"},
        {"no motion", [](CScene& s) { hero(s).bones_vec[4].animotions_vec.clear(); }, "hero, bone 4: has no motion"},
        {"motion count",
         [](CScene& s) { hero(s).bones_vec[4].animotions_vec.push_back(hero(s).bones_vec[4].animotions_vec[0]); },
         "hero, bone 4: has 2 motions where bone 0 has 1"},
        {"motion order", [](CScene& s) { hero(s).bones_vec[4].animotions_vec[0].id = 1; },
         "hero, bone 4, motion 0: is motion id 1 where bone 0 has 0"},
        {"empty track",
         [](CScene& s) { hero(s).bones_vec[6].animotions_vec[0].transforms.animscale.scalekeys.clear(); },
         "hero, bone 6, motion 0: has a track without keys"},
        {"root position track",
         [](CScene& s) { hero(s).bones_vec[0].animotions_vec[0].transforms.animpos.poskeys.clear(); },
         "hero, bone 0, motion 0: has a track without keys"},
        {"other position track",
         [](CScene& s) { hero(s).bones_vec[6].animotions_vec[0].transforms.animpos.poskeys.clear(); }, ""},
        // Bone lists and pose helpers.
        {"leg list", [](CScene& s) { hero(s).legbonesids_vec.clear(); },
         "hero, leg bone list: has 0 entries, fewer than 1"},
        {"arm list", [](CScene& s) { hero(s).armbonesids_vec.clear(); },
         "hero, arm bone list: has 0 entries, fewer than 1"},
        {"torso list", [](CScene& s) { hero(s).torsobonesids_vec = {0, 9}; },
         "hero, torso bone list: has 2 entries, fewer than 3"},
        {"torso root", [](CScene& s) { hero(s).torsobonesids_vec = {9, 0, 10}; },
         "hero, torso bone list: does not start with the root bone"},
        {"head list", [](CScene& s) { hero(s).headbonesids_vec = {32}; },
         "hero, head bone list: has 1 entries, fewer than 2"},
        {"list bone", [](CScene& s) { hero(s).headbonesids_vec = {31, 33}; },
         "hero, head bone list: bone 33 is not below 33 bones"},
        {"head bone second", [](CScene& s) { hero(s).headbonesids_vec = {32, 31}; },
         "hero, head bone list: names bone 31 second, not the head bone 32"},
        {"longer head list", [](CScene& s) { hero(s).headbonesids_vec = {30, 32, 31}; }, ""},
        {"pose helpers", [](CScene& s) { hero(s).animposehelpers.pop_back(); }, "hero: has 2 pose helpers, fewer than 3"},
        {"flat standing helpers", [](CScene& s) { hero(s).animposehelpers[0].points[3] = hero(s).animposehelpers[0].points[2]; },
         "hero, pose helpers 0: points 2 and 3 coincide"},
        {"flat hanging helpers", [](CScene& s) { hero(s).animposehelpers[1] = CAnimPoseHelpers{}; },
         "hero, pose helpers 1: points 0 and 1 coincide"},
        {"posture", [](CScene& s) { hero(s).animodata_vec[0].posture = 3; },
         "hero, motion data 0: posture class 3 is not below 3 pose helpers"},
        // Key rules.
        {"no motion data", [](CScene& s) { hero(s).animodata_vec.clear(); }, "hero: has no motion data"},
        {"rule target", [](CScene& s) { firstrule(s).instepanimodata_index = 1; },
         "hero, motion data 0, key rule 0: target motion data 1 is not below 1 motion data"},
        {"disabled rule",
         [](CScene& s) {
             // The same target that is a fault in the entry above. Targets of a rule that is
             // switched off are not checked, so the scene stays sound.
             firstrule(s).instepanimodata_index = 1;
             firstrule(s).enabled = 0;
         },
         ""},
        {"legs-only target",
         [](CScene& s) {
             // On a rule with needsinstep set, a legs-only target of -1 does not pass as "no
             // target"; it is out of range like any other bad index.
             firstrule(s).needsinstep = 1;
             firstrule(s).legsanimodata_index = -1;
         },
         "hero, motion data 0, key rule 0: legs-only target motion data -1 is not below 1 motion data"},
        {"switch byte", [](CScene& s) { firstrule(s).colltestconfigdata_vec = {{1, 15}, {1, 16}}; },
         "hero, motion data 0, key rule 0: switch byte 16 is not below 16 flag bytes"},
        // Carried items.
        {"current weapon", [](CScene& s) { hero(s).animmodelaccess.curweapon_index = 1; },
         "hero: current weapon 1 is not below 1 carried weapons"},
        {"carried template", [](CScene& s) { hero(s).animmodelaccess.weapons_vec[0].template_index = 2; },
         "hero, carried weapon 0: template 2 is not below 1 weapon templates"},
        {"carried bone", [](CScene& s) { hero(s).animmodelaccess.weapons_vec[0].handbone = 40; },
         "hero, carried weapon 0: hand bone 40 is not below 33 bones"},
        {"carried ammunition",
         [](CScene& s) { hero(s).animmodelaccess.weapons_vec[0].ammunitionpacks_vec[0].template_index = 1; },
         "hero, carried weapon 0: ammunition pack template 1 is not below 1 ammunition pack templates"},
        {"carried backpack",
         [](CScene& s) {
             // Template 0 exists, so the link bone is the only thing wrong: with 33 bones the
             // valid numbers run from 0 to 32.
             CAnimModelAccess::CBackPack pack;
             pack.template_index = 0;
             pack.linkbone = 33;
             hero(s).animmodelaccess.backpacks_vec.push_back(pack);
         },
         "hero, carried backpack 0: link bone 33 is not below 33 bones"},
        // Civilian templates: the same skeleton rules, no motion data needed.
        {"civilian bones", [](CScene& s) { s.NPC_templates_vec[0].animmodel.bones_vec.resize(20); },
         "civilian template 0: has 20 bones, fewer than 33"},
        {"civilian head bone", [](CScene& s) { s.NPC_templates_vec[0].animmodel.headbonesids_vec = {31, 4, 32}; },
         "civilian template 0, head bone list: names bone 4 second, not the head bone 32"},
        {"civilian motion data", [](CScene& s) { s.NPC_templates_vec[0].animmodel.animodata_vec.clear(); }, ""},
        {"civilian never hangs",
         [](CScene& s) { s.NPC_templates_vec[0].animmodel.animposehelpers[1] = CAnimPoseHelpers{}; }, ""},
        {"civilian squat helpers",
         [](CScene& s) { s.NPC_templates_vec[0].animmodel.animposehelpers[2] = CAnimPoseHelpers{}; },
         "civilian template 0, pose helpers 2: points 0 and 1 coincide"},
    };
    return list;
}

// The baseline for the table: if richlevel were already faulty, its own message could hide the
// damage an entry adds. The minimal and floor levels show that sparser scenes pass too.
TEST(LevelValidate, SampleLevelsAreSound)
{
    EXPECT_EQ(validatelevel(samplelevel::makeminimallevel().scene), "");
    EXPECT_EQ(validatelevel(samplelevel::makefloorlevel().scene), "");
    EXPECT_EQ(validatelevel(richlevel().scene), "");
}

TEST(LevelValidate, EachFaultIsNamed)
{
    // Built once and never changed, so each entry starts from the same sound level.
    const LevelDescription base = richlevel();
    for (const Case& c : cases()) {
        // The copy has to be independent of base, including the mesh lists changed through edit().
        // A change that reached base would show up in the entries that follow.
        CScene scene = base.scene;
        c.spoil(scene);
        // The prefix belongs only to a real fault. "octree: has no root node" becomes "Bad level
        // data: octree: has no root node", while an empty fault stays empty, because a sound level
        // returns no text at all.
        const std::string expected = c.fault.empty() ? "" : "Bad level data: " + c.fault;
        // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every entry that
        // differs, each with its name.
        EXPECT_EQ(validatelevel(scene), expected) << c.name;
    }
}

} // namespace

} // namespace GAME_TEST_FILE
