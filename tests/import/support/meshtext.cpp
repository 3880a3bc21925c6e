/*
 * Builds small mesh and material texts as strings for import tests. Everything goes through string
 * streams in a fixed order: file list, node position, vertices, faces, then colours if there are
 * any, then a normals section. The mesh block is the shared core, and the skin mesh text wraps it
 * in a named object. Nothing checks the input, so face indices are written as given.
 */
#include "meshtext.h"

#include <sstream>

namespace meshtext {

// The sections follow one another in one pass, which matters to a reader that searches forward. An
// empty file list still writes its count of 0, and an empty colour list leaves out the colour
// faces too, even when colourfaces has entries.
std::string block(const Mesh& m)
{
    std::ostringstream o;
    o << "*MATFILE {\n\t*MATFILE_COUNT " << (m.materialfiles.empty() ? 0 : 1) << "\n";
    if (!m.materialfiles.empty()) {
        o << "\t*MATRIX_ANIMTHRESH_TIME " << m.matrixinterval << "\n";
        o << "\t*TEXTURE_ANIMTHRESH_TIME 0\n\t*FILE_COUNT " << m.materialfiles.size() << "\n";
        for (std::size_t i = 0; i < m.materialfiles.size(); ++i)
            o << "\t*FILE " << i << "\t" << m.materialfiles[i] << "\n";
    }
    o << "*ENDMATFILE\n}\n*NODE_TM {\n\t*TM_ROW0 1.0000\t0.0000\t0.0000\n\t*TM_ROW1 0.0000\t1.0000\t0.0000\n"
      << "\t*TM_ROW2 0.0000\t0.0000\t1.0000\n\t*TM_POS " << m.nodepos[0] << "\t" << m.nodepos[1] << "\t" << m.nodepos[2]
      << "\n*ENDNODE_TM\n}\n*MESH {\n\t*TIMEVALUE 0\n";
    o << "\t*MESH_NUMVERTEX " << m.verts.size() << "\n\t*MESH_NUMFACES " << m.faces.size() << "\n\t*MESH_VERTEX_LIST {\n";
    // Rows keep the order of the vector while their numbers run down: with 4 vertices they read 3,
    // 2, 1, 0. The subtraction cannot wrap below zero, because the body runs for i < size() alone.
    for (std::size_t i = 0; i < m.verts.size(); ++i)
        o << "\t\t*MESH_VERTEX    " << (m.verts.size() - 1 - i) << "\t" << m.verts[i][0] << "\t" << m.verts[i][1]
          << "\t" << m.verts[i][2] << "\n";
    o << "\t*ENDMESH_VERTEX_LIST\n\t}\n\t*MESH_FACE_LIST {\n";
    for (std::size_t i = 0; i < m.faces.size(); ++i)
        o << "\t\t*MESH_FACE " << (m.faces.size() - 1 - i) << ":    A:    " << m.faces[i][0] << " B:    "
          << m.faces[i][1] << " C:    " << m.faces[i][2] << " AB:    1 BC:    1 CA:    0\t *MESH_SMOOTHING 1 \t"
          << "*MESH_MTLID 0\n";
    o << "\t*ENDMESH_FACE_LIST\n\t}\n";
    if (!m.colours.empty()) {
        o << "\t*MESH_NUMCVERTEX " << m.colours.size() << "\n\t*MESH_CVERTLIST {\n";
        for (std::size_t i = 0; i < m.colours.size(); ++i)
            o << "\t\t*MESH_VERTCOL " << i << "\t" << m.colours[i][0] << "\t" << m.colours[i][1] << "\t"
              << m.colours[i][2] << "\n";
        o << "\t*ENDMESH_CVERTLIST\n\t}\n\t*MESH_NUMCVFACES " << m.colourfaces.size() << "\n\t*MESH_CFACELIST {\n";
        for (std::size_t i = 0; i < m.colourfaces.size(); ++i)
            o << "\t\t*MESH_CFACE " << i << "\t" << m.colourfaces[i][0] << "\t" << m.colourfaces[i][1] << "\t"
              << m.colourfaces[i][2] << "\n";
        o << "\t*ENDMESH_CFACELIST\n\t}\n";
    }
    o << "\t*MESH_NORMALS {\n\t\t*MESH_FACENORMAL 0\t0.0\t0.0\t1.0\n\t}\n*ENDMESH\n}\n";
    return o.str();
}

std::string skinmesh(const std::string& name, const Mesh& m)
{
    return "*3DSMAX_ASCIIEXPORT\t200\n*GEOMOBJECT {\n\t*NODE_NAME \"" + name + "\"\n" + block(m) + "}\n";
}

std::string materialfile(const std::string& bitmap, int faces)
{
    std::ostringstream o;
    o << "*MATERIAL {\n\t*MATERIAL_AMBIENT 0.1\t0.2\t0.3\n\t*MATERIAL_DIFFUSE 0.4\t0.5\t0.6\n"
      << "\t*MATERIAL_SPECULAR 0.7\t0.8\t0.9\n\t*MAP_DIFFUSE {\n\t\t*BITMAP " << bitmap << "\n\t}\n*ENDMATERIAL\n}\n"
      << "*MESH {\n\t*MESH_NUMFACES " << faces << "\n\t*MESH_NUMTVERTEX 3\n\t*MESH_TVERTLIST {\n"
      << "\t\t*MESH_TVERT 0\t0.0\t0.0\n\t\t*MESH_TVERT 1\t1.0\t0.0\n\t\t*MESH_TVERT 2\t0.0\t1.0\n"
      << "\t*ENDMESH_TVERTLIST\n\t}\n\t*MESH_NUMTVFACES " << faces << "\n\t*MESH_TFACELIST {\n";
    // A faces value of zero or less writes no rows, though the counts above still print it.
    for (int i = 0; i < faces; ++i)
        o << "\t\t*MESH_TFACE " << i << "\t0\t1\t2\n";
    o << "\t*ENDMESH_TFACELIST\n\t}\n*ENDMESH\n}\n";
    return o.str();
}

} // namespace meshtext
