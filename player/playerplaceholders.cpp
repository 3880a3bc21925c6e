// Stand-ins for the hero's input, vitals and use key until that work arrives.
// Each does the least the rest of the frame relies on; this file goes when they come.
#include "player/civiliansinway.h"
#include "player/playercontrol.h"

void updatepressedkeys(CScene&, std::uint32_t, const CVector2i&)
{
    // No key is read: the hero wants no new motion and does not turn.
}

void updateplayerstate(CScene& scene, std::uint32_t)
{
    // Health and stamina stay as they are; no motion follows another. No civilian stays in
    // the hero's cell from one frame to the next.
    clearplayercell(scene, ClearMode::perframe);
}

void pickupworlditems(CScene&, CAnimModel&, std::uint32_t)
{
    // Nothing is picked up and no door is used.
}
