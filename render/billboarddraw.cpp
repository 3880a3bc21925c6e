/*
 * Draws billboards in immediate mode from the corners or strip vertices their last update left, so
 * updating comes first. The list's drawing sets up blending once, and each billboard then binds
 * its texture, sets its colour and emits its quads unless the alpha pass rules it out.
 */
#include <GL/gl.h>

#include <algorithm>

#include "render/alphapass.h"
#include "render/billboard.h"
#include "render/texturematrix.h"

namespace {

// One textured quad; the texture runs (1, 1), (0, 1), (0, 0), (1, 0) over its corners.
void quad(const CVector3f& a, const CVector3f& b, const CVector3f& c, const CVector3f& d)
{
    glBegin(GL_QUADS);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(a.x, a.y, a.z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(b.x, b.y, b.z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(c.x, c.y, c.z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(d.x, d.y, d.z);
    glEnd();
}

}  // namespace

void CBillBoard::render() const
{
    glBindTexture(GL_TEXTURE_2D, texture_ids_vec[currenttexture]);
    if (animatematrix)
        loadtexturematrix(*this);
    glColor4f(color.x, color.y, color.z, color.w);
    const float alpha = std::min(color.w, 1.0f);
    if (!passcanshow(texturealpha(texture_ids_vec[currenttexture]) * AlphaRange{alpha, alpha})) {
        // Left out of this pass; the texture coordinate the quads would have left stays current.
        if (!isstrip || (polylinepoints_vec.size() >= 2 && stripverts_vec.size() >= 4))
            glTexCoord2f(1.0f, 0.0f);
    } else if (isstrip) {
        const std::vector<CVector3f>& v = stripverts_vec;
        // Vertices 2i and 2i + 1 belong to point i, and the next pair is passed in reverse so the
        // quad goes round its edge instead of crossing itself: the first uses 0, 1, 3, 2. The
        // second bound stops the loop when fewer vertices than points call for have been built.
        for (std::size_t i = 0; i + 1 < polylinepoints_vec.size() && 2 * i + 3 < v.size(); ++i)
            quad(v[2 * i], v[2 * i + 1], v[2 * i + 3], v[2 * i + 2]);
    } else {
        quad(corners[0], corners[1], corners[2], corners[3]);
    }
    if (animatematrix)
        resettexturematrix();
}

void CBillBoardsManager::renderbillboards() const
{
    if (billboards_vec.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const CBillBoard& b : billboards_vec)
        b.render();
    glDisable(GL_BLEND);
}
