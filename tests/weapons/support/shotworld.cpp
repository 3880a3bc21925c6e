/*
 * Assembles scenes in which one known shot meets walls, civilians or the hero at chosen depths.
 * makescene() comes first, because it creates the leaf that addwall() writes into and the weapon
 * that arm() refers to by index 0. The add functions return the index of what they added, and
 * aimatbone() takes the index from addcivilian().
 */
#include "shotworld.h"

#include <utility>

#include "tests/geometry/support/collisionworld.h"

namespace shotworld {

using namespace collisionworld;

namespace {

constexpr CVector3f kSemiAxes{32.0f, 90.0f, 32.0f};

}  // namespace

void arm(CAnimModel& shooter)
{
    CAnimModelAccess::CWeapon weapon;
    weapon.owned = 1;
    weapon.template_index = 0;
    weapon.weapontype = 1;
    weapon.handbone = 0;
    shooter.animmodelaccess.weapons_vec = {weapon};
    shooter.animmodelaccess.curweapon_index = 0;
    shooter.shotorigin = kOrigin;
    shooter.shotvector = kShot;
    shooter.shotdirection = {0.0f, 0.0f, 1.0f};
    shooter.fired = 1;
}

CScene makescene(std::int32_t grade)
{
    CScene scene;
    CWeaponProperties weapon;
    weapon.healthimpact = kImpact;
    weapon.weapongrade = grade;
    weapon.weapontype = 1;
    scene.worldweapons.push_back(weapon);
    scene.hero = makecharacter({5000.0f, 100.0f, 0.0f}, {32.0f, 64.0f, 32.0f});
    arm(scene.hero);
    // arm() marks its model as having fired, so the hero is reset here and a test starts with no
    // shot pending from him.
    scene.hero.fired = 0;
    addleaf(scene, makecube({}, 100000.0f), {});
    scene.camera.visibleleaves_vec = {0};
    return scene;
}

std::uint32_t addwall(CScene& scene, float z)
{
    const std::uint32_t m = addmodel(scene, makequad({-500, -500, z}, {500, -500, z}, {500, 500, z}, {-500, 500, z}));
    COctreeNode::CModel_Octree_Rep rep;
    rep.modelindex = static_cast<std::int32_t>(m);
    // The quad consists of two triangles, and both must be listed for the leaf to cover the whole
    // wall.
    rep.face_indices_vec = {0, 1};
    scene.octreenodes_vec[0].model_octree_rep_vec.push_back(rep);
    return m;
}

std::uint32_t addcivilian(CScene& scene, float frontz, bool armed)
{
    CNPC_Template templ;
    templ.isarmed = armed ? 1 : 0;
    // The centre lies one semi-axis behind the front: frontz 1024 puts it at z = 1056, and the
    // shot meets the front at t = 0.5.
    templ.animmodel = makecharacter({0.0f, 100.0f, frontz + kSemiAxes.z}, kSemiAxes);
    std::vector<CBone>& bones = templ.animmodel.bones_vec;
    bones.resize(CAnimModel::minbones);
    for (std::size_t b = 0; b < bones.size(); ++b)
        bones[b].group = b <= 7 ? CAnimModel::group_legs
                                : (b <= 10 ? CAnimModel::group_torso
                                           : (b <= 30 ? CAnimModel::group_arms : CAnimModel::group_head));
    scene.NPCs_vec.emplace_back(templ);
    const std::uint32_t n = static_cast<std::uint32_t>(scene.NPCs_vec.size() - 1);
    scene.visiblenpcs_vec.push_back(n);
    return n;
}

void aimatbone(CScene& scene, std::uint32_t civilian, std::int32_t bone)
{
    CAnimModel& body = scene.NPCs_vec[civilian].animmodel;
    // Every other bone stays at the position, a little off the line; this one lies on it.
    for (CBone& b : body.bones_vec)
        b.position = {20.0f, 0.0f, 0.0f};
    // Bone positions are relative to the body, so its position is subtracted. With frontz 868 the
    // body stands at (0, 100, 900) and the bone gets (0, 0, 0).
    body.bones_vec[static_cast<std::size_t>(bone)].position = kOrigin + CVector3f{0.0f, 0.0f, 900.0f} - body.position;
}

void placehero(CScene& scene, float frontz)
{
    CAnimModel hero = makecharacter({0.0f, 100.0f, frontz + 32.0f}, {32.0f, 64.0f, 32.0f});
    // The new model replaces the hero completely, so the weapons are carried over first.
    hero.animmodelaccess = scene.hero.animmodelaccess;
    scene.hero = std::move(hero);
}

}  // namespace shotworld
