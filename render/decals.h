#pragma once
#include <cstdint>
#include <vector>
#include "scene/itemtemplates.h"
#include "scene/worldrecords.h"

// Turns every hit queued on `object` into a decal on its mesh, in queue order, with the
// decal look of the weapon each hit names in `worldweapons`, and empties the queue. A hit
// naming no weapon of the list or no triangle of the mesh leaves no decal.
void adddecalsfromhits(CModelEx& object, const std::vector<CWeaponProperties>& worldweapons, std::uint32_t now);
