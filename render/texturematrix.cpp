/*
 * Sets and clears a texture transform that stays in GL state across draws.
 */
#include "render/texturematrix.h"

#include <GL/gl.h>

void loadtexturematrix(float scale, float angle, const CVector3f& axis, float u, float v)
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // GL post-multiplies, so coordinates are shifted first, then rotated, then scaled.
    glScalef(scale, scale, scale);
    glRotatef(angle, axis.x, axis.y, axis.z);
    glTranslatef(u, v, 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

void resettexturematrix()
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
