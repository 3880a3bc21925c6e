/*
 * Turns one pending GL error per call into a box, giving its number where GLU has no text.
 */
#include "shell/oncebox.h"

#include <GL/gl.h>
#include <GL/glu.h>

bool reportglerror()
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    const GLubyte* text = gluErrorString(error);
    showboxonce("ERROR", text ? reinterpret_cast<const char*>(text) : "Unknown GL error " + std::to_string(error));
    return true;
}
