#pragma once
// Parts of levels built in code that tests of several folders put together.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "render/door.h"

namespace testsupport {

// Every image the sample floor level names: its textures and the hero's letter buttons.
std::vector<std::string> floorlevelimages();

// A door whose object is the box mesh "door" of edge lengths `size` about `centre` on
// texture `texid`, with its culling box; its turning vertices are the mesh's.
CPhyscAnimModel_Door boxdoor(const CVector3f& centre, const CVector3f& size, std::uint32_t texid);

} // namespace testsupport
