#pragma once
#include <cstdint>

#include "geometry/quaternion.h"

class CAnimModel;

// The per-frame root update of a character, before its bone walk: switches the root bone
// to the legs slot's motion once its current one ran out, turns the heading by 45 degrees
// when a turn motion ends, samples the root (rotation under the heading, root motion turned
// into `rootdisplacement`), sets the collision switch and marker flags and the upper-body
// corrections, and refits the collision ellipsoid and main box to the posture's pose
// helpers (the stand-up box too while rising from a squat). With `player` set (the hero)
// `camerarotation` turns with his turns and goes back to the identity when he starts to
// move.
void updaterootbone(CAnimModel& character, std::uint32_t tick, CQuaternion& camerarotation, bool player);

// Whether the motion turns the heading by 45 degrees when it ends (standing, hanging, crawling).
bool isturnmotion(std::int32_t id);
