#pragma once
// The hero's input, vitals and use key: the first steps of every game frame's chain.

#include <cstdint>
#include <optional>

#include "geometry/vector.h"

class CScene;
class CAnimModel;

// Reads the keyboard into the hero's pressed key names and runs its motion rules on them,
// hands the mouse buttons to the current weapon, and turns the hero by mouse look,
// re-centring the cursor. `cursor` is the position the frame driver read this frame.
void updatepressedkeys(CScene& scene, std::uint32_t tick, const CVector2i& cursor);

// The hero's vitals (death below 1 health, the stamina and health ramps), the follow-up
// motions of finished motions, a pending squat-to-pick pickup at its pick key, and
// civilians moved off the hero's landing cell.
void updateplayerstate(CScene& scene, std::uint32_t tick);

// The use key: takes a visible world item near `hero` at once, or starts the squat-to-pick
// motion for a low one, or works a door in reach.
void pickupworlditems(CScene& scene, CAnimModel& hero, std::uint32_t tick);

// A world item the use key would take this frame: its kind (an ItemKind), its placement, its
// place in the kind's visible list, its template and where it lies.
struct ItemInReach {
    std::int32_t kind = 0;
    std::int32_t placement = -1;
    std::int32_t visibleindex = -1;
    std::int32_t templateindex = 0;
    CVector3f position;
};

// The first visible item within `hero`'s reach while his motion lets him use it, if any.
std::optional<ItemInReach> itemwithinreach(const CScene& scene, const CAnimModel& hero);

// The item a press of the use key would take now: the first within reach, while taking it
// would give him something (an empty second gun lies within reach and gives nothing).
std::optional<ItemInReach> itemtotake(const CScene& scene, const CAnimModel& hero);
