#pragma once
// The six kinds of world item, numbered as the pending squat pickup and the removal name
// them (the order of the scene's placement vectors), with the octree-node list and the
// visible list that name each kind's placements.

#include <array>
#include <cstdint>
#include <vector>

#include "scene/scene.h"

enum ItemKind : std::int32_t {
    itemkind_weapon = 1,
    itemkind_backpack,
    itemkind_ammunitionpack,
    itemkind_smallhealthpack,
    itemkind_letter,
    itemkind_valuable,
};

// A list of every octree node and the per-frame list gathered from the visible leaves.
struct NodeAndVisibleList {
    std::vector<std::uint32_t> COctreeNode::*nodelist;
    std::vector<std::uint32_t> CScene::*visiblelist;
};

// Entry kind - 1 for each item kind.
inline constexpr std::array<NodeAndVisibleList, 6> itemkindlists = {{
    {&COctreeNode::worldaccess_weapons_index_vec, &CScene::visibleweapons_vec},
    {&COctreeNode::worldaccess_backpacks_index_vec, &CScene::visiblebackpacks_vec},
    {&COctreeNode::worldaccess_ammunitionpacks_index_vec, &CScene::visibleammunitionpacks_vec},
    {&COctreeNode::worldaccess_smallhealthpacks_index_vec, &CScene::visiblesmallhealthpacks_vec},
    {&COctreeNode::worldaccess_letters_index_vec, &CScene::visibleletters_vec},
    {&COctreeNode::worldaccess_valuables_index_vec, &CScene::visiblevaluables_vec},
}};

inline constexpr bool isitemkind(std::int32_t kind) { return kind >= itemkind_weapon && kind <= itemkind_valuable; }

// The lists of a kind; `kind` must be one of the six.
inline constexpr const NodeAndVisibleList& itemkindlist(std::int32_t kind)
{
    return itemkindlists[static_cast<std::size_t>(kind - itemkind_weapon)];
}

// Calls `visit` with the placement vector of `kind` (one of the six) in `world` (a
// CScene::CWorldAccess, const or not) and gives back what it returns.
template <class World, class Visit>
decltype(auto) visitplacements(World& world, std::int32_t kind, Visit&& visit)
{
    switch (kind) {
    case itemkind_weapon:
        return visit(world.weapons_vec);
    case itemkind_backpack:
        return visit(world.backpacks_vec);
    case itemkind_ammunitionpack:
        return visit(world.ammunitionpacks_vec);
    case itemkind_smallhealthpack:
        return visit(world.smallhealthpacks_vec);
    case itemkind_letter:
        return visit(world.letters_vec);
    default:
        return visit(world.valuables_vec);
    }
}
