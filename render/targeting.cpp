#include "render/targeting.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "geometry/octreequery.h"
#include "geometry/triangle.h"
#include "platform/platform.h"
#include "render/cameraupdate.h"
#include "scene/scene.h"
#include "shell/ogl.h"
#include "weapons/weaponhandling.h"

namespace {

constexpr std::size_t kAimArmBone = 12;             // first bone of the aiming arm
// The aiming box along the arm: across, up from below the arm, and forward.
constexpr float kAimBoxAcross = 40.0f;
constexpr float kAimBoxUp = 20.0f;
constexpr float kAimBoxDown = 15.0f;
constexpr float kAimBoxForward = 80.0f;
constexpr float kCameraPointReachSq = 1000000.0f;   // 1000 units
// The fixed view ends once the hero's torso is this far from the point it looks at.
constexpr float kFixedViewLeave = 50.0f;
// Every face the eye can come within its clearance of, at the longest follow reach, with a
// little to spare.
constexpr float kFacesCube = 2.0f * (camerafollowreach + cameraclearance) + 10.0f;
static_assert(cameraclearance == nearplane, "the eye keeps the near plane's distance from walls");

CVector3f torsopoint(const CAnimModel& hero)
{
    return hero.position + hero.bones_vec[hero.torsobonesids_vec[1]].position;
}

CVector3f headpoint(const CAnimModel& hero)
{
    return hero.position + hero.bones_vec[hero.headbonesids_vec[1]].position;
}

// Whether a face of `object` crosses the segment from a to b, its triangles looked at one by one
// (counted in `read` when given).
bool facecrosses(const CModelEx& object, const CVector3f& a, const CVector3f& b, std::size_t* read)
{
    const CVector3f lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const CVector3f hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    const CVector3f middle = (a + b) * 0.5f;
    const CVector3f half = (b - a) * 0.5f;
    for (const CTriangle& tri : object.model.trifaces_vec) {
        if (read)
            ++*read;
        const std::array<CVector3f, 3>& c = tri.cornerpoints;
        if (std::max({c[0].x, c[1].x, c[2].x}) < lo.x || std::min({c[0].x, c[1].x, c[2].x}) > hi.x ||
            std::max({c[0].y, c[1].y, c[2].y}) < lo.y || std::min({c[0].y, c[1].y, c[2].y}) > hi.y ||
            std::max({c[0].z, c[1].z, c[2].z}) < lo.z || std::min({c[0].z, c[1].z, c[2].z}) > hi.z)
            continue;
        CVector3f q;
        float t = 0.0f;
        if (segmenttriangle(tri, middle, half, q, t))
            return true;
    }
    return false;
}

template <class Crosses>
bool anyobjectcrosses(const CScene& scene, const Crosses& crosses)
{
    return std::any_of(scene.models_vec.begin(), scene.models_vec.end(), crosses) ||
           std::any_of(scene.scenedoors.begin(), scene.scenedoors.end(),
                       [&](const CPhyscAnimModel_Door& door) { return crosses(door.modelex); });
}

}  // namespace

bool sightblockedeveryface(const CScene& scene, const CVector3f& a, const CVector3f& b, std::size_t* facesread)
{
    return anyobjectcrosses(scene,
                            [&](const CModelEx& object) { return object.colltest && facecrosses(object, a, b, facesread); });
}

namespace {

// The first camera point of the visible leaves near enough to the hero that no wall hides his
// head from, or null.
const CVector3f* nearcamerapoint(const CScene& scene)
{
    const CVector3f head = headpoint(scene.hero);
    for (std::int32_t leaf : scene.camera.visibleleaves_vec) {
        const COctreeNode& node = scene.octreenodes_vec[static_cast<std::size_t>(leaf)];
        for (std::uint32_t k : node.auxcams_index_vec) {
            const CVector3f& p = scene.auxcams_vec[k];
            if (lengthsq(p - scene.hero.position) < kCameraPointReachSq && !sightblocked(scene, p, head))
                return &p;
        }
    }
    return nullptr;
}

}  // namespace

void updatetargetingcamera(CScene& scene, std::uint32_t tick, const std::vector<std::uint32_t>& nodes)
{
    CAnimModel& hero = scene.hero;
    CAnimModelAccess& carried = hero.animmodelaccess;
    const std::int32_t current = carried.curweapon_index;
    if (current < 0 || static_cast<std::size_t>(current) >= carried.weapons_vec.size())
        return;
    CAnimModelAccess::CWeapon& weapon = carried.weapons_vec[static_cast<std::size_t>(current)];
    if (!weapon.owned || weapon.state != 4 || !weapon.mouseaim)
        return;

    const CSphere& ellipsoid = hero.collsphere;
    const CBone& arm = hero.bones_vec[kAimArmBone];
    const CQuaternion& q = arm.aimrot;
    const CVector3f e0 = cameraunit(ellipsoid.semiaxes[0]) * kAimBoxAcross;
    const CVector3f e1 = rotatebyquaternion(q, cameraunit(ellipsoid.semiaxes[1])) * kAimBoxUp;
    const CVector3f e2 = rotatebyquaternion(q, cameraunit(ellipsoid.semiaxes[2])) * kAimBoxForward;
    const CVector3f e3 = rotatebyquaternion(q, cameraunit(-ellipsoid.semiaxes[1])) * kAimBoxDown;

    CBox& box = scene.targetingbox;
    const CVector3f first = (arm.position + e3) + hero.position;
    box.axes = {e0, e1, e2};
    box.centre = first + ((e0 + e1) + e2) * 0.5f;
    box.computecorners();
    box.computeplanes();

    const bool blocked = std::any_of(nodes.begin(), nodes.end(), [&](std::uint32_t leaf) {
        return !isvolumefree(scene, box, static_cast<std::int32_t>(leaf));
    });
    if (!blocked)
        return;

    releaseaim(weapon, hero, tick);
}

void updatefixedcamera(CScene& scene, bool rightbutton, std::uint32_t tick)
{
    CCamera& camera = scene.camera;
    // A start of 0 is a level before its first frame: its idle time starts now, not at the
    // machine's boot.
    if (scene.fixedcamstart == 0)
        scene.fixedcamstart = tick;
    if (camera.mode == 1 || camera.mode == 2)
        return;

    if (camera.mode == 0) {
        if (rightbutton || tick - scene.fixedcamstart <= scene.fixedcamdelay)
            return;
        if (const CVector3f* point = nearcamerapoint(scene)) {
            camera.eye = *point;
            camera.center = torsopoint(scene.hero);
            camera.mode = 3;
        }
        return;
    }

    if (camera.mode == 3) {
        // The fixed view looks where the torso was when it began; a hero walking off it, or
        // behind a wall from it, gets the follow camera back and a fresh idle time. Decided
        // here, before the faces are gathered, so the follow camera sweeps this frame's.
        if (lengthsq(torsopoint(scene.hero) - camera.center) > kFixedViewLeave * kFixedViewLeave ||
            sightblocked(scene, camera.eye, headpoint(scene.hero))) {
            camera.mode = 0;
            scene.fixedcamstart = tick;
            return;
        }
        if (rightbutton)
            scene.fixedcamstart = tick;
    }
}

void collectcamerafaces(CScene& scene, const std::vector<std::uint32_t>& nodes)
{
    CCamera& camera = scene.camera;
    const CAnimModel& hero = scene.hero;
    CBox& cube = camera.facesbox;
    cube.axes = {CVector3f{kFacesCube, 0.0f, 0.0f}, CVector3f{0.0f, kFacesCube, 0.0f},
                 CVector3f{0.0f, 0.0f, kFacesCube}};
    cube.centre = hero.bones_vec[hero.headbonesids_vec[1]].position + hero.position;
    cube.computecorners();
    cube.computeplanes();

    std::vector<CCamera::CCollFace>& faces = camera.collfaces_vec;
    faces.clear();
    for (std::uint32_t leaf : nodes) {
        const COctreeNode& node = scene.octreenodes_vec[leaf];
        if (boxoutsidevolume(cube, node.box))
            continue;
        for (const COctreeNode::CModel_Octree_Rep& rep : node.model_octree_rep_vec) {
            const CModelEx& model = scene.models_vec[static_cast<std::size_t>(rep.modelindex)];
            if (!model.colltest || boxoutsidevolume(cube, model.modelbox))
                continue;
            for (std::uint32_t f : rep.face_indices_vec)
                faces.push_back({CCamera::CCollFace::worldmodel, static_cast<std::uint32_t>(rep.modelindex), f});
        }
        for (std::uint32_t d : node.scenedoors_index_vec) {
            const CModelEx& door = scene.scenedoors[d].modelex;
            if (!door.colltest || boxoutsidevolume(cube, door.modelbox))
                continue;
            const std::size_t count = door.model.trifaces_vec.size();
            for (std::size_t t = 0; t < count; ++t)
                faces.push_back({CCamera::CCollFace::door, d, static_cast<std::uint32_t>(t)});
        }
    }
    // Triangles that lie in several leaves, and doors that several leaves name, are swept
    // once: the sweep's outcome does not depend on the order of the faces.
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    // The follow sweep sets aside those the head touches; its room is made here, not there.
    camera.touchedfaces_vec.reserve(faces.size());
}
