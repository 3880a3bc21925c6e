#pragma once
// A small level of its own for play tests that want a plain block before the hero: open grass,
// the sample hero and blocks standing on it, written as the sample levels are.

#include <string>
#include <vector>

#include "tools/gamefolder.h"

namespace testsupport {

// A block of the level: its top's height over the grass, and where its south face (towards
// -z) runs, from x0 to x1 at z, its top `depth` deep north of it.
struct LevelBlock {
    float top, x0, x1, z, depth;
};

// The level file of a level named `name`: a grass floor 6000 across at height 0 round the
// origin, the blocks in brick, and a gold bar lying far to the north-west (a level with
// no valuable left is finished); the hero stands at the origin facing +z.
gamefolder::GameFile blocklevel(const std::string& name, const std::vector<LevelBlock>& blocks);

} // namespace testsupport
