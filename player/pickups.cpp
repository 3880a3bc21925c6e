#include "player/pickups.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "gui/letterreader.h"
#include "player/itemkinds.h"
#include "scene/scene.h"
#include "weapons/carriedweapon.h"

namespace {

using CWeapon = CAnimModelAccess::CWeapon;
using CWorldAccess = CScene::CWorldAccess;

bool inrange(std::int32_t index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Only the five guns have notices of their own; any other type would count on another's.
bool isweapontype(std::int32_t type) { return type >= 0 && type <= 4; }

// A count or limit as the unsigned 32-bit value it stands for, widened so sums cannot wrap.
std::uint64_t widened(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// A template's float as the whole number a carried weapon keeps: truncated, NaN as 0, and
// what lies outside the 32-bit range clamped to it.
std::int32_t wholenumber(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The HUD icon of the first template of a kind; 0 in a level without one.
template <class Template>
std::uint32_t firsticon(const std::vector<Template>& templates)
{
    return templates.empty() ? 0 : templates.front().hudtexid;
}

// The index of the first of `items` (carried weapons or templates) of weapon type `type`.
template <class Item>
std::optional<std::size_t> firstoftype(const std::vector<Item>& items, std::int32_t type)
{
    const auto found = std::find_if(items.begin(), items.end(), [type](const Item& i) { return i.weapontype == type; });
    if (found == items.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - items.begin());
}

// The first ammunition template of `type`, if there is one.
std::optional<std::int32_t> ammunitiontemplate(const CScene& scene, std::int32_t type)
{
    if (const std::optional<std::size_t> found = firstoftype(scene.worldammunitionpacks_vec, type))
        return static_cast<std::int32_t>(*found);
    return std::nullopt;
}

// A type without an ammunition template shows no icon rather than another type's.
std::uint32_t ammunitionicon(const CScene& scene, std::optional<std::int32_t> templ)
{
    const std::vector<CAmmunitionPackProperties>& templates = scene.worldammunitionpacks_vec;
    return templ && inrange(*templ, templates.size()) ? templates[static_cast<std::size_t>(*templ)].hudtexid : 0;
}

// The template of the first carried backpack, null while none is carried.
const CBackPackProperties* carriedbackpacktemplate(const CScene& scene)
{
    const std::vector<CAnimModelAccess::CBackPack>& carried = scene.hero.animmodelaccess.backpacks_vec;
    if (carried.empty())
        return nullptr;
    return &scene.worldbackpacks_vec[static_cast<std::size_t>(carried.front().template_index)];
}

// Without a backpack a weapon holds what its template allows, with one what the backpack
// holds; either way a limit L admits L - 1 packs.
bool roomforanotherpack(const CScene& scene, std::int32_t weapontemplate, std::size_t packs)
{
    const CBackPackProperties* backpack = carriedbackpacktemplate(scene);
    const std::uint64_t limit =
        backpack ? widened(backpack->ammunitioncapacity)
                 : widened(scene.worldweapons[static_cast<std::size_t>(weapontemplate)].maxammunition);
    return packs + 1 < limit;
}

bool takesanotherpack(const CScene& scene, const CWeapon& weapon)
{
    return roomforanotherpack(scene, weapon.template_index, weapon.ammunitionpacks_vec.size());
}

// The carried weapon record of `type`: the first one of that type, or else a new pack slot
// (not owned) for the type's first weapon template. None when no template has the type.
std::optional<std::size_t> weaponrecord(CScene& scene, std::int32_t type)
{
    std::vector<CWeapon>& weapons = scene.hero.animmodelaccess.weapons_vec;
    if (const std::optional<std::size_t> found = firstoftype(weapons, type))
        return found;
    const std::optional<std::size_t> templ = firstoftype(scene.worldweapons, type);
    if (!templ)
        return std::nullopt;
    CWeapon& slot = weapons.emplace_back();
    slot.weapontype = scene.worldweapons[*templ].weapontype;
    slot.template_index = static_cast<std::int32_t>(*templ);
    return weapons.size() - 1;
}

// Whether a pack of `type` would go to the hero: to his record of the type, or to the empty
// slot the take makes for the type's first weapon template.
bool packoftypefits(const CScene& scene, std::int32_t type)
{
    if (!isweapontype(type))
        return false;
    const std::vector<CWeapon>& weapons = scene.hero.animmodelaccess.weapons_vec;
    if (const std::optional<std::size_t> found = firstoftype(weapons, type))
        return takesanotherpack(scene, weapons[*found]);
    const std::optional<std::size_t> templ = firstoftype(scene.worldweapons, type);
    return templ && roomforanotherpack(scene, static_cast<std::int32_t>(*templ), 0);
}

// A second gun of an owned type gives up its rounds only while it has some and they fit.
bool sparegungives(const CScene& scene, const CWeapon& carried, std::int32_t ammunition)
{
    return ammunition != 0 && takesanotherpack(scene, carried);
}

// Whether the whole of a world backpack's contents could go beside every pack carried.
bool contentscouldfit(const CScene& scene, const CWorldAccess::CWorldBackPack& backpack)
{
    std::uint64_t total = backpack.contents_vec.size();
    for (const CWeapon& weapon : scene.hero.animmodelaccess.weapons_vec)
        total += weapon.ammunitionpacks_vec.size();
    const CBackPackProperties& templ = scene.worldbackpacks_vec[static_cast<std::size_t>(backpack.propertyindex)];
    return total < widened(templ.ammunitioncapacity);
}

// Whether a later backpack's small health packs move into the carried one.
bool healthpacksmove(const CScene& scene, const CWorldAccess::CWorldBackPack& found)
{
    const CBackPackProperties& templ = scene.worldbackpacks_vec[static_cast<std::size_t>(found.propertyindex)];
    return widened(found.quantity) + widened(scene.hero.animmodelaccess.backpacks_vec.front().smallhealthpacks) <
           widened(templ.healthpackcapacity);
}

// Whether one more small health pack fits, in the carried backpack or loose.
bool healthpackfits(const CScene& scene)
{
    const CAnimModelAccess& carried = scene.hero.animmodelaccess;
    if (const CBackPackProperties* templ = carriedbackpacktemplate(scene))
        return widened(carried.backpacks_vec.front().smallhealthpacks) + 1 < widened(templ->healthpackcapacity);
    // The first template sets the limit, whichever template the pack has.
    const std::vector<CSmallHealthPackProperties>& templates = scene.worldsmallhealthpacks_vec;
    return !templates.empty() && std::uint64_t{carried.smallhealthpacks.count} + 1 < widened(templates.front().maxcarried);
}

// With a backpack its capacity holds, without one the valuable's own template's limit.
bool valuablefits(const CScene& scene, const CWorldAccess::CValuable& valuable)
{
    const CBackPackProperties* backpack = carriedbackpacktemplate(scene);
    const std::int32_t limit =
        backpack ? backpack->valuablescapacity
                 : scene.worldvaluables_vec[static_cast<std::size_t>(valuable.propertyindex)].storedvalue;
    return widened(valuable.worth) + scene.hero.animmodelaccess.valuables.worth < widened(limit);
}

// Makes `weapon` the carried weapon of template `index`, loaded with `ammunition`. Its
// packs and handling state stay.
void fillweapon(CWeapon& weapon, const CWeaponProperties& templ, std::int32_t index, std::int32_t ammunition)
{
    fillcarriedweapon(weapon, templ, index);
    weapon.shotinterval = wholenumber(templ.regeneratetime);
    weapon.damage = wholenumber(templ.healthimpact);
    weapon.ammunition = ammunition;
}

// What a world backpack holds goes to the weapons of its types, but only when the whole of
// it could fit beside every pack carried; then each entry that its weapon has room for.
void takebackpackcontents(CScene& scene, CWorldAccess::CWorldBackPack& backpack, std::uint32_t tick)
{
    std::vector<CWeapon>& weapons = scene.hero.animmodelaccess.weapons_vec;
    if (!contentscouldfit(scene, backpack))
        return;
    std::vector<CWorldAccess::CWorldBackPack::CAmmunitionPack>& contents = backpack.contents_vec;
    std::size_t i = 0;
    while (i < contents.size()) {
        const CWorldAccess::CWorldBackPack::CAmmunitionPack entry = contents[i];
        std::optional<std::size_t> record;
        if (isweapontype(entry.weapontype))
            record = weaponrecord(scene, entry.weapontype);
        if (!record || !takesanotherpack(scene, weapons[*record])) {
            ++i;
            continue;
        }
        weapons[*record].ammunitionpacks_vec.push_back({entry.weapontype, entry.amount, entry.propertyindex});
        noteitempicked(scene, noticecode_ammunition + entry.weapontype, entry.amount,
                       ammunitionicon(scene, entry.propertyindex), tick);
        contents.erase(contents.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The taken placement leaves its node's list, the later placements move down one place and
// the node entries naming them follow, then its visible entry goes. `copying` moves them
// the plain way, each copied with its mesh rebuilt.
template <class Placement>
void removeplacement(CScene& scene, std::vector<Placement>& placements, const NodeAndVisibleList& lists,
                     std::int32_t placement, std::int32_t visible, bool copying)
{
    if (!inrange(placement, placements.size()))
        return;
    const std::size_t p = static_cast<std::size_t>(placement);
    const auto nodelist = [&](const Placement& item) -> std::vector<std::uint32_t>& {
        return scene.octreenodes_vec[static_cast<std::size_t>(item.octreenode_index)].*lists.nodelist;
    };

    std::vector<std::uint32_t>& own = nodelist(placements[p]);
    for (std::size_t i = static_cast<std::size_t>(placements[p].octreenode_slot); i + 1 < own.size(); ++i) {
        own[i] = own[i + 1];
        --placements[own[i]].octreenode_slot;
    }
    own.pop_back();

    if (copying) {
        for (std::size_t q = p; q + 1 < placements.size(); ++q) {
            placements[q] = placements[q + 1];
            --nodelist(placements[q])[static_cast<std::size_t>(placements[q].octreenode_slot)];
        }
        placements.pop_back();
    } else {
        placements.erase(placements.begin() + static_cast<std::ptrdiff_t>(p));
        for (std::size_t q = p; q < placements.size(); ++q)
            --nodelist(placements[q])[static_cast<std::size_t>(placements[q].octreenode_slot)];
    }

    // The visible lists are rebuilt before they are read again: the rest keep their values.
    std::vector<std::uint32_t>& seen = scene.*lists.visiblelist;
    if (visible >= 0) {
        if (static_cast<std::size_t>(visible) < seen.size())
            seen.erase(seen.begin() + visible);
    } else {
        const auto found = std::find(seen.begin(), seen.end(), static_cast<std::uint32_t>(placement));
        if (found != seen.end())
            seen.erase(found);
    }
}

void removeitem(CScene& scene, std::int32_t kind, std::int32_t placement, std::int32_t visible, bool copying)
{
    if (!isitemkind(kind))
        return;
    visitplacements(scene.worldaccess, kind, [&](auto& placements) {
        removeplacement(scene, placements, itemkindlist(kind), placement, visible, copying);
    });
}

}  // namespace

void noteitempicked(CScene& scene, std::int32_t code, std::int32_t amount, std::uint32_t icon, std::uint32_t tick)
{
    std::vector<CScene::CItemPicked>& notices = scene.itemspicked_vec;
    auto notice = std::find_if(notices.begin(), notices.end(),
                               [code](const CScene::CItemPicked& n) { return n.itemcode == code; });
    if (notice == notices.end()) {
        notice = notices.insert(notices.end(), CScene::CItemPicked{});
        notice->itemcode = code;
        notice->icon_texid = icon;
    }
    notice->starttime = tick;
    // Counts wrap as 32-bit values do rather than overflow.
    notice->count = static_cast<std::int32_t>(static_cast<std::uint32_t>(notice->count) + static_cast<std::uint32_t>(amount));
}

void removeworlditem(CScene& scene, std::int32_t kind, std::int32_t placement, std::int32_t visible)
{
    removeitem(scene, kind, placement, visible, false);
}

void removeworlditemcopying(CScene& scene, std::int32_t kind, std::int32_t placement, std::int32_t visible)
{
    removeitem(scene, kind, placement, visible, true);
}

void takeworldweapon(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick)
{
    std::vector<CWorldAccess::CWorldWeapon>& placements = scene.worldaccess.weapons_vec;
    if (!inrange(placement, placements.size()))
        return;
    CWorldAccess::CWorldWeapon& found = placements[static_cast<std::size_t>(placement)];
    const std::int32_t templateindex = found.propertyindex;
    const CWeaponProperties& templ = scene.worldweapons[static_cast<std::size_t>(templateindex)];
    // Matched by its template's type, which the carried record takes: one record per type.
    const std::int32_t type = templ.weapontype;
    if (!isweapontype(type))
        return;
    const std::int32_t ammunition = found.ammunition;
    const std::optional<std::int32_t> packtemplate = ammunitiontemplate(scene, type);

    std::vector<CWeapon>& weapons = scene.hero.animmodelaccess.weapons_vec;
    const std::optional<std::size_t> record = firstoftype(weapons, type);
    auto carried = record ? weapons.begin() + static_cast<std::ptrdiff_t>(*record) : weapons.end();
    if (carried != weapons.end() && carried->owned) {
        // A second gun of a type he has: only its rounds are taken, as a spare pack.
        if (!sparegungives(scene, *carried, ammunition))
            return;
        carried->ammunitionpacks_vec.push_back({type, ammunition, packtemplate.value_or(0)});
        noteitempicked(scene, noticecode_ammunition + type, ammunition, ammunitionicon(scene, packtemplate), tick);
        found.ammunition = 0;
        return;
    }
    if (carried == weapons.end())
        carried = weapons.insert(weapons.end(), CWeapon{});
    fillweapon(*carried, templ, templateindex, ammunition);
    scene.hero.animmodelaccess.curweapon_index = static_cast<std::int32_t>(carried - weapons.begin());
    noteitempicked(scene, noticecode_weapon + type, 1, templ.hudtexid, tick);
    noteitempicked(scene, noticecode_ammunition + type, ammunition, ammunitionicon(scene, packtemplate), tick);
    removeworlditem(scene, itemkind_weapon, placement, visible);
}

void takeworldbackpack(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick)
{
    std::vector<CWorldAccess::CWorldBackPack>& placements = scene.worldaccess.backpacks_vec;
    if (!inrange(placement, placements.size()))
        return;
    CWorldAccess::CWorldBackPack& found = placements[static_cast<std::size_t>(placement)];
    const CBackPackProperties& templ = scene.worldbackpacks_vec[static_cast<std::size_t>(found.propertyindex)];
    CAnimModelAccess& carried = scene.hero.animmodelaccess;
    const std::uint32_t healthicon = firsticon(scene.worldsmallhealthpacks_vec);

    if (carried.backpacks_vec.empty()) {
        // Carried before its contents are sorted, so they count against its capacity.
        CAnimModelAccess::CBackPack& first = carried.backpacks_vec.emplace_back();
        first.template_index = found.propertyindex;
        first.linkbone = templ.linkbone_id;
        first.meshtexture = static_cast<std::int32_t>(firstframetexture(templ.backpackmesh));
        first.linkoffset = templ.linkbone_offset_hel;
        copyaxes(first.linkbone_xyzaxes_hel_vec, templ.linkbone_xyzaxes_hel_vec);
        takebackpackcontents(scene, found, tick);
        CAnimModelAccess::CBackPack& backpack = carried.backpacks_vec.front();
        // The loose packs are counted in as well, without a limit; the sum saturates.
        const std::uint64_t packs = widened(found.quantity) + carried.smallhealthpacks.count;
        backpack.smallhealthpacks =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(std::min<std::uint64_t>(packs, 0xFFFFFFFFu)));
        backpack.backpackmesh = templ.backpackmesh;
        backpack.initrenderverts();
        noteitempicked(scene, noticecode_backpack, 1, static_cast<std::uint32_t>(backpack.meshtexture), tick);
        noteitempicked(scene, noticecode_smallhealthpacks, found.quantity, healthicon, tick);
        removeworlditem(scene, itemkind_backpack, placement, visible);
        return;
    }

    // Only one backpack is carried: a later one stays and gives up what fits.
    takebackpackcontents(scene, found, tick);
    CAnimModelAccess::CBackPack& backpack = carried.backpacks_vec.front();
    if (healthpacksmove(scene, found)) {
        backpack.smallhealthpacks = static_cast<std::int32_t>(static_cast<std::uint32_t>(backpack.smallhealthpacks) +
                                                              static_cast<std::uint32_t>(found.quantity));
        noteitempicked(scene, noticecode_smallhealthpacks, found.quantity, healthicon, tick);
        found.quantity = 0;
    }
}

void takeworldammunitionpack(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick)
{
    std::vector<CWorldAccess::CAmmunitionPack>& placements = scene.worldaccess.ammunitionpacks_vec;
    if (!inrange(placement, placements.size()))
        return;
    const CWorldAccess::CAmmunitionPack pack = placements[static_cast<std::size_t>(placement)];
    if (!isweapontype(pack.weapontype))
        return;
    // The slot stays even when the pack then does not fit.
    const std::optional<std::size_t> record = weaponrecord(scene, pack.weapontype);
    if (!record)
        return;
    CWeapon& weapon = scene.hero.animmodelaccess.weapons_vec[*record];
    if (!takesanotherpack(scene, weapon))
        return;
    weapon.ammunitionpacks_vec.push_back({pack.weapontype, pack.amount, pack.propertyindex});
    noteitempicked(scene, noticecode_ammunition + pack.weapontype, pack.amount,
                   ammunitionicon(scene, pack.propertyindex), tick);
    removeworlditem(scene, itemkind_ammunitionpack, placement, visible);
}

void takeworldsmallhealthpack(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick)
{
    if (!inrange(placement, scene.worldaccess.smallhealthpacks_vec.size()))
        return;
    if (!healthpackfits(scene))
        return;
    CAnimModelAccess& carried = scene.hero.animmodelaccess;
    if (carriedbackpacktemplate(scene)) {
        std::int32_t& packs = carried.backpacks_vec.front().smallhealthpacks;
        packs = static_cast<std::int32_t>(static_cast<std::uint32_t>(packs) + 1);
    } else {
        ++carried.smallhealthpacks.count;
    }
    noteitempicked(scene, noticecode_smallhealthpacks, 1, firsticon(scene.worldsmallhealthpacks_vec), tick);
    removeworlditem(scene, itemkind_smallhealthpack, placement, visible);
}

void takeworldletter(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick)
{
    const std::vector<CWorldAccess::CLetter>& placements = scene.worldaccess.letters_vec;
    if (!inrange(placement, placements.size()))
        return;
    CAnimModelAccess& carried = scene.hero.animmodelaccess;
    CAnimModelAccess::CLetter& letter = carried.letters_vec.emplace_back();
    letter.contenttextid = placements[static_cast<std::size_t>(placement)].contenttexid;
    letter.collected += 1;
    openletterreader(scene, static_cast<std::int32_t>(carried.letters_vec.size() - 1), tick);
    noteitempicked(scene, noticecode_letter, 1, firsticon(scene.worldlettersprops_vec), tick);
    removeworlditem(scene, itemkind_letter, placement, visible);
}

void takeworldvaluable(CScene& scene, std::int32_t placement, std::int32_t visible, std::uint32_t tick)
{
    const std::vector<CWorldAccess::CValuable>& placements = scene.worldaccess.valuables_vec;
    if (!inrange(placement, placements.size()))
        return;
    const CWorldAccess::CValuable& valuable = placements[static_cast<std::size_t>(placement)];
    if (!valuablefits(scene, valuable))
        return;
    scene.hero.animmodelaccess.valuables.worth += static_cast<std::uint32_t>(valuable.worth);
    noteitempicked(scene, noticecode_valuables, valuable.worth, firsticon(scene.worldvaluables_vec), tick);
    removeworlditem(scene, itemkind_valuable, placement, visible);
}

bool itemwouldbetaken(const CScene& scene, std::int32_t kind, std::int32_t placement)
{
    const CWorldAccess& world = scene.worldaccess;
    switch (kind) {
    case itemkind_weapon: {
        if (!inrange(placement, world.weapons_vec.size()))
            return false;
        const CWorldAccess::CWorldWeapon& found = world.weapons_vec[static_cast<std::size_t>(placement)];
        const std::int32_t type = scene.worldweapons[static_cast<std::size_t>(found.propertyindex)].weapontype;
        if (!isweapontype(type))
            return false;
        const std::vector<CWeapon>& weapons = scene.hero.animmodelaccess.weapons_vec;
        const std::optional<std::size_t> carried = firstoftype(weapons, type);
        return !carried || !weapons[*carried].owned || sparegungives(scene, weapons[*carried], found.ammunition);
    }
    case itemkind_backpack: {
        if (!inrange(placement, world.backpacks_vec.size()))
            return false;
        if (scene.hero.animmodelaccess.backpacks_vec.empty())
            return true;
        const CWorldAccess::CWorldBackPack& found = world.backpacks_vec[static_cast<std::size_t>(placement)];
        if (found.quantity != 0 && healthpacksmove(scene, found))
            return true;
        return contentscouldfit(scene, found) &&
               std::any_of(found.contents_vec.begin(), found.contents_vec.end(),
                           [&](const CWorldAccess::CWorldBackPack::CAmmunitionPack& entry) {
                               return packoftypefits(scene, entry.weapontype);
                           });
    }
    case itemkind_ammunitionpack:
        return inrange(placement, world.ammunitionpacks_vec.size()) &&
               packoftypefits(scene, world.ammunitionpacks_vec[static_cast<std::size_t>(placement)].weapontype);
    case itemkind_smallhealthpack:
        return inrange(placement, world.smallhealthpacks_vec.size()) && healthpackfits(scene);
    case itemkind_letter:
        return inrange(placement, world.letters_vec.size());
    case itemkind_valuable:
        return inrange(placement, world.valuables_vec.size()) &&
               valuablefits(scene, world.valuables_vec[static_cast<std::size_t>(placement)]);
    default:
        return false;
    }
}
