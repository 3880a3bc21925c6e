#pragma once
#include <cstdint>
#include <vector>
#include "geometry/geometry.h"

// One node of the world octree (node 0 is the root). Everything a leaf holds is named by
// index into the scene's vectors, so the tree survives copies of the scene.
struct COctreeNode {
    // The triangles of one world model that lie inside the node.
    struct CModel_Octree_Rep {
        std::int32_t modelindex = -1;                  // into models_vec
        std::vector<std::uint32_t> face_indices_vec;   // into that model's trifaces_vec

        friend bool operator==(const CModel_Octree_Rep&, const CModel_Octree_Rep&) = default;
    };

    std::uint32_t nodeindex = 0;                       // own index in octreenodes_vec
    std::vector<CModel_Octree_Rep> model_octree_rep_vec;
    std::vector<std::uint32_t> childnodes_vec;         // empty for a leaf
    std::vector<std::uint32_t> worldaccess_weapons_index_vec;
    std::vector<std::uint32_t> worldaccess_backpacks_index_vec;
    std::vector<std::uint32_t> worldaccess_ammunitionpacks_index_vec;
    std::vector<std::uint32_t> worldaccess_smallhealthpacks_index_vec;
    std::vector<std::uint32_t> worldaccess_letters_index_vec;
    std::vector<std::uint32_t> worldaccess_valuables_index_vec;
    std::vector<std::uint32_t> worldlights_index_vec;  // into lightobjects_vec
    std::vector<std::uint32_t> scenedoors_index_vec;   // into scenedoors
    std::vector<std::uint32_t> auxcams_index_vec;      // into auxcams_vec
    CBox box;                                          // the node's cube

    bool isleaf() const { return childnodes_vec.empty(); }

    friend bool operator==(const COctreeNode&, const COctreeNode&) = default;
};
