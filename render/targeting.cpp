#include "render/targeting.h"

#include <algorithm>
#include <cstddef>

#include "geometry/octreequery.h"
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
constexpr float kFacesCube = 800.0f;

CVector3f torsopoint(const CAnimModel& hero)
{
    return hero.position + hero.bones_vec[hero.torsobonesids_vec[1]].position;
}

// The first camera point of the visible leaves near enough to the hero, or null.
const CVector3f* nearcamerapoint(const CScene& scene)
{
    for (std::int32_t leaf : scene.camera.visibleleaves_vec) {
        const COctreeNode& node = scene.octreenodes_vec[static_cast<std::size_t>(leaf)];
        for (std::uint32_t k : node.auxcams_index_vec) {
            const CVector3f& p = scene.auxcams_vec[k];
            if (lengthsq(p - scene.hero.position) < kCameraPointReachSq)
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
        // The fixed view looks where the torso was when it began; a hero walking off it
        // gets the follow camera back and a fresh idle time.
        if (lengthsq(torsopoint(scene.hero) - camera.center) > kFixedViewLeave * kFixedViewLeave) {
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
}
