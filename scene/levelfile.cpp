/*
 * Turns a level's level.lbn into a filled CScene. loadlevelbin reads the whole file into memory
 * and readlevelbin walks it once, front to back, through a ByteReader, with a LevelReadContext
 * carrying the scene and whether a fault was already shown. The sections have no directory to jump
 * by, so each reader must consume exactly its own bytes or everything after it is misread. After
 * the read the level is validated, and only then are door axes, mission letters and collision data
 * derived from it. A fault at any stage empties the scene and deletes the textures this load
 * added.
 */
#include "scene/levelfile.h"

#include <algorithm>
#include <new>
#include <span>
#include <utility>

#include "base/oncebox.h"
#include "geometry/octreequery.h"
#include "geometry/sweep.h"
#include "platform/platform.h"
#include "render/texturetable.h"
#include "scene/levelreaders_chars.h"
#include "scene/levelreaders_items.h"
#include "scene/levelvalidate.h"
#include "scene/worldgridfile.h"
#include "shell/ogl.h"

namespace {

// Least bytes of each section's elements (every nested list empty).
constexpr std::size_t kMatrixBytes = 64;
// Each sum follows the fields its reader takes: here the model, the template index, a texture
// name, four integers (node, slot, ammunition, type), the position and the matrix. A field added
// to a reader has to be added to its sum too.
constexpr std::size_t kWeaponPlacementMinBytes = kModelMinBytes + 4 + kLevelNameBytes + 4 * 4 + 12 + kMatrixBytes;
// The three integers after the name are the node, the slot and the count of the contents list; the
// single 4 after them is the quantity.
constexpr std::size_t kBackPackPlacementMinBytes = 4 + kLevelNameBytes + 3 * 4 + 4 + 12 + kMatrixBytes + kModelMinBytes;
constexpr std::size_t kAmmunitionPlacementMinBytes =
    2 * 4 + kLevelNameBytes + 3 * 4 + 12 + kMatrixBytes + kModelMinBytes;
constexpr std::size_t kHealthPlacementMinBytes = 4 + kLevelNameBytes + 2 * 4 + 12 + kMatrixBytes + kModelMinBytes;
// Two texture names, because a letter has one for its outside and one for its content.
constexpr std::size_t kLetterPlacementMinBytes =
    1 + 4 + 2 * kLevelNameBytes + 2 * 4 + 12 + kMatrixBytes + kModelMinBytes;
constexpr std::size_t kValuablePlacementMinBytes = 2 * 4 + kLevelNameBytes + 2 * 4 + 12 + kMatrixBytes + kModelMinBytes;
constexpr std::size_t kBackPackContentBytes = 12;
constexpr std::size_t kModelExMinBytes = 1 + 1 + 4 + 4 + kModelMinBytes + 4 + 4 + kStoredBoxBytes;
constexpr std::size_t kOctreeNodeMinBytes = 4 + 4 + 10 * 4 + kStoredBoxBytes;
constexpr std::size_t kLightMinBytes = 2 + 6 * 4 + 4 + 5 * 12;
constexpr std::size_t kDoorMinBytes = 4 + 4 + 12 + kModelExMinBytes + 4;

// The node that lists a placement and its slot in that node's list.
template <class Placement>
void readnodeslot(ByteReader& r, Placement& p)
{
    // Neither this nor readplace tests the reader; the caller does so once after a run of plain
    // fields.
    r.i32(p.octreenode_index);
    r.i32(p.octreenode_slot);
}

template <class Placement>
void readplace(ByteReader& r, Placement& p)
{
    readvec3f(r, p.position);
    readmatrix(r, p.worldmatrix);
}

// The model comes first in a weapon's record, while the other five kinds store it last.
bool readweaponplacement(LevelReadContext& ctx, ByteReader& r, CScene::CWorldAccess::CWorldWeapon& p)
{
    if (!readmodel(ctx, r, p.model))
        return false;
    r.i32(p.propertyindex);
    if (!ctx.check(r) || !readtexture(ctx, r, p.texid))
        return false;
    readnodeslot(r, p);
    r.i32(p.ammunition);
    r.i32(p.weapontype);
    readplace(r, p);
    return ctx.check(r);
}

bool readbackpackplacement(LevelReadContext& ctx, ByteReader& r, CScene::CWorldAccess::CWorldBackPack& p)
{
    r.i32(p.propertyindex);
    if (!ctx.check(r) || !readtexture(ctx, r, p.texid))
        return false;
    readnodeslot(r, p);
    // The reader is tested here so that the list below does not take its count from a read that
    // already failed.
    if (!ctx.check(r))
        return false;
    // Each entry is three 4-byte integers, which is the 12 of kBackPackContentBytes.
    if (!readlist(ctx, r, p.contents_vec, {kUnguarded, kBackPackContentBytes, "contents_vec"},
                  [&](CScene::CWorldAccess::CWorldBackPack::CAmmunitionPack& content) {
                      r.i32(content.weapontype);
                      r.i32(content.amount);
                      r.i32(content.propertyindex);
                      return ctx.check(r);
                  }))
        return false;
    r.i32(p.quantity);
    readplace(r, p);
    return ctx.check(r) && readmodel(ctx, r, p.model);
}

bool readammunitionplacement(LevelReadContext& ctx, ByteReader& r, CScene::CWorldAccess::CAmmunitionPack& p)
{
    r.i32(p.weapontype);
    r.i32(p.propertyindex);
    if (!ctx.check(r) || !readtexture(ctx, r, p.texid))
        return false;
    readnodeslot(r, p);
    r.i32(p.amount);
    readplace(r, p);
    return ctx.check(r) && readmodel(ctx, r, p.model);
}

bool readhealthplacement(LevelReadContext& ctx, ByteReader& r, CScene::CWorldAccess::CSmallHealthPack& p)
{
    r.i32(p.propertyindex);
    if (!ctx.check(r) || !readtexture(ctx, r, p.texid))
        return false;
    readnodeslot(r, p);
    readplace(r, p);
    return ctx.check(r) && readmodel(ctx, r, p.model);
}

bool readletterplacement(LevelReadContext& ctx, ByteReader& r, CScene::CWorldAccess::CLetter& p)
{
    r.u8(p.missionflag);
    r.i32(p.propertyindex);
    if (!ctx.check(r) || !readtexture(ctx, r, p.texid) || !readtexture(ctx, r, p.contenttexid))
        return false;
    readnodeslot(r, p);
    readplace(r, p);
    // The model has to be complete before the letter is placed, since placing it moves the mesh's
    // vertices and rebuilds its draw arrays.
    if (!ctx.check(r) || !readmodel(ctx, r, p.model))
        return false;
    // The hero of section 3 is already read.
    if (p.missionflag)
        placemissionletter(p, ctx.scene.hero.position);
    return true;
}

bool readvaluableplacement(LevelReadContext& ctx, ByteReader& r, CScene::CWorldAccess::CValuable& p)
{
    r.i32(p.worth);
    r.i32(p.propertyindex);
    if (!ctx.check(r) || !readtexture(ctx, r, p.texid))
        return false;
    readnodeslot(r, p);
    readplace(r, p);
    return ctx.check(r) && readmodel(ctx, r, p.model);
}

// Sections 1 to 28 in file order; false at the first fault (already shown).
bool readsections(LevelReadContext& ctx, ByteReader& r, std::uint32_t& npclimit)
{
    CScene& s = ctx.scene;
    CScene::CWorldAccess& world = s.worldaccess;
    auto texture = [&](std::uint32_t& texid) { return readtexture(ctx, r, texid); };

    if (!readtexture(ctx, r, s.crosshair_texid))
        return false;
    readvec3f(r, s.sceneambient);
    // The hero is read ahead of the placements, and the mission letters among them depend on its
    // position.
    if (!ctx.check(r) || !readanimmodel(ctx, r, s.hero, true) ||
        !readbillboardsmanager(ctx, r, s.billboardsmanager))
        return false;

    // The && chain is the file order: a list is read only when the one before it succeeded, so
    // reordering the terms would read the wrong bytes.
    const bool placements =
        readlist(ctx, r, world.weapons_vec, {kUnguarded, kWeaponPlacementMinBytes, "gameworld.worldaccess.weapons_vec"},
                 [&](auto& p) { return readweaponplacement(ctx, r, p); }) &&
        readlist(ctx, r, world.backpacks_vec,
                 {kUnguarded, kBackPackPlacementMinBytes, "gameworld.worldaccess.backpacks_vec"},
                 [&](auto& p) { return readbackpackplacement(ctx, r, p); }) &&
        readlist(ctx, r, world.ammunitionpacks_vec,
                 {kUnguarded, kAmmunitionPlacementMinBytes, "gameworld.worldaccess.ammunitionpacks_vec"},
                 [&](auto& p) { return readammunitionplacement(ctx, r, p); }) &&
        readlist(ctx, r, world.smallhealthpacks_vec,
                 {kUnguarded, kHealthPlacementMinBytes, "gameworld.worldaccess.smallhealthpacks_vec"},
                 [&](auto& p) { return readhealthplacement(ctx, r, p); }) &&
        readlist(ctx, r, world.letters_vec, {kUnguarded, kLetterPlacementMinBytes, "gameworld.worldaccess.letters_vec"},
                 [&](auto& p) { return readletterplacement(ctx, r, p); }) &&
        readlist(ctx, r, world.valuables_vec,
                 {kUnguarded, kValuablePlacementMinBytes, "gameworld.worldaccess.valuables_vec"},
                 [&](auto& p) { return readvaluableplacement(ctx, r, p); });
    if (!placements)
        return false;

    if (!readlist(ctx, r, s.auxcams_vec, {357913941, kStoredVec3Bytes, "gameworld.auxcams_vec"},
                  [&](CVector3f& v) {
                      readvec3f(r, v);
                      return ctx.check(r);
                  }) ||
        !readlist(ctx, r, s.models_vec, {2606169, kModelExMinBytes, "gameworld.models_vec"},
                  [&](CModelEx& x) { return readmodelex(ctx, r, x); }) ||
        !readlist(ctx, r, s.octreenodes_vec, {3214795, kOctreeNodeMinBytes, "gameworld.octreenodes_vec"},
                  [&](COctreeNode& n) { return readoctreenode(ctx, r, n); }))
        return false;
    // Needs both the models and the octree nodes, so it cannot move above their lists; with no
    // nodes read, every buffer would get size 0.
    allocdrawelementsindices(s);

    const bool lists =
        readlist(ctx, r, s.lightobjects_vec, {35791394, kLightMinBytes, "gameworld.lightobjects_vec"},
                 [&](CLightObject& l) { return readlightobject(ctx, r, l); }) &&
        readlist(ctx, r, s.worldammunitionpacks_vec,
                 {9099506, kAmmunitionPackPropsMinBytes, "gameworld.worldammunitionpacks_vec"},
                 [&](auto& t) { return readammunitionpackprops(ctx, r, t); }) &&
        readlist(ctx, r, s.worldsmallhealthpacks_vec,
                 {9099506, kSmallHealthPackPropsMinBytes, "gameworld.worldsmallhealthpacks_vec"},
                 [&](auto& t) { return readsmallhealthpackprops(ctx, r, t); }) &&
        readlist(ctx, r, s.worldlettersprops_vec, {9099506, kLetterPropsMinBytes, "gameworld.worldlettersprops_vec"},
                 [&](auto& t) { return readletterprops(ctx, r, t); }) &&
        readlist(ctx, r, s.worldvaluables_vec, {9256395, kValuablePropsMinBytes, "gameworld.worldvaluables_vec"},
                 [&](auto& t) { return readvaluableprops(ctx, r, t); }) &&
        readlist(ctx, r, s.worldbackpacks_vec, {8388607, kBackPackPropsMinBytes, "gameworld.worldbackpacks_vec"},
                 [&](auto& t) { return readbackpackprops(ctx, r, t); }) &&
        readlist(ctx, r, s.worldweapons, {5368709, kWeaponPropsMinBytes, "gameworld.worldweapons"},
                 [&](auto& t) { return readweaponprops(ctx, r, t); }) &&
        readlist(ctx, r, s.scenedoors, {2508742, kDoorMinBytes, "gameworld.scenedoors"},
                 [&](CPhyscAnimModel_Door& d) { return readphyscdoor(ctx, r, d); }) &&
        readlist(ctx, r, s.sniperboxes_vec, {3991605, snipeboximagebytes, "gameworld.sniperboxes_vec"},
                 [&](CSnipeBox& zone) {
                     readsnipebox(r, zone);
                     return ctx.check(r);
                 });
    if (!lists)
        return false;

    // The sky box holds one texture: the first reference is resolved, any further ones are
    // passed over without loading their images.
    std::uint32_t skycount = 0;
    // With a count of 3 the first name becomes the sky texture and two names' worth of bytes are
    // skipped. With a count of 0 the texture id is left as it was.
    if (!readcount(ctx, r, skycount, {kUnguarded, kLevelNameBytes, "gameworld.skybox"}))
        return false;
    if (skycount > 0 && !readtexture(ctx, r, s.skybox.texid))
        return false;
    if (skycount > 1)
        r.skip((skycount - 1) * std::size_t{kLevelNameBytes});

    if (!ctx.check(r) ||
        !readlist(ctx, r, s.NPC_templates_vec, {kUnguarded, kNPCTemplateMinBytes, "gameworld.NPC_templates_vec"},
                  [&](CNPC_Template& t) { return readnpctemplate(ctx, r, t); }) ||
        !readfogdata(ctx, r, s.atmosphere.fog))
        return false;
    // This goes to readlevelbin's local variable and reaches the caller only if the whole level is
    // accepted.
    r.u32(npclimit);
    return ctx.check(r) &&
           readlist(ctx, r, s.hudflash.flash_texid_vec,
                    {1073741823, kLevelNameBytes, "gameworld.hudflash.flash_texid_vec"}, texture) &&
           readlist(ctx, r, s.gunblast_texids_vec, {1073741823, kLevelNameBytes, "gameworld.gunblast_texids_vec"},
                    texture);
}

}  // namespace

// Undoes a load. Textures from index firstnewmap on are deleted, so with 20 maps and firstnewmap
// 12 those are entries 12 to 19. This has to come before the swap, which takes away the list that
// names them. The old contents are then destroyed with the local scene when the function returns,
// leaving the caller a default-built one.
void discardlevel(CScene& scene, std::size_t firstnewmap)
{
    if (firstnewmap < scene.maps_vec.size())
        deletetextures(std::span<const CMaps>(scene.maps_vec).subspan(firstnewmap));
    CScene empty;
    std::swap(scene, empty);
}

// Walks down from the root, at each node entering the first child whose box holds the point, until
// a node without children is reached. Where sibling boxes both hold the point, the order of the
// child list decides. Returns -1 when there is no octree, the point is outside the root box, or no
// child of a node holds it. Child indices are used without a range test, so readlevelbin comes
// here only after validation.
std::int32_t leafholding(const CScene& scene, const CVector3f& point)
{
    const std::vector<COctreeNode>& nodes = scene.octreenodes_vec;
    if (nodes.empty() || !pointinsidevolume(nodes.front().box, point, -0.01f))
        return -1;
    std::uint32_t node = 0;
    while (!nodes[node].childnodes_vec.empty()) {
        const std::vector<std::uint32_t>& children = nodes[node].childnodes_vec;
        const auto inside = std::find_if(children.begin(), children.end(), [&](std::uint32_t child) {
            return pointinsidevolume(nodes[child].box, point, -0.01f);
        });
        if (inside == children.end())
            return -1;
        node = *inside;
    }
    return static_cast<std::int32_t>(node);
}

// placemissionletter moved the mission letters away from the place their stored node was chosen
// for, so they are filed again by their new position. The rule kept is that entry octreenode_slot
// of node octreenode_index's letter list is the letter's own index; both sides have to change
// together.
void refilemissionletters(CScene& scene)
{
    std::vector<CScene::CWorldAccess::CLetter>& letters = scene.worldaccess.letters_vec;
    for (std::size_t p = 0; p < letters.size(); ++p) {
        CScene::CWorldAccess::CLetter& letter = letters[p];
        const std::int32_t leaf = leafholding(scene, letter.position);
        // A letter outside every leaf stays filed where it was, and one already in the right leaf
        // keeps its slot.
        if (!letter.missionflag || leaf < 0 || leaf == letter.octreenode_index)
            continue;
        // Out of its old list, the later entries moving down a slot...
        std::vector<std::uint32_t>& old =
            scene.octreenodes_vec[static_cast<std::size_t>(letter.octreenode_index)].worldaccess_letters_index_vec;
        // The node and slot come from the file and are used unchecked here, which is why this runs
        // after validatelevel. Taking letter 7 out of {4, 7, 9} at slot 1 leaves {4, 9}, and the
        // loop then changes letter 9's slot from 2 to 1. Slots before the gap are unaffected.
        old.erase(old.begin() + letter.octreenode_slot);
        for (std::size_t s = static_cast<std::size_t>(letter.octreenode_slot); s < old.size(); ++s)
            letters[old[s]].octreenode_slot = static_cast<std::int32_t>(s);
        // ...and onto the end of the list of the leaf it now lies in.
        std::vector<std::uint32_t>& now =
            scene.octreenodes_vec[static_cast<std::size_t>(leaf)].worldaccess_letters_index_vec;
        // Appending disturbs no other letter's slot: in a list of three the newcomer gets slot 3.
        now.push_back(static_cast<std::uint32_t>(p));
        letter.octreenode_index = leaf;
        letter.octreenode_slot = static_cast<std::int32_t>(now.size() - 1);
    }
}

// Moves a letter to a point 80 units below the hero's position, keeping its rotation and scale.
// The vertices are stored in world space, so changing the matrix alone would not move them: each
// is taken back to the letter's own frame with the old matrix and out again with the new one. The
// octree lists are not touched here; refilemissionletters brings them in line once the nodes are
// read.
void placemissionletter(CScene::CWorldAccess::CLetter& letter, const CVector3f& heroposition)
{
    CModel& mesh = letter.model;
    // These arrays were made from the old vertices; they are emptied here and built anew at the
    // end.
    mesh.verts_array.clear();
    mesh.vertcolors_array.clear();
    mesh.drawelementsindices.clear();
    mesh.indexcount = 0;

    const CVector3f target{heroposition.x, heroposition.y - 80.0f, heroposition.z};
    // Saved before the matrix is overwritten, for the case where it has no inverse.
    const CVector3f oldtranslation{letter.worldmatrix.m[12], letter.worldmatrix.m[13], letter.worldmatrix.m[14]};
    letter.position = target;
    // The copy must be taken and inverted while the matrix still holds the old translation;
    // otherwise the round trip would leave the vertices where they are.
    CMatrix4x4f toletter = letter.worldmatrix;
    const bool invertible = toletter.invert();
    letter.worldmatrix.m[12] = target.x;
    letter.worldmatrix.m[13] = target.y;
    letter.worldmatrix.m[14] = target.z;
    // With the old translation at (10, 0, 0) and the hero at (100, 100, 0), the target is (100,
    // 20, 0) and a vertex at (12, 0, 0) ends at (102, 20, 0) in either branch.
    for (CVector3f& v : mesh.verts_vec) {
        if (invertible) {
            v = transformpoint(letter.worldmatrix, transformpoint(toletter, v));
        } else {
            // A flat matrix cannot take the vertices back to the letter's own frame; moving
            // them by the change of translation is what the round trip comes to.
            v = v - oldtranslation + target;
        }
    }
    mesh.buildarrays();
}

// Sizes each world model's index buffer for the worst frame, in which every leaf is visible. A
// face listed by two leaves counts twice, because buildrenderlistsperleaf appends it once for each
// of them. A model with 5 faces in one leaf and 3 in another gets 3 * 8 = 24 indices.
void allocdrawelementsindices(CScene& scene)
{
    std::vector<std::size_t> faces(scene.models_vec.size(), 0);
    for (const COctreeNode& node : scene.octreenodes_vec) {
        // Only leaves are counted, as the render lists are built from the visible leaves.
        if (!node.isleaf())
            continue;
        for (const COctreeNode::CModel_Octree_Rep& rep : node.model_octree_rep_vec) {
            // A model index out of range is refused by the level check after the read.
            if (rep.modelindex >= 0 && static_cast<std::size_t>(rep.modelindex) < faces.size())
                faces[static_cast<std::size_t>(rep.modelindex)] += rep.face_indices_vec.size();
        }
    }
    for (std::size_t i = 0; i < scene.models_vec.size(); ++i) {
        CModel& model = scene.models_vec[i].model;
        model.indexcount = 0;
        // Swapping with an empty vector releases the old storage before the new is requested, so
        // the two are never held together; clear() would keep the capacity.
        std::vector<std::uint32_t>().swap(model.drawelementsindices);
        try {
            model.drawelementsindices.resize(3 * faces[i]);
        } catch (const std::bad_alloc&) {
            platform::messagebox("ERROR", "Memory allocation failure. -models_vec[i].model.drawelementsindices",
                                 platform::BoxIcon::error);
        }
    }
}

// Reads, validates and completes a level from bytes already in memory. On failure the scene is
// left empty and npclimit unchanged.
bool readlevelbin(CScene& scene, const std::vector<std::uint8_t>& bytes, std::uint32_t& npclimit)
{
    // Taken before anything is read, so that a failed load deletes only the textures it added
    // itself.
    const std::size_t firstnewmap = scene.maps_vec.size();
    // A damaged level may name thousands of missing images: one shows its boxes.
    const FileBoxLoad images("images");
    LevelReadContext ctx(scene);
    ByteReader r(bytes);
    std::uint32_t limit = 0;
    bool ok = readsections(ctx, r, limit);
    // Some readers stop without a message of their own; the general one is shown then, and
    // ctx.failed prevents a second box for a fault already reported.
    if (!ok && !ctx.failed)
        ctx.fail(kLevelFileDamaged);
    if (ok) {
        // An empty string means no fault was found; any other text is shown as the reason for
        // refusing the level.
        const std::string fault = validatelevel(scene);
        if (!fault.empty())
            ok = ctx.fail(fault);
    }
    if (ok) {
        // These steps change the scene on the strength of its indices, so they wait until
        // validation has passed.
        for (CPhyscAnimModel_Door& door : scene.scenedoors)
            normalisedooraxis(door);
        refilemissionletters(scene);
        buildcollisionreach(scene);
    }
    if (!ok) {
        discardlevel(scene, firstnewmap);
        return false;
    }
    // Set only here, so a refused level does not disturb the limit already in force.
    npclimit = limit;
    return true;
}

bool loadlevelbin(COGL& app, const std::string& leveldirectory)
{
    std::vector<std::uint8_t> bytes;
    // An empty directory is refused before the path is built, since it would otherwise point at
    // /level.lbn in the root of the file system.
    if (leveldirectory.empty() || !readwholefile(leveldirectory + "/level.lbn", bytes)) {
        platform::messagebox("ERROR", "Cannot open output bin file.", platform::BoxIcon::error);
        return false;
    }
    // The reader has already shown the fault and emptied the scene, so there is nothing to add or
    // undo here.
    if (!readlevelbin(app.gameworld, bytes, npcmaximum))
        return false;
    // During the installation the grid is built after the load instead. A missing or bad
    // grid file is reported by its reader; the level then runs without civilians' grid.
    if (!app.makeworldgbn.busy)
        loadworldgbn(leveldirectory, app.gameworld.worldgrid);
    // The result does not depend on the grid file: the level counts as loaded once level.lbn is
    // accepted.
    return true;
}
