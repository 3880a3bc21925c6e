// The per-frame skinning and lit draw data of the hero and 50 visible civilians, each with a
// skin of 5000 triangles (2601 vertices, two bones each) on a 33-bone skeleton.

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdint>
#include <vector>

#include "anim/animmodel.h"
#include "anim/skinning.h"
#include "render/characterdraw.h"
#include "render/characterlight.h"
#include "scene/worldrecords.h"

namespace {

constexpr std::uint32_t kCharacters = 51;
constexpr std::uint32_t kSide = 50;  // quads along each side of the skin grid
constexpr std::uint32_t kBones = 33;

// Builds one character standing on a flat grid of 51 x 51 vertices, with the skeleton running up
// its height. The skin is finished first, because the bone weights are worked out from its vertex
// positions.
CAnimModel makecharacter(std::uint32_t index)
{
    CAnimModel c;
    CModel& skin = c.modelpos0;
    const std::uint32_t row = kSide + 1;
    for (std::uint32_t y = 0; y <= kSide; ++y) {
        for (std::uint32_t x = 0; x <= kSide; ++x)
            skin.verts_vec.push_back({static_cast<float>(x), static_cast<float>(y) * 4.0f, 0.0f});
    }
    skin.vertcolors_vec = {{0.8f, 0.7f, 0.6f}};
    CModel::CTextureData::TexturesEx frame;
    frame.textcoords_vec = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            // Rows hold 51 vertices, so quad (0, 0) gives the triangles 0, 51, 1 and 1, 51, 52,
            // which share the diagonal from 51 to 1.
            const std::uint32_t v = y * row + x;
            CTriangle a;
            a.vertindices = {v, v + row, v + 1};
            CTriangle b;
            b.vertindices = {v + 1, v + row, v + row + 1};
            skin.trifaces_vec.push_back(a);
            skin.trifaces_vec.push_back(b);
            // Indices into the four texture coordinates, in the order of the triangle's corners: v
            // takes 0, v + row takes 3 and v + 1 takes 1, so every quad shows the whole texture.
            frame.textfaces_vec.push_back({{0, 3, 1}});
            frame.textfaces_vec.push_back({{1, 3, 2}});
        }
    }
    // Must come before the push below, which stores a copy of the frame; the same holds for the
    // layer.
    frame.buildtexturearray();
    CModel::CTextureData layer;
    layer.texturesex_vec.push_back(frame);
    skin.textures_vec.push_back(layer);
    skin.buildarrays();
    c.initrenderverts();

    c.bones_vec.resize(kBones);
    for (std::uint32_t b = 0; b < kBones; ++b) {
        CBone& bone = c.bones_vec[b];
        bone.scale = {1.0f, 1.0f, 1.0f};
        bone.position = {0.0f, 6.0f * static_cast<float>(b), 0.0f};
        // Cosine and sine of 0.1, so the quaternion has unit length and the skinning has a real
        // turn to work out.
        bone.rotation = {0.9950042f, 0.0f, 0.0998334f, 0.0f};
    }
    const std::uint32_t vertices = static_cast<std::uint32_t>(skin.verts_vec.size());
    for (std::uint32_t v = 0; v < vertices; ++v) {
        // Spreads the 51 vertex rows over the 33 bones by integer division: row 25 gives 825 / 51
        // = 16, and row 50 gives 32, the last valid bone.
        const std::uint32_t b = (v / row) * kBones / row;
        const CVector3f offset = skin.verts_vec[v] - c.bones_vec[b].position;
        c.bones_vec[b].influencedverts_vec.push_back({v, 0.5f, offset, {}});
        // The top row sits on the last bone and has none above it, so both its halves go to bone
        // 32 and the weights still add up to 1.
        const std::uint32_t next = b + 1 < kBones ? b + 1 : b;
        c.bones_vec[next].influencedverts_vec.push_back({v, 0.5f, skin.verts_vec[v] - c.bones_vec[next].position, {}});
    }
    c.position = {100.0f * static_cast<float>(index), 0.0f, 0.0f};
    return c;
}

// The input the benchmarks share in form: each builds its own, outside the timed loop.
struct Crowd {
    std::vector<CAnimModel> characters;
    std::vector<CLightObject> lights;
    CVector3f ambient{0.4f, 0.4f, 0.4f};

    Crowd()
    {
        for (std::uint32_t i = 0; i < kCharacters; ++i)
            characters.push_back(makecharacter(i));
        CLightObject light;
        light.position = {0.0f, 100.0f, 300.0f};
        light.color = {1.0f, 0.9f, 0.8f};
        light.linearattenuation = 0.001f;
        lights.push_back(light);
        // Fills the skinned vertices once, so the draw data benchmarks have a posed skin to read
        // without skinning in their loops.
        for (CAnimModel& c : characters)
            skincharacter(c);
    }
};

void BM_Skinning(benchmark::State& state)
{
    Crowd crowd;
    for (auto _ : state) {
        for (CAnimModel& c : crowd.characters)
            skincharacter(c);
        // Makes the compiler treat the written vertices as read, so the work can't be dropped.
        benchmark::ClobberMemory();
    }
    // Counts characters, not runs, so the reported rate is characters per second.
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_Skinning)->Unit(benchmark::kMillisecond);

// Skinned once; the normals accumulate over the runs, which costs the same as fresh ones.
void BM_BuildRenderData(benchmark::State& state)
{
    Crowd crowd;
    // Argument 0 becomes index -1, the unlit case, and argument 1 becomes index 0, the crowd's
    // only light.
    const std::int32_t light = static_cast<std::int32_t>(state.range(0)) - 1;
    for (CAnimModel& c : crowd.characters)
        c.nearestlight_index = light;
    for (auto _ : state) {
        for (CAnimModel& c : crowd.characters)
            buildrenderdata(c, crowd.lights, crowd.ambient);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_BuildRenderData)->ArgName("lit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Lit, each vertex worked out once for all its corners against every corner afresh (the plain
// form): both timed per run, the ratio reported.
void BM_LitOncePerVertexAgainstPlain(benchmark::State& state)
{
    Crowd crowd;
    using clock = std::chrono::steady_clock;
    clock::duration fast{}, plain{};
    const CLightObject& light = crowd.lights[0];
    for (auto _ : state) {
        const clock::time_point t0 = clock::now();
        for (CAnimModel& c : crowd.characters)
            buildlitmesh(c.modelpos0, c.skinnedverts_vec, c.position, c.alpha, &light, crowd.ambient);
        // This reading ends the first span and starts the second, so nothing between the two goes
        // untimed.
        const clock::time_point t1 = clock::now();
        for (CAnimModel& c : crowd.characters)
            buildlitmeshplain(c.modelpos0, c.skinnedverts_vec, c.position, c.alpha, &light, crowd.ambient);
        plain += clock::now() - t1;
        fast += t1 - t0;
        benchmark::ClobberMemory();
    }
    // Both sums cover the same runs, so the run count cancels out; a value below 1 means that
    // working out each vertex once is faster.
    state.counters["fast_vs_plain"] = static_cast<double>(fast.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_LitOncePerVertexAgainstPlain)->Unit(benchmark::kMillisecond);

}  // namespace
