#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/sightline.h"

class CScene;
struct CVector3f;

// The camera's preparation steps of every game frame, on the scene's hero and camera.
// `nodes` is the frame's list of octree leaves near the hero.

// While the hero aims its current weapon with the mouse, a box along the aiming arm that
// reaches a world triangle (doors do not count) cancels the aim: the weapon turns busy,
// stops following the mouse, blends back from its pitch from `tick` on, and the cursor
// goes to the middle of the screen.
void updatetargetingcamera(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes);

// The idle follow camera takes a fixed viewpoint (mode 3): once `fixedcamdelay` ms have
// passed since the idle time started with the right button up, the first camera point of
// the last frame's visible leaves within 1000 units of the hero with no collision-tested
// face between it and his head becomes the eye, looking at the hero's torso. The idle time
// starts with the level's first frame and again whenever the fixed view ends; it ends when
// the hero walks away from the point it looks at or a face comes between the eye and his
// head. Holding the right button in mode 3 restarts the idle time. Head look and aiming are
// left alone.
void updatefixedcamera(CScene& scene, bool rightbutton, std::uint32_t tick);

// Refills the camera's face list with the triangles of collision-tested world models and
// doors in `nodes` whose boxes reach the cube around the hero's head (the follow reach and
// the eye's clearance every way), each triangle once.
void collectcamerafaces(CScene& scene, const std::vector<std::uint32_t>& nodes);

// The fixed view's line of sight is `sightblocked` (geometry/sightline.h): the game's one test
// of a line against the faces it collides with. The same answer from every triangle of every
// collision-tested model and door, none passed over by a box, each counted in `facesread`:
bool sightblockedeveryface(const CScene& scene, const CVector3f& a, const CVector3f& b,
                           std::size_t* facesread = nullptr);
