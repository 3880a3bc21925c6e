#pragma once
#include <array>
#include <cstdint>

#include "geometry/quaternion.h"
#include "geometry/vector.h"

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

// The pose fit of a posture: its six pose helpers turned by `rotation`, the box axes they span
// (across from 3 to 2, up from 1 to 0, forward from 5 to 4, full length) and the centre offset
// (half the turned helpers' sum) the collision ellipsoid and the main box are fitted round.
struct PoseFit {
    std::array<CVector3f, 6> turned;
    std::array<CVector3f, 3> axes;
    CVector3f centreoffset;
};
PoseFit fitpose(const std::array<CVector3f, 6>& helpers, const CQuaternion& rotation);

// Fits the collision ellipsoid and the main box to a pose fit, centred at position plus the
// centre offset (the fit's when `newcentre`). Gives the ellipsoid's world extents.
std::array<float, 3> placecollvolumes(CAnimModel& character, const PoseFit& fit, bool newcentre);
