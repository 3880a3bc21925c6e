#include "geometry/octreequery.h"
#include "player/playerpose.h"
#include "scene/scene.h"
#include "weapons/shots.h"

void updatesnipeboxes(CScene& scene, std::uint32_t tick)
{
    // A dead hero is left alone; a living one may be shot below zero, which the vitals
    // settle in the next frame.
    float& health = scene.hero.animmodelaccess.health;
    if (!(health > 0.0f))
        return;
    for (CSnipeBox& zone : scene.sniperboxes_vec) {
        CSniper& sniper = zone.sniper;
        if (!pointinsidevolume(zone.box, scene.hero.position, 0.0f) || tick - sniper.lastshottime <= sniper.interval)
            continue;
        sniper.lastshottime = tick;
        health -= static_cast<float>(sniper.damage);
        // The sniper is unseen: the flash of a hit is all that tells the player why he is hurt.
        flashherohit(scene, tick);
    }
}
