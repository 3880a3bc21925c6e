#pragma once
// The town's quiet yard: a walled close north-west of the square, off the main street, where
// people stand about a well and stroll out of the armed townsfolk's line of fire.

#include "scene/scene.h"
#include "tools/gamefolder_levelparts.h"

namespace gamefolder {

// The close's inner floor plan: 1700 units square, so that no line of fire from inside it
// (the shortest gun carries 2500) ends before a wall. Its gate is in the middle of the south
// wall, wide enough to pass one who stands in it, with a screen wall inside it; the well
// stands in the middle.
inline constexpr float townyardwest = -2400.0f;
inline constexpr float townyardeast = -700.0f;
inline constexpr float townyardsouth = 3500.0f;
inline constexpr float townyardnorth = 5200.0f;
inline constexpr float townyardgatex = (townyardwest + townyardeast) * 0.5f;
inline constexpr float townyardgatehalf = 350.0f;
// The screen wall's south face and its half length.
inline constexpr float townyardscreensouth = 3700.0f;
inline constexpr float townyardscreenhalf = 500.0f;

// Adds the close's walls, screen and well to `scene` as world objects (before its hangable
// ledges and octree are made).
void addtownyard(CScene& scene, TextureTable& tex, const Lighting& light);

// The town's clips and shell boxes hold a couple of rounds: an armed townsman who fires is
// soon seen to reload.
void shorttownclips(CScene& scene);

} // namespace gamefolder
