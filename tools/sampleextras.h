#pragma once
// What the sample levels hold beyond their layout: fire and water (braziers whose flames are
// the world's own billboards and whose smoke an emitter puffs out, a fountain's spray), fixed
// camera points, and places for the hero's rarer moves.

#include <vector>

#include "scene/scene.h"
#include "tools/gamefolder_levelparts.h"

namespace gamefolder {

// A stone brazier standing on `foot`: a pillar and a bowl 140 high, flames and a glow over the
// bowl that live as long as the level, and smoke puffs rising from it every 400 ms.
CModelEx brazier(const CVector3f& foot, TextureTable& tex, const Lighting* light);

// The glow round a wall lamp's lantern whose light is at `light`: a warm halo that lives as
// long as the level.
CBillBoard lampglow(const CVector3f& light, TextureTable& tex);

// Spray falling from a spout at `spout` into a basin `drop` below it, all round: a small
// hidden box inside the spout (no collision) that carries the emitters, four jets a turn.
CModelEx fountainspray(const CVector3f& spout, float drop, TextureTable& tex);

// Fixed camera points of the day yard: behind the start over the path, and over the shed's
// roof, behind a walker going down the corridor east of the shed to the crawl tunnel.
std::vector<CVector3f> yardcamerapoints();

// The ledge on the day yard's west wall: its rim runs along x = kWallLedgeRimX at the height
// kWallLedgeRim, from z kWallLedgeZ0 to kWallLedgeZ1, and it is undercut below the rim.
inline constexpr float kWallLedgeRimX = -1440.0f;
inline constexpr float kWallLedgeRim = 330.0f;
inline constexpr float kWallLedgeZ0 = -330.0f;
inline constexpr float kWallLedgeZ1 = -130.0f;

// Adds the day yard's extras to `scene` (world objects at the end of its list, before its
// hangable ledges and octree are made): two braziers either side of the way from the start, the
// camera points, a ramp with a 40 degree slope, a jump from the terrace, to slide down, and the
// undercut ledge on the west wall, all in ground the yard's layout leaves free.
void addyardextras(CScene& scene, TextureTable& tex, const Lighting& light);

// Adds the town's extras to `scene` as above: braziers ahead of the start either side of the
// main street, and spray from the fountain on the square.
void addtownextras(CScene& scene, TextureTable& tex, const Lighting& light);

} // namespace gamefolder

namespace samplehero {

// On the sample hero (his rules spread over every key list): Space with Up in a slide jumps
// forward at once, the jump keeping to the slope until its take-off.
void addslidejumps(CAnimModel& hero);

} // namespace samplehero
