#pragma once
// Mesh blocks written the way the exporter writes them, for the text import tests.

#include <array>
#include <string>
#include <vector>

namespace meshtext {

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

} // namespace meshtext
