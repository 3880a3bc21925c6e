#pragma once
#include <cstdint>
#include "render/camera.h"
#include "scene/scene.h"

// Sizes the sky box to the largest cube around the eye that the far plane allows in the
// current view direction and centres it there (reaching h to the sides and above, h / 2
// below). The box is also the far culling volume of the render lists. An eye on its centre
// gives no direction to fit to: the box then takes the size that fits every direction.
void fittocamera(CScene::CSkyBox& skybox, const CCamera& camera);

// Draws the four sides and the top from the one sky texture in white; with fog on, the
// whole sky takes the level's sky-box fog coordinate.
void drawskybox(const CScene::CSkyBox& skybox, const CScene::CAtmosphere::CFog& fog);

// Advances the heads-up flash's blink timing to `tick` and tells whether the overlay shows
// in this frame. Tick differences are unsigned, so the timing holds across the wrap.
bool stephudflash(CScene::CHUDflash& flash, std::uint32_t tick);

// stephudflash, then, when the overlay shows, the flash texture over the whole screen
// (fscreenwidth x fscreenheight) in the screen-space projection. A flash whose texture the
// level does not have keeps its timing and draws nothing.
void drawhudflash(CScene::CHUDflash& flash, std::uint32_t tick);
