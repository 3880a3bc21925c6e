#include "shell/ogl.h"

#include <GL/gl.h>

// A blank frame in the clear colour, presented.
void COGL::updateframe()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::swapbuffers();
}
