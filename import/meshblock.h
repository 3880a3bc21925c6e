#pragma once
// The mesh block of the authoring text files: texture layers with their material files,
// node position, vertices, faces and optional colour lists, then face planes and vertex
// normals. Shared by the skin mesh, weapon, item and level model readers.

#include <functional>
#include <string>
#include <vector>

#include "import/textfaults.h"
#include "import/textscan.h"
#include "render/maps.h"
#include "render/model.h"
#include "render/texturetable.h"

// What tells the readers of the block apart.
struct MeshVariant {
    std::string owner;              // names the mesh in the count guards' messages
    bool relativevertices = true;   // vertices minus the node position (weapons, items)
    bool setnodeposition = true;    // the node position is stored (all but the skin mesh)
    bool colours = true;            // colour vertices and colour faces are read
    bool reusebitmaps = true;       // a bitmap path already in the table is reused
    int planecorner = 1;            // corner whose point gives the planes' d (0 = A, 1 = B)
    bool dividebylength = false;    // unit planes and normals divided by the length, not times 1 / length
    bool findnormals = true;        // "*MESH_NORMALS" positions the stream at the end
    bool checkindices = false;      // texture-face and colour-face indices refused when out of range
    // Room for the level model reader's own lines: after "*TM_POS" (its node transform and
    // centre) and before the counts (its door keywords).
    std::function<void(TextStream&, CModel&)> afternodeposition;
    std::function<void(TextStream&, CModel&)> beforecounts;
};

// The skin mesh of a character: file-space vertices, no colours, every bitmap a new entry,
// planes through corner A.
MeshVariant skinmeshvariant();
// Weapons and items: vertices relative to the node position, colours, bitmaps reused.
MeshVariant itemmeshvariant(const std::string& owner);

// Where the block's bitmaps go: the caller's table and its lookup.
struct TextureTarget {
    std::vector<CMaps>& table;
    TextureLookup& lookup;
};

// Reads the block from "*MATFILE" on into `model` (empty on entry), with the material
// files, then computes planes and normals. Draw arrays are the caller's. `filename` names
// the file in messages. False after a box when a count passes its guard or the bytes left,
// a face names a vertex (or a colour face a triangle) that is not there, a keyword line the
// block needs is missing, or a list gives fewer entries than its count; the caller's load
// then ends.
bool loadmeshblock(TextStream& file, const std::string& filename, CModel& model, TextureTarget textures,
                   const MeshVariant& variant);

// Reads one material file into `frame`: colours, bitmap, texture vertices and faces. False
// after a box when the file cannot be read, a count is over-large, a keyword line other than
// the bitmap's is missing, or a list gives fewer entries than its count.
bool loadmaterialfile(const std::string& path, CModel::CTextureData::TexturesEx& frame, TextureTarget textures,
                      bool reuse, bool checkindices = false);

// The two halves of the block the level models read on their own around their node lines:
// the texture layers (from "*MATFILE" on) and, once the vertices are in, the faces, the
// colours, the planes and the normals. False after a box, as loadmeshblock.
bool loadtexturelayers(TextStream& file, const std::string& filename, CModel& model, TextureTarget textures,
                       const MeshVariant& variant);
bool loadtriangles(TextStream& file, const std::string& filename, CModel& model, std::int32_t faces,
                   const MeshVariant& variant);
// The vertex and face count lines, both needed; false after the fault's box without one.
bool readmeshcounts(TextStream& file, const TextFault& fault, std::int32_t& verts, std::int32_t& faces);

// Raw, unit and negated planes of every triangle from its vertices.
void computefaceplanes(CModel& model, const MeshVariant& variant);
// One normal per vertex: the unit normals of the triangles using it, summed in triangle and
// corner order, then made unit length; every corner's normal index becomes its vertex index.
// Vertex indices must lie inside the list.
void createvertnorms(CModel& model, const MeshVariant& variant);
// The same result the plain way, every triangle scanned for every vertex: kept to check
// the one-pass form against.
void createvertnormsliteral(CModel& model, const MeshVariant& variant);
