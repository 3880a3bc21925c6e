#pragma once
// The update chain of a game frame: everything that moves the running level in one frame,
// before it is drawn.

#include <cstdint>
#include <vector>

#include "geometry/vector.h"

class CScene;

// The chain in its fixed order: input, vitals, the hero's root, the look direction of a
// level's first frame, the octree leaves near the hero (appended to `nodes`, which the
// later steps share), civilian removal, contact correction, use key, locomotion, pose and
// camera, the movement and item hints, the hero's draw data, the sky box around the eye,
// civilians, shots, spawning, and the frame's render lists. `cursor` is the cursor position
// read this frame.
void updategameworld(CScene& scene, std::uint32_t tick, const CVector2i& cursor, std::vector<std::uint32_t>& nodes);

// While the camera has no look direction yet (a level's first game frame) it takes the
// third semi-axis of the hero's ellipsoid, made unit length when longer than 0.00001.
void setinitiallook(CScene& scene);
