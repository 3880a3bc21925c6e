/*
 * Lays an Uzi and a magazine for it on the town's ground, filling each record from the scene's
 * template of the same type. One helper places the item and stores it; the caller then sets type,
 * rounds and texture on the stored record.
 */
#include "tools/sampletownarmed.h"

#include <utility>

namespace gamefolder {

namespace {

constexpr std::int32_t kUzi = 3;

// The returned reference points into `list`, so it holds only until the next push_back to that
// vector.
template <class Placement>
Placement& laydown(std::vector<Placement>& list, const CModel& mesh, std::int32_t templ, const CVector3f& p,
                   float heading)
{
    Placement item;
    item.propertyindex = templ;
    item.position = p;
    item.worldmatrix = placement(p, heading);
    item.model = placedmesh(mesh, item.worldmatrix);
    list.push_back(std::move(item));
    return list.back();
}

} // namespace

void addtownarmed(CScene& scene)
{
    CScene::CWorldAccess& w = scene.worldaccess;
    const CWeaponProperties& uzi = scene.worldweapons.at(kUzi);
    CScene::CWorldAccess::CWorldWeapon& weapon = laydown(w.weapons_vec, uzi.weaponmesh, kUzi, townuzispot, 0.6f);
    weapon.ammunition = uzi.maxammunition;
    weapon.weapontype = kUzi;
    weapon.texid = uzi.hudtexid;

    const CAmmunitionPackProperties& magazine = scene.worldammunitionpacks_vec.at(kUzi);
    CScene::CWorldAccess::CAmmunitionPack& pack =
        laydown(w.ammunitionpacks_vec, magazine.ammunitionpackmesh, kUzi, townuzimagazinespot, 1.1f);
    pack.weapontype = kUzi;
    // Copied now: the pack holds 2 rounds only if shorttownclips has already run.
    pack.amount = magazine.fullstock;
    pack.texid = magazine.hudtexid;
}

} // namespace gamefolder
