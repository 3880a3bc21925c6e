#pragma once
// The steps of the render pass (COGL::renderscene), for whoever watches it.

#include <cstdint>

class COGL;

// In the order one pass takes them.
enum class RenderStep : std::uint8_t {
    world,            // the visible world models and items
    modelhits,        // a visible model's queued hits become decals
    doorhits,         // a visible door's queued hits become decals
    doorupdate,       // a visible door turns
    doorrender,       // and is drawn with its decals
    decalupdate,      // a visible model's decals age
    decalrender,      // and are drawn
    emitters,         // a visible model's emitters feed the scene billboards
    scenebillboards,  // the scene billboards move and are drawn
    modelbillboards,  // a visible model's own billboards move and are drawn
    skybox,
    civilian,         // a visible civilian and what it carries, blended
    hero,             // the hero and what it carries, blended
    hud,              // the heads-up display
    glerror,          // the pass's GL error check
};

// Called as each step begins, with the index of the world model, door or civilian it
// works on (0 for the steps that have none). Null in the game: tests watch a pass with it.
inline void (*renderpasswatch)(RenderStep step, std::uint32_t index) = nullptr;

// The game frame's drawing: both buffers cleared, the opaque pass (alpha test passing 0.5 and
// more, no blending), the translucent pass (passing below 0.5, blended), then blending and the
// alpha test off. Each pass leaves out the draws none of whose fragments it can pass unless
// that is switched off (setskipdraws): the picture is the same either way.
void rendergamepasses(COGL& app, std::uint32_t tick);
