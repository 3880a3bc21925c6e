/*
 * Writes the text files of an animated character, so loader tests can run on small data with known
 * numbers. The string functions turn a Mesh or a list of Node into export text and touch no disk.
 * writecharacter() joins them: it takes one skeleton from skeleton33(), derives the motions, skin,
 * weights, helper points and rule list from it, and stores each through writetext(). Bone order
 * links these files, so a change to the skeleton's order reaches the others too.
 */
#include "tools/authoringtext.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace authoringtext {

// Writes the material list, node placement and mesh shared by exported objects. Numbers use the
// stream's default format, so 100.0f appears as 100 and longer fractions are cut to six
// significant digits.
std::string block(const Mesh& m)
{
    std::ostringstream o;
    // The count says whether there is a material list at all, 0 or 1; the number of files follows
    // in FILE_COUNT.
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
    // The printed numbers run backwards while the data keeps its order: three vertices are
    // labelled 2, 1, 0. A reader that placed them by label would get a different mesh from one
    // that goes by line order.
    for (std::size_t i = 0; i < m.verts.size(); ++i)
        o << "\t\t*MESH_VERTEX    " << (m.verts.size() - 1 - i) << "\t" << m.verts[i][0] << "\t" << m.verts[i][1]
          << "\t" << m.verts[i][2] << "\n";
    o << "\t*ENDMESH_VERTEX_LIST\n\t}\n\t*MESH_FACE_LIST {\n";
    // Faces are labelled backwards in the same way, but their A, B and C values are positions in
    // m.verts, written unchanged.
    for (std::size_t i = 0; i < m.faces.size(); ++i)
        o << "\t\t*MESH_FACE " << (m.faces.size() - 1 - i) << ":    A:    " << m.faces[i][0] << " B:    "
          << m.faces[i][1] << " C:    " << m.faces[i][2] << " AB:    1 BC:    1 CA:    0\t *MESH_SMOOTHING 1 \t"
          << "*MESH_MTLID 0\n";
    o << "\t*ENDMESH_FACE_LIST\n\t}\n";
    // Without colours the whole section is left out, and colour faces are then not written even if
    // the mesh has them.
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

// The name is written in quotes here, whereas motionfile() writes its names bare, so a reader has
// to accept both forms.
std::string skinmesh(const std::string& name, const Mesh& m)
{
    return "*3DSMAX_ASCIIEXPORT\t200\n*GEOMOBJECT {\n\t*NODE_NAME \"" + name + "\"\n" + block(m) + "}\n";
}

// Each face uses the same three texture corners, so the file stays consistent for whatever face
// count the caller asks for; with 0 the face list is empty.
std::string materialfile(const std::string& bitmap, int faces)
{
    std::ostringstream o;
    o << "*MATERIAL {\n\t*MATERIAL_AMBIENT 0.1\t0.2\t0.3\n\t*MATERIAL_DIFFUSE 0.4\t0.5\t0.6\n"
      << "\t*MATERIAL_SPECULAR 0.7\t0.8\t0.9\n\t*MAP_DIFFUSE {\n\t\t*BITMAP " << bitmap << "\n\t}\n*ENDMATERIAL\n}\n"
      << "*MESH {\n\t*MESH_NUMFACES " << faces << "\n\t*MESH_NUMTVERTEX 3\n\t*MESH_TVERTLIST {\n"
      << "\t\t*MESH_TVERT 0\t0.0\t0.0\n\t\t*MESH_TVERT 1\t1.0\t0.0\n\t\t*MESH_TVERT 2\t0.0\t1.0\n"
      << "\t*ENDMESH_TVERTLIST\n\t}\n\t*MESH_NUMTVFACES " << faces << "\n\t*MESH_TFACELIST {\n";
    for (int i = 0; i < faces; ++i)
        o << "\t\t*MESH_TFACE " << i << "\t0\t1\t2\n";
    o << "\t*ENDMESH_TFACELIST\n\t}\n*ENDMESH\n}\n";
    return o.str();
}

namespace {

// A key is its time and three values. Only the pelvis's rotation keys carry a flag and a marker
// between them, which shifts the values two columns to the right.
void writekey(std::ostringstream& o, const char* keyword, const Key& k, bool pelvisrot)
{
    o << "\t\t\t" << keyword << " " << k.time << "\t";
    if (pelvisrot)
        o << k.flag << "\t" << k.marker << "\t";
    o << k.v[0] << "\t" << k.v[1] << "\t" << k.v[2] << "\n";
}

} // namespace

std::string motionfile(const std::vector<Node>& nodes)
{
    std::ostringstream o;
    o << "*3DSMAX_ASCIIEXPORT\t200\n*SCENE {\n\t*SCENE_FIRSTFRAME 0\n}\n";
    for (const Node& n : nodes) {
        // The exact name selects the special layout: this node alone gets the ROTPROPDATA block
        // and the longer rotation keys.
        const bool pelvis = n.name == "Bip01 Pelvis";
        o << "*GEOMOBJECT {\n\t*NODE_NAME " << n.name << "\n";
        // A root has no parent line at all, which differs from a line with an empty name.
        if (!n.parent.empty())
            o << "\t*NODE_PARENT " << n.parent << "\n";
        o << "\t*NODE_TM {\n\t\t*NODE_NAME " << n.name << "\n\t\t*TM_ROW0 1.0\t0.0\t0.0\n\t\t*TM_ROW1 0.0\t1.0\t0.0\n"
          << "\t\t*TM_ROW2 0.0\t0.0\t1.0\n\t\t*TM_POS " << n.nodepos[0] << "\t" << n.nodepos[1] << "\t"
          << n.nodepos[2] << "\n\t*ENDNODE_TM\n\t}\n\t*TM_ANIMATION {\n\t\t*CONTROL_POS_TCB {\n";
        for (const Key& k : n.poskeys)
            writekey(o, "*CONTROL_TCB_POS_KEY", k, false);
        o << "\t\t}\n";
        if (pelvis)
            o << "\t\t*ROTPROPDATA {\n\t\t\t*PROPLEGBONES " << n.proplegbones << "\n\t\t\t*PROPTORSOBONE "
              << n.proptorsobone << "\n\t\t}\n";
        o << "\t\t*CONTROL_ROT_TCB {\n";
        for (const Key& k : n.rotkeys)
            writekey(o, "*CONTROL_TCB_ROT_KEY", k, pelvis);
        o << "\t\t}\n\t\t*CONTROL_SCALE_TCB {\n";
        for (const Key& k : n.scalekeys)
            writekey(o, "*CONTROL_TCB_SCALE_KEY", k, false);
        o << "\t\t}\n\t}\n}\n";
    }
    return o.str();
}

// Builds 13 trunk and leg bones and 10 for each arm, 33 in all. Parents are linked by name, so the
// order may change without breaking the hierarchy.
std::vector<Node> skeleton33()
{
    const std::pair<const char*, const char*> bones[] = {
        {"Bip01 Pelvis", ""},
        {"Bip01 Spine", "Bip01 Pelvis"},
        {"Bip01 Spine1", "Bip01 Spine"},
        {"Bip01 Neck", "Bip01 Spine1"},
        {"Bip01 Head", "Bip01 Neck"},
        {"Bip01 L Thigh", "Bip01 Spine"},
        {"Bip01 L Calf", "Bip01 L Thigh"},
        {"Bip01 L Foot", "Bip01 L Calf"},
        {"Bip01 L Toe0", "Bip01 L Foot"},
        {"Bip01 R Thigh", "Bip01 Spine"},
        {"Bip01 R Calf", "Bip01 R Thigh"},
        {"Bip01 R Foot", "Bip01 R Calf"},
        {"Bip01 R Toe0", "Bip01 R Foot"},
    };
    std::vector<Node> nodes;
    for (const auto& [name, parent] : bones)
        nodes.emplace_back(name, parent);
    for (const char* side : {"L", "R"}) {
        const std::string s = std::string("Bip01 ") + side + " ";
        // The first column is completed with the side prefix when the node is added, while the
        // parents are already full names. The clavicle hangs from the shared neck, so its parent
        // has no side.
        const std::pair<std::string, std::string> arm[] = {
            {"Clavicle", "Bip01 Neck"}, {"UpperArm", s + "Clavicle"}, {"Forearm", s + "UpperArm"},
            {"Hand", s + "Forearm"},    {"Finger0", s + "Hand"},      {"Finger01", s + "Finger0"},
            {"Finger02", s + "Finger01"}, {"Finger1", s + "Hand"},    {"Finger11", s + "Finger1"},
            {"Finger12", s + "Finger11"},
        };
        for (const auto& [name, parent] : arm)
            nodes.emplace_back(s + name, parent);
    }
    // The game turns bone 32 as the head: the head goes last, the last finger takes its place.
    std::swap(nodes[4], nodes.back());
    // Runs after the swap, so the numbers follow the final order: the head, now at 32, gets (32,
    // 64, 132), and the finger at 4 gets (4, 8, 104). Since a finger now sits at 4 and its parent
    // at 31, a parent may come after its child.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const float f = static_cast<float>(i);
        nodes[i].nodepos = {f, 2.0f * f, 100.0f + f};
        nodes[i].poskeys = {{0, nodes[i].nodepos}};
        nodes[i].rotkeys = {{0, {0.0f, 0.0f, 0.0f}}};
        nodes[i].scalekeys = {{0, {1.0f, 1.0f, 1.0f}}};
    }
    return nodes;
}

std::vector<std::string> helperfiles() { return {"STAND.hel", "HANG.hel", "SQUOTE.hel"}; }

bool writetext(const std::filesystem::path& path, const std::string& text)
{
    // The directory error is ignored on purpose of the final result: if the folder cannot be made,
    // opening the file fails and the function returns false. A bare file name has an empty parent
    // path and can still be written.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Binary mode keeps each line end as a single newline on Windows too, so the bytes match the
    // string.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing first flushes the buffer, so a write that fails only at that point still turns the
    // result false.
    out.close();
    return static_cast<bool>(out);
}

void writecharacter(const std::filesystem::path& folder, const std::vector<std::string>& motions)
{
    // The files below all use this one list, which keeps bone numbers, positions and weights in
    // agreement.
    const std::vector<Node> nodes = skeleton33();
    writetext(folder / "POSITION0.ano", motionfile(nodes));
    for (std::size_t m = 0; m < motions.size(); ++m) {
        // Each motion starts from the unchanged skeleton and differs only in its second rotation
        // key, 10 for the first motion and 20 for the second, so a test can tell which one was
        // loaded.
        std::vector<Node> moving = nodes;
        for (Node& n : moving)
            n.rotkeys = {{0, {0.0f, 0.0f, 0.0f}}, {4800, {0.0f, 0.0f, 10.0f * static_cast<float>(m + 1)}}};
        writetext(folder / motions[m], motionfile(moving));
    }

    Mesh mesh;
    for (std::size_t b = 0; b < nodes.size(); ++b) {
        const auto& p = nodes[b].nodepos;
        // Each bone gets a triangle of its own with unshared corners, so bone b owns vertices 3b
        // to 3b + 2 and the mesh has 99 vertices and 33 faces.
        const int first = static_cast<int>(mesh.verts.size());
        mesh.verts.push_back({p[0], p[1], p[2]});
        mesh.verts.push_back({p[0] + 1.0f, p[1], p[2]});
        mesh.verts.push_back({p[0], p[1], p[2] + 1.0f});
        mesh.faces.push_back({first, first + 1, first + 2});
    }
    writetext(folder / "skinmesh.msh", skinmesh("Body", mesh));

    std::ostringstream w;
    w << "numberBones " << nodes.size() << "\n";
    // Ids start at 10, so they differ from the list positions and a loader has to map one to the
    // other.
    for (std::size_t b = 0; b < nodes.size(); ++b)
        w << "[boneName] " << nodes[b].name << "\n[boneID] " << b + 10 << "\n";
    w << "vertexCount " << mesh.verts.size() << "\n";
    // Integer division leads from a vertex back to its bone: vertex 7 gives 7 / 3 + 10 = 12, the
    // id of bone 2. The full weight 1.0 ties it to that bone alone.
    for (std::size_t v = 0; v < mesh.verts.size(); ++v)
        w << "vertexWeightCount 1\nvertexWeight " << v / 3 + 10 << ",1.0\n";
    writetext(folder / "vertweightdata.wei", w.str());

    for (const std::string& name : helperfiles()) {
        std::ostringstream h;
        // Point i lies at (i, 2i, 3i), except that point 1 has 180 as its third value. The files
        // share the same content and differ only in name.
        for (int i = 0; i < 7; ++i)
            h << "*HELPEROBJECT {\n\t*NODE_NAME \"Point0" << i << "\"\n\t*NODE_TM {\n\t\t*TM_POS " << i << ".0\t"
              << 2 * i << ".0\t" << (i == 1 ? 180 : 3 * i) << ".0\n\t}\n\t*BOUNDINGBOX_MIN -1.0\t-1.0\t-1.0\n}\n";
        writetext(folder / name, h.str());
    }

    std::ostringstream r;
    r << "motions " << motions.size() << "\n";
    for (const std::string& file : motions) {
        // Dropping four characters removes the extension, so RUN.ano is listed as RUN; motion
        // names must therefore end in a dot and three letters. Each motion gets the same single
        // rule.
        r << "-- motion --\nname " << file.substr(0, file.size() - 4) << "\nturn 1\nrules 1\n"
          << "ST_STAND\nNONE\nkeys 1\nUP\n-- tests --\ntests 1\nindex 2\nvalue 1\n-- calls --\ncalls 1\ncall 0\n"
          << "-- flags --\nimmediate 0\nenabled 1\ninstep 0\n";
    }
    writetext(folder / "animofile.rtf", r.str());
}

} // namespace authoringtext
