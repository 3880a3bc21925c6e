#pragma once
// A civilian's way through the world grid: starting walks, following and reshaping the
// path, and turning its head toward the hero.

#include <cstdint>

class CScene;
class CNPC;

// One frame of the civilian's navigation; does nothing for the dead or alerted.
void updatenpcnavigation(CScene& scene, CNPC& npc, std::uint32_t tick);
