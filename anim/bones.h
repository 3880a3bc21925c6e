#pragma once
#include <cstdint>

#include "geometry/vector.h"

class CAnimModel;
struct CCamera;

// The right button and cursor the hero's head look reads, and whose head it is.
struct CBoneWalkInput {
    bool rightbutton = false;                       // held this frame
    CVector2i cursor;                               // window pixels, read at the start of the frame
    std::int32_t weaponstate = -2;                  // a civilian's weapon sequence state (its aim state)
    bool player = false;                            // the hero: mouse look, camera and aim state of his own
    bool headsupplied = false;                      // a civilian's staring wrote bone 32's rotation this frame
};

// The character's pose of one frame, walked from the root in child order: each bone but
// the root switches to its group's slot motion once its current one ran out (the root only
// on its switch request), samples its tracks at `now`, takes the aim and correction
// overlays and the heading, and is placed from its parent. Bone 32 follows the head look
// of the hero or a civilian's staring. A bone whose motion index is out of range keeps its
// own and its subtree's last pose. The camera's mode and orbit rotation belong to the look.
void updatebones(CAnimModel& character, std::uint32_t now, const CBoneWalkInput& input, CCamera& camera);
