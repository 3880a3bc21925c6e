#include "render/texturetable.h"

#include <GL/gl.h>

#include <new>
#include <vector>

#include "platform/platform.h"

void deletetextures(std::span<const CMaps> table)
{
    if (table.empty())
        return;
    std::vector<GLuint> names;
    try {
        names.reserve(table.size());
    } catch (const std::bad_alloc&) {
        platform::messagebox("ERROR", "Memory allocation failure. -del tex", platform::BoxIcon::error);
        // Without the list the textures still go back to GL, one call each.
        for (const CMaps& entry : table)
            glDeleteTextures(1, &entry.texid);
        return;
    }
    for (const CMaps& entry : table)
        names.push_back(entry.texid);
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}
