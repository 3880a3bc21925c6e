/*
 * Decides whether a civilian may appear in a grid cell, which way it faces and whether it is
 * armed. The stationary and walker entry points each pick a neighbour cell to face and hand it to
 * accept, which tests the distance to the hero and to every listed civilian, then asks the
 * throttle about the weapon. The throttle keeps its state in the scene's spawn session and reseeds
 * the shared generator, so the order of calls affects later draws.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "base/random.h"
#include "npc/npcspawn.h"
#include "npc/worldgridbuild.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace {

// Squared distance in cells, the limit included: an offset of (3, 4) gives 25 and is near, (5, 1)
// gives 26 and is not.
constexpr std::int64_t kNearSq = 25;

bool near(std::int64_t x, std::int64_t z, const CCell& cell)
{
    const std::int64_t dx = x - static_cast<std::int64_t>(cell.x);
    const std::int64_t dz = z - static_cast<std::int64_t>(cell.z);
    return dx * dx + dz * dz <= kNearSq;
}

// Facing and direction toward neighbour `n`, then the distance rules and the throttle.
bool accept(CScene& scene, std::uint32_t tick, std::uint32_t cell, std::uint32_t n, CSpawnAcceptance& accepted)
{
    const CCell& from = scene.worldgrid.cells_vec[cell];
    const CCell& to = scene.worldgrid.cells_vec[n];
    CVector3f d{to.centre.x - from.centre.x, 0.0f, to.centre.y - from.centre.y};
    const float len = length(d);
    if (len > 0.00001f)
        d = d * (1.0f / len);
    // The angle runs from +z towards +x: direction (1, 0, 0) gives pi/2 and (-1, 0, 0) gives
    // -pi/2. Rounding can push a unit vector's z just past 1, where acos would return NaN, hence
    // the clamp.
    float facing = std::acos(std::clamp(d.z, -1.0f, 1.0f));
    if (d.x < 0.0f)
        facing = -facing;
    // Tested before the throttle, so a cell refused for distance leaves the session, the generator
    // and `accepted` untouched.
    if (!spawndistanceok(scene, cell))
        return false;
    accepted.direction = d;
    accepted.facing = facing;
    // A refusal by the throttle does not refuse the civilian; it only makes it unarmed.
    accepted.armed = npcspawnallowed(scene, tick);
    return true;
}

bool facesstationary(std::int32_t type)
{
    return type == CELL_OBSTACLE_RING2 || type == CELL_ZONE_RING1 || type == CELL_ZONE_RING2 || type == CELL_FREE;
}

}  // namespace

bool npcspawnallowed(CScene& scene, std::uint32_t tick)
{
    CScene::CA_NPC_spawnsession& session = scene.npcspawnsession;
    const CScene::CA_NPC_spawndata& data = scene.npcspawndata;
    if (tick - session.lasttime <= session.interval)
        return false;
    using Wide = long double;
    const Wide h = std::fabs(50.0L - static_cast<Wide>(scene.hero.animmodelaccess.health)) * static_cast<Wide>(0.2f);
    const Wide k = static_cast<Wide>(data.plainkilled) * 80.0L / static_cast<Wide>(data.plainspawned) +
                   static_cast<Wide>(data.armedkilled) * 2.0L / static_cast<Wide>(data.armedspawned) +
                   static_cast<Wide>(data.extraterm);
    float score = static_cast<float>(h + k + static_cast<Wide>(0.001f));
    // The cap keeps d at 1 or more for high scores. A score of 250 would otherwise truncate 100 /
    // 250 to 0 and be refused below, while 100 gives d = 1 and passes every roll.
    if (score > 100.0f)
        score = 100.0f;
    const std::int32_t armed = truncorzero(data.armedspawned);
    if (session.active == 0) {
        // The target is fixed when the session opens: a score of 42 with 3 armed so far gives 9 +
        // 3 = 12. Later scores change the odds but not this target.
        session.target = truncorzero(std::ceil(static_cast<double>(score) * static_cast<double>(0.2f)) + armed);
        session.active = 1;
    }
    const std::int32_t d = truncorzero(100.0 / static_cast<double>(score));
    gamesrand(platform::tickcount() + static_cast<std::uint32_t>(d));
    // Zero would divide by zero in the next test, and a negative d would become a huge unsigned
    // divisor.
    if (d <= 0)
        return false;
    if (static_cast<std::uint32_t>(gamerand()) % static_cast<std::uint32_t>(d) != 0)
        return false;
    // The roll that finds the target reached still returns true; it closes the session and starts
    // the waiting interval.
    if (armed >= session.target) {
        session.lasttime = tick;
        session.active = 0;
    }
    return true;
}

bool spawndistanceok(const CScene& scene, std::uint32_t cell)
{
    const CWorldGrid& grid = scene.worldgrid;
    const CCell& c = grid.cells_vec[cell];
    const CVector3f& hero = scene.hero.position;
    // The grid is flat, so the y of its origin and of cell centres holds world z.
    if (near(worldgridcolumn(hero.x, grid.origin.x), worldgridcolumn(hero.z, grid.origin.y), c))
        return false;
    for (const CNPC& npc : scene.NPCs_vec) {
        // A civilian without a cell at its path index is measured from its current cell.
        const std::size_t at = static_cast<std::size_t>(npc.pathindex);
        const CVector2ui& p =
            npc.pathindex >= 0 && at < npc.path_vec.size() ? npc.path_vec[at] : npc.currentcell;
        if (near(p.x, p.y, c))
            return false;
    }
    return true;
}

bool acceptstationary(CScene& scene, std::uint32_t tick, std::uint32_t cell, CSpawnAcceptance& accepted)
{
    const std::vector<std::uint32_t>& neighbours = scene.worldgrid.cells_vec[cell].neighbours_vec;
    const std::size_t count = neighbours.size();
    // Positions drawn so far; a built cell has at most eight neighbours.
    std::array<std::uint8_t, 8> few{};
    std::vector<std::uint8_t> many(count > few.size() ? count : 0);
    std::uint8_t* tried = count > few.size() ? many.data() : few.data();
    // Seeded once from the clock. Reseeding before every draw would repeat the refused
    // neighbour until the clock moved on, a wait of the whole frame; drawing on from the
    // generator among the neighbours not yet tried keeps the choice random and ends after
    // one draw per neighbour.
    gamesrand(platform::tickcount());
    for (std::size_t left = count; left > 0; --left) {
        std::size_t skip = static_cast<std::size_t>(gamerand()) % left;
        std::size_t at = 0;
        // Walks to the untried neighbour numbered `skip`. With position 1 of 4 tried and skip = 1,
        // it passes 0, steps over 1 without counting it, and stops at 2. As skip is below the
        // number untried, the walk ends inside the list.
        while (tried[at] != 0 || skip-- != 0)
            ++at;
        tried[at] = 1;
        const std::uint32_t n = neighbours[at];
        // The first suitable neighbour settles the result, even a refusal: the distance test looks
        // only at `cell`, so another neighbour would be refused as well.
        if (facesstationary(scene.worldgrid.cells_vec[n].type))
            return accept(scene, tick, cell, n, accepted);
    }
    return false;
}

bool acceptwalker(CScene& scene, std::uint32_t tick, std::uint32_t cell, CSpawnAcceptance& accepted)
{
    const std::vector<std::uint32_t>& neighbours = scene.worldgrid.cells_vec[cell].neighbours_vec;
    if (neighbours.empty())
        return false;
    // Draws on from the generator without reseeding and takes a neighbour of whatever type. The
    // empty list was turned away above because the remainder needs a nonzero size.
    const std::uint32_t n = neighbours[static_cast<std::size_t>(gamerand()) % neighbours.size()];
    return accept(scene, tick, cell, n, accepted);
}
