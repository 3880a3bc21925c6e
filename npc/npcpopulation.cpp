#include "npc/npcpopulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "base/random.h"
#include "geometry/octreequery.h"
#include "npc/npcpath.h"
#include "npc/npcspawn.h"
#include "npc/worldgridbuild.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "shell/ogl.h"

namespace {

constexpr std::uint32_t kNever = 0xFFFFFFFFu;
constexpr float kAhead = 5000.0f;

// Half of a 30-degree turn about y: the side candidates' quaternions.
const float kCos15 = static_cast<float>(std::cos(3.14159265358979323846 / 12.0));
const float kSin15 = static_cast<float>(std::sin(3.14159265358979323846 / 12.0));

bool gone(const CScene& scene, const CNPC& npc, std::uint32_t tick)
{
    if (npc.removeflag != 0)
        return true;
    // The civilian's box is the volume and the query box the tested one: the hero's
    // surroundings lie wholly behind one of the civilian's own faces.
    if (boxoutsidevolume(npc.animmodel.mainbox, scene.querybox))
        return true;
    return npc.lifetime != kNever && tick - npc.lastseentime > npc.lifetime;
}

struct Candidate {
    bool ongrid = false;
    std::uint32_t cell = 0;
};

Candidate candidateat(const CWorldGrid& grid, const CVector3f& p)
{
    Candidate c;
    c.ongrid = worldgridcell(grid, p.x, p.z, c.cell);
    return c;
}

enum class Flow { none, stationary, walker };

Flow flowof(std::int32_t type)
{
    switch (type) {
    case CELL_OBSTACLE_RING1:
    case CELL_ZONE:
    case CELL_ZONE_RING2: return Flow::stationary;
    case CELL_FREE:
    case CELL_OBSTACLE_RING2: return Flow::walker;
    default: return Flow::none;
    }
}

// One candidate through its flow; true when a civilian was added.
bool trycandidate(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes, std::uint32_t cell,
                  Flow flow)
{
    CSpawnAcceptance accepted;
    const bool walker = flow == Flow::walker;
    if (!(walker ? acceptwalker(scene, tick, cell, accepted) : acceptstationary(scene, tick, cell, accepted)))
        return false;
    const std::size_t npc = instantiatenpc(scene, tick, cell, accepted.facing, accepted.armed, walker);
    placenpconground(scene, npc, cell, tick, nodes, walker);
    if (walker)
        buildstraightpath(scene.worldgrid, scene.NPCs_vec[npc].path_vec, accepted.direction, PathBridge::afterlast);
    return true;
}

}  // namespace

void erasenpc(CScene& scene, std::size_t npc)
{
    scene.NPCs_vec.erase(std::next(scene.NPCs_vec.begin(), static_cast<std::ptrdiff_t>(npc)));
}

void erasenpccopying(CScene& scene, std::size_t npc)
{
    std::vector<CNPC>& list = scene.NPCs_vec;
    for (std::size_t k = npc + 1; k < list.size(); ++k)
        list[k - 1] = static_cast<const CNPC&>(list[k]);
    list.pop_back();
}

void removenpcs(CScene& scene, std::uint32_t tick)
{
    // One pass moves each civilian who stays at most once, where an erase per departure
    // would move every later one each time.
    std::vector<CNPC>& list = scene.NPCs_vec;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const CNPC& npc) { return gone(scene, npc, tick); }),
               list.end());
}

void spawnnpcs(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes)
{
    spawnnpcswithlimit(scene, tick, nodes, npcmaximum);
}

void spawnnpcswithlimit(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes,
                        std::uint32_t limit)
{
    gamesrand(platform::tickcount());
    // In 64 bits: the largest limit would leave no divisor.
    const std::uint64_t target = static_cast<std::uint64_t>(gamerand()) % (static_cast<std::uint64_t>(limit) + 1);
    const std::size_t atentry = scene.NPCs_vec.size();
    if (atentry >= target || scene.NPC_templates_vec.empty())
        return;
    const CWorldGrid& grid = scene.worldgrid;
    // Cells are found as column + row x side: any other count would name the wrong ones.
    if (grid.cells_vec.size() != static_cast<std::uint64_t>(grid.side) * grid.side)
        return;
    const std::uint64_t needed = target - atentry;

    CVector3f d = scene.camera.center - scene.camera.eye;
    d.y = 0.0f;
    const float len = length(d);
    if (len > 0.00001f)
        d = d * (1.0f / len);
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
        return;
    const CVector3f ahead = d * kAhead;
    const CVector3f left = rotatebyquaternion({kCos15, 0.0f, -kSin15, 0.0f}, ahead);
    const CVector3f right = rotatebyquaternion({kCos15, 0.0f, kSin15, 0.0f}, ahead);
    const CVector3f& eye = scene.camera.eye;
    std::array<Candidate, 3> candidates{candidateat(grid, eye + ahead), candidateat(grid, eye + left),
                                        candidateat(grid, eye + right)};
    gameshuffle(candidates);

    std::uint64_t made = 0;
    for (const Candidate& c : candidates) {
        // A point off the grid has no cell: it is passed over without a draw.
        if (!c.ongrid)
            continue;
        const Flow flow = flowof(grid.cells_vec[c.cell].type);
        if (flow == Flow::none || !trycandidate(scene, tick, nodes, c.cell, flow))
            continue;
        if (++made < needed)
            continue;
        if (flow == Flow::stationary)
            return;
        break;
    }
    for (std::size_t k = atentry; k < scene.NPCs_vec.size(); ++k) {
        CNPC& npc = scene.NPCs_vec[k];
        if (cutpath(grid, npc.path_vec, npc.properties.iswalker != 0))
            npc.walkwaittime = 0;
    }
}
