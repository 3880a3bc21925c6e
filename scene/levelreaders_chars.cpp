/*
 * Decodes a character record, or a civilian template wrapped around one, from the level file's
 * byte stream. The fields carry no tags, so the order of the read calls is the file format, and a
 * read added, dropped or moved shifts everything after it. Readers nest as the data does:
 * character, bone, motion, key, with a false result passed straight up. Fixed fields are read in
 * runs and then tested with the context's check before a list or a nested record is begun. Lists
 * state the least size of one element, so a count can be held against the bytes left.
 */
#include "scene/levelreaders_chars.h"

#include <array>
#include <string>

namespace {

// Least bytes of the nested records, every list in them empty.
constexpr std::size_t kCarriedLetterMinBytes = 4 + kLevelNameBytes;
// The terms follow the read order in readcarriedbackpack: link bone, texture path, two integers,
// offset, the counts of two axis lists, matrix, mesh. A field added to the reader needs its term
// here.
constexpr std::size_t kCarriedBackPackMinBytes = 4 + kLevelNameBytes + 4 + 4 + 12 + 4 + 4 + 64 + kModelMinBytes;
// Adds up the reads of readcarriedweapon with five empty lists: the four 4s are the axis list
// counts and the single 4 after them is the ammunition pack count. The 10 * 4 stands for the
// animoids and the 32 for the aim rotations of 16 bytes each, so resizing either array changes
// both the format and this sum.
constexpr std::size_t kCarriedWeaponMinBytes =
    4 + 9 * 4 + kLevelNameBytes + 2 * 4 + 2 * 4 + 4 + 4 + 3 * 12 + 10 * 4 + 4 * 4 + 4 + 32 + 64 + kModelMinBytes;
constexpr std::size_t kCarriedAmmunitionBytes = 12;
constexpr std::size_t kBoneMinBytes = 4 + 12 + 4 + 4 + kLevelNameBytes + 4;
constexpr std::size_t kInfluencedVertexBytes = 4 + 4 + 12 + 12;
// Id, two flag bytes and the counts of the three key lists: 18 bytes for a motion without keys.
constexpr std::size_t kMotionMinBytes = 4 + 1 + 1 + 3 * 4;
constexpr std::size_t kRotKeyBytes = 1 + 1 + 4 + 16;
constexpr std::size_t kPosKeyBytes = 4 + 12;
// Twelve vectors of 12 bytes, 144 in all, shared between the points and the rotated points.
constexpr std::size_t kPoseHelperBytes = 12 * 12;
constexpr std::size_t kMotionDataMinBytes = 1 + 4 + 4 + 4;
// Three flag bytes, four integers and three list counts: 31 bytes for a rule whose lists are
// empty.
constexpr std::size_t kRuleMinBytes = 3 + 4 * 4 + 3 * 4;
constexpr std::size_t kSwitchBytes = 8;
constexpr std::size_t kChangeRuleMinBytes = 4 + 4 + 4 + 4;

constexpr std::uint32_t kIndexListBound = 1073741823;

// A stored 0 or 1 sets the byte; any other value leaves what it held.
void setswitch(std::uint8_t& byte, std::uint32_t stored)
{
    if (stored == 0 || stored == 1)
        byte = static_cast<std::uint8_t>(stored);
}

// A signed count: zero or negative reads no element; a positive one must fit the bytes left.
bool readsignedcount(LevelReadContext& ctx, ByteReader& r, std::uint32_t& n, std::size_t minbytes)
{
    // The count is taken as signed so that a negative one means an empty list; cast straight to
    // unsigned it would become a huge count.
    std::int32_t stored = 0;
    r.i32(stored);
    n = 0;
    if (!ctx.check(r))
        return false;
    if (stored <= 0)
        return true;
    // Multiplied in 64 bits so the product cannot wrap. With 16-byte elements a count of 10 needs
    // 160 bytes left; exactly 160 passes, 159 refuses the file before any element is created.
    if (static_cast<std::uint64_t>(stored) * minbytes > r.remaining())
        return ctx.fail(kLevelFileDamaged);
    n = static_cast<std::uint32_t>(stored);
    return true;
}

bool readcarriedletter(LevelReadContext& ctx, ByteReader& r, CAnimModelAccess::CLetter& letter)
{
    r.u32(letter.collected);
    return ctx.check(r) && readtexture(ctx, r, letter.contenttextid);
}

// The link bone comes before the texture and the other numbers after it, so the texture read sits
// in the middle of the fixed fields and needs its own check on either side.
bool readcarriedbackpack(LevelReadContext& ctx, ByteReader& r, CAnimModelAccess::CBackPack& pack)
{
    r.i32(pack.linkbone);
    std::uint32_t texid = 0;
    if (!ctx.check(r) || !readtexture(ctx, r, texid))
        return false;
    // readtexture fills an unsigned id, while this field is signed, hence the detour through a
    // local.
    pack.meshtexture = static_cast<std::int32_t>(texid);
    r.i32(pack.template_index);
    r.i32(pack.smallhealthpacks);
    readvec3f(r, pack.linkoffset);
    if (!ctx.check(r) ||
        !readaxispoints(ctx, r, pack.linkbone_xyzaxes_hel_vec, "backpack.linkbone_xyzaxes_hel_vec", false) ||
        !readaxispoints(ctx, r, pack.axes_vec, "backpack.axes_vec", false))
        return false;
    readmatrix(r, pack.backpackmatrix);
    if (!ctx.check(r) || !readmodel(ctx, r, pack.backpackmesh))
        return false;
    // Left to the end, when the mesh and all the other fields of the record have been read.
    pack.initrenderverts();
    return true;
}

bool readcarriedweapon(LevelReadContext& ctx, ByteReader& r, CAnimModelAccess::CWeapon& weapon)
{
    r.u8(weapon.owned);
    r.u8(weapon.mouseaim);
    r.u8(weapon.spareflag);
    r.u8(weapon.busy);
    // The order of this list is the order in the file, not merely a convenience: swapping two
    // entries swaps their values without any read failing.
    for (std::int32_t* v : {&weapon.template_index, &weapon.holsterbone, &weapon.handbone, &weapon.state,
                            &weapon.leftbutton, &weapon.rightbutton, &weapon.cursorx, &weapon.cursory,
                            &weapon.ammunition})
        r.i32(*v);
    if (!ctx.check(r) || !readtexture(ctx, r, weapon.meshtexture))
        return false;
    r.u32(weapon.aimreturnstart);
    r.u32(weapon.lastshottick);
    r.i32(weapon.shotinterval);
    r.i32(weapon.damage);
    r.f32(weapon.pitch);
    r.i32(weapon.weapontype);
    readvec3f(r, weapon.holsteroffset);
    readvec3f(r, weapon.handoffset);
    readvec3f(r, weapon.effectpoint);
    // The length of the array decides how many bytes are consumed; the file stores no count for
    // it.
    for (std::int32_t& id : weapon.animoids)
        r.i32(id);
    if (!ctx.check(r) ||
        !readaxispoints(ctx, r, weapon.holsteraxes_vec, "weapon.holsteraxes_vec", false) ||
        !readaxispoints(ctx, r, weapon.handaxes_vec, "weapon.handaxes_vec", false) ||
        !readaxispoints(ctx, r, weapon.curholsteraxes_vec, "weapon.curholsteraxes_vec", false) ||
        !readaxispoints(ctx, r, weapon.curhandaxes_vec, "weapon.curhandaxes_vec", false))
        return false;
    // Each pack is exactly 12 bytes, so the minimum is also the true size and a count that fits
    // the bytes left can be read in full.
    if (!readlist(ctx, r, weapon.ammunitionpacks_vec,
                  {kUnguarded, kCarriedAmmunitionBytes, "weapon.ammunitionpacks_vec"},
                  [&](CAnimModelAccess::CWeapon::CAmmunitionPack& pack) {
                      r.i32(pack.weapontype);
                      r.i32(pack.ammunition);
                      r.i32(pack.template_index);
                      return ctx.check(r);
                  }))
        return false;
    for (CQuaternion& q : weapon.aimrots)
        readquaternion(r, q);
    readmatrix(r, weapon.weaponmatrix);
    if (!ctx.check(r) || !readmodel(ctx, r, weapon.weaponmesh))
        return false;
    weapon.initrenderverts();
    return true;
}

// Adapts a key reader that returns nothing to readlist, which wants a success flag: the check
// after each key stops the list at the first one that could not be read.
template <class Key, class ReadKey>
bool readkeys(LevelReadContext& ctx, ByteReader& r, std::vector<Key>& keys, const ListRule& rule, ReadKey&& readkey)
{
    return readlist(ctx, r, keys, rule, [&](Key& key) {
        readkey(key);
        return ctx.check(r);
    });
}

bool readmotion(LevelReadContext& ctx, ByteReader& r, CAnimotion& motion)
{
    r.i32(motion.id);
    r.u8(motion.transforms.animrot.proplegbones);
    r.u8(motion.transforms.animrot.proptorsobone);
    if (!ctx.check(r))
        return false;
    // The && chain fixes the file order as rotation, position, scale, and stops at the first list
    // that fails. Position and scale keys share one layout, a time and a vector, so both use the
    // 16-byte size; a rotation key takes 22 bytes because of its two leading bytes and its
    // quaternion.
    return readkeys(ctx, r, motion.transforms.animrot.rotkeys.edit(),
                    {178956970, kRotKeyBytes, "anim_tmp->transforms.animrot.rotkeys"},
                    [&](CRotKey& key) {
                        r.u8(key.flag);
                        r.u8(key.marker);
                        r.u32(key.time);
                        readquaternion(r, key.rot);
                    }) &&
           readkeys(ctx, r, motion.transforms.animpos.poskeys.edit(),
                    {268435455, kPosKeyBytes, "anim_tmp->transforms.animpos.poskeys"},
                    [&](CPosKey& key) {
                        r.u32(key.time);
                        readvec3f(r, key.pos);
                    }) &&
           readkeys(ctx, r, motion.transforms.animscale.scalekeys.edit(),
                    {268435455, kPosKeyBytes, "anim_tmp->transforms.animscale.scalekeys"},
                    [&](CScaleKey& key) {
                        r.u32(key.time);
                        readvec3f(r, key.scale);
                    });
}

// The name lies between the motions and the child list, so it is not yet known while the vertices
// and motions are being read.
bool readbone(LevelReadContext& ctx, ByteReader& r, CBone& bone)
{
    r.i32(bone.group);
    readvec3f(r, bone.offset);
    if (!ctx.check(r))
        return false;
    if (!readlist(ctx, r, bone.influencedverts_vec.edit(),
                  {134217727, kInfluencedVertexBytes,
                   "arg_animmodel.bones_vec[arg_animmodel.bones_vec.size()-1].influencedverts_vec"},
                  [&](CVertsData& v) {
                      r.u32(v.vertexindex);
                      r.f32(v.weight);
                      readvec3f(r, v.offset);
                      readvec3f(r, v.auxoffset);
                      return ctx.check(r);
                  }))
        return false;
    if (!readlist(ctx, r, bone.animotions_vec,
                  {31580641, kMotionMinBytes,
                   "arg_animmodel.bones_vec[arg_animmodel.bones_vec.size()-1].animotions_vec"},
                  [&](CAnimotion& motion) { return readmotion(ctx, r, motion); }))
        return false;
    return readname(ctx, r, bone.name) &&
           readu32list(ctx, r, bone.children.edit(),
                       "arg_animmodel.bones_vec[arg_animmodel.bones_vec.size()-1].children");
}

bool readrule(LevelReadContext& ctx, ByteReader& r, CPressedKeysSettings& rule)
{
    r.u8(rule.immediate);
    r.u8(rule.enabled);
    r.u8(rule.needsinstep);
    r.i32(rule.instepanimodata_index);
    r.i32(rule.legsanimodata_index);
    r.i32(rule.instepanimoid);
    r.i32(rule.legsanimoid);
    if (!ctx.check(r))
        return false;
    return readlist(ctx, r, rule.funccalls_vec, {kIndexListBound, 4, "pressed_tmp->funccalls_vec"},
                    [&](std::int32_t& call) {
                        r.i32(call);
                        return ctx.check(r);
                    }) &&
           readlist(ctx, r, rule.pressedkeys_vec, {178956970, kLevelNameBytes, "pressed_tmp->pressedkeys_vec"},
                    [&](std::string& key) { return readname(ctx, r, key); }) &&
           readlist(ctx, r, rule.colltestconfigdata_vec,
                    {536870911, kSwitchBytes, "pressed_tmp->colltestconfigdata_vec"},
                    [&](CPressedKeysSettings::CCollTestConfigData& sw) {
                        r.u8(sw.value);
                        // The flag takes one byte of a 4-byte slot. Without this skip the index
                        // would start three bytes early and the 8-byte entries would drift apart.
                        r.skip(3);
                        r.i32(sw.index);
                        return ctx.check(r);
                    });
}

bool readmotiondata(LevelReadContext& ctx, ByteReader& r, CAnimotion_Data& data)
{
    r.u8(data.turnallowed);
    r.i32(data.posture);
    r.i32(data.animoid);
    if (!ctx.check(r))
        return false;
    return readlist(ctx, r, data.pressedkeyssettings_vec,
                    {44739242, kRuleMinBytes,
                     "arg_animmodel.animodata_vec[arg_animmodel.animodata_vec.size()-1].pressedkeyssettings_vec"},
                    [&](CPressedKeysSettings& rule) { return readrule(ctx, r, rule); });
}

// Gathers all three paths before the single initbuttons call, so a record that breaks off at the
// second or third path leaves the letters reader as it was.
bool readbuttons(LevelReadContext& ctx, ByteReader& r, CAnimModelAccess::CLetterDisplayEngine& reader)
{
    std::array<std::string, 3> paths;
    for (std::string& path : paths) {
        r.skip(4);
        if (!ctx.check(r) || !readname(ctx, r, path))
            return false;
    }
    reader.initbuttons(ctx.scene.maps_vec, paths[0], paths[1], paths[2]);
    return true;
}

}  // namespace

// A failure part way leaves `model` partly filled, so the caller must drop it when the result is
// false.
bool readanimmodel(LevelReadContext& ctx, ByteReader& r, CAnimModel& model, bool letterbuttons)
{
    CAnimModelAccess& items = model.animmodelaccess;
    if (!readmodel(ctx, r, model.modelpos0))
        return false;
    readvec3f(r, model.position);
    r.f32(items.health);
    r.f32(items.stamina);
    r.i32(items.curweapon_index);
    r.i32(items.storedvalue);
    r.u32(items.smallhealthpacks.count);
    r.u32(items.valuables.worth);
    if (!ctx.check(r))
        return false;

    // The carried items have no guard of their own; the bytes left bound them.
    const bool carried =
        readlist(ctx, r, items.letters_vec, {kUnguarded, kCarriedLetterMinBytes, "letters_vec"},
                 [&](CAnimModelAccess::CLetter& letter) { return readcarriedletter(ctx, r, letter); }) &&
        readlist(ctx, r, items.backpacks_vec, {kUnguarded, kCarriedBackPackMinBytes, "backpacks_vec"},
                 [&](CAnimModelAccess::CBackPack& pack) { return readcarriedbackpack(ctx, r, pack); }) &&
        readlist(ctx, r, items.weapons_vec, {kUnguarded, kCarriedWeaponMinBytes, "weapons_vec"},
                 [&](CAnimModelAccess::CWeapon& weapon) { return readcarriedweapon(ctx, r, weapon); });
    if (!carried)
        return false;
    // Nothing in the record tells whether the buttons are there; the flag has to match how the
    // record was written, or the bone count would be taken from the wrong bytes.
    if (letterbuttons && !readbuttons(ctx, r, items.letterdisplayengine))
        return false;

    if (!readlist(ctx, r, model.bones_vec, {9586980, kBoneMinBytes, "arg_animmodel.bones_vec"},
                  [&](CBone& bone) { return readbone(ctx, r, bone); }))
        return false;
    // Not stored in the file: derived from whether there are bones, with -1 for a character
    // without a skeleton.
    model.rootbone_index = model.bones_vec.empty() ? -1 : CAnimModel::bone_root;
    // Four lists of the same form follow each other, so only their order tells them apart: legs,
    // torso, arms, head.
    const bool lists = readu32list(ctx, r, model.legbonesids_vec, "arg_animmodel.legbonesids_vec") &&
                       readu32list(ctx, r, model.torsobonesids_vec, "arg_animmodel.torsobonesids_vec") &&
                       readu32list(ctx, r, model.armbonesids_vec, "arg_animmodel.armbonesids_vec") &&
                       readu32list(ctx, r, model.headbonesids_vec, "arg_animmodel.headbonesids_vec");
    if (!lists)
        return false;
    if (!readlist(ctx, r, model.animposehelpers, {29826161, kPoseHelperBytes, "arg_animmodel.animposehelpers"},
                  [&](CAnimPoseHelpers& helpers) {
                      for (CVector3f& p : helpers.points)
                          readvec3f(r, p);
                      for (CVector3f& p : helpers.rotatedpoints)
                          readvec3f(r, p);
                      return ctx.check(r);
                  }))
        return false;
    if (!readlist(ctx, r, model.animodata_vec, {107374182, kMotionDataMinBytes, "arg_animmodel.animodata_vec"},
                  [&](CAnimotion_Data& data) { return readmotiondata(ctx, r, data); }))
        return false;

    // A skin mesh without triangles is accepted and simply gets no draw data. The work waits until
    // here so that the skeleton and the vertex weights are in place, and the buffer is allocated
    // before the vertices are set up.
    if (!model.modelpos0.trifaces_vec.empty()) {
        model.allocrenderdata();
        model.initrenderverts();
    }
    return true;
}

bool readnpctemplate(LevelReadContext& ctx, ByteReader& r, CNPC_Template& templ)
{
    r.u32(templ.walkwaittime);
    r.u32(templ.lifetime);
    if (!ctx.check(r) || !readanimmodel(ctx, r, templ.animmodel, false))
        return false;
    r.i32(templ.npctype);
    std::uint32_t active = 0;
    std::uint32_t randomactive = 0;
    r.u32(active);
    r.u32(randomactive);
    if (!ctx.check(r))
        return false;
    CNPC::CAutoAnimChange& changes = templ.autoanimchange;
    // The switches are stored as 4-byte values but kept as bytes. A stored 7 is neither refused
    // nor cut down to a byte; the template keeps its initial setting.
    setswitch(changes.isactive, active);
    setswitch(changes.israndomactive, randomactive);

    std::uint32_t n = 0;
    if (!readsignedcount(ctx, r, n, kChangeRuleMinBytes))
        return false;
    // The count was already held against the bytes left at 16 bytes per change, so 3 changes
    // require at least 48. The reference stays valid through the loop body because only the
    // change's own inner list grows there.
    for (std::uint32_t i = 0; i < n; ++i) {
        CNPC::CAutoAnimChange::CAnimChangeData& change = changes.animchangedata_vec.emplace_back();
        std::uint32_t randomchoosing = 0;
        r.u32(randomchoosing);
        setswitch(change.randomchoosing, randomchoosing);
        r.i32(change.bodypartid);
        r.i32(change.animo0ofchange);
        std::uint32_t k = 0;
        if (!ctx.check(r) || !readsignedcount(ctx, r, k, 4))
            return false;
        for (std::uint32_t j = 0; j < k; ++j)
            r.i32(change.changeanims_vec.emplace_back());
        if (!ctx.check(r))
            return false;
    }
    return true;
}
