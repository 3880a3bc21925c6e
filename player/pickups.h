#pragma once
// The hero's pickups: each kind of world item taken into what he carries, the heads-up
// notice every pickup leaves, and the removal of a taken placement from the world.
//
// The use key calls the take functions with the placement's index in its kind's vector and
// its position in the kind's visible list, or -1 when it does not know it (a squat pickup):
// the list is then searched for the placement. An item that does not fit stays in the
// world unchanged, without a notice. Capacities are strict: a limit L admits L - 1. Counts
// and limits are unsigned 32-bit values compared without wrapping.

#include <cstdint>

class CScene;

// Notice codes beside the item kinds' own: a backpack, small health packs, a letter,
// valuables, then ammunition and weapons by weapon type (0 to 4).
inline constexpr std::int32_t noticecode_backpack = 2;
inline constexpr std::int32_t noticecode_smallhealthpacks = 4;
inline constexpr std::int32_t noticecode_letter = 5;
inline constexpr std::int32_t noticecode_valuables = 6;
inline constexpr std::int32_t noticecode_ammunition = 7;
inline constexpr std::int32_t noticecode_weapon = 12;

// A weapon: a new type becomes a carried, current weapon built from its template, also when
// a pack slot of the type was carried (its packs stay). A second weapon of an owned type
// gives its loaded ammunition as one pack and stays in the world, empty. The weapon type
// is the template's.
void takeworldweapon(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick);

// A backpack: the first one is carried, with the loose small health packs counted into it
// as well; its contents go to the weapons of their types. A later one stays in the world
// and gives up what fits: contents, and its small health packs into the carried backpack.
void takeworldbackpack(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick);

// An ammunition pack, as a spare pack of the weapon of its type (a pack slot is made for a
// type not carried yet).
void takeworldammunitionpack(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick);

// A small health pack, into the carried backpack or loose.
void takeworldsmallhealthpack(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick);

// A letter, always: it becomes the current letter and the reader opens on it.
void takeworldletter(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick);

// A valuable, its worth added to the total collected.
void takeworldvaluable(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick);

// Whether taking placement `placement` of item kind `kind` now would give the hero anything:
// the item leaves the world, or a second gun or backpack gives up some of what it holds. An
// empty second gun, or an item that does not fit, gives nothing.
bool itemwouldbetaken(const CScene& scene, std::int32_t kind, std::int32_t placement);

// Adds `amount` to the notice of `code` and renews it, or appends a new notice with `icon`
// (a GL texture name). An amount of 0 still renews or makes the notice.
void noteitempicked(CScene& scene, std::int32_t code, std::int32_t amount, std::uint32_t icon, std::uint32_t tick);

// Takes placement `placement` of item kind `kind` (itemkinds.h) out of the world: out of
// its octree node's list, the later placements moved down one place with their node
// entries renumbered, and out of the kind's visible list (the entry at `visible`, or the
// first naming it when `visible` is negative). No octree node is rebuilt.
void removeworlditem(CScene& scene, std::int32_t kind, std::int32_t placement, std::int32_t visible);

// The same removal copying every later placement down, its mesh rebuilt: the plain form,
// kept to check and measure removeworlditem against.
void removeworlditemcopying(CScene& scene, std::int32_t kind, std::int32_t placement, std::int32_t visible);
