#include "weapons/shots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "anim/animotions.h"
#include "render/door.h"
#include "scene/scene.h"
#include "weapons/muzzleeffects.h"

namespace {

// A vector shorter than this is used as it is rather than made unit length.
constexpr float kMinLength = 0.00001f;
// An extent this short (a collapsed pose) gives no shape to hit.
constexpr float kMinExtent = 0.00001f;

constexpr float kHeroImpactScale = 0.5f;
constexpr std::int32_t kFlashBlinks = 2;
constexpr std::int32_t kHitFlashTexture = 1;

// Squared earshot of a plain and an armed civilian.
constexpr float kPlainEarshotSq = 10000.0f * 10000.0f;
constexpr float kArmedEarshotSq = 2000.0f * 2000.0f;
// A walker alarmed in its walk waits this long before it walks again.
constexpr std::uint32_t kAlarmWalkWait = 5000;
// The bones the bone search looks at.
constexpr std::int32_t kSearchBones = 33;

CVector3f unitiflong(const CVector3f& v)
{
    const float len = length(v);
    return len > kMinLength ? v * (1.0f / len) : v;
}

bool usableextent(float e) { return std::isfinite(e) && e > kMinExtent; }

// The character's collision shape in ellipsoid form. False, and the shape left alone, when
// a semi-axis is too short to divide by.
bool makeellipsoid(CSphere& sphere)
{
    const float a0 = length(sphere.semiaxes[0]);
    const float a1 = length(sphere.semiaxes[1]);
    const float a2 = length(sphere.semiaxes[2]);
    if (!usableextent(a0) || !usableextent(a1) || !usableextent(a2))
        return false;
    sphere.isellipsoid = 1;
    sphere.yscale = a0 / a1;
    sphere.zscale = a0 / a2;
    return true;
}

bool usablebox(const CBox& box)
{
    return std::all_of(box.sizes.begin(), box.sizes.end(), usableextent);
}

// A candidate replaces the best only when nearer and on the segment.
bool better(const CShotHit& best, float t) { return t < best.t && t >= 0.0f && t <= 1.0f; }

// The bone of `body` whose direction from the muzzle lies nearest the shot's; the lower on
// a tie.
std::int32_t searchbone(const CAnimModel& body, const CVector3f& origin, const CVector3f& u)
{
    float bestcos = -2.0f;
    std::int32_t bone = 0;
    const std::int32_t count = std::min<std::int32_t>(kSearchBones, static_cast<std::int32_t>(body.bones_vec.size()));
    for (std::int32_t b = 0; b < count; ++b) {
        const CVector3f w = unitiflong((body.bones_vec[static_cast<std::size_t>(b)].position + body.position) - origin);
        const float c = dot(w, u);
        if (c > bestcos) {
            bestcos = c;
            bone = b;
        }
    }
    return bone;
}

// The head of a civilian that turned to look this frame comes free again.
void resetstaring(CNPC& npc)
{
    if (npc.staringcontrol.isturned != 0) {
        npc.staringcontrol.isturned = 0;
        npc.staringcontrol.state = 0;
    }
}

void alert(CNPC& npc, std::uint32_t tick)
{
    npc.animmodel.flags[CAnimModel::flag_isalerted] = 1;
    npc.alarmtime = tick;
    resetstaring(npc);
}

// Damage, reaction and alert of the civilian hit. True when it is kept out of the alarm.
bool hitcivilian(CNPC& npc, const CWeaponProperties& weapon, bool byhero, std::uint32_t tick)
{
    CAnimModel& body = npc.animmodel;
    const std::size_t bone = static_cast<std::size_t>(body.hitbone);
    const std::int32_t group = bone < body.bones_vec.size() ? body.bones_vec[bone].group : CAnimModel::group_legs;
    const float multiplier = group == CAnimModel::group_torso ? 2.0f : (group == CAnimModel::group_head ? 4.0f : 1.0f);
    body.animmodelaccess.health -= multiplier * weapon.healthimpact;
    npc.hitbyhero = byhero ? 1 : 0;
    alert(npc, tick);
    // An armed civilian stands its ground unless the gun is heavy enough to stagger it.
    if (npc.isarmed != 0 && weapon.weapongrade != 2 && weapon.weapongrade != 3) {
        npc.reaction = ONGUARD;
        return false;
    }
    npc.reaction = shotreaction(body.hitbone);
    return true;
}

void hithero(CScene& scene, const CWeaponProperties& weapon, std::uint32_t tick)
{
    scene.hero.animmodelaccess.health -= weapon.healthimpact * kHeroImpactScale;
    flashherohit(scene, tick);
}

void alarm(CScene& scene, const CVector3f& origin, std::int32_t excluded, std::uint32_t tick)
{
    for (std::size_t i = 0; i < scene.NPCs_vec.size(); ++i) {
        if (static_cast<std::int32_t>(i) == excluded)
            continue;
        CNPC& npc = scene.NPCs_vec[i];
        const float reachsq = npc.isarmed != 0 ? kArmedEarshotSq : kPlainEarshotSq;
        if (!(lengthsq(npc.animmodel.position - origin) < reachsq))
            continue;
        alert(npc, tick);
        switch (npc.activity) {
        case NPC_STATIONARY_2:
        case NPC_STATIONARY_3:
            npc.reaction = npc.isarmed != 0 ? ONGUARD : SQ_TAKECOVER_SHOTSFIRED_POSTURE;
            break;
        case NPC_STATIONARY_1:
        case NPC_WALK:
        case NPC_SLOWRUN:
            npc.reaction = npc.isarmed != 0 ? ONGUARD : ST_TO_TAKECOVER_SHOTSFIRED;
            if (npc.properties.iswalker != 0) {
                // The walk ends at the cell reached; a path is never emptied.
                const std::size_t keep = static_cast<std::size_t>(std::max<std::int32_t>(npc.pathindex, 0)) + 1;
                if (keep < npc.path_vec.size())
                    npc.path_vec.resize(keep);
                npc.walkwaittime = kAlarmWalkWait;
            }
            break;
        default:
            break;
        }
    }
}

// The carried weapon a shooter fires, or null when its current weapon names none it has
// or no weapon template.
const CAnimModelAccess::CWeapon* firedweapon(const CScene& scene, const CAnimModel& shooter)
{
    const CAnimModelAccess& access = shooter.animmodelaccess;
    if (access.curweapon_index < 0 || static_cast<std::size_t>(access.curweapon_index) >= access.weapons_vec.size())
        return nullptr;
    const CAnimModelAccess::CWeapon& weapon = access.weapons_vec[static_cast<std::size_t>(access.curweapon_index)];
    if (weapon.template_index < 0 || static_cast<std::size_t>(weapon.template_index) >= scene.worldweapons.size())
        return nullptr;
    return &weapon;
}

}  // namespace

void flashherohit(CScene& scene, std::uint32_t tick)
{
    CScene::CHUDflash& flash = scene.hudflash;
    if (flash.requested != 0)
        return;
    flash.requested = kFlashBlinks;
    flash.onstart = tick;
    flash.texindex = kHitFlashTexture;
}

std::int32_t shotreaction(std::int32_t bone)
{
    if (bone <= 3)
        return ST_RIGHTLEG_SHOT;
    if (bone <= 7)
        return ST_LEFTLEG_SHOT;
    if (bone <= 10)
        return ST_TORSO_SHOT;
    if (bone <= 20)
        return ST_RIGHTARM_SHOT;
    if (bone <= 30)
        return ST_LEFTARM_SHOT;
    return ST_HEAD_SHOT;
}

CShotHit findshothit(CScene& scene, const CVector3f& origin, const CVector3f& vector)
{
    CShotHit best;
    CVector3f point;
    float t = 0.0f;

    for (std::int32_t node : scene.camera.visibleleaves_vec) {
        for (const COctreeNode::CModel_Octree_Rep& rep :
             scene.octreenodes_vec[static_cast<std::size_t>(node)].model_octree_rep_vec) {
            const CModelEx& object = scene.models_vec[static_cast<std::size_t>(rep.modelindex)];
            if (object.colltest == 0)
                continue;
            for (std::uint32_t face : rep.face_indices_vec) {
                if (segmenttriangle(object.model.trifaces_vec[face], origin, vector, point, t) && better(best, t))
                    best = {CShotHit::Kind::worldface, t, rep.modelindex, static_cast<std::int32_t>(face), point};
            }
        }
    }

    for (std::uint32_t d : scene.visibledoors_vec) {
        const CModel& mesh = scene.scenedoors[d].modelex.model;
        for (std::size_t face = 0; face < mesh.trifaces_vec.size(); ++face) {
            // Its triangles swing with it: a swung door is hit where it stands.
            if (segmenttriangle(mesh.trifaces_vec[face], origin, vector, point, t) && better(best, t))
                best = {CShotHit::Kind::doorface, t, static_cast<std::int32_t>(d), static_cast<std::int32_t>(face), point};
        }
    }

    const CVector3f u = unitiflong(vector);
    for (std::uint32_t n : scene.visiblenpcs_vec) {
        CAnimModel& body = scene.NPCs_vec[n].animmodel;
        makeellipsoid(body.collsphere);
        body.hitbone = 0;
        // A collapsed box would take every point of a plane.
        if (!usablebox(body.mainbox))
            continue;
        if (BoxCollision(body.mainbox, origin, vector, t) && better(best, t)) {
            best = {CShotHit::Kind::civilian, t, static_cast<std::int32_t>(n), -1, {}};
            body.hitbone = searchbone(body, origin, u);
        }
    }

    CAnimModel& hero = scene.hero;
    if (makeellipsoid(hero.collsphere) && hero.collsphere.intersectsegment(hero.position, origin, vector, point, t) &&
        better(best, t))
        best = {CShotHit::Kind::hero, t, -1, -1, {}};
    return best;
}

bool resolveshot(CScene& scene, CAnimModel& shooter, bool byhero, std::uint32_t tick)
{
    const CAnimModelAccess::CWeapon* weapon = firedweapon(scene, shooter);
    if (weapon == nullptr)
        return false;
    const CWeaponProperties& properties = scene.worldweapons[static_cast<std::size_t>(weapon->template_index)];
    const CVector3f origin = shooter.shotorigin;

    addmuzzleeffects(scene, shooter, tick);
    const CShotHit hit = findshothit(scene, origin, shooter.shotvector);

    CAssulted record;
    record.weaponindex = weapon->template_index;
    record.weapontype = weapon->weapontype;
    record.triangleindex = hit.face;
    record.hitpoint = hit.point;
    record.shotdir = shooter.shotdirection;

    std::int32_t excluded = -1;
    switch (hit.kind) {
    case CShotHit::Kind::none:
        break;
    case CShotHit::Kind::worldface:
        scene.models_vec[static_cast<std::size_t>(hit.index)].assulted_vec.push_back(record);
        break;
    case CShotHit::Kind::doorface:
        scene.scenedoors[static_cast<std::size_t>(hit.index)].modelex.assulted_vec.push_back(record);
        break;
    case CShotHit::Kind::civilian:
        if (hitcivilian(scene.NPCs_vec[static_cast<std::size_t>(hit.index)], properties, byhero, tick))
            excluded = hit.index;
        break;
    case CShotHit::Kind::hero:
        hithero(scene, properties, tick);
        break;
    }

    alarm(scene, origin, excluded, tick);
    return true;
}

void dispatchshots(CScene& scene, std::uint32_t tick)
{
    if (scene.hero.fired != 0) {
        resolveshot(scene, scene.hero, true, tick);
        scene.hero.fired = 0;
    }
    for (std::size_t i = 0; i < scene.NPCs_vec.size(); ++i) {
        CAnimModel& body = scene.NPCs_vec[i].animmodel;
        if (body.fired == 0)
            continue;
        resolveshot(scene, body, false, tick);
        body.fired = 0;
    }
}
