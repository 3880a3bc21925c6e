#pragma once
// What the town holds for the hero's brushes with its armed men: an Uzi and a magazine for it
// lying a few steps ahead of the start. Its rounds wound a townsman without killing him: a hit
// makes him stagger, and a second one while he staggers knocks him out for a while; the
// hero's own Berettas only put him on his guard.

#include "geometry/vector.h"
#include "scene/scene.h"
#include "tools/gamefolder_levelparts.h"

namespace gamefolder {

// Where the Uzi and its magazine lie, on the paving right of the main street's middle.
inline constexpr CVector3f townuzispot{250.0f, 1.0f, -5450.0f};
inline constexpr CVector3f townuzimagazinespot{250.0f, 1.0f, -5250.0f};

// Adds them to `scene`, whose weapon and ammunition templates are already in type order.
void addtownarmed(CScene& scene);

} // namespace gamefolder
