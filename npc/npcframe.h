#pragma once
// The steps of one civilian's frame that the frame loop (npc/npcupdate.h) runs in order.

#include <cstdint>
#include <vector>

class CNPC;
class CScene;
struct CModelEx;

// What every civilian of one frame shares: the live right button (which a civilian's bones
// ignore) and the world objects an armed civilian's line of fire is tested against.
struct CNPCFrameShared {
    bool rightbutton = false;
    const std::vector<const CModelEx*>* blocking = nullptr;
};

// The world objects of `nodes` that can block a line of fire: collision-tested, not
// liquid, neither the node nor the object wholly outside the sky-box cube; as indices into
// models_vec, once per listing node. Fills `out` after emptying it (its storage is kept).
void gatherblockingmodels(const CScene& scene, const std::vector<std::uint32_t>& nodes,
                          std::vector<std::uint32_t>& out);

// Moves the civilian by its root displacement against the world and settles it on the
// ground; stops it where it cannot go on and marks it for removal with nothing below.
// Does nothing for the dead or alerted.
void npccollisionresponse(CScene& scene, CNPC& npc, const std::vector<std::uint32_t>& nodes);

// Poses the civilian: bones (staring head, no mouse), light choice, skinning, the carried
// weapons' and backpacks' axes and their per-frame updates.
void updatenpcbones(CScene& scene, CNPC& npc, std::uint32_t tick, const CNPCFrameShared& shared);
