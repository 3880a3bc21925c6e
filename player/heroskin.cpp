// The hero's light, skin and carried items of the pose step.
#include <cstddef>
#include <vector>

#include "anim/skinning.h"
#include "player/playerpose.h"
#include "render/characterlight.h"
#include "scene/scene.h"

void choosenearestlight(CScene& scene)
{
    // The visible lights are last frame's: this frame's are listed after the camera moved.
    scene.hero.nearestlight_index = nearestlight(scene.lightobjects_vec, scene.visiblelights_vec, scene.hero.position);
}

void skinhero(CScene& scene)
{
    skincharacter(scene.hero);
}

void updateheroweapons(CScene& scene, std::uint32_t tick)
{
    CAnimModel& hero = scene.hero;
    turnweaponaxes(hero);
    // Only an armed civilian tests its line of fire against world objects.
    const std::vector<const CModelEx*> blocking;
    constexpr std::int32_t noweaponsequence = -2;
    for (CAnimModelAccess::CWeapon& weapon : hero.animmodelaccess.weapons_vec) {
        const CWeaponProperties& properties = scene.worldweapons[static_cast<std::size_t>(weapon.template_index)];
        weapon.update(hero, tick, properties, scene.lightobjects_vec, scene.sceneambient, true, blocking, hero,
                      noweaponsequence, scene.billboardsmanager, scene.gunblast_texids_vec);
    }
}

void updateherobackpacks(CScene& scene)
{
    CAnimModel& hero = scene.hero;
    turnbackpackaxes(hero);
    for (CAnimModelAccess::CBackPack& pack : hero.animmodelaccess.backpacks_vec)
        pack.update(hero, scene.lightobjects_vec, scene.sceneambient);
}
