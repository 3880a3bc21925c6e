#include "render/cameraupdate.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "anim/animmodel.h"
#include "geometry/triangle.h"
#include "render/camera.h"
#include "render/door.h"
#include "scene/itemtemplates.h"
#include "scene/worldrecords.h"

namespace {

constexpr float kFollowBase = 275.0f;       // follow distance before the zoom offset
constexpr float kHeadLookDistance = 50.0f;
constexpr float kAimDistance = 200.0f;
constexpr float kPi = 3.1415927f;
// Strafes and deaths swing the view by a turn of 120 radians, about 35.5 degrees net.
constexpr float kSwingTurn = 120.0f;
// A blocked follow camera keeps its nearest contact only when that fraction of a 400-unit
// run exceeds mindistance.
constexpr float kContactRun = 400.0f;
// The bound handed to the edge test when the face's plane is not reached.
constexpr float kNoContact = 100000.0f;
constexpr CVector3f kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kEyeClearance = cameraclearance;
// A swung way replaces the unswung one only when it runs clearly farther, not by a rounding.
constexpr float kFartherBy = 0.01f;

bool isdeath(std::int32_t id) { return id >= DEATH_UPRIGHT && id <= DEATH_FALL_POSE; }

bool isbackward(std::int32_t id)
{
    switch (id) {
    case ST_BW_RIGHTFOOT_WALK_CONTINUE:
    case ST_BW_RIGHTFOOT_WALK_STOP:
    case ST_BW_LEFTFOOT_WALK_CONTINUE:
    case ST_BW_LEFTFOOT_WALK_STOP:
    case SQ_BC_RIGHTFOOT_CRAWL_CONTINUE:
    case SQ_BC_RIGHTFOOT_CRAWL_STOP:
    case SQ_BC_LEFTFOOT_CRAWL_CONTINUE:
    case SQ_BC_LEFTFOOT_CRAWL_STOP:
        return true;
    default:
        return false;
    }
}

bool isrightstrafe(std::int32_t id)
{
    return id == ST_RIGHT_STRAFE_CONTINUE || id == HA_RIGHT_HANGSTRAFE || id == HA_RIGHT_CLIMBMOVE_CONTINUE ||
           id == SQ_RIGHT_CRAWLSTRAFE_CONTINUE;
}

bool isleftstrafe(std::int32_t id)
{
    return id == ST_LEFT_STRAFE_CONTINUE || id == HA_LEFT_HANGSTRAFE || id == HA_LEFT_CLIMBMOVE_CONTINUE ||
           id == SQ_LEFT_CRAWLSTRAFE_CONTINUE;
}

// Whether a sphere of radius r moving from H by M comes within r of the triangle's plane.
bool planewithinreach(const CTriangle& tri, const CVector3f& H, const CVector3f& M, float r)
{
    const CVector3f n = tri.plane.unitnormal();
    const float from = dot(n, H) + tri.plane.unitequation.w;
    const float to = from + dot(n, M);
    return (from < 0.0f) != (to < 0.0f) || std::min(std::fabs(from), std::fabs(to)) < r;
}

// The first contact of the eye's sweep from H by M with one face: the first the camera's own
// sphere and edge tests find, or, when sooner, the moment the eye comes within kEyeClearance of
// it from either side. The clearance keeps the near plane's corners out of walls; the own
// tests alone meet a face from behind only once the sphere is through it and let an edge pass
// within their sphere unnoticed when the sweep starts near it.
bool facecontact(const CCamera& camera, const CTriangle& tri, const CVector3f& H, const CVector3f& M, float& t)
{
    t = kNoContact;
    CVector3f q;
    bool hit = sweepsphereplane(camera.collsphere, tri.plane, H, M, q, t) && pointontriangleface(tri, q);
    // The edge test's sphere is three times the camera's own: along a wall the eye runs beside,
    // within that reach, it met the face's own edges and pulled the eye into his head. Its
    // edges count only where the camera's sphere comes within reach of the face's plane.
    if (!hit && planewithinreach(tri, H, M, camera.collsphere.radius))
        hit = CCamera::sweepspheretriedges(H, M, t, tri);
    float near = 0.0f;
    if (CCamera::sweepclearance(H, M, kEyeClearance, tri, near) && (!hit || near < t)) {
        t = near;
        hit = true;
    }
    return hit;
}

// How far the eye runs the way `orbit` turns it before its first contact, as a fraction of the
// follow distance (1 when free); `anyhit` tells whether any face was met.
float wayrun(const CCamera& camera, const CQuaternion& orbit, const CVector3f& H, const CVector3f& L, float D,
             const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors, bool& anyhit)
{
    const CVector3f M = rotatebyquaternion(orbit, -L) * D;
    anyhit = false;
    float run = 1.0f;
    for (const CCamera::CCollFace& face : camera.collfaces_vec) {
        float t = kNoContact;
        if (facecontact(camera, face.triangle(models, doors), H, M, t)) {
            anyhit = true;
            run = std::min(run, t);
        }
    }
    return run;
}

// The follow camera's sweep from the head H: first the wanted direction, then four swung
// ones; the first direction that is free, or blocked far enough out, is kept (it turns
// orbitrotation for good). Returns the fraction of the follow distance to place the eye at.
float followsweep(CCamera& camera, const CAnimModel& hero, const CVector3f& H, const CVector3f& L, float D,
                  const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors)
{
    // A face the head sphere already touches cannot be swept away from; drop it.
    std::erase_if(camera.collfaces_vec, [&](const CCamera::CCollFace& face) {
        return spheretriangle(camera.collsphere, face.triangle(models, doors), H);
    });

    // A reset orbit (a walk, the head look's end, the aim) holds no swing any more.
    if (camera.orbitrotation == CQuaternion{})
        camera.swing = CQuaternion{};
    // A swing for a wall lasts only while the wall is there: once the way his turns ask for is
    // one the unswung trial would take, the eye comes back round behind him. Kept for good, it
    // left the view facing the wall it swung from while he turned on the spot.
    if (!(camera.swing == CQuaternion{})) {
        const CQuaternion unswung = camera.orbitrotation * conjugate(camera.swing);
        bool blocked = false;
        const float back = wayrun(camera, unswung, H, L, D, models, doors, blocked);
        if (!blocked || kContactRun * back > camera.mindistance) {
            camera.orbitrotation = unswung;
            camera.swing = CQuaternion{};
        }
    }
    if (camera.collfaces_vec.empty())
        return 1.0f;

    const std::array<CQuaternion, 5> trials = {
        CQuaternion{},
        axisrotation(kWorldUp, -kPi / 2.0f),
        axisrotation(kWorldUp, kPi / 2.0f),
        axisrotation(kWorldUp, kPi),
        axisrotation(cameraunit(hero.collsphere.semiaxes[0]), kPi / 2.0f),
    };
    const auto turn = [&](const CQuaternion& Q) {
        camera.orbitrotation = camera.orbitrotation * Q;
        camera.swing = camera.swing * Q;
    };

    // Both carry over from trial to trial: a swung trial that hits anything is taken only
    // while no earlier trial found a contact below the full distance.
    float nearest = 1.0f;
    bool nearhit = false;
    // Each way's own free run: when no trial is taken, the eye goes the farthest way free
    // rather than into his head, the unswung one unless another runs farther.
    float farthest = -1.0f;
    const CQuaternion* farthestway = &trials[0];
    for (const CQuaternion& Q : trials) {
        // Swept the way the eye is placed once the trial is taken, by orbitrotation x Q; the
        // trial turned after the orbit differs once the orbit tilts, and let the eye through walls.
        bool anyhit = false;
        const float own = wayrun(camera, camera.orbitrotation * Q, H, L, D, models, doors, anyhit);
        if (anyhit && own < nearest) {
            nearest = own;
            nearhit = true;
        }
        if (own > farthest + kFartherBy) {
            farthest = own;
            farthestway = &Q;
        }
        if (!anyhit) {
            turn(Q);
            return 1.0f;
        }
        if (nearhit && kContactRun * nearest > camera.mindistance) {
            turn(Q);
            return nearest;
        }
    }
    turn(*farthestway);
    return farthest;
}

// How far from `from` by `motion` the eye may go before it comes within kEyeClearance of a
// listed face, as a fraction of the motion.
float clearrun(const CCamera& camera, const CVector3f& from, const CVector3f& motion,
               const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors)
{
    float run = 1.0f;
    for (const CCamera::CCollFace& face : camera.collfaces_vec) {
        float t = 1.0f;
        if (CCamera::sweepclearance(from, motion, kEyeClearance, face.triangle(models, doors), t))
            run = std::min(run, t);
    }
    return run;
}

// The carried weapon the aiming camera looks along, or null when the hero has none in hand.
const CAnimModelAccess::CWeapon* aimedweapon(const CAnimModel& hero, const CWeaponProperties* weapon)
{
    const CAnimModelAccess& carried = hero.animmodelaccess;
    const std::int32_t current = carried.curweapon_index;
    if (weapon == nullptr || current < 0 || static_cast<std::size_t>(current) >= carried.weapons_vec.size())
        return nullptr;
    const CAnimModelAccess::CWeapon& w = carried.weapons_vec[static_cast<std::size_t>(current)];
    if (w.handbone < 0 || static_cast<std::size_t>(w.handbone) >= hero.bones_vec.size() ||
        w.curhandaxes_vec.size() < 3)
        return nullptr;
    return &w;
}

}  // namespace

CVector3f cameraunit(const CVector3f& v)
{
    const float len = length(v);
    if (len > 0.00001f)
        return {v.x / len, v.y / len, v.z / len};
    return v;
}

CQuaternion axisrotation(const CVector3f& axis, float angle)
{
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

const CTriangle& CCamera::CCollFace::triangle(const std::vector<CModelEx>& models,
                                              const std::vector<CPhyscAnimModel_Door>& doors) const
{
    const CModel& mesh = owner == door ? doors[ownerindex].modelex.model : models[ownerindex].model;
    return mesh.trifaces_vec[triangleindex];
}

void CCamera::update(const CAnimModel& hero, const CWeaponProperties* weapon, const std::vector<CModelEx>& models,
                     const std::vector<CPhyscAnimModel_Door>& doors)
{
    // The fixed viewpoint keeps what the fixed-point step set.
    if (mode == 3)
        return;

    std::uint32_t target = hero.headbonesids_vec[1];
    float D = kFollowBase;
    float T = 1.0f;
    CVector3f L = rotatebyquaternion(hero.globalrot.rotation, look);

    const std::int32_t motion = hero.bones_vec[CAnimModel::bone_root].currid;
    if (isdeath(motion)) {
        target = CAnimModel::bone_root;
        mode = 0;
        L = rotatebyquaternion(axisrotation(cameraunit(hero.collsphere.semiaxes[0]), kSwingTurn), L);
    } else if (isbackward(motion)) {
        L = -L;
    } else if (isrightstrafe(motion)) {
        L = rotatebyquaternion(axisrotation(kWorldUp, -kSwingTurn), L);
    } else if (isleftstrafe(motion)) {
        L = rotatebyquaternion(axisrotation(kWorldUp, kSwingTurn), L);
    }

    bool centred = false;
    switch (mode) {
    case 0: {
        D = kFollowBase + distance;
        const CVector3f head = hero.bones_vec[target].position + hero.position;
        T = followsweep(*this, hero, head, L, D, models, doors);
        break;
    }
    case 1:
        swing = CQuaternion{};
        D = kHeadLookDistance;
        orbitrotation = hero.headmousecontrol.lookrot;
        break;
    case 2:
        D = kAimDistance;
        orbitrotation = CQuaternion{};
        swing = CQuaternion{};
        // Without a weapon in hand the aiming view stays on the head.
        if (const CAnimModelAccess::CWeapon* w = aimedweapon(hero, weapon)) {
            const CBone& hand = hero.bones_vec[static_cast<std::size_t>(w->handbone)];
            center = ((hand.position + rotatebyquaternion(hand.rotation, w->handoffset)) +
                      transformdirection(w->weaponmatrix, weapon->ammuorigpoint)) +
                     hero.position;
            L = w->curhandaxes_vec[2];
            centred = true;
        }
        break;
    default:
        break;
    }

    if (!centred)
        center = hero.bones_vec[target].position + hero.position;
    const CVector3f E = rotatebyquaternion(orbitrotation, cameraunit(L));
    // The head look and the aiming view do not swing; they only come in short of a wall.
    if (mode == 1 || mode == 2)
        T = clearrun(*this, center, E * -D, models, doors);
    eye = center - E * (D * T);
    up = rotatebyquaternion(orbitrotation, kWorldUp);
}

void CCamera::lookat() const
{
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, up.x, up.y, up.z);
}
