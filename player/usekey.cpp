#include "player/usekey.h"

#include <array>
#include <cstddef>
#include <optional>

#include "anim/animmodel.h"
#include "geometry/octreequery.h"
#include "platform/platform.h"
#include "player/itemkinds.h"
#include "player/locomotionframe.h"
#include "player/pickups.h"
#include "player/playercontrol.h"
#include "scene/scene.h"

namespace {

using TakeItem = void (*)(CScene&, std::int32_t, std::int32_t, std::uint32_t);

// Entry kind - 1 for each item kind.
constexpr std::array<TakeItem, 6> takeitem = {takeworldweapon,          takeworldbackpack,
                                              takeworldammunitionpack,  takeworldsmallhealthpack,
                                              takeworldletter,          takeworldvaluable};

// The legs' motions from which the use key works: standing, walks, turns and strafes,
// hanging, its moves and climbs, squatting and the crawls that keep going.
bool usablemotion(std::int32_t legs)
{
    return legs == ST_STAND || (legs >= 3 && legs <= 8) || (legs >= 22 && legs <= 29) ||
           (legs >= 39 && legs <= 44) || legs == HA_HANG || legs == HA_HANG_SWING || (legs >= 50 && legs <= 63) ||
           (legs >= HA_CLIMB_HANG && legs <= 85) || legs == SQ_SQUOTED || (legs >= 92 && legs <= 104) ||
           legs == 108 || legs == 110 || legs == 114;
}

// His legs' motion while legs and arms play one motion the use key works from.
std::optional<std::int32_t> usablelegs(const CAnimModel& hero)
{
    if (hero.legbonesids_vec.empty() || hero.armbonesids_vec.empty())
        return std::nullopt;
    const std::int32_t legs = hero.bones_vec[hero.legbonesids_vec.front()].currid;
    const std::int32_t arms = hero.bones_vec[hero.armbonesids_vec.front()].currid;
    if (arms != legs || !usablemotion(legs))
        return std::nullopt;
    return legs;
}

// On his feet and not running: a low item is worth bending down for.
bool squatmotion(std::int32_t legs)
{
    return legs == ST_STAND || (legs >= 3 && legs <= 8) || (legs >= 22 && legs <= 29) || (legs >= 39 && legs <= 44);
}

void startsquat(CScene& scene, CAnimModel& hero, std::uint32_t tick, std::int32_t kind, std::int32_t placement,
                std::int32_t templateindex, std::int32_t legs)
{
    CScene::CSt_Squoting_ToPick_Keeper& keeper = scene.squotingtopick;
    keeper.done = 0;
    keeper.kind = kind;
    keeper.templateindex = templateindex;
    keeper.placementindex = placement;
    // Locomotion rests this frame; the squat's own keys take over from the next.
    hero.flags[CAnimModel::flag_collisiontest] = 0;
    const std::vector<std::uint32_t> nonodes;
    CLocomotionFrame frame{scene, hero, nonodes, tick, legs, legs, {}};
    switchmotionnow(frame, ST_SQUOTING_TOPICK, posture_standing);
}

}  // namespace

void completesquatpick(CScene& scene, std::uint32_t tick)
{
    CScene::CSt_Squoting_ToPick_Keeper& keeper = scene.squotingtopick;
    const CAnimModel& hero = scene.hero;
    if (keeper.done != 0 || !isitemkind(keeper.kind) || hero.bones_vec.empty())
        return;
    const CBone& root = hero.bones_vec[CAnimModel::bone_root];
    const std::int32_t key = root.animotions_vec[static_cast<std::size_t>(root.currindex)].transforms.animrot.prevkey;
    // His hands reach the floor only round the pick key: before or after it he takes nothing.
    if (key < keeper.pickframe - 3 || key > keeper.pickframe + 3)
        return;
    CVector3f position;
    std::int32_t templateindex = 0;
    if (placementof(scene, keeper.kind, keeper.placementindex, position, templateindex))
        takeitem[static_cast<std::size_t>(keeper.kind - itemkind_weapon)](scene, keeper.placementindex, -1, tick);
    keeper.done = 1;
    keeper.kind = -1;
    keeper.placementindex = -1;
}

namespace {

// Calls `test` with each item the camera saw in the last frame, kinds in the use key's order and
// each kind's visible list from its first entry, until it returns true; that item, or none.
template <class Test>
std::optional<ItemInReach> firstvisibleitem(const CScene& scene, Test&& test)
{
    for (std::int32_t kind = itemkind_weapon; kind <= itemkind_valuable; ++kind) {
        const std::vector<std::uint32_t>& visible = scene.*itemkindlist(kind).visiblelist;
        for (std::size_t v = 0; v < visible.size(); ++v) {
            ItemInReach item{kind, static_cast<std::int32_t>(visible[v]), static_cast<std::int32_t>(v), 0, {}};
            if (placementof(scene, kind, item.placement, item.position, item.templateindex) && test(item))
                return item;
        }
    }
    return std::nullopt;
}

// The reach test alone, for callers that have passed the motion gate already.
std::optional<ItemInReach> reachableitem(const CScene& scene, const CAnimModel& hero)
{
    return firstvisibleitem(scene, [&](const ItemInReach& item) {
        return reachesitem(hero, hero.position, hero.mainbox, item.position);
    });
}

}  // namespace

bool reachesitem(const CAnimModel& hero, const CVector3f& position, const CBox& box, const CVector3f& item)
{
    // Round his pelvis a little past his ellipsoid's height, and no farther outside his body.
    const float r = hero.collsphere.semiaxislengths[1];
    return lengthsq(position - item) < r * r + 441.0f && pointinsidevolume(box, item, -10.0f);
}

bool placementof(const CScene& scene, std::int32_t kind, std::int32_t index, CVector3f& position,
                 std::int32_t& templateindex)
{
    return visitplacements(scene.worldaccess, kind, [&](const auto& placements) {
        if (index < 0 || static_cast<std::size_t>(index) >= placements.size())
            return false;
        const auto& placement = placements[static_cast<std::size_t>(index)];
        position = placement.position;
        templateindex = placement.propertyindex;
        return true;
    });
}

float flatdistancesq(const CVector3f& a, const CVector3f& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

std::optional<ItemInReach> itemwithinreach(const CScene& scene, const CAnimModel& hero)
{
    if (!usablelegs(hero))
        return std::nullopt;
    return reachableitem(scene, hero);
}

std::optional<ItemInReach> itemtotake(const CScene& scene, const CAnimModel& hero)
{
    std::optional<ItemInReach> item = itemwithinreach(scene, hero);
    if (item && !itemwouldbetaken(scene, item->kind, item->placement))
        item.reset();
    return item;
}

void pickupworlditems(CScene& scene, CAnimModel& hero, std::uint32_t tick)
{
    if (!platform::keydown(platform::key_control))
        return;
    // The first item in reach is the only one this frame, taken or not.
    const std::optional<std::int32_t> legs = usablelegs(hero);
    if (!legs)
        return;
    if (const std::optional<ItemInReach> item = reachableitem(scene, hero)) {
        if (squatmotion(*legs) && item->position.y - hero.position.y < -45.0f)
            startsquat(scene, hero, tick, item->kind, item->placement, item->templateindex, *legs);
        else
            takeitem[static_cast<std::size_t>(item->kind - itemkind_weapon)](scene, item->placement,
                                                                             item->visibleindex, tick);
        return;
    }
    // Held, the key works the first door in reach every frame: one that stops at either end
    // while it is still held sets off again the other way.
    for (std::uint32_t index : scene.visibledoors_vec) {
        if (index >= scene.scenedoors.size())
            continue;
        CPhyscAnimModel_Door& door = scene.scenedoors[index];
        if (door.inusereach(hero.position, hero.mainbox) && door.use(tick))
            return;
    }
}

std::optional<ItemInReach> itemnearby(const CScene& scene, const CAnimModel& hero)
{
    return itemnearby(scene, hero.position);
}

std::optional<ItemInReach> itemnearby(const CScene& scene, const CVector3f& position)
{
    std::optional<ItemInReach> nearest;
    float best = nearbyreach * nearbyreach;
    firstvisibleitem(scene, [&](const ItemInReach& item) {
        const float rise = item.position.y - position.y;
        const float d = flatdistancesq(item.position, position);
        if (rise >= nearbylowest && rise <= nearbyhighest && d < best &&
            itemwouldbetaken(scene, item.kind, item.placement)) {
            best = d;
            nearest = item;
        }
        return false;
    });
    return nearest;
}
