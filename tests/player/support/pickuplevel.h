#pragma once
// A small level for the pickup tests: two octree nodes and templates of every kind, each
// with its own HUD texture, and placements added to a node as a test needs them.

#include <cstdint>
#include <string>
#include <vector>

#include "player/itemkinds.h"
#include "scene/scene.h"

namespace pickuptest {

// HUD textures of the templates: weapon type t 100 + t, ammunition template i 200 + i,
// backpack template i 300 + i (its mesh's texture 310 + i), small health pack template i
// 400 + i, the letter template 500, valuable template i 600 + i. Weapon meshes have texture
// 70 + type.
//
// Weapon templates for types 0 to 3 (none for 4): 10 packs at most ("*MAX_AMMU"), damage
// 20.9, interval 300.7, motion ids 1 to 10 in template order. Ammunition templates: types
// 0, 3, 0, 1 (none for 2). Backpack 0: 10 packs, 5 small health packs, 3000 worth; backpack
// 1: 100 packs, 50 small health packs, 1000000 worth. Small health pack 0: 4 loose,
// 1: 100. Valuable 0: 5000, 1: 100.
CScene level();

// A placement of `kind` appended to its vector and listed at the end of node `node`'s list.
std::size_t place(CScene& scene, std::int32_t kind, std::size_t node, std::int32_t templ = 0);

// Weapons of the given template with `ammunition` loaded; the placement's own type is the
// template's unless `type` says otherwise.
std::size_t placeweapon(CScene& scene, std::int32_t templ, std::int32_t ammunition, std::size_t node = 0,
                        std::int32_t type = -1);

// "code count icon @start" of each notice, in order.
std::vector<std::string> notices(const CScene& scene);

// Every placement of every kind is the entry its node names at its slot, and the nodes list
// nothing else.
void expectlisted(const CScene& scene);

}  // namespace pickuptest
