/*
 * Builds in memory an animated model that carries one weapon, so tests need no data files.
 * armedhero() fills the bones, the body-part lists and the weapon, and pistol() gives properties
 * whose firing motion id is one of the ids stored in those bones. The remaining helpers work on
 * the returned model through its first weapon and each bone's currindex, which must therefore stay
 * inside the bone's motion list.
 */
#include "armedhero.h"

#include <cstddef>

namespace weapontest {

namespace {

CAnimotion motion(std::int32_t id)
{
    CAnimotion m;
    m.id = id;
    m.finished = 0;
    CTransforms& t = m.transforms;
    // Keys at 0 and 100 give each track a span to run through, while the value is the same at both
    // ends.
    t.animrot.rotkeys = {CRotKey{0, 0, 0, {}}, CRotKey{0, 0, 100, {}}};
    t.animpos.poskeys = {CPosKey{0, {}}, CPosKey{100, {}}};
    t.animscale.scalekeys = {CScaleKey{0, {1.0f, 1.0f, 1.0f}}, CScaleKey{100, {1.0f, 1.0f, 1.0f}}};
    return m;
}

} // namespace

CAnimModel armedhero()
{
    CAnimModel hero;
    hero.position = {100.0f, 0.0f, 50.0f};
    hero.bones_vec.resize(CAnimModel::minbones);
    for (std::size_t b = 0; b < hero.bones_vec.size(); ++b) {
        CBone& bone = hero.bones_vec[b];
        // Bone 15 gets (15, 30, 0.5), so a resulting position tells which bone was used.
        bone.position = {static_cast<float>(b), 2.0f * static_cast<float>(b), 0.5f};
        // The push order fixes the indices tests rely on: standing at 0, the jump at 1, the
        // weapon's motions at 2 to 11.
        bone.animotions_vec.push_back(motion(ST_STAND));
        bone.animotions_vec.push_back(motion(kJumpMotion));
        for (std::int32_t k = 0; k < 10; ++k)
            bone.animotions_vec.push_back(motion(kFirstWeaponMotion + k));
        bone.currid = ST_STAND;
    }
    hero.legbonesids_vec = {1, 2, 3, 4, 5, 6, 7, 8};
    hero.torsobonesids_vec = {0, 9, 10, 11};
    // Bone 21 goes to the head list instead, so the four lists together name each bone from 0 to
    // 32 once.
    for (std::uint32_t b = 12; b <= 30; ++b) {
        if (b != 21)
            hero.armbonesids_vec.push_back(b);
    }
    hero.headbonesids_vec = {21, 31, 32};
    hero.legsmotion = hero.torsomotion = hero.armsmotion = hero.headmotion = ST_STAND;
    hero.collsphere.semiaxes[0] = {3.0f, 0.0f, 0.0f};

    CAnimModelAccess::CWeapon weapon;
    weapon.owned = 1;
    weapon.template_index = 0;
    weapon.holsterbone = kHolsterBone;
    weapon.handbone = kHandBone;
    weapon.holsteroffset = {0.0f, 0.0f, 1.0f};
    weapon.handoffset = {1.0f, 0.0f, 0.0f};
    weapon.ammunition = 10;
    for (std::size_t k = 0; k < weapon.animoids.size(); ++k)
        weapon.animoids[k] = kFirstWeaponMotion + static_cast<std::int32_t>(k);
    for (auto* axes : {&weapon.curholsteraxes_vec, &weapon.curhandaxes_vec})
        *axes = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    hero.animmodelaccess.weapons_vec.push_back(weapon);
    hero.animmodelaccess.curweapon_index = 0;
    return hero;
}

CWeaponProperties pistol(const std::string& sound)
{
    CWeaponProperties p;
    p.weapontype = 0;
    p.regeneratetime = 100.0f;
    p.range = 1000.0f;
    p.ammuorigpoint = {0.0f, 0.0f, 10.0f};
    p.firing_animo = kFirstWeaponMotion + 9;
    p.shotsound = sound;
    return p;
}

// The reference points into the model's vector, so fetch it again after the weapon list changes.
CAnimModelAccess::CWeapon& heldweapon(CAnimModel& hero)
{
    return hero.animmodelaccess.weapons_vec.front();
}

std::int32_t playing(const CAnimModel& hero, std::uint32_t bone)
{
    const CBone& b = hero.bones_vec[bone];
    return b.animotions_vec[static_cast<std::size_t>(b.currindex)].id;
}

void setfinished(CAnimModel& hero, bool finished)
{
    for (CBone& bone : hero.bones_vec)
        bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished = finished ? 1 : 0;
}

} // namespace weapontest
