#pragma once
// Authoring text files written the way the exporter writes them: mesh blocks, material
// files, skin meshes, and whole characters (motion files, vertex weights, pose helpers,
// motion rules). For tests, benchmarks and sample data.

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace authoringtext {

struct Mesh {
    std::vector<std::string> materialfiles;       // one layer, one frame per file
    std::array<float, 3> nodepos{0.0f, 0.0f, 0.0f};
    std::vector<std::array<float, 3>> verts;      // exporter axes
    std::vector<std::array<int, 3>> faces;
    std::vector<std::array<float, 3>> colours;
    std::vector<std::array<int, 3>> colourfaces;
    int matrixinterval = 0;
};

// From "*MATFILE" to "*MESH_NORMALS"; entry numbers count down to show they are ignored.
std::string block(const Mesh& m);

// A skin mesh file: one geometry object named `name` around the block.
std::string skinmesh(const std::string& name, const Mesh& m);

// A material file naming `bitmap`, with `faces` texture faces over three texture vertices.
std::string materialfile(const std::string& bitmap, int faces);

struct Key {
    Key(int keytime = 0, std::array<float, 3> value = {0.0f, 0.0f, 0.0f}, int keyflag = 0, int keymarker = 0)
        : time(keytime), v(value), flag(keyflag), marker(keymarker)
    {
    }
    int time = 0;
    std::array<float, 3> v{0.0f, 0.0f, 0.0f};
    int flag = 0;     // pelvis rotation keys only
    int marker = 0;
};

struct Node {
    explicit Node(std::string nodename = "", std::string parentname = "", std::array<float, 3> position = {})
        : name(std::move(nodename)), parent(std::move(parentname)), nodepos(position)
    {
    }
    std::string name;
    std::string parent;                   // no "*NODE_PARENT" line when empty
    std::array<float, 3> nodepos{0.0f, 0.0f, 0.0f};
    std::vector<Key> poskeys;
    std::vector<Key> rotkeys;             // degrees
    std::vector<Key> scalekeys;
    int proplegbones = 1;                 // pelvis only
    int proptorsobone = 1;
};

// One ".ano" file.
std::string motionfile(const std::vector<Node>& nodes);

// The 33 bone names of the body-part groups, the pelvis first and the head (bone 32) last,
// with a parent for each.
std::vector<Node> skeleton33();

// A whole character in `folder`: "POSITION0.ano" and the motion files `motions` (each the
// skeleton with one key per track), "skinmesh.msh" (one triangle per bone), the vertex
// weights (each triangle's corners on its bone), three pose helper files and a rules file
// naming every motion, each rule going to the first motion.
void writecharacter(const std::filesystem::path& folder, const std::vector<std::string>& motions);

// The pose helper files and rules file names writecharacter writes.
std::vector<std::string> helperfiles();

// Writes `text` to `path`, its folders made; false when it cannot be written.
bool writetext(const std::filesystem::path& path, const std::string& text);

} // namespace authoringtext
