#include "render/cameraupdate.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "anim/animmodel.h"
#include "anim/rootbone.h"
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
// A blocked way is kept at once only where the eye stands this far from his head: nearer, his
// back fills more than the middle third of a 60 degree view, and a farther way is looked for.
constexpr float kStandOff = 100.0f;
// How much farther than that a way must run before the view turns or glides that way out of
// a held or swung heading, or the view from above gives way to a blocked level view.
constexpr float kSwingBackMargin = 40.0f;
// How far a frame glides the view back towards behind him, besides following his own turn: a
// swing comes round in about half a second.
constexpr float kGlide = 7.0f * 0.017453292f;
// At the nearest a pulled-in eye is kept, 100 from his head out of 400, the raised view looks
// down at some 55 degrees.
constexpr float kLiftPerPull = 0.5f;
// A lift smaller than this is left out.
constexpr float kLiftStep = 1.0f;
// The most sight-line tests a frame's lift takes.
constexpr int kLiftSearch = 9;

bool isdeath(std::int32_t id) { return id >= DEATH_UPRIGHT && id <= DEATH_FALL_POSE; }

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

// The box a sweep or a segment from p by v comes within `reach` of, with a unit more for
// rounding: a face whose box lies wholly outside it cannot be met.
class SweepBox {
public:
    SweepBox(const CVector3f& p, const CVector3f& v, float reach)
    {
        const CVector3f q = p + v;
        const float r = reach + 1.0f;
        lo_ = {std::min(p.x, q.x) - r, std::min(p.y, q.y) - r, std::min(p.z, q.z) - r};
        hi_ = {std::max(p.x, q.x) + r, std::max(p.y, q.y) + r, std::max(p.z, q.z) + r};
    }
    // Whether the face lies beyond reach; never while every face is to be tested.
    bool misses(const CTriangle& tri) const
    {
        if (!CCamera::faceboxes)
            return false;
        const std::array<CVector3f, 3>& c = tri.cornerpoints;
        return std::max({c[0].x, c[1].x, c[2].x}) < lo_.x || std::min({c[0].x, c[1].x, c[2].x}) > hi_.x ||
               std::max({c[0].y, c[1].y, c[2].y}) < lo_.y || std::min({c[0].y, c[1].y, c[2].y}) > hi_.y ||
               std::max({c[0].z, c[1].z, c[2].z}) < lo_.z || std::min({c[0].z, c[1].z, c[2].z}) > hi_.z;
    }

private:
    CVector3f lo_, hi_;
};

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

// The fraction of the follow distance D at and past which a blocked way is kept at once.
float keptrun(const CCamera& camera, float D)
{
    return std::max(camera.mindistance / kContactRun, kStandOff / D);
}

// A little more than the clearance: a point moved out to it stands clear of the face for good.
constexpr float kClearOf = kEyeClearance + 0.5f;

// Whether the segment from p by v crosses the face; t is then the fraction of v at which the
// point still stands `margin` off the face's plane (0 when it never does before the crossing).
bool stopbefore(const CTriangle& tri, const CVector3f& p, const CVector3f& v, float margin, float& t)
{
    CVector3f q;
    float cross = 0.0f;
    if (!segmenttriangle(tri, p, v, q, cross) || cross < 0.0f)
        return false;
    const float closing = std::fabs(dot(tri.plane.unitnormal(), v));
    t = closing > 0.0f ? std::max(0.0f, cross - margin / closing) : 0.0f;
    return true;
}

// How far the eye runs from H by M before its first contact, as a fraction of M (1 when
// free); `anyhit` tells whether any face was met.
float wayrun(const CCamera& camera, const CVector3f& H, const CVector3f& M, const std::vector<CModelEx>& models,
             const std::vector<CPhyscAnimModel_Door>& doors, const std::vector<CCamera::CCollFace>& touched, bool& anyhit)
{
    anyhit = false;
    float run = 1.0f;
    const SweepBox reach(H, M, std::max({CCamera::sweepreach, camera.collsphere.radius, kEyeClearance}));
    for (const CCamera::CCollFace& face : camera.collfaces_vec) {
        const CTriangle& tri = face.triangle(models, doors);
        if (reach.misses(tri))
            continue;
        float t = kNoContact;
        if (facecontact(camera, tri, H, M, t)) {
            anyhit = true;
            run = std::min(run, t);
        }
    }
    // A face his head touches is out of the sweep, yet the eye must not go through it: its
    // way stops where the eye would still stand kEyeClearance off the face's plane.
    for (const CCamera::CCollFace& face : touched) {
        float t = 1.0f;
        if (stopbefore(face.triangle(models, doors), H, M, kEyeClearance, t)) {
            anyhit = true;
            run = std::min(run, t);
        }
    }
    return run;
}

// Where the sweep starts: his head, moved out to kEyeClearance and a little more under a
// ceiling or over a floor it touches. The ways run level, along such a face; swept from
// nearer, every next triangle of the same ceiling would stop the eye within its clearance.
CVector3f sweeporigin(const CVector3f& H, const std::vector<CCamera::CCollFace>& touched,
                      const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors)
{
    constexpr float kLevelFace = 0.7f;
    CVector3f origin = H;
    for (const CCamera::CCollFace& face : touched) {
        const CTriangle* tri = &face.triangle(models, doors);
        const CVector3f n = tri->plane.unitnormal();
        if (std::fabs(n.y) < kLevelFace)
            continue;
        const float from = dot(n, origin) + tri->plane.unitequation.w;
        if (std::fabs(from) < kClearOf)
            origin = origin + n * ((from < 0.0f ? -kClearOf : kClearOf) - from);
    }
    return origin;
}

// The turn of q about the world's vertical alone (its twist about the up axis): what is left of
// it once any tilt is taken out. A half turn about a level axis has no such part; it counts as none.
CQuaternion levelled(const CQuaternion& q)
{
    const float n = std::sqrt(q.w * q.w + q.y * q.y);
    if (n < 1e-6f)
        return CQuaternion{};
    return {q.w / n, 0.0f, q.y / n, 0.0f};
}

// His head as far as it is on his side of the faces between it and his body: crawling up to a
// wall his head reaches into it, and an eye swept from there stands in the wall or beyond it.
CVector3f headthisside(const CCamera& camera, const CVector3f& body, const CVector3f& head,
                       const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors)
{
    const CVector3f v = head - body;
    float s = 1.0f;
    const SweepBox reach(body, v, 0.0f);
    for (const CCamera::CCollFace& face : camera.collfaces_vec) {
        const CTriangle& tri = face.triangle(models, doors);
        float t = 1.0f;
        if (!reach.misses(tri) && stopbefore(tri, body, v, kClearOf, t))
            s = std::min(s, t);
    }
    return body + v * s;
}

// An angle brought into -pi .. pi.
float wrappedyaw(float a) { return std::remainder(a, 2.0f * kPi); }

// The follow camera's sweep from the head H. The view turns with him and glides back behind him
// while that way is free, or blocked well out; else it holds
// the heading it had, swings from there about the vertical, or last looks from straight above.
// Of the held heading and its swings the first that is free, or blocked far enough out, is kept.
// The view from above is taken afresh each frame and never turns the heading, so the orbit stays
// a turn about the vertical and the horizon level. Returns the fraction of the follow distance to
// place the eye at, from H, where the sweep started.
float followsweep(CCamera& camera, const CVector3f& body, const CVector3f& head, const CVector3f& L, float D,
                  const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors, CVector3f& H,
                  std::vector<CCamera::CCollFace>& touched)
{
    const CVector3f reached = headthisside(camera, body, head, models, doors);
    // A face the head sphere already touches cannot be swept away from; drop it.
    touched.clear();
    std::erase_if(camera.collfaces_vec, [&](const CCamera::CCollFace& face) {
        const CTriangle& tri = face.triangle(models, doors);
        if (!spheretriangle(camera.collsphere, tri, head))
            return false;
        touched.push_back(face);
        return true;
    });
    H = sweeporigin(reached, touched, models, doors);

    const bool wasoverhead = camera.overhead;
    camera.overhead = false;
    // The view's heading is the camera's own, kept from frame to frame, and the orbit follows from
    // it. An arrow turn's end composes the opposite turn onto the orbit and a walk's start resets
    // it: read, those would hold the view still while he turns and then jump it round behind him.
    const float facing = std::atan2(L.x, L.z);
    if (!camera.viewheld) {
        camera.viewyaw = facing;
        camera.facingyaw = facing;
    }
    const float turned = camera.viewyaw + wrappedyaw(facing - camera.facingyaw);
    const float wanted = turned + std::clamp(wrappedyaw(facing - turned), -kGlide, kGlide);
    const float held = camera.viewyaw;
    camera.facingyaw = facing;
    camera.viewheld = true;
    const auto orbitto = [&](float yaw) { return axisrotation(kWorldUp, wrappedyaw(yaw - facing)); };
    const auto settle = [&](float yaw) {
        camera.viewyaw = wrappedyaw(yaw);
        camera.orbitrotation = orbitto(yaw);
    };
    const auto motion = [&](float yaw) { return rotatebyquaternion(orbitto(yaw), -L) * D; };
    if (camera.collfaces_vec.empty() && touched.empty()) {
        settle(wanted);
        return 1.0f;
    }

    // Following him or gliding back is taken past a margin beyond where a blocked way is kept,
    // so a wall at about that distance does not turn the view to and fro frame after frame.
    if (std::fabs(wrappedyaw(wanted - held)) > 1e-5f) {
        bool blocked = false;
        const float run = wayrun(camera, H, motion(wanted), models, doors, touched, blocked);
        if (!blocked || run * D >= keptrun(camera, D) * D + kSwingBackMargin) {
            settle(wanted);
            return blocked ? run : 1.0f;
        }
        // Gliding round may pass walls nearer his head than the way straight behind him: where
        // that way is open, the view glides on past them, the eye in as far as each frame's way
        // allows, rather than hold off to his side or jump round.
        bool behindblocked = false;
        const float behind = wayrun(camera, H, motion(facing), models, doors, touched, behindblocked);
        if (!behindblocked || behind * D >= keptrun(camera, D) * D + kSwingBackMargin) {
            settle(wanted);
            return run;
        }
    }

    const std::array<float, 4> swings = {0.0f, -kPi / 2.0f, kPi / 2.0f, kPi};
    // Leaving the view from above for a blocked level way asks for the same margin.
    const float kept = keptrun(camera, D) + (wasoverhead ? kSwingBackMargin / D : 0.0f);

    // Both carry over from trial to trial: a swung trial that hits anything is taken only
    // while no earlier trial found a contact below the full distance.
    float nearest = 1.0f;
    bool nearhit = false;
    // Each way's own free run: when no trial is taken, the eye goes the farthest way free
    // rather than into his head, the held one unless another runs farther.
    float farthest = -1.0f;
    int farthestway = 0;
    // Returns whether trial k, whose own run is `own`, is taken.
    const auto trial = [&](int k, float own, bool anyhit) {
        if (anyhit && own < nearest) {
            nearest = own;
            nearhit = true;
        }
        if (own > farthest + kFartherBy) {
            farthest = own;
            farthestway = k;
        }
        return !anyhit || (nearhit && nearest >= kept);
    };
    const auto take = [&](int k) {
        if (k < static_cast<int>(swings.size())) {
            settle(held + swings[static_cast<std::size_t>(k)]);
        } else {
            settle(held);
            camera.overhead = true;
        }
    };
    for (int k = 0; k < static_cast<int>(swings.size()); ++k) {
        bool anyhit = false;
        const float own =
            wayrun(camera, H, motion(held + swings[static_cast<std::size_t>(k)]), models, doors, touched, anyhit);
        if (trial(k, own, anyhit)) {
            take(k);
            return anyhit ? nearest : 1.0f;
        }
    }
    bool anyhit = false;
    const float above = wayrun(camera, H, kWorldUp * D, models, doors, touched, anyhit);
    const int overheadway = static_cast<int>(swings.size());
    if (trial(overheadway, above, anyhit)) {
        take(overheadway);
        return anyhit ? nearest : 1.0f;
    }
    take(farthestway);
    return farthest;
}

// How far from `from` by `motion` the eye may go before it comes within kEyeClearance of a
// listed face, as a fraction of the motion.
float clearrun(const CCamera& camera, const CVector3f& from, const CVector3f& motion,
               const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors)
{
    float run = 1.0f;
    const SweepBox reach(from, motion, kEyeClearance);
    for (const CCamera::CCollFace& face : camera.collfaces_vec) {
        const CTriangle& tri = face.triangle(models, doors);
        float t = 1.0f;
        if (!reach.misses(tri) && CCamera::sweepclearance(from, motion, kEyeClearance, tri, t))
            run = std::min(run, t);
    }
    return run;
}

// Whether the sight line from the eye to H crosses a listed face or one his head touches.
bool sightcut(const CCamera& camera, const CVector3f& eye, const CVector3f& H, const std::vector<CModelEx>& models,
              const std::vector<CPhyscAnimModel_Door>& doors, const std::vector<CCamera::CCollFace>& touched)
{
    const SweepBox reach(eye, H - eye, 0.0f);
    const auto cuts = [&](const CTriangle& tri) {
        CVector3f q;
        float t = 0.0f;
        return !reach.misses(tri) && segmenttriangle(tri, eye, H - eye, q, t) && t >= 0.0f && t <= 1.0f;
    };
    for (const CCamera::CCollFace& face : camera.collfaces_vec)
        if (cuts(face.triangle(models, doors)))
            return true;
    return std::any_of(touched.begin(), touched.end(),
                       [&](const CCamera::CCollFace& face) { return cuts(face.triangle(models, doors)); });
}

// A wall that pulls the eye in close behind him leaves a level view full of his back and
// blind to the floor round him: the eye rises by part of what it was pulled in, as far as the
// faces above it allow and no higher than keeps his head in sight, and looks down past him.
// `lift` is how far it stood raised the frame before; it comes back how far it stands now.
CVector3f liftedeye(const CCamera& camera, const CVector3f& eye, const CVector3f& H, float pulled, float& lift,
                    const std::vector<CModelEx>& models, const std::vector<CPhyscAnimModel_Door>& doors,
                    const std::vector<CCamera::CCollFace>& touched)
{
    const float want = std::min(cameramaxlift, kLiftPerPull * pulled);
    const float next = std::clamp(want, lift - camerariseperframe, lift + camerariseperframe);
    lift = 0.0f;
    if (!(next > kLiftStep))
        return eye;
    const CVector3f M = kWorldUp * next;
    float run = clearrun(camera, eye, M, models, doors);
    for (const CCamera::CCollFace& face : touched) {
        float t = 1.0f;
        if (CCamera::sweepclearance(eye, M, kEyeClearance, face.triangle(models, doors), t))
            run = std::min(run, t);
    }
    // The highest rise that keeps his head in sight, to within a unit: the same each frame
    // the eye stands still, so a face over the sight line holds it steady, not to and fro.
    float clear = 0.0f, cut = next * run;
    for (int i = 0; i < kLiftSearch && cut - clear > 1.0f; ++i) {
        const float rise = i == 0 ? cut : (clear + cut) / 2.0f;
        if (sightcut(camera, eye + kWorldUp * rise, H, models, doors, touched))
            cut = rise;
        else
            clear = rise;
    }
    if (!(clear > kLiftStep))
        return eye;
    lift = clear;
    return eye + kWorldUp * clear;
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

bool isbackwardmotion(std::int32_t id)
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
    const std::int32_t motion = hero.bones_vec[CAnimModel::bone_root].currid;
    // A turn on the spot reaches his heading only as it ends, 45 degrees at once; the view
    // turns with his body as the turn plays, so it comes round behind him smoothly.
    const CQuaternion facing =
        isturnmotion(motion) ? levelled(hero.bones_vec[CAnimModel::bone_root].rotation) : hero.globalrot.rotation;
    CVector3f L = rotatebyquaternion(facing, look);

    if (isdeath(motion)) {
        target = CAnimModel::bone_root;
        mode = 0;
        L = rotatebyquaternion(axisrotation(cameraunit(hero.collsphere.semiaxes[0]), kSwingTurn), L);
    } else if (isbackwardmotion(motion)) {
        L = -L;
    } else if (isrightstrafe(motion)) {
        L = rotatebyquaternion(axisrotation(kWorldUp, -kSwingTurn), L);
    } else if (isleftstrafe(motion)) {
        L = rotatebyquaternion(axisrotation(kWorldUp, kSwingTurn), L);
    }

    bool centred = false;
    // Where the eye's way starts: the point looked at, but for the follow view's sweep origin.
    CVector3f from{};
    bool swept = false;
    // The faces his head touches, kept out of the sweep; room for them is made where the faces
    // are gathered, so the sweep allocates nothing.
    std::vector<CCollFace>& touched = touchedfaces_vec;
    touched.clear();
    switch (mode) {
    case 0: {
        D = kFollowBase + distance;
        const CVector3f head = hero.bones_vec[target].position + hero.position;
        const CVector3f body = hero.bones_vec[CAnimModel::bone_root].position + hero.position;
        T = followsweep(*this, body, head, L, D, models, doors, from, touched);
        swept = true;
        break;
    }
    case 1:
        viewheld = false;
        overhead = false;
        D = kHeadLookDistance;
        orbitrotation = hero.headmousecontrol.lookrot;
        break;
    case 2:
        D = kAimDistance;
        orbitrotation = CQuaternion{};
        viewheld = false;
        overhead = false;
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
    CVector3f E = rotatebyquaternion(orbitrotation, cameraunit(L));
    up = rotatebyquaternion(orbitrotation, kWorldUp);
    // From straight above, the top of the picture is the way the view looked before it rose:
    // the same view pitched down, not rolled.
    if (mode == 0 && overhead) {
        const CVector3f ahead = cameraunit({E.x, 0.0f, E.z});
        if (length(ahead) > 0.5f)
            up = ahead;
        E = -kWorldUp;
    }
    // The head look and the aiming view do not swing; they only come in short of a wall.
    if (mode == 1 || mode == 2)
        T = clearrun(*this, center, E * -D, models, doors);
    eye = (swept ? from : center) - E * (D * T);
    if (swept && !overhead)
        eye = liftedeye(*this, eye, from, D * (1.0f - T), lift, models, doors, touched);
    else
        lift = 0.0f;
}

void CCamera::lookat() const
{
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, up.x, up.y, up.z);
}
