/*
 * Fills a CModel from the mesh text of an authoring file, then derives its planes and vertex
 * normals. loadmeshblock runs the steps in file order: texture layers, node position, counts,
 * vertices, then loadtriangles for faces, colours and the derived data. Material files are opened
 * as streams of their own; the rest comes from the caller's stream, so each step starts where the
 * one before it stopped. Later steps index lists filled by earlier ones: vertices come before
 * faces, faces before colour faces, planes before normals. A refused step returns false at once
 * and leaves what was read so far in the model.
 */
#include "import/meshblock.h"

#include <cstdint>
#include <string>
#include <utility>

#include "base/oncebox.h"
#include "import/textfaults.h"

MeshVariant skinmeshvariant()
{
    // Fields not set here keep the defaults of MeshVariant, among them findnormals on and
    // checkindices off, so a changed default reaches the skin mesh too.
    MeshVariant v;
    v.owner = "animmodel.modelpos0";
    v.relativevertices = false;
    v.setnodeposition = false;
    v.colours = false;
    v.reusebitmaps = false;
    v.planecorner = 0;
    return v;
}

MeshVariant itemmeshvariant(const std::string& owner)
{
    // The defaults of MeshVariant already are the weapon and item form; only the name used in
    // messages differs.
    MeshVariant v;
    v.owner = owner;
    return v;
}

namespace {

using TexturesEx = CModel::CTextureData::TexturesEx;

// Reports the fault and hands back the result of refuse, so a reader can report and leave in a
// single return statement.
bool baddata(const std::string& filename, const std::string& what)
{
    return TextFault{"Bad mesh data", filename}.refuse(what);
}

// Reads one layer: the matrix animation, the flip interval, then the list of material files. An
// interval of zero means no animation, and the layer then keeps its own defaults for those fields.
bool readlayer(TextStream& file, const TextFault& fault, CModel::CTextureData& layer, TextureTarget textures,
               const MeshVariant& variant)
{
    std::int32_t matrixinterval = 0;
    if (!requirekeyword(file, "*MATRIX_ANIMTHRESH_TIME", "NONE", fault))
        return false;
    scan(file, "%d", matrixinterval);
    if (matrixinterval != 0) {
        layer.animatematrix = 1;
        layer.matrixinterval = static_cast<std::uint32_t>(matrixinterval);
        // One work value for the four steps, zeroed only before the first: a step that does
        // not read repeats the one before it.
        float value = 0.0f;
        // The lambda shares the work value by reference. If the scale line gives 2.5 and the angle
        // line holds no number, rotstep becomes 2.5 as well.
        const auto step = [&](const char* keyword, float& out) {
            if (!requirekeyword(file, keyword, "NONE", fault))
                return false;
            scan(file, "%f", value);
            out = value;
            return true;
        };
        // The steps run left to right in the order of the file's lines, and the first missing
        // keyword ends the chain.
        if (!step("*MATRIX_ANIM_SCALE", layer.scale) || !step("*MATRIX_ANIM_ROT_ANGLE", layer.rotstep) ||
            !step("*MATRIX_ANIM_TRANSL_AMOUNT_X", layer.translstepx) ||
            !step("*MATRIX_ANIM_TRANSL_AMOUNT_Y", layer.translstepy))
            return false;
        CVector3f& axis = layer.rotaxis;
        if (!requirekeyword(file, "*MATRIX_ANIM_ROT_AXIS", "NONE", fault))
            return false;
        scan(file, "%f\t%f\t%f", axis.x, axis.y, axis.z);
    }
    std::int32_t flipinterval = 0;
    if (!requirekeyword(file, "*TEXTURE_ANIMTHRESH_TIME", "NONE", fault))
        return false;
    scan(file, "%d", flipinterval);
    if (flipinterval != 0) {
        layer.animatetextures = 1;
        layer.flipinterval = static_cast<std::uint32_t>(flipinterval);
    }
    std::int32_t frames = 0;
    // Only checks that the keyword is there; readcount looks for the same keyword itself and takes
    // the number after it.
    if (!requirekeywordahead(file, "*FILE_COUNT", "NONE", fault))
        return false;
    if (!readcount(file, "*FILE_COUNT", "NONE", 44739242, "modeltexdata_tmp->texturesex_vec", frames,
                   sizeof(TexturesEx)))
        return false;
    layer.texturesex_vec.reserve(static_cast<std::size_t>(frames));
    for (std::int32_t f = 0; f < frames; ++f) {
        if (!requireentry(file, "*FILE", "NONE", f, frames, "*FILE_COUNT", "material files", fault))
            return false;
        std::int32_t entry = 0;
        std::string path;
        // The entry number is scanned to get to the path behind it and is not compared with f.
        scan(file, "%d\t%s", entry, path);
        // The frame is added first and filled in place. If its material file is refused, the
        // partly filled frame stays in the layer.
        layer.texturesex_vec.emplace_back();
        if (!loadmaterialfile(path, layer.texturesex_vec.back(), textures, variant.reusebitmaps, variant.checkindices))
            return false;
    }
    return true;
}

// Needs verts_vec complete, because each corner index is checked against its size and then used to
// look up the corner point.
bool readfaces(TextStream& file, const std::string& filename, CModel& model, std::int32_t faces,
               const MeshVariant& variant)
{
    // The count is held against its limit and the bytes left before reserve, so a wild number in
    // the file is refused before any memory is asked for.
    if (!checkcount(faces, 19884107, file.bytesleft(), variant.owner + ".trifaces_vec", sizeof(CTriangle)))
        return false;
    model.trifaces_vec.reserve(static_cast<std::size_t>(faces));
    const std::size_t verts = model.verts_vec.size();
    const TextFault fault{"Bad mesh data", filename};
    for (std::int32_t k = 0; k < faces; ++k) {
        if (!requireentry(file, "*MESH_FACE", "*ENDMESH_FACE_LIST", k, faces, "*MESH_NUMFACES", "faces", fault))
            return false;
        CTriangle& tri = model.trifaces_vec.emplace_back();
        std::int32_t entry = 0;
        std::int32_t a = 0, b = 0, c = 0;
        scan(file, "%d:\tA:\t%d B:\t%d C:\t%d", entry, a, b, c);
        // Entries are numbered from zero; the number read must fit the place in the list, so a
        // skipped or repeated row is not taken for its neighbour.
        if (!requiresequence(file, "*MESH_FACE", entry, k))
            return false;
        const std::int32_t corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            // The sign is tested before the cast, since -1 as an unsigned size would be a huge
            // number. With 8 vertices, 7 is accepted while 8 and -1 are refused. The lookup below
            // and the plane and normal passes rely on this check.
            if (corners[i] < 0 || static_cast<std::size_t>(corners[i]) >= verts)
                return baddata(filename, "face " + std::to_string(k) + ": vertex index " + std::to_string(corners[i]) +
                                             " is not below " + std::to_string(verts) + " vertices");
            tri.vertindices[i] = static_cast<std::uint32_t>(corners[i]);
            tri.cornerpoints[i] = model.verts_vec[tri.vertindices[i]];
        }
    }
    return requirelistend(file, "*MESH_FACE", "*ENDMESH_FACE_LIST", faces, "*MESH_NUMFACES", "faces", fault);
}

// Reads the colour vertices first and the colour faces second, as the faces index the vertices.
// Colour faces add nothing to the triangle list; they fill colorindices of triangles that
// readfaces has already made.
bool readcolours(TextStream& file, const std::string& filename, CModel& model, const MeshVariant& variant)
{
    std::int32_t count = 0;
    if (!readcount(file, "*MESH_NUMCVERTEX", "*ENDMESH", 357913941, variant.owner + ".vertcolors_vec", count,
                   sizeof(CVector3f)))
        return false;
    model.vertcolors_vec.reserve(static_cast<std::size_t>(count));
    // Declared outside the loop, so a component that does not read repeats the one of the colour
    // vertex before it.
    float r = 0.0f, g = 0.0f, b = 0.0f;
    const TextFault fault{"Bad mesh data", filename};
    for (std::int32_t i = 0; i < count; ++i) {
        if (!requireentry(file, "*MESH_VERTCOL", "*ENDMESH_CVERTLIST", i, count, "*MESH_NUMCVERTEX",
                          "colour vertices", fault))
            return false;
        std::int32_t entry = 0;
        scan(file, "%d\t%f\t%f\t%f", entry, r, g, b);
        if (!requiresequence(file, "*MESH_VERTCOL", entry, i))
            return false;
        model.vertcolors_vec.push_back({r, g, b});
    }
    if (!requirelistend(file, "*MESH_VERTCOL", "*ENDMESH_CVERTLIST", count, "*MESH_NUMCVERTEX", "colour vertices",
                        fault))
        return false;
    std::int32_t colourfaces = 0;
    // This count line is optional: without it the count stays 0 and no triangle gets colour
    // indices from the file.
    readkeyword(file, "*MESH_NUMCVFACES", "*ENDMESH", "%d", colourfaces);
    // Colour face k colours triangle k: there can be no more of them than triangles.
    if (colourfaces > 0 && static_cast<std::size_t>(colourfaces) > model.trifaces_vec.size())
        return baddata(filename, "colour face " + std::to_string(model.trifaces_vec.size()) + " is not below " +
                                     std::to_string(model.trifaces_vec.size()) + " faces");
    for (std::int32_t k = 0; k < colourfaces; ++k) {
        if (!requireentry(file, "*MESH_CFACE", "*ENDMESH_CFACELIST", k, colourfaces, "*MESH_NUMCVFACES",
                          "colour faces", fault))
            return false;
        CTriangle& tri = model.trifaces_vec.edit()[static_cast<std::size_t>(k)];
        std::int32_t entry = 0;
        // Starts from the indices the triangle already has, so a number that does not read leaves
        // that corner as it was.
        std::int32_t ci[3] = {static_cast<std::int32_t>(tri.colorindices[0]),
                              static_cast<std::int32_t>(tri.colorindices[1]),
                              static_cast<std::int32_t>(tri.colorindices[2])};
        scan(file, "%d\t%d\t%d\t%d", entry, ci[0], ci[1], ci[2]);
        if (!requiresequence(file, "*MESH_CFACE", entry, k))
            return false;
        for (int i = 0; i < 3; ++i) {
            // The range check belongs to the variant. With 4 colour vertices and the check on,
            // index 3 passes and 4 or -1 is refused.
            if (variant.checkindices && (ci[i] < 0 || static_cast<std::size_t>(ci[i]) >= model.vertcolors_vec.size()))
                return baddata(filename, "colour face " + std::to_string(k) + ": colour index " +
                                             std::to_string(ci[i]) + " is not below " +
                                             std::to_string(model.vertcolors_vec.size()) + " colour vertices");
            tri.colorindices[i] = static_cast<std::uint32_t>(ci[i]);
        }
    }
    return requirelistend(file, "*MESH_CFACE", "*ENDMESH_CFACELIST", colourfaces, "*MESH_NUMCVFACES",
                          "colour faces", fault);
}

} // namespace

bool loadtexturelayers(TextStream& file, const std::string& filename, CModel& model, TextureTarget textures,
                       const MeshVariant& variant)
{
    // One fault text serves the whole block, so a message from any layer names the mesh file; the
    // material files bring their own.
    const TextFault fault{"Bad mesh data", filename};
    if (!requirekeyword(file, "*MATFILE", "*ENDMATFILE", fault) ||
        !requirekeywordahead(file, "*MATFILE_COUNT", "*ENDMATFILE", fault))
        return false;
    std::int32_t layers = 0;
    if (!readcount(file, "*MATFILE_COUNT", "*ENDMATFILE", 48806446, variant.owner + ".textures_vec", layers,
                   sizeof(CModel::CTextureData)))
        return false;
    model.textures_vec.reserve(static_cast<std::size_t>(layers));
    for (std::int32_t l = 0; l < layers; ++l) {
        // readlayer fills the new last element through a reference. It adds nothing to
        // textures_vec itself, so the reference holds for the whole call.
        model.textures_vec.emplace_back();
        if (!readlayer(file, fault, model.textures_vec.back(), textures, variant))
            return false;
    }
    return true;
}

// Only reads the two numbers. The limits are applied where the lists are sized: the vertex count
// in loadmeshblock, the face count in readfaces. A keyword without a number leaves the caller's
// value.
bool readmeshcounts(TextStream& file, const TextFault& fault, std::int32_t& verts, std::int32_t& faces)
{
    if (!requirekeyword(file, "*MESH_NUMVERTEX", "*ENDMESH", fault))
        return false;
    scan(file, "%d", verts);
    if (!requirekeyword(file, "*MESH_NUMFACES", "*ENDMESH", fault))
        return false;
    scan(file, "%d", faces);
    return true;
}

// The vertices must be in the model before this call. The order inside is fixed too: colours need
// the triangles, planes need the corner indices, and vertex normals need the planes.
bool loadtriangles(TextStream& file, const std::string& filename, CModel& model, std::int32_t faces,
                   const MeshVariant& variant)
{
    if (!readfaces(file, filename, model, faces, variant))
        return false;
    if (variant.colours && !readcolours(file, filename, model, variant))
        return false;
    // This only moves the stream. Its result is ignored, so a file without the keyword still
    // loads, and the normals are computed below rather than read.
    if (variant.findnormals)
        findkeyword(file, false, "*MESH_NORMALS", "*ENDMESH");
    computefaceplanes(model, variant);
    createvertnorms(model, variant);
    return true;
}

// The face count is read together with the vertex count but used only at the end, once the vertex
// list between them has been read.
bool loadmeshblock(TextStream& file, const std::string& filename, CModel& model, TextureTarget textures,
                   const MeshVariant& variant)
{
    if (!loadtexturelayers(file, filename, model, textures, variant))
        return false;

    const TextFault fault{"Bad mesh data", filename};
    // The node rotation rows are read past; nothing here uses them.
    float row[3] = {0.0f, 0.0f, 0.0f};
    for (const char* keyword : {"*TM_ROW0", "*TM_ROW1", "*TM_ROW2"}) {
        if (!requirekeyword(file, keyword, "*ENDNODE_TM", fault))
            return false;
        scan(file, "%f\t%f\t%f", row[0], row[1], row[2]);
    }
    // These three are used again for the vertices: a coordinate that does not read keeps the value
    // of the row before, and in the first row that of the node position.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (!requirekeyword(file, "*TM_POS", "*ENDNODE_TM", fault))
        return false;
    scan(file, "%f\t%f\t%f", x, y, z);
    // Has to happen before the vertex loop, which subtracts this position when the variant asks
    // for relative vertices.
    if (variant.setnodeposition)
        maxtogl(x, y, z, model.nodeposition);
    // An empty std::function tests false, so a variant without hooks goes straight on. This hook
    // runs after the position is stored and may read lines of its own from the stream.
    if (variant.afternodeposition)
        variant.afternodeposition(file, model);
    if (variant.beforecounts)
        variant.beforecounts(file, model);

    std::int32_t verts = 0, faces = 0;
    if (!readmeshcounts(file, fault, verts, faces))
        return false;
    if (!checkcount(verts, 357913941, file.bytesleft(), variant.owner + ".verts_vec", sizeof(CVector3f)))
        return false;
    model.verts_vec.reserve(static_cast<std::size_t>(verts));
    for (std::int32_t i = 0; i < verts; ++i) {
        if (!requireentry(file, "*MESH_VERTEX", "*ENDMESH_VERTEX_LIST", i, verts, "*MESH_NUMVERTEX", "vertices",
                          fault))
            return false;
        std::int32_t entry = 0;
        scan(file, "%d %f\t%f\t%f", entry, x, y, z);
        if (!requiresequence(file, "*MESH_VERTEX", entry, i))
            return false;
        CVector3f v;
        maxtogl(x, y, z, v);
        // Both sides have been through maxtogl, so they share one axis order. A vertex at 5, 2, 1
        // with the node at 4, 2, 0 is stored as 1, 0, 1.
        if (variant.relativevertices)
            v = {v.x - model.nodeposition.x, v.y - model.nodeposition.y, v.z - model.nodeposition.z};
        model.verts_vec.push_back(v);
    }
    if (!requirelistend(file, "*MESH_VERTEX", "*ENDMESH_VERTEX_LIST", verts, "*MESH_NUMVERTEX", "vertices", fault))
        return false;
    return loadtriangles(file, filename, model, faces, variant);
}

// Works on a stream of its own, so the position in the mesh file is untouched. The frame is filled
// step by step, and a refusal leaves it partly filled.
bool loadmaterialfile(const std::string& path, TexturesEx& frame, TextureTarget textures, bool reuse, bool checkindices)
{
    ImportScope scope;
    const TextFault fault{"Bad mesh data", path};
    // A frame without its material would have no texture faces for its triangles.
    const ReadingFile reading(path);
    std::optional<TextStream> opened = opentextfile(path);
    if (!opened) {
        // A read the import's budget refused has said so already.
        if (const ImportBudget* budget = activeimportbudget(); budget && budget->exceeded())
            return false;
        return fault.refuse("the material file cannot be opened");
    }
    TextStream& file = *opened;
    // Pairs each keyword with the field it fills. The order is that of the file's lines, since the
    // stream moves on with every keyword found.
    for (auto [keyword, colour] : {std::pair{"*MATERIAL_AMBIENT", &frame.ambient},
                                   std::pair{"*MATERIAL_DIFFUSE", &frame.diffuse},
                                   std::pair{"*MATERIAL_SPECULAR", &frame.specular}}) {
        if (!requirekeyword(file, keyword, "*ENDMATERIAL", fault))
            return false;
        scan(file, "%f\t%f\t%f", colour->x, colour->y, colour->z);
    }

    std::string bitmap;
    // A missing bitmap line does not end the load: the result is ignored, and the string is passed
    // on as it stands.
    readkeyword(file, "*BITMAP", "*ENDMATERIAL", "%s", bitmap);
    // If three frames name the same bitmap, the reusing form gives them one shared table entry,
    // the other form three entries.
    frame.texture = reuse ? findorloadtexture(textures.table, textures.lookup, bitmap)
                          : appendandloadtexture(textures.table, bitmap);

    // The line must be there, but its number is not used: the texture faces are counted by their
    // own keyword further down.
    std::int32_t ignored = 0;
    if (!requirekeyword(file, "*MESH_NUMFACES", "*ENDMESH", fault))
        return false;
    scan(file, "%d", ignored);

    // Texture vertices are read before texture faces, because the index check on the faces needs
    // the final size of this list.
    std::int32_t coords = 0;
    if (!requirekeywordahead(file, "*MESH_NUMTVERTEX", "*ENDMESH", fault))
        return false;
    if (!readcount(file, "*MESH_NUMTVERTEX", "*ENDMESH", 536870911, "texturesex_tmp->textcoords_vec", coords,
                   sizeof(CVector2f)))
        return false;
    frame.textcoords_vec.reserve(static_cast<std::size_t>(coords));
    for (std::int32_t i = 0; i < coords; ++i) {
        if (!requireentry(file, "*MESH_TVERT", "*ENDMESH_TVERTLIST", i, coords, "*MESH_NUMTVERTEX",
                          "texture vertices", fault))
            return false;
        CVector2f& uv = frame.textcoords_vec.emplace_back();
        std::int32_t entry = 0;
        scan(file, "%d\t%f\t%f", entry, uv.x, uv.y);
        if (!requiresequence(file, "*MESH_TVERT", entry, i))
            return false;
    }
    if (!requirelistend(file, "*MESH_TVERT", "*ENDMESH_TVERTLIST", coords, "*MESH_NUMTVERTEX", "texture vertices",
                        fault))
        return false;

    std::int32_t texfaces = 0;
    if (!requirekeywordahead(file, "*MESH_NUMTVFACES", "*ENDMESH", fault))
        return false;
    if (!readcount(file, "*MESH_NUMTVFACES", "*ENDMESH", 357913941, "texturesex_tmp->textfaces_vec", texfaces,
                   sizeof(TexturesEx::CTextFace)))
        return false;
    frame.textfaces_vec.reserve(static_cast<std::size_t>(texfaces));
    for (std::int32_t i = 0; i < texfaces; ++i) {
        if (!requireentry(file, "*MESH_TFACE", "*ENDMESH_TFACELIST", i, texfaces, "*MESH_NUMTVFACES",
                          "texture faces", fault))
            return false;
        TexturesEx::CTextFace& face = frame.textfaces_vec.emplace_back();
        std::int32_t entry = 0;
        // Set to zero anew for each face, so an index that does not read becomes 0 and is not
        // carried over from the face before.
        std::int32_t t[3] = {0, 0, 0};
        scan(file, "%d\t%d\t%d\t%d", entry, t[0], t[1], t[2]);
        if (!requiresequence(file, "*MESH_TFACE", entry, i))
            return false;
        for (int k = 0; k < 3; ++k) {
            // With 4 texture vertices and the check on, index 3 passes and 4 or -1 is refused; the
            // sign is tested before the cast to an unsigned size.
            if (checkindices && (t[k] < 0 || static_cast<std::size_t>(t[k]) >= frame.textcoords_vec.size()))
                return baddata(path, "texture face " + std::to_string(i) + ": texture vertex index " +
                                         std::to_string(t[k]) + " is not below " +
                                         std::to_string(frame.textcoords_vec.size()) + " texture vertices");
            face.coordindices[k] = static_cast<std::uint32_t>(t[k]);
        }
    }
    if (!requirelistend(file, "*MESH_TFACE", "*ENDMESH_TFACELIST", texfaces, "*MESH_NUMTVFACES", "texture faces",
                        fault))
        return false;
    // Comes last, when both the texture vertices and the faces that index them are in the frame.
    frame.buildtexturearray();
    return true;
}

namespace {

// Multiplies by 1 / len, or divides by len (the level models' form): the bits differ.
CVector4f unitrow(const CVector4f& row, float len, bool divide)
{
    if (divide)
        return {row.x / len, row.y / len, row.z / len, row.w / len};
    // All four parts are scaled, w included, so the row still describes the same plane. The row 0,
    // 0, 2, -6 with length 2 becomes 0, 0, 1, -3.
    const float inv = 1.0f / len;
    return {row.x * inv, row.y * inv, row.z * inv, row.w * inv};
}

CVector3f unitsum(const CVector3f& sum, bool divide)
{
    const float len = length(sum);
    // A sum this short has no usable direction and is returned as it is, which avoids a division
    // by zero. Written as a negated test, it also catches a NaN length.
    if (!(len > 0.00001f))
        return sum;
    if (divide)
        return {sum.x / len, sum.y / len, sum.z / len};
    const float inv = 1.0f / len;
    return {sum.x * inv, sum.y * inv, sum.z * inv};
}

} // namespace

// Works from the vertex indices alone and overwrites the planes, so it can be run again after the
// vertices change. Every index must lie inside verts_vec.
void computefaceplanes(CModel& model, const MeshVariant& variant)
{
    for (CTriangle& tri : model.trifaces_vec.edit()) {
        const CVector3f& a = model.verts_vec[tri.vertindices[0]];
        const CVector3f& b = model.verts_vec[tri.vertindices[1]];
        const CVector3f& c = model.verts_vec[tri.vertindices[2]];
        const CVector3f e1{b.x - a.x, b.y - a.y, b.z - a.z};
        const CVector3f e2{c.x - a.x, c.y - a.y, c.z - a.z};
        // Cross product of the two edges from A, so the corner order decides which way it points.
        // For A 0,0,3, B 1,0,3 and C 0,2,3 it is 0, 0, 2, twice the triangle's area in length.
        const CVector3f n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        // A and B both lie in the plane, so either gives the same d apart from rounding. In the
        // example above, d is -6.
        const CVector3f& p = variant.planecorner == 0 ? a : b;
        CPlane& plane = tri.plane;
        plane.equation = {n.x, n.y, n.z, -dot(n, p)};
        plane.negequation = {-n.x, -n.y, -n.z, -plane.equation.w};
        // Cleared first, because a triangle without area has a zero normal and skips both
        // divisions below; its unit planes then stay cleared.
        plane.unitequation = {};
        plane.negunitequation = {};
        const float len = length(n);
        if (len > 0.0f)
            plane.unitequation = unitrow(plane.equation, len, variant.dividebylength);
        const float neglen = length(CVector3f{plane.negequation.x, plane.negequation.y, plane.negequation.z});
        if (neglen > 0.0f)
            plane.negunitequation = unitrow(plane.negequation, neglen, variant.dividebylength);
    }
}

void createvertnorms(CModel& model, const MeshVariant& variant)
{
    // Each triangle adds its normal to its corners' vertices in triangle and corner order:
    // every vertex sees the additions of the per-vertex scan in the same order.
    std::vector<CVector3f> sums(model.verts_vec.size());
    for (CTriangle& tri : model.trifaces_vec.edit()) {
        // Unit normals are added, so a large triangle weighs no more than a small one. The planes
        // must be computed before this.
        const CVector3f n = tri.plane.unitnormal();
        for (int k = 0; k < 3; ++k) {
            CVector3f& sum = sums[tri.vertindices[k]];
            sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
            // Normals are stored one per vertex in vertex order, so the two indices are the same
            // number.
            tri.normalindices[k] = tri.vertindices[k];
        }
    }
    model.vertnormals_vec.clear();
    model.vertnormals_vec.reserve(sums.size());
    // A vertex shared by faces with normals 0,0,1 and 1,0,0 has the sum 1,0,1 and gets about
    // 0.707, 0, 0.707.
    for (const CVector3f& sum : sums)
        model.vertnormals_vec.push_back(unitsum(sum, variant.dividebylength));
}

void createvertnormsliteral(CModel& model, const MeshVariant& variant)
{
    // Remembers which corner of which triangle uses the current vertex, so that its normal index
    // can be set after the normal is stored.
    struct CCreateVertNorm_Helper {
        std::size_t triangle;
        int corner;
    };
    // Kept outside the vertex loop and cleared for each vertex, so its storage is used again.
    std::vector<CCreateVertNorm_Helper> faceswithvert_vec;
    model.vertnormals_vec.clear();
    model.vertnormals_vec.reserve(model.verts_vec.size());
    for (std::size_t v = 0; v < model.verts_vec.size(); ++v) {
        CVector3f sum{0.0f, 0.0f, 0.0f};
        faceswithvert_vec.clear();
        for (std::size_t t = 0; t < model.trifaces_vec.size(); ++t) {
            const CTriangle& tri = model.trifaces_vec[t];
            for (int k = 0; k < 3; ++k) {
                // A triangle that names the vertex at two corners is added twice, just as in the
                // one-pass form; leaving the corner loop early would change the sum.
                if (tri.vertindices[k] != v)
                    continue;
                const CVector3f n = tri.plane.unitnormal();
                sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
                faceswithvert_vec.push_back({t, k});
            }
        }
        model.vertnormals_vec.push_back(unitsum(sum, variant.dividebylength));
        // The normal just pushed sits at position v, so v is the index all the noted corners
        // receive.
        for (const CCreateVertNorm_Helper& h : faceswithvert_vec)
            model.trifaces_vec.edit()[h.triangle].normalindices[h.corner] = static_cast<std::uint32_t>(v);
    }
}
