// Text import: the vertex normals of a large mesh in one pass against the per-vertex scan,
// for the skin mesh and the level models (which divide by the length), and a whole
// 100,000-triangle skin mesh file read. The ratio of the two normal forms is the time of
// BM_VertexNormalsLiteral over BM_VertexNormals (BM_LevelModelNormals... likewise). The
// file reads run under an import's budget, as every text import does: its checks are one
// look-up per file and one sum per count line, lost in the time of the reading.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "import/animmodelloader.h"
#include "import/levelmodels.h"
#include "import/meshblock.h"
#include "tools/authoringtext.h"

namespace {

constexpr int kTriangles = 100000;

// A grid of quads, two triangles each, with every inner vertex shared by six triangles.
CModel gridmesh(int triangles)
{
    CModel m;
    const int side = 1 + static_cast<int>(std::sqrt(triangles / 2));
    for (int z = 0; z <= side; ++z) {
        for (int x = 0; x <= side; ++x) {
            const float height = static_cast<float>((x * 7 + z * 3) % 5);
            m.verts_vec.push_back({static_cast<float>(x), height, static_cast<float>(z)});
        }
    }
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (side + 1) + x); };
    for (int z = 0; z < side && static_cast<int>(m.trifaces_vec.size()) < triangles; ++z) {
        for (int x = 0; x < side && static_cast<int>(m.trifaces_vec.size()) < triangles; ++x) {
            m.trifaces_vec.emplace_back().vertindices = {at(x, z), at(x + 1, z), at(x, z + 1)};
            m.trifaces_vec.emplace_back().vertindices = {at(x + 1, z), at(x + 1, z + 1), at(x, z + 1)};
        }
    }
    computefaceplanes(m, skinmeshvariant());
    return m;
}

// Both normal forms give this mesh the same normals, bit for bit, and the same normal of
// every triangle corner.
bool samenormals(const CModel& mesh, const MeshVariant& variant)
{
    CModel fast = mesh, plain = mesh;
    createvertnorms(fast, variant);
    createvertnormsliteral(plain, variant);
    if (fast.vertnormals_vec.size() != plain.vertnormals_vec.size() ||
        std::memcmp(fast.vertnormals_vec.data(), plain.vertnormals_vec.data(),
                    fast.vertnormals_vec.size() * sizeof(fast.vertnormals_vec[0])) != 0)
        return false;
    for (std::size_t t = 0; t < fast.trifaces_vec.size(); ++t)
        if (fast.trifaces_vec[t].normalindices != plain.trifaces_vec[t].normalindices)
            return false;
    return true;
}

// The literal form's run first checks once, untimed, that both forms agree on this mesh.
template <void (*Normals)(CModel&, const MeshVariant&), MeshVariant (*Variant)() = skinmeshvariant>
void normalsbench(benchmark::State& state)
{
    CModel m = gridmesh(kTriangles);
    const MeshVariant variant = Variant();
    if (Normals == createvertnormsliteral && !samenormals(m, variant)) {
        state.SkipWithError("the per-vertex scan gives other normals than the one-pass form");
        return;
    }
    for (auto _ : state) {
        Normals(m, variant);
        benchmark::DoNotOptimize(m.vertnormals_vec.data());
    }
}

void BM_VertexNormals(benchmark::State& state) { normalsbench<createvertnorms>(state); }
BENCHMARK(BM_VertexNormals)->Unit(benchmark::kMillisecond);

// The per-vertex scan takes seconds on this mesh: one iteration is enough.
void BM_VertexNormalsLiteral(benchmark::State& state) { normalsbench<createvertnormsliteral>(state); }
BENCHMARK(BM_VertexNormalsLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelModelNormals(benchmark::State& state) { normalsbench<createvertnorms, levelmodelvariant>(state); }
BENCHMARK(BM_LevelModelNormals)->Unit(benchmark::kMillisecond);

void BM_LevelModelNormalsLiteral(benchmark::State& state)
{
    normalsbench<createvertnormsliteral, levelmodelvariant>(state);
}
BENCHMARK(BM_LevelModelNormalsLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SkinMeshImport(benchmark::State& state)
{
    const CModel grid = gridmesh(kTriangles);
    std::ostringstream o;
    o << "*GEOMOBJECT {\n\t*NODE_NAME \"Skin\"\n*MATFILE\n\t*MATFILE_COUNT 0\n*ENDMATFILE\n*NODE_TM {\n"
      << "\t*TM_POS 0.0000\t0.0000\t0.0000\n*ENDNODE_TM\n}\n*MESH {\n\t*MESH_NUMVERTEX " << grid.verts_vec.size()
      << "\n\t*MESH_NUMFACES " << grid.trifaces_vec.size() << "\n\t*MESH_VERTEX_LIST {\n";
    for (std::size_t i = 0; i < grid.verts_vec.size(); ++i)
        o << "\t\t*MESH_VERTEX " << i << "\t" << grid.verts_vec[i].x << "\t" << -grid.verts_vec[i].z << "\t"
          << grid.verts_vec[i].y << "\n";
    o << "\t}\n\t*MESH_FACE_LIST {\n";
    for (std::size_t i = 0; i < grid.trifaces_vec.size(); ++i) {
        const auto& v = grid.trifaces_vec[i].vertindices;
        o << "\t\t*MESH_FACE " << i << ":    A:    " << v[0] << " B:    " << v[1] << " C:    " << v[2]
          << " AB:    1 BC:    1 CA:    0\t *MESH_SMOOTHING 1 \t*MESH_MTLID 0\n";
    }
    o << "\t}\n\t*MESH_NORMALS {\n\t}\n}\n}\n";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "textimport_bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "skinmesh.msh").string();
    std::ofstream(path) << o.str();
    for (auto _ : state) {
        CAnimModel_L target;
        std::vector<CMaps> table;
        CAnimModelLoader::loadskinmesh(path, target, table);
        benchmark::DoNotOptimize(target.modelpos0.vertnormals_vec.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SkinMeshImport)->Unit(benchmark::kMillisecond);

// A 33-bone character with the hero's 175 motion files, from bind pose to transfer.
void BM_CharacterImport(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "textimport_bench_character";
    std::filesystem::remove_all(folder);
    const std::vector<std::string> motions = heromotionfiles();
    authoringtext::writecharacter(folder, motions);
    std::vector<std::string> paths;
    for (const std::string& m : motions)
        paths.push_back((folder / m).string());
    std::vector<std::string> helpers;
    for (const std::string& h : authoringtext::helperfiles())
        helpers.push_back((folder / h).string());
    const auto file = [&](const char* name) { return (folder / name).string(); };
    for (auto _ : state) {
        CAnimModelLoader loader;
        CAnimModel character;
        std::vector<CMaps> table;
        loader.loadanimmodel(file("POSITION0.ano"), file("vertweightdata.wei"), file("skinmesh.msh"), paths, helpers,
                             character, file("animofile.rtf").c_str(), table);
        benchmark::DoNotOptimize(character.bones_vec.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CharacterImport)->Unit(benchmark::kMillisecond);

} // namespace
