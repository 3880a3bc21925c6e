#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <span>

#include "render/alphapass.h"
#include "render/model.h"
#include "render/texturematrix.h"
#include "shell/glcaps.h"

namespace {

using Frame = CModel::CTextureData::TexturesEx;

// The layer's current frame when it has coordinates for every corner of the mesh.
const Frame* drawableframe(const CModel::CTextureData& layer, std::size_t triangles)
{
    if (layer.currentframe >= layer.texturesex_vec.size())
        return nullptr;
    const Frame& frame = layer.texturesex_vec[layer.currentframe];
    return frame.texture_array.size() >= 6 * triangles ? &frame : nullptr;
}

void selectunit(GLenum unit)
{
    glext::glClientActiveTextureARB(unit);
    glext::glActiveTextureARB(unit);
}

void settexcoords(const Frame& frame)
{
    glTexCoordPointer(2, GL_FLOAT, 0, frame.texture_array.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Binds the mesh's layers; returns how many (0 untextured, 1 base only, 2 base and added).
int bindlayers(const CModel& model)
{
    const std::size_t n = model.trifaces_vec.size();
    const Frame* base = model.textures_vec.empty() ? nullptr : drawableframe(model.textures_vec[0], n);
    const Frame* added = base && model.textures_vec.size() > 1 ? drawableframe(model.textures_vec[1], n) : nullptr;

    if (!added) {
        glext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glext::glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        selectunit(GL_TEXTURE0_ARB);
        resettexturematrix();
        if (!base) {
            // Nothing to sample: the corners draw in their colours alone.
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
            return 0;
        }
        settexcoords(*base);
        glBindTexture(GL_TEXTURE_2D, base->texture);
        if (model.textures_vec[0].animatematrix)
            loadtexturematrix(model.textures_vec[0]);
        return 1;
    }

    selectunit(GL_TEXTURE0_ARB);
    settexcoords(*base);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, base->texture);
    if (model.textures_vec[0].animatematrix)
        loadtexturematrix(model.textures_vec[0]);

    selectunit(GL_TEXTURE1_ARB);
    settexcoords(*added);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, added->texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_ADD);
    if (model.textures_vec[1].animatematrix)
        loadtexturematrix(model.textures_vec[1]);
    return 2;
}

// Every drawer after a mesh expects unit 0 selected with 2D texturing on and unit 1 off;
// a two-layer mesh would otherwise leave unit 1 adding its texture to everything drawn
// after it, and unit 0 with the layer's animated texture matrix.
void restoreunits(int layers)
{
    if (layers == 2) {
        glext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glext::glActiveTextureARB(GL_TEXTURE1_ARB);
        resettexturematrix();
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_2D);
        selectunit(GL_TEXTURE0_ARB);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    resettexturematrix();
    if (layers == 0)
        glEnable(GL_TEXTURE_2D);
}

// The alpha the bound layers give before the colours modulate it: unit 0 modulates its texture
// by the colour, and unit 1's combine adds colour but modulates alpha (its default).
AlphaRange layeralpha(const CModel& model, int layers)
{
    AlphaRange range{1.0f, 1.0f};
    for (int l = 0; l < layers; ++l) {
        const CModel::CTextureData& layer = model.textures_vec[static_cast<std::size_t>(l)];
        range = range * texturealpha(layer.texturesex_vec[layer.currentframe].texture);
    }
    return range;
}

// Colour array when the mesh has colour vertices; otherwise plain white.
void setcolours(const CModel& model)
{
    if (model.vertcolors_vec.empty()) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    glColorPointer(4, GL_FLOAT, 0, model.vertcolors_array.data());
    glEnableClientState(GL_COLOR_ARRAY);
}

// Corners the arrays can serve: the index count, never past `capacity`, and none when the
// corner arrays do not cover every triangle (their allocation failed).
std::size_t drawablecount(const CModel& model, std::size_t capacity)
{
    const std::size_t n = model.trifaces_vec.size();
    if (model.verts_array.size() < 9 * n || (!model.vertcolors_vec.empty() && model.vertcolors_array.size() < 12 * n))
        return 0;
    return std::min<std::size_t>(model.indexcount, capacity);
}

}  // namespace

void CModel::updatetextureanimation(std::uint32_t tick)
{
    for (CTextureData& layer : textures_vec) {
        if (layer.animatematrix)
            steptexturematrix(layer, tick);
        if (layer.animatetextures && tick - layer.lastflip > layer.flipinterval) {
            layer.lastflip = tick;
            layer.currentframe = layer.currentframe + 1 < layer.texturesex_vec.size() ? layer.currentframe + 1 : 0;
        }
    }
}

void CModel::settextures() const
{
    bindlayers(*this);
}

void CModel::render() const
{
    const std::size_t count = drawablecount(*this, drawelementsindices.size());
    if (count == 0)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    setcolours(*this);
    const int layers = bindlayers(*this);
    glVertexPointer(3, GL_FLOAT, 0, verts_array.data());
    // Left out of a pass whose alpha test none of its fragments can pass; the state it set
    // stays, so what follows draws as before.
    const std::span<const std::uint32_t> corners(drawelementsindices.data(), count);
    const AlphaRange textures = layeralpha(*this, layers);
    if (vertcolors_vec.empty() ? passcanshow(textures) : cornerscanshow(textures, vertcolors_array, corners))
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, drawelementsindices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    restoreunits(layers);
}

void CModel::renderunindexed() const
{
    const std::size_t count = drawablecount(*this, 3 * trifaces_vec.size());
    if (count == 0)
        return;
    const Frame* base = nullptr;
    if (!textures_vec.empty() && !textures_vec[0].texturesex_vec.empty()) {
        const Frame& first = textures_vec[0].texturesex_vec[0];
        if (first.texture_array.size() >= 6 * trifaces_vec.size())
            base = &first;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    setcolours(*this);
    if (base) {
        glBindTexture(GL_TEXTURE_2D, base->texture);
        settexcoords(*base);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glVertexPointer(3, GL_FLOAT, 0, verts_array.data());
    const AlphaRange texture = base ? texturealpha(base->texture) : AlphaRange{1.0f, 1.0f};
    if (vertcolors_vec.empty() ? passcanshow(texture) : cornerscanshow(texture, vertcolors_array, count))
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (!base)
        glEnable(GL_TEXTURE_2D);
}
