#pragma once
// The hero's locomotion: one motion family per frame against the world near it.

#include <cstdint>
#include <vector>

class CScene;
class CAnimModel;

// Moves `hero` by the family of its wanted leg motion against the world triangles and
// doors of `nodes` (the frame's octree leaves near it): falls, jumps, ledges, climbs and
// crawls, fall damage and the follow-up motions the world forces. Runs after the contact
// correction and the use key, before the pose and camera.
void updateplayerlocomotion(CScene& scene, CAnimModel& hero, const std::vector<std::uint32_t>& nodes,
                            std::uint32_t tick);
