#include "scene/levelunload.h"

#include "render/texturetable.h"
#include "shell/ogl.h"

void unloadlevel(COGL& app)
{
    app.fadecolor.w = 0.0f;
    app.levelfinishedtime = 0;
    app.fadesteptime = 0;
    app.selectionstuff = COGL::CSelectionStuff{};

    // The names must be taken before the scene reset empties the table.
    deletetextures(app.gameworld.maps_vec);

    // Copied from an empty level, so the emptied lists keep their storage for the next one.
    const CScene empty;
    app.gameworld = empty;
}
