/*
 * Hands a character's skinned vertices, position, alpha and chosen light to the mesh lighting,
 * which has to run before the body is drawn for this frame's pose to show, and draws body, weapons
 * and backpacks from their meshes.
 */
#include "render/characterdraw.h"

#include <cstddef>

#include "anim/animmodel.h"
#include "render/characterlight.h"
#include "scene/worldrecords.h"

void buildrenderdata(CAnimModel& character, const std::vector<CLightObject>& lights, const CVector3f& ambient)
{
    const std::int32_t index = character.nearestlight_index;
    // A negative index means no light was chosen; the null pointer then leaves the body in plain
    // ambient.
    const CLightObject* light = index >= 0 ? &lights[static_cast<std::size_t>(index)] : nullptr;
    buildlitmesh(character.modelpos0, character.skinnedverts_vec, character.position, character.alpha, light,
                 ambient);
}

void render(const CAnimModel& character)
{
    character.modelpos0.renderunindexed();
}

void renderweapons(const CAnimModelAccess& carried)
{
    const std::vector<CAnimModelAccess::CWeapon>& weapons = carried.weapons_vec;
    const std::size_t current = static_cast<std::size_t>(carried.curweapon_index);
    const bool hascurrent = carried.curweapon_index >= 0 && current < weapons.size();
    if (hascurrent && weapons[current].owned)
        weapons[current].weaponmesh.renderunindexed();
    for (std::size_t w = 0; w < weapons.size(); ++w) {
        // The current weapon is already drawn: with three owned and index 1 the order is 1, 0, 2.
        if (weapons[w].owned && !(hascurrent && w == current))
            weapons[w].weaponmesh.renderunindexed();
    }
}

void renderbackpacks(const CAnimModelAccess& carried)
{
    for (const CAnimModelAccess::CBackPack& pack : carried.backpacks_vec)
        pack.backpackmesh.renderunindexed();
}
