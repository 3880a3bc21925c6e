#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "geometry/box.h"
#include "scene/scene.h"

// The gathering both the contact correction and the sweeps start from: every triangle that
// the listed nodes hold for the collision-enabled world models and doors whose boxes meet
// `volume`, in list order, the node's models before its doors. A triangle listed by several
// nodes is visited once per node. visit(model, modelindex, isdoor, triangle).
template <class Visit>
void forcollisiontriangles(const CScene& scene, const CBox& volume, const std::vector<std::uint32_t>& nodes,
                           Visit&& visit)
{
    for (std::uint32_t nodeindex : nodes) {
        const COctreeNode& node = scene.octreenodes_vec[nodeindex];
        if (volume.outsideplanes(node.box))
            continue;
        for (const COctreeNode::CModel_Octree_Rep& rep : node.model_octree_rep_vec) {
            const CModelEx& model = scene.models_vec[static_cast<std::size_t>(rep.modelindex)];
            if (model.colltest == 0 || volume.outsideplanes(model.modelbox))
                continue;
            for (std::uint32_t t : rep.face_indices_vec)
                visit(model, rep.modelindex, false, t);
        }
        // Doors list no faces: all of a door's triangles count.
        for (std::uint32_t door : node.scenedoors_index_vec) {
            const CModelEx& model = scene.scenedoors[door].modelex;
            if (model.colltest == 0 || volume.outsideplanes(model.modelbox))
                continue;
            const std::size_t count = model.model.trifaces_vec.size();
            for (std::size_t t = 0; t < count; ++t)
                visit(model, static_cast<std::int32_t>(door), true, static_cast<std::uint32_t>(t));
        }
    }
}
