#pragma once
// The sample game's civilians: five kinds on the hero's skeleton (the child smaller), each
// with a body in its own bright colour, the motions the civilians' behaviour plays and idle
// rules on the three standing activities.

#include <cstdint>
#include <vector>

#include "geometry/vector.h"
#include "npc/npc.h"
#include "tools/samplehero.h"

namespace samplecivilians {

// Kinds in the order of the civilians' kind numbers.
enum Kind : std::int32_t { old_man, old_woman, young_man, young_woman, child, kindcount };

// The clothes' colour of a kind: saturated and far apart, so a screenshot tells them apart.
CVector3f kindcolour(std::int32_t kind);
// All of a kind's colours, for its cloth image.
samplehero::BodyColours kindcolours(std::int32_t kind);

// How a kind's body compares with the hero's: 1 for the grown-ups, less for the child.
float kindscale(std::int32_t kind);

// The motions the template of `kind` carries on every bone, in their order there. Walking
// and running carry their travel on the pelvis; the armed kinds add going on guard and
// every weapon's motions.
std::vector<std::int32_t> motionids(std::int32_t kind);

// The template of `kind` standing at the origin, its body's texture `texid`: motion data for
// every motion with its posture class, idle rules active on 189, 190 and 191, walk wait and
// health a player finds natural.
CNPC_Template maketemplate(std::int32_t kind, std::uint32_t texid);

// The five templates in kind order, each in its own cloth image.
std::vector<CNPC_Template> maketemplates(const std::vector<std::uint32_t>& texids);
// The five templates as a level carries them: in the order the text build reads their files,
// so that a level built from its text holds the same templates. `texids` in kind order.
std::vector<CNPC_Template> leveltemplates(const std::vector<std::uint32_t>& texids);

} // namespace samplecivilians
