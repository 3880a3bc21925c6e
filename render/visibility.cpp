#include "render/visibility.h"

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "geometry/box.h"
#include "geometry/octreequery.h"
#include "platform/platform.h"

namespace {

using Frame = CModel::CTextureData::TexturesEx;

// Scratch of the list build, kept from frame to frame so that a frame allocates nothing
// once the largest model has been seen.
struct ListScratch {
    // Per model, one bit per triangle: already listed in this frame. A model's bits are
    // cleared when the frame first meets it (its stamp differs from the frame's).
    std::vector<std::vector<std::uint64_t>> listed;
    std::vector<std::uint64_t> stamps;
    std::uint64_t frame = 0;
    std::vector<Frame*> frames;

    // The cleared marks of model i for this frame.
    std::vector<std::uint64_t>& marks(std::size_t i, std::size_t triangles)
    {
        if (stamps[i] != frame) {
            stamps[i] = frame;
            listed[i].assign((triangles + 63) / 64, 0);
        }
        return listed[i];
    }
};

ListScratch& scratch()
{
    static ListScratch s;
    return s;
}

// The frames whose texture coordinates the faces of `m` rewrite: each layer's current
// frame, when it has a texture face and an array slot for every triangle.
void collectframes(CModel& m, std::vector<Frame*>& frames)
{
    frames.clear();
    const std::size_t n = m.trifaces_vec.size();
    for (CModel::CTextureData& layer : m.textures_vec) {
        if (layer.currentframe >= layer.texturesex_vec.size())
            continue;
        Frame& frame = layer.texturesex_vec[layer.currentframe];
        if (frame.textfaces_vec.size() >= n && frame.texture_array.size() >= 6 * n)
            frames.push_back(&frame);
    }
}

bool cornerarraysready(const CModel& m)
{
    const std::size_t n = m.trifaces_vec.size();
    return m.verts_array.size() >= 9 * n && m.vertcolors_array.size() >= 12 * n;
}

// Copies triangle t's corners from the mesh into its own slots of the draw arrays.
void writeface(CModel& m, std::uint32_t t, const std::vector<Frame*>& frames)
{
    const CTriangle& tri = m.trifaces_vec[t];
    const bool hascolours = !m.vertcolors_vec.empty();
    for (std::uint32_t f = 0; f < 3; ++f) {
        for (Frame* frame : frames) {
            const CVector2f& uv = frame->textcoords_vec[frame->textfaces_vec[t].coordindices[f]];
            float* d = &frame->texture_array[6 * t + 2 * f];
            d[0] = uv.x;
            d[1] = uv.y;
        }
        if (hascolours) {
            const CVector3f& c = m.vertcolors_vec[tri.colorindices[f]];
            float* d = &m.vertcolors_array[12 * t + 4 * f];
            d[0] = c.x;
            d[1] = c.y;
            d[2] = c.z;
            d[3] = 1.0f;
        }
        const CVector3f& v = m.verts_vec[tri.vertindices[f]];
        float* d = &m.verts_array[9 * t + 3 * f];
        d[0] = v.x;
        d[1] = v.y;
        d[2] = v.z;
    }
}

// Appends triangle t's three indices, as far as the index buffer has room.
void listface(CModel& m, std::uint32_t t)
{
    for (std::uint32_t f = 0; f < 3 && m.indexcount < m.drawelementsindices.size(); ++f)
        m.drawelementsindices[m.indexcount++] = 3 * t + f;
}

// The written-face bits of a model whose slots stay as written from frame to frame, sized to
// its triangles; null for a model whose layers flip between frames, as a slot of the frame
// not current when it was written may hold anything.
std::vector<std::uint64_t>* writtenbits(CModel& m)
{
    for (const CModel::CTextureData& layer : m.textures_vec)
        if (layer.texturesex_vec.size() > 1)
            return nullptr;
    std::vector<std::uint64_t>& bits = m.writtenfaces.bits;
    const std::size_t words = (m.trifaces_vec.size() + 63) / 64;
    if (bits.size() != words)
        bits.assign(words, 0);
    return &bits;
}

template <class Placement>
void prunevisible(std::vector<Placement>& placements, std::vector<std::uint32_t>& visible, const CBox& sky)
{
    // One pass that closes the gaps as it goes: many items behind the sky cost one move
    // each, not a shift of the whole rest of the list.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const std::uint32_t index = visible[i];
        if (index >= placements.size() || !pointinsidevolume(sky, placements[index].position, 0.0f))
            continue;
        fillplacementarrays(placements[index].model);
        visible[kept++] = index;
    }
    visible.resize(kept);
}

void pruneitems(CScene& scene)
{
    CScene::CWorldAccess& w = scene.worldaccess;
    const CBox& sky = scene.skybox.cube;
    prunevisible(w.weapons_vec, scene.visibleweapons_vec, sky);
    prunevisible(w.backpacks_vec, scene.visiblebackpacks_vec, sky);
    prunevisible(w.ammunitionpacks_vec, scene.visibleammunitionpacks_vec, sky);
    prunevisible(w.smallhealthpacks_vec, scene.visiblesmallhealthpacks_vec, sky);
    prunevisible(w.letters_vec, scene.visibleletters_vec, sky);
    prunevisible(w.valuables_vec, scene.visiblevaluables_vec, sky);
}

void buildlists(CScene& scene, std::uint32_t tick, bool onceperframe)
{
    ListScratch& s = scratch();
    if (onceperframe) {
        ++s.frame;
        if (s.listed.size() < scene.models_vec.size()) {
            s.listed.resize(scene.models_vec.size());
            s.stamps.resize(scene.models_vec.size(), 0);
        }
    }

    scene.visiblemodels_vec.clear();
    const CBox& sky = scene.skybox.cube;
    const std::array<CPlane, 6>& frustum = scene.camera.frustumplanes;
    for (std::int32_t leaf : scene.camera.visibleleaves_vec) {
        const COctreeNode& node = scene.octreenodes_vec[static_cast<std::size_t>(leaf)];
        if (boxoutsidevolume(sky, node.box))
            continue;
        for (const COctreeNode::CModel_Octree_Rep& rep : node.model_octree_rep_vec) {
            CModelEx& object = scene.models_vec[static_cast<std::size_t>(rep.modelindex)];
            if (boxoutsideplanes(frustum, object.modelbox) || boxoutsidevolume(sky, object.modelbox))
                continue;
            CModel& m = object.model;
            if (m.indexcount == 0) {
                scene.visiblemodels_vec.push_back(rep.modelindex);
                m.updatetextureanimation(tick);
            }
            if (!cornerarraysready(m))
                continue;
            std::vector<std::uint64_t>* listed =
                onceperframe ? &s.marks(static_cast<std::size_t>(rep.modelindex), m.trifaces_vec.size()) : nullptr;
            // A face whose slots still hold its corners is only listed: the arrays were
            // written at load or by an earlier frame, and only a dynamic light's colours
            // (applydynlights clears the face's bit) or fresh arrays change them.
            std::vector<std::uint64_t>* written = onceperframe ? writtenbits(m) : nullptr;
            collectframes(m, s.frames);
            for (std::uint32_t t : rep.face_indices_vec) {
                const std::uint64_t bit = std::uint64_t{1} << (t % 64);
                if (listed) {
                    std::uint64_t& word = (*listed)[t / 64];
                    if (word & bit)
                        continue;
                    word |= bit;
                }
                if (written) {
                    std::uint64_t& word = (*written)[t / 64];
                    if (!(word & bit)) {
                        writeface(m, t, s.frames);
                        word |= bit;
                    }
                } else {
                    writeface(m, t, s.frames);
                }
                listface(m, t);
            }
        }
    }
    pruneitems(scene);
    applydynlights(scene, tick);
}

template <class Placement>
void renderplacements(const std::vector<Placement>& placements, const std::vector<std::uint32_t>& visible)
{
    for (std::uint32_t index : visible)
        placements[index].model.renderunindexed();
}

}  // namespace

void buildrenderlists(CScene& scene, std::uint32_t tick)
{
    buildlists(scene, tick, true);
}

void buildrenderlistsperleaf(CScene& scene, std::uint32_t tick)
{
    buildlists(scene, tick, false);
}

void applydynlights(CScene& scene, std::uint32_t tick)
{
    std::vector<CScene::CDynLight>& lights = scene.dynlights_vec;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        CScene::CDynLight& light = lights[i];
        if (static_cast<std::int32_t>(tick - light.starttime) > static_cast<std::int32_t>(light.duration))
            continue;
        for (const CScene::CDynLight::CDynLightModel_Affected& affected : light.affectedmodels_vec) {
            if (affected.inactive || affected.modelindex < 0 ||
                static_cast<std::size_t>(affected.modelindex) >= scene.models_vec.size())
                continue;
            CModel& model = scene.models_vec[static_cast<std::size_t>(affected.modelindex)].model;
            std::vector<float>& colours = model.vertcolors_array;
            std::vector<std::uint64_t>& written = model.writtenfaces.bits;
            for (const auto& add : affected.vertcoloradds_vec) {
                // Lights are made while the game runs, so their positions are checked here.
                if (add.colorindex < 0 || static_cast<std::size_t>(add.colorindex) + 2 >= colours.size())
                    continue;
                const std::size_t at = static_cast<std::size_t>(add.colorindex);
                float* c = &colours[at];
                c[0] += add.color.x;
                c[1] += add.color.y;
                c[2] += add.color.z;
                // The face's colours are the mesh's again once the list build rewrites it.
                const std::size_t face = at / 12;
                if (face / 64 < written.size())
                    written[face / 64] &= ~(std::uint64_t{1} << (face % 64));
            }
        }
        if (kept != i)
            lights[kept] = std::move(light);
        ++kept;
    }
    lights.resize(kept);
}

void fillplacementarrays(CModel& mesh)
{
    // The same unrolling as at load: corners and colours, three indices per triangle, and
    // the texture coordinates of the only frame an item draws with.
    mesh.fillarrays();
    if (!mesh.textures_vec.empty() && !mesh.textures_vec[0].texturesex_vec.empty())
        mesh.textures_vec[0].texturesex_vec[0].filltexturearray();
}

void drawvisibleworld(const CScene& scene)
{
    for (std::int32_t index : scene.visiblemodels_vec)
        scene.models_vec[static_cast<std::size_t>(index)].model.render();
    const CScene::CWorldAccess& w = scene.worldaccess;
    renderweapons(w, scene.visibleweapons_vec);
    renderbackpacks(w, scene.visiblebackpacks_vec);
    renderammunitionpacks(w, scene.visibleammunitionpacks_vec);
    rendersmallhealthpacks(w, scene.visiblesmallhealthpacks_vec);
    renderletters(w, scene.visibleletters_vec);
    rendervaluables(w, scene.visiblevaluables_vec);
}

void renderweapons(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible)
{
    renderplacements(access.weapons_vec, visible);
}

void renderbackpacks(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible)
{
    renderplacements(access.backpacks_vec, visible);
}

void renderammunitionpacks(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible)
{
    renderplacements(access.ammunitionpacks_vec, visible);
}

void rendersmallhealthpacks(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible)
{
    renderplacements(access.smallhealthpacks_vec, visible);
}

void renderletters(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible)
{
    renderplacements(access.letters_vec, visible);
}

void rendervaluables(const CScene::CWorldAccess& access, const std::vector<std::uint32_t>& visible)
{
    renderplacements(access.valuables_vec, visible);
}
