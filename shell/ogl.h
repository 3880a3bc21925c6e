#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "geometry/geometry.h"
#include "gui/guiengine.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "shell/fontengine.h"

// The application object: all lasting state of the program. One instance lives for the
// whole process; every top-level operation takes it as its first argument.
class COGL {
public:
    // The HOME/RETURN quick selection of the heads-up display.
    class CSelectionStuff {
    public:
        std::uint8_t shown = 0;
        std::int32_t kind = 0;                       // 0 small health packs, 1 letters
        std::uint32_t displaytime = 10000;           // ms after the last show or switch
        std::int32_t solidtime = 8000;               // ms of that at full strength
        std::uint32_t shownsince = 0;                // tick; 0 while hidden
    };

    // Installation state: the world-grid files still to be baked on the first frame.
    class CMakeWorldgbn {
    public:
        std::uint8_t busy = 1;                       // cleared once the installation has run
        std::int32_t progress = 0;                   // percent
        std::vector<std::string> levelnames;
    };

    std::uint32_t fadesteptime = 0;                  // tick of the last fade step
    std::uint32_t levelfinishedtime = 0;             // tick the level was finished; 0 while not
    CVector4f fadecolor{0.5f, 0.5f, 0.5f, 0.0f};     // only the alpha fades
    CSelectionStuff selectionstuff;
    CScene gameworld;                                // the running level; empty until loaded
    CGuiEngine guiengine;
    CMakeWorldgbn makeworldgbn;
    // Folder name of the level that runs, as the menus' Begin or Load loaded it; empty
    // while none does. The menus' chosen name cannot serve: opening the menu empties it.
    std::string runninglevel;

    COGL() = default;
    COGL(const COGL&) = delete;
    COGL& operator=(const COGL&) = delete;

    // Makes the window's GL context current with the first viewport and projection.
    // The platform chose the pixel format and made the context with the window.
    bool createglwindow();

    // The fixed GL state, the glyph lists of the font (from `font`, read ahead), the cursor
    // centred and the capability check. A missing font or a failed check sets the quit
    // flag, so the program ends before its first frame; true when the check passed.
    bool initgl(CFontEngine::CFontOutlines font);
    bool initgl() { return initgl(CFontEngine::readoutlines()); }

    // Queries the current context and checks it against the game's needs.
    bool checkoglextensions();

    // Everything the program does in one frame; the message loop calls it when a frame
    // is due. An exception that leaves it ends the program.
    void updateframe();

    // Draws the running level once, heads-up display last, and reports a GL error of the
    // pass. The game frame runs it twice with the same tick, opaque then translucent; the
    // work it does besides drawing is driven by queues and time stamps, so the second
    // pass finds nothing due and only draws.
    void renderscene(std::uint32_t tick);
};

// Process-wide values beside the application object.

// Clipping distances of the perspective view and the depth bits handed to the door and
// decal drawing; fixed for the life of the process.
inline constexpr float nearplane = 10.0f;
inline constexpr float farplane = 20000.0f;
inline constexpr std::int32_t depthbits = 32;

// Edge of the hero's query cube: one and a half times the far plane.
inline constexpr float queryboxsize = farplane * 1.5f;

// Civilian limit of the running level. Written by each level load and not reset by an
// unload, so it lives outside the scene.
inline std::uint32_t npcmaximum = 0;

// Set to end the message loop before its next pass.
inline std::uint8_t quitflag = 0;

// The configured screen size, set once at start; the float copies feed the projections.
inline std::int32_t screenwidth = 0;
inline std::int32_t screenheight = 0;
inline float fscreenwidth = 0.0f;
inline float fscreenheight = 0.0f;

// The arrow of the window and the one shown while a level loads or the installation
// runs. Loaded at start from "images/static_cursor.cur" and "images/anim_cursor.ani";
// null when a file is missing or unreadable, which shows the system's arrow.
inline platform::CursorHandle staticcursor = nullptr;
inline platform::CursorHandle busycursor = nullptr;

// What the start-up learnt of the wave volume, for the restore at exit.
struct CMCISoundSettings {
    platform::VolumeCaps caps;  // nothing settable until the device has been asked
    bool volumesaved = false;
    int savedvolume = 0;        // percent found at start
};
inline CMCISoundSettings mcisoundsettings;

// Static set-up and tear-down around the entry point, in this order:
// initglobalobjects, initfontglobals, (the run), destroyfontglobals, destroyglobalobjects.
// The tear-down only frees memory: GL objects went with the context at shutdown.

// Constructs the application object, clears the sound record and loads the two cursors
// (paths relative to the working directory).
void initglobalobjects();
// Destroys the application object.
void destroyglobalobjects();
// The configuration record and the font object at their defaults.
void initfontglobals();
// Forgets the font's glyph lists, which were deleted before the context went.
void destroyfontglobals();

// The game view's projection (60 degrees high, the screen's aspect, the near and far
// planes), as a level starts running after the menus or the reader.
void setgameprojection();

// The application object; only between initglobalobjects and destroyglobalobjects.
COGL& application();
