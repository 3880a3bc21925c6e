// The civilians' frame loop, their view test and the list of world objects that block a
// line of fire.
#include "npc/npcframe.h"

#include <cstddef>

#include "anim/rootbone.h"
#include "geometry/box.h"
#include "geometry/octreequery.h"
#include "npc/npcbehaviour.h"
#include "npc/npcnavigation.h"
#include "npc/npcupdate.h"
#include "platform/platform.h"
#include "render/characterdraw.h"
#include "scene/scene.h"

namespace {

// Kept from frame to frame so that a frame allocates nothing once the lists have grown.
struct FrameScratch {
    std::vector<std::uint32_t> blockingindices;
    std::vector<const CModelEx*> blocking;
};

FrameScratch& scratch()
{
    thread_local FrameScratch s;
    return s;
}

}  // namespace

void gatherblockingmodels(const CScene& scene, const std::vector<std::uint32_t>& nodes,
                          std::vector<std::uint32_t>& out)
{
    out.clear();
    const CBox& sky = scene.skybox.cube;
    for (std::uint32_t n : nodes) {
        const COctreeNode& node = scene.octreenodes_vec[n];
        if (boxoutsidevolume(sky, node.box))
            continue;
        for (const COctreeNode::CModel_Octree_Rep& rep : node.model_octree_rep_vec) {
            const CModelEx& model = scene.models_vec[static_cast<std::size_t>(rep.modelindex)];
            if (model.colltest != 0 && model.isliquid == 0 && !boxoutsidevolume(sky, model.modelbox))
                out.push_back(static_cast<std::uint32_t>(rep.modelindex));
        }
    }
}

void updatenpcs(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes)
{
    scene.visiblenpcs_vec.clear();

    // The blocking list depends only on the nodes and the sky-box cube, neither of which a
    // civilian's steps change: one list serves every civilian of the frame.
    FrameScratch& s = scratch();
    gatherblockingmodels(scene, nodes, s.blockingindices);
    s.blocking.clear();
    for (std::uint32_t index : s.blockingindices)
        s.blocking.push_back(&scene.models_vec[index]);
    CNPCFrameShared shared;
    shared.rightbutton = platform::keydown(platform::key_mouseright);
    shared.blocking = &s.blocking;

    // The count is read again for every civilian: a step may add or remove some. The
    // reference is taken again after the steps that might, so that it never dangles.
    for (std::size_t i = 0; i < scene.NPCs_vec.size(); ++i) {
        updatenpcnavigation(scene, scene.NPCs_vec[i], tick);
        if (i >= scene.NPCs_vec.size())
            break;
        CNPC& seen = scene.NPCs_vec[i];
        const bool inview = !boxoutsideplanes(scene.camera.frustumplanes, seen.animmodel.mainbox);
        if (inview) {
            scene.visiblenpcs_vec.push_back(static_cast<std::uint32_t>(i));
            seen.lastseentime = tick;
        }
        updatenpcbehaviour(scene, seen, tick, nodes);
        if (i >= scene.NPCs_vec.size())
            break;
        CNPC& npc = scene.NPCs_vec[i];
        // A civilian's turn must never swing the hero's view: it gets a copy to turn.
        CQuaternion viewturn = scene.camera.orbitrotation;
        updaterootbone(npc.animmodel, tick, viewturn, false);
        npccollisionresponse(scene, npc, nodes);
        updatenpcbones(scene, npc, tick, shared);
        if (inview)
            buildrenderdata(npc.animmodel, scene.lightobjects_vec, scene.sceneambient);
    }
}
