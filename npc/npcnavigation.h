#pragma once
// A civilian's navigation, the first of its updates in every frame.

#include <cstdint>

class CScene;
class CNPC;

// Nothing for a dead or alerted civilian. A walker that has stood longer than its walk wait
// starts a walk toward a random neighbour cell and gets its path; every walker then keeps its
// path clear of the hero and the civilians within 200 units (bypass or cut), and while its
// legs move advances along the path and faces the next cell. Last, any civilian may turn its
// head toward the hero. `npc` is an element of the scene's civilian list.
void updatenpcnavigation(CScene& scene, CNPC& npc, std::uint32_t now);
