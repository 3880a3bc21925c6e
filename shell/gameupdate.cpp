/*
 * Moves the level on by one frame as a fixed sequence of calls that share the scene, the tick and
 * one list of octree nodes. The order matters: the node list is gathered once near the hero and
 * then handed to contact correction, locomotion, camera, civilians and spawning, and the render
 * lists come last, after the other steps have run.
 */
#include "shell/gameupdate.h"

#include "anim/rootbone.h"
#include "geometry/contact.h"
#include "geometry/octreequery.h"
#include "npc/npcpopulation.h"
#include "npc/npcupdate.h"
#include "player/locomotion.h"
#include "player/movehints.h"
#include "player/playercontrol.h"
#include "player/playerpose.h"
#include "render/characterdraw.h"
#include "render/skybox.h"
#include "render/visibility.h"
#include "scene/scene.h"
#include "weapons/shots.h"

void setinitiallook(CScene& scene)
{
    CVector3f& look = scene.camera.look;
    if (look.x != 0.0f || look.y != 0.0f || look.z != 0.0f)
        return;
    look = scene.hero.collsphere.semiaxes[2];
    const float len = length(look);
    // A shorter axis is taken as it is, which avoids dividing by a length near zero.
    if (len > 0.00001f)
        look = look * (1.0f / len);
}

void updategameworld(CScene& scene, std::uint32_t tick, const CVector2i& cursor, std::vector<std::uint32_t>& nodes)
{
    CAnimModel& hero = scene.hero;
    updatepressedkeys(scene, tick, cursor);
    updateplayerstate(scene, tick);
    updaterootbone(hero, tick, scene.camera.orbitrotation, true);
    setinitiallook(scene);
    collectplayeroctreenodes(scene, hero, nodes);
    removenpcs(scene, tick);
    collgeomcorrect(scene, hero, nodes);
    pickupworlditems(scene, hero, tick);
    updateplayerlocomotion(scene, hero, nodes, tick);
    updateplayerposeandcamera(scene, tick, nodes, cursor);
    updatemovehints(scene);
    buildrenderdata(hero, scene.lightobjects_vec, scene.sceneambient);
    fittocamera(scene.skybox, scene.camera);
    updatenpcs(scene, tick, nodes);
    dispatchshots(scene, tick);
    spawnnpcs(scene, tick, nodes);
    buildrenderlists(scene, tick);
}
