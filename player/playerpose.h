#pragma once
#include <cstdint>
#include <vector>

#include "geometry/vector.h"

class CScene;

// The hero's pose, attachments, light and camera of one game frame, run right after
// locomotion has placed the hero. In order: the bone pose, the aiming box, the hero's
// light, skinning, the carried weapons and backpacks, the fixed viewpoint, the camera
// faces (not while on a fixed viewpoint), the camera and its view and frustum, the visible
// leaves culled from `nodes` (the frame's leaves near the hero), the eight visible lists,
// and last the sniper zones. `cursor` is the cursor position the frame driver read.
void updateplayerposeandcamera(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes,
                               const CVector2i& cursor);

// Refills the eight visible lists (six item kinds, lights, doors) from the camera's
// visible leaves in leaf order; an index listed by several leaves is listed as often.
void rebuildvisiblelists(CScene& scene);

// The hero's bones from the root, with the right button steering the head.
void poseherobones(CScene& scene, std::uint32_t tick, bool rightbutton, const CVector2i& cursor);

// The hero's nearestlight_index for this frame, -1 for none.
void choosenearestlight(CScene& scene);
// The hero's skinnedverts_vec from the posed bones.
void skinhero(CScene& scene);
// The carried weapons' turned axis points, their placement and the hero's shots.
void updateheroweapons(CScene& scene, std::uint32_t tick);
// The carried backpacks' turned axis points, placement and lighting.
void updateherobackpacks(CScene& scene);
// The sniper zones' hits on the hero: each zone the hero stands strictly inside hits once more than its interval has passed since its last hit.
void updatesnipeboxes(CScene& scene, std::uint32_t tick);
