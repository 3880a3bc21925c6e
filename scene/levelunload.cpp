#include "scene/levelunload.h"

#include <GL/gl.h>

#include <cstdint>
#include <new>
#include <vector>

#include "geometry/contact.h"
#include "platform/platform.h"
#include "shell/ogl.h"

void unloadlevel(COGL& app)
{
    app.fadecolor.w = 0.0f;
    app.levelfinishedtime = 0;
    app.fadesteptime = 0;
    app.selectionstuff = COGL::CSelectionStuff{};

    // The names must be taken before the scene reset empties the table.
    const std::vector<CMaps>& maps = app.gameworld.maps_vec;
    if (!maps.empty()) {
        std::vector<GLuint> names;
        try {
            names.reserve(maps.size());
        } catch (const std::bad_alloc&) {
            // The textures stay allocated; the level is still unloaded.
            platform::messagebox("ERROR", "Memory allocation failure. -del tex", platform::BoxIcon::error);
        }
        if (names.capacity() >= maps.size()) {
            for (const CMaps& entry : maps)
                names.push_back(entry.texid);
            glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
        }
    }

    // Copied from an empty level, so the emptied lists keep their storage for the next one.
    const CScene empty;
    app.gameworld = empty;
    // The next level may warn about a stray contact point again.
    resetpointoffsetwarning();
}
