#pragma once
// Resolving the shots fired in a frame.

#include <cstdint>

#include "geometry/geometry.h"

class CScene;
class CAnimModel;

// Resolves the hero's shot when its fired byte is set and clears the byte, then the same
// for every civilian that fired. A hit on a world model or a door queues a hit for the
// next render pass to turn into a decal; a hit on the hero lowers its health and may
// start the heads-up flash.
void dispatchshots(CScene& scene, std::uint32_t tick);

// What a shot met first.
struct CShotHit {
    enum class Kind { none, worldface, doorface, civilian, hero };

    Kind kind = Kind::none;
    float t = 1000000.0f;           // along the shot vector, 0 to 1 once something is hit
    std::int32_t index = -1;        // model, door or civilian
    std::int32_t face = -1;         // triangle of the model's or door's mesh
    CVector3f point;                // where a world or door face was crossed
};

// The nearest of what the camera sees this frame along origin + t vector, t in [0, 1]:
// the faces of the visible leaves' models that take part in collisions, the triangles of
// the listed doors as they stand, the visible civilians' boxes and the hero's ellipsoid,
// in that order, the earlier kept on equal t. Every visible civilian's hit bone is reset,
// and set by its own bone search when its box is crossed; the civilians' and the hero's
// collision shapes are left in ellipsoid form.
CShotHit findshothit(CScene& scene, const CVector3f& origin, const CVector3f& vector);

// One shot of `shooter` (the hero when `byhero`, else a civilian's body): the muzzle
// effects, the hit search, the hit's damage, reaction, hit record or flash, and the alarm
// of the civilians within earshot of the muzzle. A shooter whose current weapon is not one
// it carries resolves nothing; false then.
bool resolveshot(CScene& scene, CAnimModel& shooter, bool byhero, std::uint32_t tick);

// The heads-up flash of a shot that hit the hero, unless one is still showing.
void flashherohit(CScene& scene, std::uint32_t tick);

// The shot reaction of a civilian hit in bone `bone`: the body part by bone number alone.
std::int32_t shotreaction(std::int32_t bone);
