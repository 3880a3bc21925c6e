/*
 * Turns the templates of carried items and the records of characters into bytes appended to one
 * LevelWriter. No field is tagged, so the order and width of the calls are the format, and a field
 * moved, added or dropped here shifts what a reader finds after it. The item writers are flat,
 * while a character nests: writenpctemplate calls writeanimmodel, which goes through writebone to
 * writemotion and through its motion data to writerule. Plain values go straight to w.out, while
 * textures, names, models and lists go through helpers that take the writer itself. The functions
 * return nothing and do not check the values they are given.
 */
#include "tools/levelwriter_items.h"

namespace {

// Seven floats go out first, then five vectors, with the colour fourth among them. The reserved
// members must be written too, since they hold the places of the fields after them.
void writemuzzlelight(LevelWriter& w, const CWeaponProperties::CMuzzleDynLight& light)
{
    for (float v : {light.lifetime, light.constantattenuation, light.linearattenuation, light.quadraticattenuation,
                    light.reservedvalue0, light.reservedvalue1, light.range})
        w.out.f32(v);
    for (const CVector3f* v : {&light.reservedvector0, &light.reservedvector1, &light.reservedvector2, &light.color,
                               &light.reservedvector3})
        writevec3f(w.out, *v);
}

// The two i32 values after the texture and the two axes lists after the offset are alike in type,
// so swapping either pair would compile and keep the layout while changing the meaning.
void writecarriedbackpack(LevelWriter& w, const CAnimModelAccess::CBackPack& pack)
{
    w.out.i32(pack.linkbone);
    writetexture(w, static_cast<std::uint32_t>(pack.meshtexture));
    w.out.i32(pack.template_index);
    w.out.i32(pack.smallhealthpacks);
    writevec3f(w.out, pack.linkoffset);
    writevec3list(w, pack.linkbone_xyzaxes_hel_vec);
    writevec3list(w, pack.axes_vec);
    writematrix(w.out, pack.backpackmatrix);
    writemodel(w, pack.backpackmesh);
}

void writecarriedweapon(LevelWriter& w, const CAnimModelAccess::CWeapon& weapon)
{
    // The four flags take one byte each with no padding, so the integers after them start at the
    // fifth byte. A braced list in a range-for must hold a single type, so a member of another
    // width does not compile here and needs its own call.
    for (std::uint8_t flag : {weapon.owned, weapon.mouseaim, weapon.spareflag, weapon.busy})
        w.out.u8(flag);
    for (std::int32_t v : {weapon.template_index, weapon.holsterbone, weapon.handbone, weapon.state, weapon.leftbutton,
                           weapon.rightbutton, weapon.cursorx, weapon.cursory, weapon.ammunition})
        w.out.i32(v);
    writetexture(w, weapon.meshtexture);
    w.out.u32(weapon.aimreturnstart);
    w.out.u32(weapon.lastshottick);
    w.out.i32(weapon.shotinterval);
    w.out.i32(weapon.damage);
    w.out.f32(weapon.pitch);
    w.out.i32(weapon.weapontype);
    writevec3f(w.out, weapon.holsteroffset);
    writevec3f(w.out, weapon.handoffset);
    writevec3f(w.out, weapon.effectpoint);
    // No count goes out ahead of these ids, so the length of animoids is itself part of the
    // format. The same holds for aimrots below.
    for (std::int32_t id : weapon.animoids)
        w.out.i32(id);
    // The lists are visited through pointers because a braced list of the vectors themselves would
    // copy each one.
    for (const std::vector<CVector3f>* axes :
         {&weapon.holsteraxes_vec, &weapon.handaxes_vec, &weapon.curholsteraxes_vec, &weapon.curhandaxes_vec})
        writevec3list(w, *axes);
    writelist(w, weapon.ammunitionpacks_vec, [&](const CAnimModelAccess::CWeapon::CAmmunitionPack& pack) {
        w.out.i32(pack.weapontype);
        w.out.i32(pack.ammunition);
        w.out.i32(pack.template_index);
    });
    for (const CQuaternion& q : weapon.aimrots)
        writequaternion(w.out, q);
    writematrix(w.out, weapon.weaponmatrix);
    writemodel(w, weapon.weaponmesh);
}

// Rotation, position and scale keys are three separate lists. Each key carries its own time, so
// the lists may differ in length and need not share their times.
void writemotion(LevelWriter& w, const CAnimotion& motion)
{
    w.out.i32(motion.id);
    w.out.u8(motion.transforms.animrot.proplegbones);
    w.out.u8(motion.transforms.animrot.proptorsobone);
    writelist(w, motion.transforms.animrot.rotkeys.get(), [&](const CRotKey& key) {
        // Only rotation keys have these two bytes, and they come before the time. The sample
        // civilians set the flag to 1 on the root bone and 0 on the others.
        w.out.u8(key.flag);
        w.out.u8(key.marker);
        w.out.u32(key.time);
        writequaternion(w.out, key.rot);
    });
    writelist(w, motion.transforms.animpos.poskeys.get(), [&](const CPosKey& key) {
        w.out.u32(key.time);
        writevec3f(w.out, key.pos);
    });
    writelist(w, motion.transforms.animscale.scalekeys.get(), [&](const CScaleKey& key) {
        w.out.u32(key.time);
        writevec3f(w.out, key.scale);
    });
}

// A bone carries its own track for each motion, so motion data is stored per bone and not once per
// character. The name and the children follow the two long lists, so a reader has to get through
// the motions to reach them.
void writebone(LevelWriter& w, const CBone& bone)
{
    w.out.i32(bone.group);
    writevec3f(w.out, bone.offset);
    writelist(w, bone.influencedverts_vec.get(), [&](const CVertsData& v) {
        w.out.u32(v.vertexindex);
        w.out.f32(v.weight);
        writevec3f(w.out, v.offset);
        writevec3f(w.out, v.auxoffset);
    });
    writelist(w, bone.animotions_vec, [&](const CAnimotion& motion) { writemotion(w, motion); });
    writename(w, bone.name);
    writeu32list(w, bone.children);
}

// The three leading bytes are not padded, so the first index starts at the fourth byte of the
// rule. Padding occurs only inside the collision test entries below.
void writerule(LevelWriter& w, const CPressedKeysSettings& rule)
{
    w.out.u8(rule.immediate);
    w.out.u8(rule.enabled);
    w.out.u8(rule.needsinstep);
    for (std::int32_t v : {rule.instepanimodata_index, rule.legsanimodata_index, rule.instepanimoid, rule.legsanimoid})
        w.out.i32(v);
    writelist(w, rule.funccalls_vec, [&](std::int32_t call) { w.out.i32(call); });
    writelist(w, rule.pressedkeys_vec, [&](const std::string& key) { writename(w, key); });
    writelist(w, rule.colltestconfigdata_vec, [&](const CPressedKeysSettings::CCollTestConfigData& sw) {
        w.out.u8(sw.value);
        // Three zero bytes fill up the single value byte, which puts the index at offset 4 and
        // makes each entry 1 + 3 + 4 = 8 bytes.
        w.out.zeros(3);
        w.out.i32(sw.index);
    });
}

}  // namespace

// This is the only item template that opens with its texture, so the field order of the others
// cannot be copied here.
void writeammunitionpackprops(LevelWriter& w, const CAmmunitionPackProperties& props)
{
    writetexture(w, props.hudtexid);
    w.out.i32(props.fullstock);
    writename(w, props.name);
    w.out.i32(props.weapontype);
    writemodel(w, props.ammunitionpackmesh);
}

// maxcarried is an integer and healthrestored a float, both four bytes wide. Writing one with the
// other's call would keep the record's length and still store a wrong value.
void writesmallhealthpackprops(LevelWriter& w, const CSmallHealthPackProperties& props)
{
    writename(w, props.name);
    w.out.i32(props.maxcarried);
    writetexture(w, props.hudtexid);
    w.out.f32(props.healthrestored);
    writemodel(w, props.smallhealthpackmesh);
}

// The layout is that of a valuable with one extra byte in front.
void writeletterprops(LevelWriter& w, const CLetterProperties& props)
{
    w.out.u8(props.missionletter);
    writename(w, props.name);
    w.out.i32(props.storedvalue);
    writetexture(w, props.hudtexid);
    writemodel(w, props.lettermesh);
}

void writevaluableprops(LevelWriter& w, const CValuablesProperties& props)
{
    writename(w, props.name);
    w.out.i32(props.storedvalue);
    writetexture(w, props.hudtexid);
    writemodel(w, props.valuablemesh);
}

void writebackpackprops(LevelWriter& w, const CBackPackProperties& props)
{
    writename(w, props.name);
    for (std::int32_t v : {props.linkbone_id, props.ammunitioncapacity, props.healthpackcapacity,
                           props.valuablescapacity})
        w.out.i32(v);
    writetexture(w, props.hudtexid);
    writevec3f(w.out, props.linkbone_offset_hel);
    writevec3list(w, props.linkbone_xyzaxes_hel_vec);
    writemodel(w, props.backpackmesh);
}

// Unlike the other item templates this one does not end with its model: the muzzle light follows
// it.
void writeweaponprops(LevelWriter& w, const CWeaponProperties& props)
{
    w.out.i32(props.weapontype);
    writename(w, props.name);
    w.out.i32(props.maxammunition);
    writetexture(w, props.hudtexid);
    w.out.i32(props.holsterbone_id);
    w.out.i32(props.unholsterbone_id);
    w.out.f32(props.range);
    w.out.f32(props.healthimpact);
    w.out.f32(props.regeneratetime);
    w.out.i32(props.weapongrade);
    // Ten ids in a fixed order with no count, so a reader can tell them apart only by position.
    for (std::int32_t id : {props.unholster1_animo, props.unholster2_animo, props.unholsterpose_animo,
                            props.totarget_animo, props.targetpose_animo, props.fromtarget_animo, props.holster1_animo,
                            props.holster2_animo, props.reload_animo, props.firing_animo})
        w.out.i32(id);
    writelist(w, props.decaldata_vec, [&](const CWeaponProperties::CDecalData& decal) {
        writetexture(w, decal.texid);
        w.out.f32(decal.length);
        w.out.f32(decal.width);
        w.out.i32(decal.fadetimethresh);
        w.out.i32(decal.timetolive);
    });
    writeparticleemittermanager(w, props.particleemittermanager);
    for (const CVector3f* p : {&props.ammuorigpoint, &props.billboardeffxpoint, &props.holsterbone_offset_hel,
                               &props.unholsterbone_offset_hel})
        writevec3f(w.out, *p);
    writevec3list(w, props.holsterbone_xyzaxes_hel_vec);
    writevec3list(w, props.unholsterbone_xyzaxes_hel_vec);
    writemodel(w, props.weaponmesh);
    writemuzzlelight(w, props.muzzlelight);
}

// Nothing in the output says whether button paths are present, so a reader must know beforehand
// which kind of character it is reading.
void writeanimmodel(LevelWriter& w, const CAnimModel& model, const LetterButtonPaths* letterbuttons)
{
    const CAnimModelAccess& items = model.animmodelaccess;
    writemodel(w, model.modelpos0);
    writevec3f(w.out, model.position);
    w.out.f32(items.health);
    w.out.f32(items.stamina);
    w.out.i32(items.curweapon_index);
    w.out.i32(items.storedvalue);
    // Health packs and valuables are reduced to one number each, while letters, backpacks and
    // weapons go out as lists of full entries.
    w.out.u32(items.smallhealthpacks.count);
    w.out.u32(items.valuables.worth);
    writelist(w, items.letters_vec, [&](const CAnimModelAccess::CLetter& letter) {
        w.out.u32(letter.collected);
        writetexture(w, letter.contenttextid);
    });
    writelist(w, items.backpacks_vec, [&](const CAnimModelAccess::CBackPack& pack) { writecarriedbackpack(w, pack); });
    writelist(w, items.weapons_vec, [&](const CAnimModelAccess::CWeapon& weapon) { writecarriedweapon(w, weapon); });
    // Each button takes the shape of a letter entry above, a u32 followed by a texture path, with
    // the u32 fixed at 0. A null pointer writes nothing at all, not even a count.
    if (letterbuttons) {
        for (const std::string& path : *letterbuttons) {
            w.out.u32(0);
            writetexturepath(w, path);
        }
    }
    writelist(w, model.bones_vec, [&](const CBone& bone) { writebone(w, bone); });
    writeu32list(w, model.legbonesids_vec);
    writeu32list(w, model.torsobonesids_vec);
    writeu32list(w, model.armbonesids_vec);
    writeu32list(w, model.headbonesids_vec);
    // All points of a helper go out before its rotated points. Neither group has a count, so their
    // sizes are part of the format.
    writelist(w, model.animposehelpers, [&](const CAnimPoseHelpers& helpers) {
        for (const CVector3f& p : helpers.points)
            writevec3f(w.out, p);
        for (const CVector3f& p : helpers.rotatedpoints)
            writevec3f(w.out, p);
    });
    writelist(w, model.animodata_vec, [&](const CAnimotion_Data& data) {
        w.out.u8(data.turnallowed);
        w.out.i32(data.posture);
        w.out.i32(data.animoid);
        writelist(w, data.pressedkeyssettings_vec, [&](const CPressedKeysSettings& rule) { writerule(w, rule); });
    });
}

// npctype comes after the whole character record, so it cannot be read without first getting
// through the bones and motions.
void writenpctemplate(LevelWriter& w, const CNPC_Template& templ)
{
    w.out.u32(templ.walkwaittime);
    w.out.u32(templ.lifetime);
    writeanimmodel(w, templ.animmodel, nullptr);
    w.out.i32(templ.npctype);
    const CNPC::CAutoAnimChange& changes = templ.autoanimchange;
    w.out.u32(changes.isactive);
    w.out.u32(changes.israndomactive);
    // Both levels write an i32 count and then that many elements, so an empty list is just a 0.
    // The three rules of a sample civilian, with 4, 3 and 3 ids, take 4 + 32 + 28 + 28 = 92 bytes
    // from here on.
    w.out.i32(static_cast<std::int32_t>(changes.animchangedata_vec.size()));
    for (const CNPC::CAutoAnimChange::CAnimChangeData& change : changes.animchangedata_vec) {
        w.out.u32(change.randomchoosing);
        w.out.i32(change.bodypartid);
        w.out.i32(change.animo0ofchange);
        w.out.i32(static_cast<std::int32_t>(change.changeanims_vec.size()));
        for (std::int32_t id : change.changeanims_vec)
            w.out.i32(id);
    }
}
