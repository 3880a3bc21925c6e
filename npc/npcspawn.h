#pragma once
// The steps of the civilian spawn pass, one candidate cell at a time: acceptance (facing,
// distance to the hero and to every civilian, armed or plain), the civilian copied from a
// template, its drop onto the ground and a walker's first path.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/vector.h"

class CScene;
class CNPC;

// Toward zero to 32 bits; a non-number or a value out of that range gives 0 (weapon timing
// and damage from their float templates, the throttle's target and odds).
inline std::int32_t truncorzero(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<std::int32_t>(v);
}

// The armed-spawn throttle: true when the civilian being spawned is to be armed. Sessions
// start 30 s after the last one ended (unsigned tick difference, strictly more), aim at
// ceil(score x 0.2) armed spawns more and answer true about once in trunc(100 / score) calls;
// the score grows with the hero's health far from 50 and with his kills. Reseeds the game's
// generator from the tick count (plus the odds).
bool npcspawnallowed(CScene& scene, std::uint32_t tick);

// What an accepted candidate hands on.
struct CSpawnAcceptance {
    float facing = 0.0f;   // heading about y: (sin, 0, cos) of it is the direction
    CVector3f direction;   // unit, y 0, toward the chosen neighbour's centre
    bool armed = false;
};

// A standing civilian on cell `cell` (types 0, 4, 8): a neighbour of type 1, 3, 7 or 8 to
// face, drawn at random among those not yet tried with the generator seeded once from the
// tick count (each neighbour is drawn at most once), then the distance rules and the
// throttle. False when refused.
bool acceptstationary(CScene& scene, std::uint32_t tick, std::uint32_t cell, CSpawnAcceptance& accepted);

// A walker on cell `cell` (types 1, 3): one drawn neighbour of any type gives the direction,
// then the distance rules and the throttle. A cell without neighbours is refused undrawn.
bool acceptwalker(CScene& scene, std::uint32_t tick, std::uint32_t cell, CSpawnAcceptance& accepted);

// The hero's cell and every civilian's path cell lie more than five cells (squared distance
// above 25) from cell `cell`.
bool spawndistanceok(const CScene& scene, std::uint32_t cell);

// Appends a civilian copied from a template (an armed one from the old and young men, with
// a weapon from the shuffled picks) standing or walking on cell `cell` and facing `facing`;
// gives its index in NPCs_vec. Advances the spawned counters.
std::size_t instantiatenpc(CScene& scene, std::uint32_t tick, std::uint32_t cell, float facing, bool armed,
                           bool walker);

// Drops civilian `npc` from 100000 units above the centre of cell `cell` onto the ground
// under it (a standing civilian only onto grid-marked models other than digit 0, a walker
// onto every model but digit 0); marks it for removal when nothing is below, and leaves it
// up there after more than 100 slides off too-high contacts.
void placenpconground(CScene& scene, std::size_t npc, std::uint32_t cell, std::uint32_t tick,
                      const std::vector<std::uint32_t>& nodes, bool walker);

// The spawn pass with the level's civilian limit given.
void spawnnpcswithlimit(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes,
                        std::uint32_t limit);

// Takes civilian `npc` out of the list by assigning each later one, copied whole, to the
// place before it: the plain form of the erase, kept to check and measure it by.
void erasenpccopying(CScene& scene, std::size_t npc);
