/*
 * Turns a weapon template into a carried weapon by copying its attachment data, motion ids and
 * mesh, so that later frames can place and animate the weapon from its own copy. The axes go
 * through copyaxes, which fills only entries the target already has.
 */
#include "weapons/carriedweapon.h"

#include <algorithm>

std::uint32_t firstframetexture(const CModel& mesh)
{
    if (mesh.textures_vec.empty() || mesh.textures_vec.front().texturesex_vec.empty())
        return 0;
    return mesh.textures_vec.front().texturesex_vec.front().texture;
}

void copyaxes(std::vector<CVector3f>& to, const std::vector<CVector3f>& from)
{
    // Neither list is resized: with 3 targets and 2 sources, n is 2 and the third target keeps its
    // value.
    const std::size_t n = std::min({to.size(), from.size(), std::size_t{3}});
    std::copy_n(from.begin(), n, to.begin());
}

void fillcarriedweapon(CAnimModelAccess::CWeapon& weapon, const CWeaponProperties& templ, std::int32_t index)
{
    weapon.owned = 1;
    weapon.template_index = index;
    weapon.holsterbone = templ.holsterbone_id;
    weapon.handbone = templ.unholsterbone_id;
    weapon.meshtexture = firstframetexture(templ.weaponmesh);
    weapon.weapontype = templ.weapontype;
    weapon.holsteroffset = templ.holsterbone_offset_hel;
    weapon.handoffset = templ.unholsterbone_offset_hel;
    weapon.effectpoint = templ.billboardeffxpoint;
    copyaxes(weapon.holsteraxes_vec, templ.holsterbone_xyzaxes_hel_vec);
    copyaxes(weapon.handaxes_vec, templ.unholsterbone_xyzaxes_hel_vec);
    // Read with the animo_ constants as indices, so the order here must follow theirs.
    weapon.animoids = {templ.unholster1_animo, templ.unholster2_animo, templ.unholsterpose_animo,
                       templ.totarget_animo,   templ.targetpose_animo, templ.fromtarget_animo,
                       templ.holster1_animo,   templ.holster2_animo,   templ.reload_animo,
                       templ.firing_animo};
    weapon.weaponmesh = templ.weaponmesh;
    weapon.initrenderverts();
}
