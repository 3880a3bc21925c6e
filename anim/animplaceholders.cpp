// Stand-ins for the skeletal animation steps the frame driver calls before that work
// arrives. Each does the least its callers rely on; this file goes when they come.
#include "anim/animmodel.h"
#include "anim/rootbone.h"

void updaterootbone(CAnimModel& character, std::uint32_t, CQuaternion&, bool)
{
    // The root keeps its motion and pose; only the ellipsoid's centre follows the position,
    // where every root update leaves it.
    character.collsphere.centre = character.position + character.centreoffset;
}
