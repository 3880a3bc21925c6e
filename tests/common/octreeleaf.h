#pragma once
// Octree leaves built in code. Header only: the collision benchmark compiles the collision
// world's source on its own, without the test support library.

#include <cstdint>
#include <vector>

#include "scene/scene.h"

namespace testsupport {

// A leaf over `box` listing every triangle of the given models and the given doors.
inline COctreeNode makeleaf(const CScene& scene, const CBox& box, const std::vector<std::uint32_t>& models,
                            const std::vector<std::uint32_t>& doors = {})
{
    COctreeNode leaf;
    leaf.box = box;
    for (std::uint32_t m : models) {
        COctreeNode::CModel_Octree_Rep rep;
        rep.modelindex = static_cast<std::int32_t>(m);
        for (std::uint32_t t = 0; t < scene.models_vec[m].model.trifaces_vec.size(); ++t)
            rep.face_indices_vec.push_back(t);
        leaf.model_octree_rep_vec.push_back(rep);
    }
    leaf.scenedoors_index_vec = doors;
    return leaf;
}

} // namespace testsupport
