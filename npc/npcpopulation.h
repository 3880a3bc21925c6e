#pragma once
// Civilians coming and going around the hero.

#include <cstddef>
#include <cstdint>
#include <vector>

class CScene;

// Erases every civilian marked for removal, or whose main box lies wholly outside the
// scene's query box, or whose lifetime has passed since it was last seen. Runs right
// after the query box is rebuilt.
void removenpcs(CScene& scene, std::uint32_t tick);

// Spawns civilians from the templates on free grid cells ahead of the camera while fewer
// are alive than this frame's random target (at most the level's civilian limit), and
// settles each on the ground. `nodes` is the frame's octree leaves near the hero.
void spawnnpcs(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes);

// Takes civilian `npc` out of the level; the later ones move down one place, keeping order.
void erasenpc(CScene& scene, std::size_t npc);
