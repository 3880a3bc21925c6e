/*
 * Turns the bytes of a level file into meshes, effects, world objects, octree nodes, lights, doors
 * and fog. Composite readers call smaller ones in file order, all moving the same ByteReader
 * forward, so a field skipped or read twice would shift everything after it. Lists go through
 * readlist, which has readcount compare the count with the bound and the bytes left before it
 * reserves memory. Faults end up in LevelReadContext::fail, and the false result is passed up
 * through each caller. Indices are taken as stored; only counts and file length are judged here.
 * Derived data such as draw arrays and the GL fog state is made once the fields it needs have been
 * read.
 */
#include "scene/levelrecords.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/platform.h"
#include "render/billboard.h"
#include "render/image.h"
#include "shell/glcaps.h"

namespace {

// Least bytes one element of each composite list takes in the file.
constexpr std::size_t kLayerMinBytes = 2 + 4 * 4 + 12 + 4 + 4 + 4;         // fixed fields, frame count
// These sums must match the readers below field by field: too large a value would refuse good
// files, too small a one would let a false count reserve too much memory. A frame takes 255 + 36 +
// 8 = 299 bytes when both its lists are empty.
constexpr std::size_t kFrameMinBytes = kLevelNameBytes + 3 * 12 + 4 + 4;    // texture, colours, two counts
// Nine indices, two list counts, three corners, the plane and the count of ledge neighbours, as
// readtriangle reads them.
constexpr std::size_t kTriangleMinBytes = 9 * 4 + 4 + 4 + 3 * 12 + kStoredPlaneBytes + 4;
// One flag, two floats, two vertex indices, the edge vector and two list counts: 37 bytes.
constexpr std::size_t kEdgeMinBytes = 1 + 4 + 4 + 4 + 4 + 12 + 4 + 4;
constexpr std::size_t kModelRepMinBytes = 4 + 4;
constexpr std::size_t kEmitterMinBytes = 4 + 4;
// Nine flag bytes, 11 floats, five 32-bit numbers, two list counts, four vectors and a colour make
// 145 bytes, so a count of 100 billboards is refused when fewer than 14500 bytes are left.
constexpr std::size_t kBillboardMinBytes = 9 + 11 * 4 + 5 * 4 + 4 + 4 + 4 * 12 + 16;

// 4294967295 divided by the 4 bytes of an index, rounded down; the point bound below divides by 12
// in the same way.
constexpr std::uint32_t kIndexListBound = 1073741823;
constexpr std::uint32_t kPointListBound = 357913941;

bool readtextureframe(LevelReadContext& ctx, ByteReader& r, CModel::CTextureData::TexturesEx& frame)
{
    if (!readtexture(ctx, r, frame.texture))
        return false;
    readvec3f(r, frame.ambient);
    readvec3f(r, frame.diffuse);
    readvec3f(r, frame.specular);
    if (!ctx.check(r))
        return false;
    // The bound is 4294967295 / 8, as a coordinate pair takes 8 bytes.
    const bool coords = readlist(ctx, r, frame.textcoords_vec.edit(),
                                 {536870911, 8, "textex_tmp->textcoords_vec"},
                                 [&](CVector2f& uv) { return readvec2f(r, uv); });
    if (!coords)
        return false;
    // A face is always 12 bytes, the minimum given here, so a count accepted by readcount has all
    // its bytes present. That is why the element reader may return r.ok() without recording a
    // fault of its own.
    const bool faces = readlist(ctx, r, frame.textfaces_vec.edit(),
                                {kPointListBound, 12, "textex_tmp->textfaces_vec"},
                                [&](CModel::CTextureData::TexturesEx::CTextFace& face) {
                                    for (std::uint32_t& i : face.coordindices)
                                        r.u32(i);
                                    return r.ok();
                                });
    if (!faces)
        return false;
    // The array is built from both lists, so it has to wait until the coordinates and the faces
    // are complete.
    frame.buildtexturearray();
    return true;
}

bool readtexturelayer(LevelReadContext& ctx, ByteReader& r, CModel::CTextureData& layer)
{
    r.u8(layer.animatematrix);
    r.u8(layer.animatetextures);
    r.f32(layer.scale);
    r.f32(layer.rotstep);
    r.f32(layer.translstepx);
    r.f32(layer.translstepy);
    readvec3f(r, layer.rotaxis);
    r.u32(layer.matrixinterval);
    r.u32(layer.flipinterval);
    if (!ctx.check(r))
        return false;
    // Each frame brings its own texture, colours and coordinate lists, so readtextureframe runs in
    // full for one frame before the next one starts.
    return readlist(ctx, r, layer.texturesex_vec,
                    {44739242, kFrameMinBytes,
                     "arg_model.textures_vec[arg_model.textures_vec.size()-1].texturesex_vec"},
                    [&](CModel::CTextureData::TexturesEx& frame) { return readtextureframe(ctx, r, frame); });
}

bool readtriangle(LevelReadContext& ctx, ByteReader& r, CTriangle& tri)
{
    // Three index triples follow each other: all vertex indices first, then all normal indices,
    // then all colour indices, not one corner at a time.
    for (std::uint32_t& i : tri.vertindices)
        r.u32(i);
    for (std::uint32_t& i : tri.normalindices)
        r.u32(i);
    for (std::uint32_t& i : tri.colorindices)
        r.u32(i);
    if (!ctx.check(r))
        return false;
    // The two lists sit between the indices and the corner points, so their length decides where
    // the corners begin. The check above keeps a short read from being taken for a list count.
    if (!readu32list(ctx, r, tri.neighbourtris_vec,
                     "arg_model.trifaces_vec[arg_model.trifaces_vec.size()-1].neighbourtris_vec") ||
        !readu32list(ctx, r, tri.edges_vec, "arg_model.trifaces_vec[arg_model.trifaces_vec.size()-1].edges_vec"))
        return false;
    for (CVector3f& corner : tri.cornerpoints)
        readvec3f(r, corner);
    readplane(r, tri.plane);
    if (!ctx.check(r))
        return false;
    // Three 32-bit numbers per entry, 12 bytes, so the point bound fits here too although the
    // entries are not points.
    return readlist(ctx, r, tri.neighhangtris_vec,
                    {kPointListBound, 12,
                     "arg_model.trifaces_vec[arg_model.trifaces_vec.size()-1].neighhangtris_vec"},
                    [&](CTriangle::CNeighHangTri& hang) {
                        r.u32(hang.neighbourtri);
                        r.u32(hang.vertindex0);
                        r.u32(hang.vertindex1);
                        return r.ok();
                    });
}

bool readtriedge(LevelReadContext& ctx, ByteReader& r, CModel::CTriEdges& edge)
{
    r.u8(edge.hangable);
    r.f32(edge.crease);
    r.f32(edge.length);
    r.u32(edge.vertindex0);
    r.u32(edge.vertindex1);
    readvec3f(r, edge.edgevector);
    if (!ctx.check(r))
        return false;
    // The && keeps the file order: the neighbour edges are read only after the sharing triangles
    // have been read without a fault.
    return readu32list(ctx, r, edge.sharingtris_vec,
                       "arg_model.triedges_vec[arg_model.triedges_vec.size()-1].sharingtris_vec") &&
           readu32list(ctx, r, edge.neighedge_indices_vec,
                       "arg_model.triedges_vec[arg_model.triedges_vec.size()-1].neighedge_indices_vec");
}

bool readmodelrep(LevelReadContext& ctx, ByteReader& r, COctreeNode::CModel_Octree_Rep& rep)
{
    // The index is signed and stored unchecked; it is compared with the world models only when the
    // finished level is validated.
    r.i32(rep.modelindex);
    return ctx.check(r) &&
           readu32list(ctx, r, rep.face_indices_vec,
                       "arg_octnode.model_octree_rep_vec[arg_octnode.model_octree_rep_vec.size()-1]."
                       "face_indices_vec");
}

}  // namespace

// ---- context and primitives ----

bool LevelReadContext::fail(std::string_view message)
{
    // Only the first call stores its text and opens a box, because later faults come from reading
    // on at a wrong place. Returning false lets a reader write return ctx.fail(...) in one step.
    if (!failed) {
        failed = true;
        error = message;
        platform::messagebox("ERROR", error, platform::BoxIcon::error);
    }
    return false;
}

// Called after a run of plain reads and always before a value just read is used to choose or size
// something. When the reader has run short it records the fault, so callers need only pass the
// false on.
bool LevelReadContext::check(const ByteReader& r)
{
    if (r.ok())
        return true;
    return fail(kLevelFileDamaged);
}

bool readcount(LevelReadContext& ctx, ByteReader& r, std::uint32_t& n, const ListRule& rule)
{
    // Cleared first, so a caller never sees an old number when no count could be read.
    n = 0;
    switch (r.count(n, rule.minbytes, rule.bound)) {
    case ByteReader::CountResult::ok:
        return true;
    case ByteReader::CountResult::overguard:
        // Over the bound and short of bytes are told apart because they show different texts; the
        // second case leaves the switch for the shared message below.
        return ctx.fail("Vec too large, -" + std::string(rule.member));
    case ByteReader::CountResult::short_data:
        break;
    }
    return ctx.fail(kLevelFileDamaged);
}

bool readu32list(LevelReadContext& ctx, ByteReader& r, std::vector<std::uint32_t>& list, std::string_view member)
{
    // An element is exactly the 4 bytes the rule asks for, so an accepted count cannot run out of
    // bytes halfway and r.u32 needs no message of its own.
    return readlist(ctx, r, list, {kIndexListBound, 4, member}, [&](std::uint32_t& v) { return r.u32(v); });
}

bool readvec3list(LevelReadContext& ctx, ByteReader& r, std::vector<CVector3f>& list, std::string_view member)
{
    return readlist(ctx, r, list, {kPointListBound, kStoredVec3Bytes, member},
                    [&](CVector3f& v) { return readvec3f(r, v); });
}

bool readname(LevelReadContext& ctx, ByteReader& r, std::string& name)
{
    // The whole 255-byte width belongs to the field even when the text is shorter, which is why
    // the size sums above count 255 for each name.
    r.name(name, kLevelNameBytes);
    return ctx.check(r);
}

bool readtexture(LevelReadContext& ctx, ByteReader& r, std::uint32_t& texid)
{
    std::string path;
    if (!readname(ctx, r, path))
        return false;
    // Looked up by path, so records naming the same path share one table entry. A missing image is
    // no fault of the record: the function still returns true and texid holds whatever the lookup
    // gave.
    texid = findorloadtexture(ctx.scene.maps_vec, ctx.textures, path);
    return true;
}

// ---- mesh ----

bool readmodel(LevelReadContext& ctx, ByteReader& r, CModel& model)
{
    // The mesh is stored as name, position, three point lists, texture layers, triangles and
    // edges. Each step returns on failure, so buildarrays never sees a mesh that was only partly
    // read.
    if (!readname(ctx, r, model.name))
        return false;
    readvec3f(r, model.nodeposition);
    if (!ctx.check(r))
        return false;
    if (!readvec3list(ctx, r, model.verts_vec, "arg_model.verts_vec") ||
        !readvec3list(ctx, r, model.vertnormals_vec, "arg_model.vertnormals_vec") ||
        !readvec3list(ctx, r, model.vertcolors_vec.edit(), "arg_model.vertcolors_vec"))
        return false;
    // Frames build their texture arrays while this list is read, before any triangle is known; the
    // mesh's own arrays need the triangles and come last.
    if (!readlist(ctx, r, model.textures_vec, {48806446, kLayerMinBytes, "arg_model.textures_vec"},
                  [&](CModel::CTextureData& layer) { return readtexturelayer(ctx, r, layer); }))
        return false;
    if (!readlist(ctx, r, model.trifaces_vec.edit(), {19884107, kTriangleMinBytes, "arg_model.trifaces_vec"},
                  [&](CTriangle& tri) { return readtriangle(ctx, r, tri); }))
        return false;
    if (!readlist(ctx, r, model.triedges_vec, {53687091, kEdgeMinBytes, "arg_model.triedges_vec"},
                  [&](CModel::CTriEdges& edge) { return readtriedge(ctx, r, edge); }))
        return false;
    model.buildarrays();
    return true;
}

// ---- effects ----

bool readbillboard(LevelReadContext& ctx, ByteReader& r, CBillBoard& b)
{
    // Nine flag bytes, 11 floats and five 32-bit numbers are read in one run and checked once,
    // before the first list count is trusted.
    r.u8(b.fade);
    r.u8(b.haspath);
    r.u8(b.hasconstraintaxis);
    r.u8(b.widthanim);
    r.u8(b.lengthanim);
    r.u8(b.isstrip);
    r.u8(b.animatematrix);
    r.u8(b.animatetextures);
    r.u8(b.pathupdown);
    r.f32(b.pathdisplfrac);
    r.f32(b.width);
    r.f32(b.length);
    r.f32(b.maxwidth);
    r.f32(b.maxlength);
    r.f32(b.qstripwidth);
    r.f32(b.scale);
    r.f32(b.rotstep);
    r.f32(b.translstepx);
    r.f32(b.translstepy);
    r.f32(b.pathdir);
    r.u32(b.timetolive);
    r.u32(b.fadetime);
    r.u32(b.matrixinterval);
    r.u32(b.textureinterval);
    r.u32(b.pathinterval);
    if (!ctx.check(r))
        return false;
    if (!readvec3list(ctx, r, b.polylinepoints_vec, "arg_billB.polylinepoints_vec"))
        return false;
    // Each entry is a 255-byte path in the file and becomes a 4-byte texture name in memory, so
    // the minimum and the bound are far apart.
    if (!readlist(ctx, r, b.texture_ids_vec, {kIndexListBound, kLevelNameBytes, "arg_billB.texture_ids_vec"},
                  [&](std::uint32_t& texid) { return readtexture(ctx, r, texid); }))
        return false;
    readvec3f(r, b.basepos);
    readvec3f(r, b.pathvector);
    readvec3f(r, b.constraintaxis);
    readvec3f(r, b.rotaxis);
    readvec4f(r, b.color);
    return ctx.check(r);
}

// A strip without two points or a billboard without a texture would make the update and
// the drawing read past their lists every frame; such records are left out here, once.
bool readbillboardsmanager(LevelReadContext& ctx, ByteReader& r, CBillBoardsManager& manager)
{
    if (!readlist(ctx, r, manager.billboards_vec, {13421772, kBillboardMinBytes, "arg_billBman.billboards_vec"},
                  [&](CBillBoard& b) { return readbillboard(ctx, r, b); }))
        return false;
    // Filtering waits until the whole list is read, because even a billboard that is dropped has
    // bytes that must be consumed to reach the next record.
    dropundrawablebillboards(manager.billboards_vec);
    return true;
}

bool readparticleemitter(LevelReadContext& ctx, ByteReader& r, CParticleEmitter& emitter)
{
    r.u32(emitter.interval);
    if (!ctx.check(r))
        return false;
    if (!readlist(ctx, r, emitter.emitterbillboards,
                  {13421772, kBillboardMinBytes, "arg_partemit.emitterbillboards"},
                  [&](CBillBoard& b) { return readbillboard(ctx, r, b); }))
        return false;
    // An emitter left without templates still keeps its place in the turn order.
    dropundrawablebillboards(emitter.emitterbillboards);
    return true;
}

bool readparticleemittermanager(LevelReadContext& ctx, ByteReader& r, CParticleEmitterManager& manager)
{
    return readlist(ctx, r, manager.particleemitter_vec,
                    {134217727, kEmitterMinBytes, "arg_partemitman.particleemitter_vec"},
                    [&](CParticleEmitter& e) { return readparticleemitter(ctx, r, e); });
}

// ---- world objects ----

bool readmodelex(LevelReadContext& ctx, ByteReader& r, CModelEx& object)
{
    // The flags and the two numbers are checked before the mesh, so a file ending here is not read
    // further. The stored box comes last, behind the mesh, emitters and billboards.
    r.u8(object.canclimb);
    r.u8(object.colltest);
    r.i32(object.isliquid);
    r.i32(object.worldgriddigit);
    if (!ctx.check(r))
        return false;
    if (!readmodel(ctx, r, object.model) ||
        !readparticleemittermanager(ctx, r, object.particleemittermanager_model) ||
        !readbillboardsmanager(ctx, r, object.billboardsmanager_model))
        return false;
    readbox(r, object.modelbox);
    return ctx.check(r);
}

// ---- octree, lights, doors, fog ----

bool readoctreenode(LevelReadContext& ctx, ByteReader& r, COctreeNode& node)
{
    r.u32(node.nodeindex);
    if (!ctx.check(r))
        return false;
    if (!readlist(ctx, r, node.model_octree_rep_vec,
                  {134217727, kModelRepMinBytes, "arg_octnode.model_octree_rep_vec"},
                  [&](COctreeNode::CModel_Octree_Rep& rep) { return readmodelrep(ctx, r, rep); }))
        return false;
    // The && chain fixes the order of the ten index lists and stops at the first fault; swapping
    // two lines would fill both lists with each other's indices without any error here.
    const bool lists =
        readu32list(ctx, r, node.childnodes_vec, "arg_octnode.childnodes_vec") &&
        readu32list(ctx, r, node.worldaccess_weapons_index_vec, "arg_octnode.worldaccess_weapons_index_vec") &&
        readu32list(ctx, r, node.worldaccess_backpacks_index_vec, "arg_octnode.worldaccess_backpacks_index_vec") &&
        readu32list(ctx, r, node.worldaccess_ammunitionpacks_index_vec,
                    "arg_octnode.worldaccess_ammunitionpacks_index_vec") &&
        readu32list(ctx, r, node.worldaccess_smallhealthpacks_index_vec,
                    "arg_octnode.worldaccess_smallhealthpacks_index_vec") &&
        readu32list(ctx, r, node.worldaccess_letters_index_vec, "arg_octnode.worldaccess_letters_index_vec") &&
        readu32list(ctx, r, node.worldaccess_valuables_index_vec, "arg_octnode.worldaccess_valuables_index_vec") &&
        readu32list(ctx, r, node.worldlights_index_vec, "arg_octnode.worldlights_index_vec") &&
        readu32list(ctx, r, node.scenedoors_index_vec, "arg_octnode.scenedoors_index_vec") &&
        readu32list(ctx, r, node.auxcams_index_vec, "arg_octnode.auxcams_index_vec");
    if (!lists)
        return false;
    readbox(r, node.box);
    return ctx.check(r);
}

bool readlightobject(LevelReadContext& ctx, ByteReader& r, CLightObject& light)
{
    r.u8(light.reservedflag);
    r.u8(light.markedname);
    r.f32(light.constantattenuation);
    r.f32(light.linearattenuation);
    r.f32(light.quadraticattenuation);
    r.f32(light.reservedvalue0);
    r.f32(light.reservedvalue1);
    r.f32(light.range);
    // This list stands between the plain values and the vectors, so it must be consumed before the
    // position and colour can be read.
    if (!ctx.check(r) || !readu32list(ctx, r, light.lightaffectnodes_vec, "arg_lightobj.lightaffectnodes_vec"))
        return false;
    readvec3f(r, light.reservedvector0);
    readvec3f(r, light.position);
    readvec3f(r, light.color);
    readvec3f(r, light.reservedvector1);
    readvec3f(r, light.reservedvector2);
    return ctx.check(r);
}

bool readphyscdoor(LevelReadContext& ctx, ByteReader& r, CPhyscAnimModel_Door& door)
{
    r.f32(door.angspeed);
    r.f32(door.maxangle);
    readvec3f(r, door.axis);
    if (!ctx.check(r) || !readmodelex(ctx, r, door.modelex))
        return false;
    // Stored corners overwrite the constructor's eight from the first on; more extend the list.
    std::uint32_t n = 0;
    // The count is read by hand rather than through readlist, which would append the stored
    // corners behind the eight already there. Six stored corners replace entries 0 to 5 and leave
    // 6 and 7; ten give a list of ten.
    if (!readcount(ctx, r, n, {kPointListBound, kStoredVec3Bytes, "arg_physcdoor.doorverts_tmp"}))
        return false;
    if (n > door.doorverts_tmp.size())
        door.doorverts_tmp.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        readvec3f(r, door.doorverts_tmp[i]);
    return ctx.check(r);
}

bool readfogdata(LevelReadContext& ctx, ByteReader& r, CScene::CAtmosphere::CFog& fog)
{
    // Every field is read whether fog is on or not, so the next record starts at the right byte.
    std::uint32_t on = 0;
    r.u32(on);
    readvec4f(r, fog.color);
    r.i32(fog.fogmode);
    r.i32(fog.foghint);
    r.f32(fog.density);
    r.f32(fog.start);
    r.f32(fog.end);
    r.f32(fog.skyboxfog);
    if (!ctx.check(r))
        return false;
    // Only the value 1 switches fog on. Any other value leaves enabled as the caller constructed
    // it, and GL is touched only when it is set.
    if (on == 1)
        fog.enabled = 1;
    if (fog.enabled)
        applyfog(fog);
    return true;
}

void applyfog(const CScene::CAtmosphere::CFog& fog)
{
    // glFogfv takes the address of four floats in a row, so the components are copied into an
    // array.
    const GLfloat color[4] = {fog.color.x, fog.color.y, fog.color.z, fog.color.w};
    // GL refuses other values and keeps its setting; skipping them keeps the frame's error
    // check from reporting the level's fault as its own.
    if (fog.fogmode == GL_LINEAR || fog.fogmode == GL_EXP || fog.fogmode == GL_EXP2)
        glFogi(GL_FOG_MODE, fog.fogmode);
    // Density matters only in the two exponential modes and start and end only in the linear one,
    // but all are handed over so GL holds the level's values in any mode.
    glFogfv(GL_FOG_COLOR, color);
    glFogf(GL_FOG_DENSITY, fog.density);
    if (fog.foghint == GL_DONT_CARE || fog.foghint == GL_FASTEST || fog.foghint == GL_NICEST)
        glHint(GL_FOG_HINT, static_cast<GLenum>(fog.foghint));
    glFogf(GL_FOG_START, fog.start);
    glFogf(GL_FOG_END, fog.end);
    // From here GL takes the fog distance from the explicit fog coordinate instead of the depth of
    // the fragment, so the current coordinate decides how strongly whatever is drawn next is
    // fogged.
    glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
    // The entry point exists once the start-up capability check has passed.
    if (glext::glFogCoordfEXT)
        glext::glFogCoordfEXT(fog.skyboxfog);
}
