#pragma once
#include <cstdint>

class CScene;

// Ends a pause (the menu or the letters reader) of `pause` ms: moves forward by it every
// time stamp that would otherwise make the level jump by the pause when it runs again.
// These are the track start times of the motion each bone plays, of the hero and of every
// civilian (a track not yet started keeps its 0); the hero's jump and fall clocks, last
// turn and vitals tick; each civilian's last-seen tick, walk-wait start, time of death,
// time of alarm, reaction start, head-turn start and, while its idle changer is active,
// the last change of every idle rule; the scene billboards' start times and, where they
// animate, their texture-matrix, flip-book and path stamps; and the last step of every
// door in the visible-door list, once per door however often it is listed. Everything
// else keeps running through the pause. Sums wrap as unsigned 32-bit tick counts.
void pauseshift(CScene& scene, std::uint32_t pause);
