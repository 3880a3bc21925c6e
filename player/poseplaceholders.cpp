// Stand-ins for the pose-and-camera steps that the lighting, weapon and sniper work will
// provide. Each does the least the rest of the frame relies on, and this file
// goes when those steps arrive.
#include "player/playerpose.h"

#include <cstddef>

#include "scene/scene.h"

void choosenearestlight(CScene& scene)
{
    // No light chosen: the hero is drawn in the scene's ambient colour.
    scene.hero.nearestlight_index = -1;
}

void skinhero(CScene& scene)
{
    // Only the clearing of the accumulators; no bone adds its share yet.
    for (CToRenderVertData& v : scene.hero.skinnedverts_vec)
        v = CToRenderVertData{};
}

void updateheroweapons(CScene&, std::uint32_t)
{
    // Carried weapons keep their axes and matrices; nothing is fired.
}

void updateherobackpacks(CScene&)
{
    // Carried backpacks keep their axes and matrices.
}

void updatesnipeboxes(CScene&, std::uint32_t)
{
    // No sniper shoots.
}
