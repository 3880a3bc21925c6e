#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "geometry/geometry.h"
#include "gui/guiengine.h"
#include "scene/scene.h"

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

    COGL() = default;
    COGL(const COGL&) = delete;
    COGL& operator=(const COGL&) = delete;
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
