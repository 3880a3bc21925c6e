#pragma once
// The blocks of a civilian's behaviour step: the entry snapshot its blocks test, the
// reaction tables of armed and plain civilians, the fade-out and the death.

#include <array>
#include <cstdint>
#include <vector>

#include "anim/animmodelaccess.h"

class CScene;
class CNPC;
class CAnimModel;

// The four wanted-motion slots (legs, torso, arms, head) and the finished byte of the
// motion each group's first bone plays, taken once at the start of the step: every block
// tests these, never the live slots it may just have written.
struct NpcSnapshot {
    std::array<std::int32_t, 4> slots{};
    std::array<std::uint8_t, 4> finished{};

    std::int32_t legs() const { return slots[0]; }
    bool legsfinished() const { return finished[0] != 0; }
};

NpcSnapshot takenpcsnapshot(const CAnimModel& character);

// F set and more than `limit` ms (unsigned difference) since `since`.
bool npctimedout(const NpcSnapshot& snap, std::uint32_t now, std::uint32_t since, std::uint32_t limit);

// The reaction table of an armed civilian (its request and activity select the table, the
// legs motion of the snapshot the row). Leaves the request for the caller to clear.
void armedreactions(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                    const NpcSnapshot& snap);

// The reaction table of a plain civilian; clears the request.
void plainreactions(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                    const NpcSnapshot& snap);

// A dead civilian's body stays opaque for its body delay, then fades; once nearly
// transparent it is marked for removal.
void fadenpc(CNPC& npc, std::uint32_t now);

// Last block of every step: holds the death pose, ends the death motion, or kills a
// civilian whose health fell below 1 (counting the hero's kills and dropping the weapon).
void npcdeathcheck(CScene& scene, CNPC& npc, std::uint32_t now, const std::vector<std::uint32_t>& nodes,
                   const NpcSnapshot& snap);

// An armed civilian's weapon and its packs become items lying where it died.
void dropnpcweapon(CScene& scene, CNPC& npc, const std::vector<std::uint32_t>& nodes);

// Puts the civilian's arms and head back from the aim: bones 12-20, 22-30, the head's tilt
// bone and 32 lose their aim overlay, the weapon its aim rotations and pitch.
void releasenpcaim(CAnimModel& character, CAnimModelAccess::CWeapon& weapon);

// The alert score of an armed civilian with the hero near: the kills so far, the hero in
// front, his noise and his drawn weapon.
float npcalertscore(const CScene& scene, const CNPC& npc);

// With the hero within 2000 units, one draw in 100 / score (truncated) puts the civilian
// on guard.
void npcalert(const CScene& scene, CNPC& npc, std::uint32_t now);

// 100 / score truncated, the score capped at 100: one draw in this many alerts.
std::int32_t npcalertodds(float score);
