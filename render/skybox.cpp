#include "render/skybox.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "render/alphapass.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"

namespace {

// Corner order of the box as CBox::computecorners numbers them.
struct SkyCorner {
    int corner;
    float s;
    float t;
};

// Top, then the sides z = +h, x = -h, z = -h, x = +h. The top takes the centre square of
// the image, each side the band between that square and the image's edge.
constexpr SkyCorner kSkyFaces[5][4] = {
    {{2, 0.25f, 0.75f}, {4, 0.75f, 0.75f}, {6, 0.75f, 0.25f}, {1, 0.25f, 0.25f}},
    {{6, 0.75f, 0.25f}, {4, 0.75f, 0.75f}, {5, 1.0f, 1.0f}, {7, 1.0f, 0.0f}},
    {{1, 0.25f, 0.25f}, {6, 0.75f, 0.25f}, {7, 1.0f, 0.0f}, {0, 0.0f, 0.0f}},
    {{2, 0.25f, 0.75f}, {1, 0.25f, 0.25f}, {0, 0.0f, 0.0f}, {3, 0.0f, 1.0f}},
    {{4, 0.75f, 0.75f}, {2, 0.25f, 0.75f}, {3, 0.0f, 1.0f}, {5, 1.0f, 1.0f}},
};

// Half size that fits the far plane in every view direction (far / sqrt(3)).
constexpr float kAnyDirectionFraction = 0.5773f;

bool cubeinsideplane(const CPlane& plane, const CVector3f& centre, float h)
{
    for (int i = 0; i < 8; ++i) {
        const CVector3f p(centre.x + ((i & 1) ? h : -h), centre.y + ((i & 2) ? h : -h), centre.z + ((i & 4) ? h : -h));
        if (!(plane.distance(p) > 1.0f))
            return false;
    }
    return true;
}

void drawskyfaces(const CScene::CSkyBox& skybox)
{
    for (const auto& face : kSkyFaces) {
        glBegin(GL_QUADS);
        for (const SkyCorner& c : face) {
            const CVector3f& p = skybox.cube.corners[static_cast<std::size_t>(c.corner)];
            glTexCoord2f(c.s, c.t);
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
}

}  // namespace

void fittocamera(CScene::CSkyBox& skybox, const CCamera& camera)
{
    CVector3f v = camera.center - camera.eye;
    const float len = length(v);
    float h = farplane * kAnyDirectionFraction;
    // With the eye on the centre there is no view direction and the far plane from it is
    // meaningless: keep the size that fits any direction instead of shrinking to nothing.
    if (len > 0.00001f) {
        v = v * (1.0f / len);
        const float m = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        const float fitted = (farplane - 10.0f) * m;
        if (cubeinsideplane(camera.frustumplanes[4], camera.eye, fitted))
            h = fitted;
    }

    CBox& box = skybox.cube;
    box.axes = {CVector3f(2.0f * h, 0.0f, 0.0f), CVector3f(0.0f, 1.5f * h, 0.0f), CVector3f(0.0f, 0.0f, 2.0f * h)};
    box.sizes = {2.0f * h, 1.5f * h, 2.0f * h};
    box.centre = {camera.eye.x, camera.eye.y + 0.25f * h, camera.eye.z};
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
}

void drawskybox(const CScene::CSkyBox& skybox, const CScene::CAtmosphere::CFog& fog)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, skybox.texid);
    if (fog.enabled) {
        glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
        glext::glFogCoordfEXT(fog.skyboxfog);
    }
    // The sky's texture and white colour decide its fragments' alpha; fog leaves alpha alone.
    if (!passcanshow(texturealpha(skybox.texid))) {
        const SkyCorner& last = kSkyFaces[4][3];
        glTexCoord2f(last.s, last.t);
    } else {
        drawskyfaces(skybox);
    }
    if (fog.enabled)
        glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FRAGMENT_DEPTH_EXT);
}

bool stephudflash(CScene::CHUDflash& flash, std::uint32_t tick)
{
    if (flash.requested == 0)
        return false;
    if (flash.phase == 0) {
        if (tick - flash.offstart > flash.offdelay) {
            flash.onstart = tick;
            flash.phase = 1;
        }
        return false;
    }
    if (tick - flash.onstart > flash.ontime) {
        if (flash.count + 1 < flash.requested) {
            ++flash.count;
            flash.offstart = tick;
            flash.phase = 0;
        } else {
            flash.phase = 1;
            flash.texindex = 0;
            flash.onstart = 0;
            flash.offstart = 0;
            flash.count = 0;
            flash.requested = 0;
        }
        return false;
    }
    return true;
}

void drawhudflash(CScene::CHUDflash& flash, std::uint32_t tick)
{
    if (!stephudflash(flash, tick))
        return;
    if (flash.texindex < 0 || static_cast<std::size_t>(flash.texindex) >= flash.flash_texid_vec.size())
        return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, flash.flash_texid_vec[static_cast<std::size_t>(flash.texindex)]);
    glBegin(GL_QUADS);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(fscreenwidth, fscreenheight);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, fscreenheight);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(fscreenwidth, 0.0f);
    glEnd();
}
