// The frame's render lists on a level of 200 000 triangles of which about 50 000 are seen,
// built once per frame (each face written once however many leaves list it) against the
// plain build that writes a face again for every visible leaf listing it; alone, and with
// the drawing of the lists on the offscreen context. The two differ on purpose (the plain
// build's lists repeat the faces of leaf borders, so it draws more corners): before timing,
// the bench checks on its own level that the fast lists are the plain ones without their
// repeats, and it reports the distinct corners beside the listed ones.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "render/visibility.h"
#include "scene/levelfile.h"
#include "shell/glcaps.h"

namespace {

constexpr std::uint32_t kModels = 100;
constexpr std::uint32_t kTrianglesPerModel = 2000;
constexpr std::uint32_t kLeavesPerModel = 4;
constexpr std::uint32_t kSeenModels = 25;
// Each leaf also lists the first faces of the model's next leaf, as faces crossing a leaf
// border are listed by both.
constexpr std::uint32_t kBorderFaces = 50;

CBox cube(const CVector3f& centre, float edge)
{
    CBox b;
    b.axes = {CVector3f(edge, 0, 0), CVector3f(0, edge, 0), CVector3f(0, 0, edge)};
    b.centre = centre;
    b.computecorners();
    b.setupfaces();
    b.computeplanes();
    return b;
}

// Model m: a 100 x 100 patch of small triangles at (100 (m % 10), 100 (m / 10)), one
// coloured texture layer.
CModelEx makemodel(std::uint32_t m, std::uint32_t texture)
{
    const float ox = 100.0f * static_cast<float>(m % 10);
    const float oy = 100.0f * static_cast<float>(m / 10);
    CModelEx o;
    CModel& mesh = o.model;
    CModel::CTextureData::TexturesEx frame;
    frame.texture = texture;
    frame.textcoords_vec = {{0, 0}, {1, 0}, {0, 1}};
    mesh.vertcolors_vec = {{1, 1, 1}, {0.5f, 0.5f, 0.5f}};
    for (std::uint32_t t = 0; t < kTrianglesPerModel; ++t) {
        const float x = ox + 2.0f * static_cast<float>(t % 50);
        const float y = oy + 2.5f * static_cast<float>(t / 50);
        const std::uint32_t v = static_cast<std::uint32_t>(mesh.verts_vec.size());
        mesh.verts_vec.push_back({x, y, 0});
        mesh.verts_vec.push_back({x + 1.8f, y, 0});
        mesh.verts_vec.push_back({x, y + 2.2f, 0});
        CTriangle tri;
        tri.vertindices = {v, v + 1, v + 2};
        tri.colorindices = {0, 1, t % 2};
        mesh.trifaces_vec.push_back(tri);
        frame.textfaces_vec.push_back({{0, 1, 2}});
    }
    frame.buildtexturearray();
    CModel::CTextureData layer;
    layer.texturesex_vec.push_back(std::move(frame));
    mesh.textures_vec.push_back(std::move(layer));
    mesh.buildarrays();
    o.modelbox = cube({ox + 50, oy + 50, 0}, 110);
    return o;
}

CScene makelevel(std::uint32_t texture)
{
    CScene s;
    s.camera.frustumplanes = cube({500, 500, 0}, 4000).planes;
    s.skybox.cube = cube({500, 500, 0}, 4000);
    for (std::uint32_t m = 0; m < kModels; ++m)
        s.models_vec.push_back(makemodel(m, texture));
    const std::uint32_t perleaf = kTrianglesPerModel / kLeavesPerModel;
    for (std::uint32_t m = 0; m < kModels; ++m) {
        for (std::uint32_t l = 0; l < kLeavesPerModel; ++l) {
            COctreeNode leaf;
            leaf.box = s.models_vec[m].modelbox;
            COctreeNode::CModel_Octree_Rep rep;
            rep.modelindex = static_cast<std::int32_t>(m);
            const std::uint32_t first = l * perleaf;
            const std::uint32_t end = std::min(kTrianglesPerModel, first + perleaf + kBorderFaces);
            for (std::uint32_t t = first; t < end; ++t)
                rep.face_indices_vec.push_back(t);
            leaf.model_octree_rep_vec.push_back(std::move(rep));
            s.octreenodes_vec.push_back(std::move(leaf));
        }
    }
    allocdrawelementsindices(s);
    // Every leaf of the first models: 50 000 faces, about 7 % of their entries repeated.
    for (std::uint32_t i = 0; i < kSeenModels * kLeavesPerModel; ++i)
        s.camera.visibleleaves_vec.push_back(static_cast<std::int32_t>(i));
    return s;
}

void endframe(CScene& s)
{
    for (std::int32_t i : s.visiblemodels_vec)
        s.models_vec[static_cast<std::size_t>(i)].model.indexcount = 0;
}

using Build = void (*)(CScene&, std::uint32_t);

// A model's listed corners with the repeats left out, in first-listed order.
std::vector<std::uint32_t> firstlisted(const CModel& model)
{
    std::vector<std::uint32_t> firsts;
    std::vector<bool> seen;
    for (std::uint32_t k = 0; k < model.indexcount; ++k) {
        const std::uint32_t corner = model.drawelementsindices[k];
        if (corner >= seen.size())
            seen.resize(corner + 1, false);
        if (!seen[corner]) {
            seen[corner] = true;
            firsts.push_back(corner);
        }
    }
    return firsts;
}

// The two builds differ on purpose: the per-leaf one lists a face again for every visible leaf
// that lists it, the once-per-frame one lists it once. Like with like, on this level: the
// same models, and each model's once-per-frame list is the per-leaf one without its repeats.
// Counts the corners each lists, repeats included and left out.
bool samefaces(std::size_t& once, std::size_t& perleaf, std::size_t& distinct)
{
    CScene a = makelevel(0);
    CScene b = makelevel(0);
    buildrenderlists(a, 1);
    buildrenderlistsperleaf(b, 1);
    once = perleaf = distinct = 0;
    if (a.visiblemodels_vec != b.visiblemodels_vec)
        return false;
    for (std::int32_t i : a.visiblemodels_vec) {
        const CModel& fast = a.models_vec[static_cast<std::size_t>(i)].model;
        const CModel& plain = b.models_vec[static_cast<std::size_t>(i)].model;
        const std::vector<std::uint32_t> firsts = firstlisted(plain);
        const std::vector<std::uint32_t> fastlist(fast.drawelementsindices.begin(),
                                                  fast.drawelementsindices.begin() + fast.indexcount);
        if (fastlist != firsts)
            return false;
        once += fast.indexcount;
        perleaf += plain.indexcount;
        distinct += firsts.size();
    }
    return true;
}

// "corners": what this build lists, repeats included; "distinct_corners": the faces both
// builds draw, the figure to compare them by.
void buildonly(benchmark::State& state, Build build)
{
    std::size_t once = 0, perleaf = 0, distinct = 0;
    if (!samefaces(once, perleaf, distinct)) {
        state.SkipWithError("the two builds do not list the same faces");
        return;
    }
    CScene s = makelevel(0);
    std::uint32_t tick = 1;
    std::size_t drawn = 0;
    for (auto _ : state) {
        build(s, tick++);
        drawn = 0;
        for (std::int32_t i : s.visiblemodels_vec)
            drawn += s.models_vec[static_cast<std::size_t>(i)].model.indexcount;
        benchmark::DoNotOptimize(drawn);
        endframe(s);
    }
    state.counters["corners"] = static_cast<double>(drawn);
    state.counters["distinct_corners"] = static_cast<double>(distinct);
}

// Offscreen context with the extension entry points, an orthographic view of the level
// and one small texture. False when the context cannot be made.
bool startgl(GLuint& texture)
{
    platform::headless::reset();
    if (!platform::headless::createcontext(256, 256))
        return false;
    GlCapabilities caps = queryglcapabilities();
    caps.doublebuffer = true;
    if (!checkoglextensions(caps, "/tmp"))
        return false;
    setfixedglstate();
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1000, 0, 1000, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const std::uint8_t texels[16] = {255, 255, 255, 255, 128, 128, 128, 255, 128, 128, 128, 255, 255, 255, 255, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return true;
}

void buildanddraw(benchmark::State& state, Build build)
{
    GLuint texture = 0;
    if (!startgl(texture)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    {
        CScene s = makelevel(texture);
        std::uint32_t tick = 1;
        for (auto _ : state) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            build(s, tick++);
            drawvisibleworld(s);
            glFinish();
            endframe(s);
        }
    }
    platform::headless::destroycontext();
}

void BM_BuildRenderLists(benchmark::State& state) { buildonly(state, buildrenderlists); }
void BM_BuildRenderListsPerLeaf(benchmark::State& state) { buildonly(state, buildrenderlistsperleaf); }
void BM_BuildAndDraw(benchmark::State& state) { buildanddraw(state, buildrenderlists); }
void BM_BuildAndDrawPerLeaf(benchmark::State& state) { buildanddraw(state, buildrenderlistsperleaf); }

BENCHMARK(BM_BuildRenderLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildRenderListsPerLeaf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndDrawPerLeaf)->Unit(benchmark::kMillisecond);

}  // namespace
