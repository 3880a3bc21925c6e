#pragma once
// A civilian's behaviour and motion choice: foot cycles, idle changes, alert, reactions,
// cover, death and fade-out.

#include <cstdint>
#include <vector>

class CScene;
class CNPC;

// One frame of the civilian's behaviour. `nodes` is the frame's octree leaves near the hero.
void updatenpcbehaviour(CScene& scene, CNPC& npc, std::uint32_t tick, const std::vector<std::uint32_t>& nodes);
