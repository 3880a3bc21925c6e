/*
 * Writes scene records as binary fields appended to the writer's byte buffer. Larger records are
 * built from smaller ones: a world object writes its model, which writes its texture layers and
 * triangles, and then its emitters and billboards. Lists carry their count in front, while fixed
 * groups such as a triangle's corners have none, so a reader depends on the exact order and width
 * of the fields. Texture names are replaced by image paths from the writer's table, which must
 * therefore be filled before a record with textures is written.
 */
#include "tools/levelwriter.h"

#include "scene/levelrecords.h"

namespace {

void writetextureframe(LevelWriter& w, const CModel::CTextureData::TexturesEx& frame)
{
    // The image path goes first, then the three colours, then the two counted lists. The get()
    // calls hand writelist the vector itself, from which it deduces the element type.
    writetexture(w, frame.texture);
    writevec3f(w.out, frame.ambient);
    writevec3f(w.out, frame.diffuse);
    writevec3f(w.out, frame.specular);
    writelist(w, frame.textcoords_vec.get(), [&](const CVector2f& uv) { writevec2f(w.out, uv); });
    writelist(w, frame.textfaces_vec.get(), [&](const CModel::CTextureData::TexturesEx::CTextFace& face) {
        for (std::uint32_t i : face.coordindices)
            w.out.u32(i);
    });
}

// Flags take one byte each and the other numbers four, without padding, so the file layout doesn't
// depend on how the struct is laid out in memory. The frames come last, behind their count.
void writetexturelayer(LevelWriter& w, const CModel::CTextureData& layer)
{
    w.out.u8(layer.animatematrix);
    w.out.u8(layer.animatetextures);
    w.out.f32(layer.scale);
    w.out.f32(layer.rotstep);
    w.out.f32(layer.translstepx);
    w.out.f32(layer.translstepy);
    writevec3f(w.out, layer.rotaxis);
    w.out.u32(layer.matrixinterval);
    w.out.u32(layer.flipinterval);
    writelist(w, layer.texturesex_vec,
              [&](const CModel::CTextureData::TexturesEx& frame) { writetextureframe(w, frame); });
}

void writetriangle(LevelWriter& w, const CTriangle& tri)
{
    // The three index groups have a fixed size and are written without a count. The neighbour and
    // edge lists vary in length, so they carry one: a list of 4 and 9 is written as 2, 4, 9.
    for (std::uint32_t i : tri.vertindices)
        w.out.u32(i);
    for (std::uint32_t i : tri.normalindices)
        w.out.u32(i);
    for (std::uint32_t i : tri.colorindices)
        w.out.u32(i);
    writeu32list(w, tri.neighbourtris_vec);
    writeu32list(w, tri.edges_vec);
    for (const CVector3f& corner : tri.cornerpoints)
        writevec3f(w.out, corner);
    writeplane(w.out, tri.plane);
    // Each element is three numbers, but the count in front is the number of elements, not of
    // values: two entries give the count 2 and then six numbers.
    writelist(w, tri.neighhangtris_vec, [&](const CTriangle::CNeighHangTri& hang) {
        w.out.u32(hang.neighbourtri);
        w.out.u32(hang.vertindex0);
        w.out.u32(hang.vertindex1);
    });
}

// The two lists at the end vary in length, so an edge record has no fixed size and can be reached
// only by reading the ones before it.
void writetriedge(LevelWriter& w, const CModel::CTriEdges& edge)
{
    w.out.u8(edge.hangable);
    w.out.f32(edge.crease);
    w.out.f32(edge.length);
    w.out.u32(edge.vertindex0);
    w.out.u32(edge.vertindex1);
    writevec3f(w.out, edge.edgevector);
    writeu32list(w, edge.sharingtris_vec);
    writeu32list(w, edge.neighedge_indices_vec);
}

}  // namespace

// Searches from the front, so with duplicate texture names the earliest entry decides. A writer
// built without a table gives an empty path for each texture.
std::string LevelWriter::texturepath(std::uint32_t texid) const
{
    for (const CMaps& entry : maps) {
        if (entry.texid == texid)
            return entry.path;
    }
    return {};
}

void writename(LevelWriter& w, const std::string& name) { w.out.name(name, kLevelNameBytes); }

void writetexturepath(LevelWriter& w, const std::string& path) { writename(w, path); }

// Texture names are valid only for the run that made them, so the path is stored in their place. A
// name absent from the table is written as an empty name field, which keeps the fields after it in
// position.
void writetexture(LevelWriter& w, std::uint32_t texid) { writetexturepath(w, w.texturepath(texid)); }

void writeu32list(LevelWriter& w, const std::vector<std::uint32_t>& list)
{
    writelist(w, list, [&](std::uint32_t v) { w.out.u32(v); });
}

void writevec3list(LevelWriter& w, const std::vector<CVector3f>& list)
{
    writelist(w, list, [&](const CVector3f& v) { writevec3f(w.out, v); });
}

// Vertices, normals and colours are three separate lists with their own counts, as triangles index
// each of them independently. They precede the triangles that refer to them.
void writemodel(LevelWriter& w, const CModel& model)
{
    writename(w, model.name);
    writevec3f(w.out, model.nodeposition);
    writevec3list(w, model.verts_vec);
    writevec3list(w, model.vertnormals_vec);
    writevec3list(w, model.vertcolors_vec);
    writelist(w, model.textures_vec, [&](const CModel::CTextureData& layer) { writetexturelayer(w, layer); });
    writelist(w, model.trifaces_vec.get(), [&](const CTriangle& tri) { writetriangle(w, tri); });
    writelist(w, model.triedges_vec, [&](const CModel::CTriEdges& edge) { writetriedge(w, edge); });
}

void writebillboard(LevelWriter& w, const CBillBoard& b)
{
    // Fields are grouped by type: nine flags as bytes, then eleven floats, then five unsigned
    // numbers. The order inside the braces is the order in the file, so adding or moving a name
    // here changes the format.
    for (std::uint8_t flag : {b.fade, b.haspath, b.hasconstraintaxis, b.widthanim, b.lengthanim, b.isstrip,
                              b.animatematrix, b.animatetextures, b.pathupdown})
        w.out.u8(flag);
    for (float value : {b.pathdisplfrac, b.width, b.length, b.maxwidth, b.maxlength, b.qstripwidth, b.scale,
                        b.rotstep, b.translstepx, b.translstepy, b.pathdir})
        w.out.f32(value);
    for (std::uint32_t value : {b.timetolive, b.fadetime, b.matrixinterval, b.textureinterval, b.pathinterval})
        w.out.u32(value);
    writevec3list(w, b.polylinepoints_vec);
    // The count is the number of textures, and each element is written as a path instead of a
    // number.
    writelist(w, b.texture_ids_vec, [&](std::uint32_t texid) { writetexture(w, texid); });
    writevec3f(w.out, b.basepos);
    writevec3f(w.out, b.pathvector);
    writevec3f(w.out, b.constraintaxis);
    writevec3f(w.out, b.rotaxis);
    writevec4f(w.out, b.color);
}

void writebillboardsmanager(LevelWriter& w, const CBillBoardsManager& manager)
{
    writelist(w, manager.billboards_vec, [&](const CBillBoard& b) { writebillboard(w, b); });
}

void writeparticleemitter(LevelWriter& w, const CParticleEmitter& emitter)
{
    w.out.u32(emitter.interval);
    writelist(w, emitter.emitterbillboards, [&](const CBillBoard& b) { writebillboard(w, b); });
}

void writeparticleemittermanager(LevelWriter& w, const CParticleEmitterManager& manager)
{
    writelist(w, manager.particleemitter_vec, [&](const CParticleEmitter& e) { writeparticleemitter(w, e); });
}

// The object's own flags and numbers come before its mesh, and the culling box closes the record
// after the variable-length parts.
void writemodelex(LevelWriter& w, const CModelEx& object)
{
    w.out.u8(object.canclimb);
    w.out.u8(object.colltest);
    w.out.i32(object.isliquid);
    w.out.i32(object.worldgriddigit);
    writemodel(w, object.model);
    writeparticleemittermanager(w, object.particleemittermanager_model);
    writebillboardsmanager(w, object.billboardsmanager_model);
    writebox(w.out, object.modelbox);
}

void writeoctreenode(LevelWriter& w, const COctreeNode& node)
{
    w.out.u32(node.nodeindex);
    // Pairs a signed model index with the faces of that model which belong to the node, so one
    // node can refer to several models.
    writelist(w, node.model_octree_rep_vec, [&](const COctreeNode::CModel_Octree_Rep& rep) {
        w.out.i32(rep.modelindex);
        writeu32list(w, rep.face_indices_vec);
    });
    // Pointers are listed so that the ten vectors aren't copied into the braces. An empty list
    // still writes its count of 0; leaving it out would make the reader take the next list for it.
    for (const std::vector<std::uint32_t>* list :
         {&node.childnodes_vec, &node.worldaccess_weapons_index_vec, &node.worldaccess_backpacks_index_vec,
          &node.worldaccess_ammunitionpacks_index_vec, &node.worldaccess_smallhealthpacks_index_vec,
          &node.worldaccess_letters_index_vec, &node.worldaccess_valuables_index_vec, &node.worldlights_index_vec,
          &node.scenedoors_index_vec, &node.auxcams_index_vec})
        writeu32list(w, *list);
    writebox(w.out, node.box);
}

void writelightobject(LevelWriter& w, const CLightObject& light)
{
    w.out.u8(light.reservedflag);
    w.out.u8(light.markedname);
    // The reserved values are written in their places like the others, since skipping one would
    // shift the fields behind it.
    for (float value : {light.constantattenuation, light.linearattenuation, light.quadraticattenuation,
                        light.reservedvalue0, light.reservedvalue1, light.range})
        w.out.f32(value);
    writeu32list(w, light.lightaffectnodes_vec);
    // Uses pointers to avoid copying the vectors; their order here is the file order, with
    // position and colour between the reserved ones.
    for (const CVector3f* v :
         {&light.reservedvector0, &light.position, &light.color, &light.reservedvector1, &light.reservedvector2})
        writevec3f(w.out, *v);
}

// The door's motion values come first, then a complete world object record, then its corner list
// with a count.
void writephyscdoor(LevelWriter& w, const CPhyscAnimModel_Door& door)
{
    w.out.f32(door.angspeed);
    w.out.f32(door.maxangle);
    writevec3f(w.out, door.axis);
    writemodelex(w, door.modelex);
    writevec3list(w, door.doorverts_tmp);
}

void writefogdata(LevelWriter& w, const CScene::CAtmosphere::CFog& fog)
{
    // The flag takes a full 32-bit number here, unlike the one-byte flags of the other records.
    w.out.u32(fog.enabled ? 1u : 0u);
    writevec4f(w.out, fog.color);
    w.out.i32(fog.fogmode);
    w.out.i32(fog.foghint);
    w.out.f32(fog.density);
    w.out.f32(fog.start);
    w.out.f32(fog.end);
    w.out.f32(fog.skyboxfog);
}
