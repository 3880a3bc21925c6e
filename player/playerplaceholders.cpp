// Stand-ins for the hero's input, vitals, use key and locomotion until that work arrives.
// Each does the least the rest of the frame relies on; this file goes when they come.
#include "player/locomotion.h"
#include "player/playercontrol.h"

void updatepressedkeys(CScene&, std::uint32_t, const CVector2i&)
{
    // No key is read: the hero wants no new motion and does not turn.
}

void updateplayerstate(CScene&, std::uint32_t)
{
    // Health and stamina stay as they are; no motion follows another.
}

void pickupworlditems(CScene&, CAnimModel&, std::uint32_t)
{
    // Nothing is picked up and no door is used.
}

void updateplayerlocomotion(CScene&, CAnimModel&, const std::vector<std::uint32_t>&, std::uint32_t)
{
    // The hero stays where the contact correction left it.
}
