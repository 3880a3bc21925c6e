#pragma once
// The civilians' life of one game frame.

#include <cstdint>
#include <vector>

class CScene;

// Empties the scene's visible-civilian list, then for every civilian: navigation, the view
// test (a civilian in view is listed and its last-seen tick set), behaviour, root update,
// ground collision, bones and, when listed, its draw data. `nodes` is the frame's octree
// leaves near the hero.
void updatenpcs(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes);
