/*
 * Supplies level file tests with byte helpers and with filled-in sample records. written runs a
 * callback against a fresh LevelWriter and returns the bytes, readall runs one against a reader
 * and insists that the input is used up, and putu32 and getu32 change or inspect a number inside
 * such bytes. The sample functions mostly give neighbouring fields different values, so a swapped
 * or skipped field shows after a round trip. richlevel extends the floor level and keeps the
 * scene's lists and the root octree node's index lists in step.
 */
#include "levelfilefixtures.h"

#include "levelsamples.h"
#include "tests/common/levelparts.h"
#include "tools/samplelevels.h"

namespace levelfiletest {

using namespace leveltest;
using samplelevel::makeboxmesh;

// Uses the same texture table that readall gives its own scene, so texture references mean the
// same on both sides.
Bytes written(const std::function<void(LevelWriter&)>& write)
{
    LevelWriter w(sampletextures());
    write(w);
    return w.out.data();
}

// True only if the callback succeeds and leaves no byte unread, so a reader that stops short fails
// too. The callback gets the reader by reference, which is why the position it reached is visible
// here. A caller that passes a scene must have filled its maps_vec, because only the local
// fallback gets the sample textures.
bool readall(const Bytes& bytes, const std::function<bool(LevelReadContext&, ByteReader&)>& read, CScene* scene)
{
    CScene own;
    own.maps_vec = sampletextures();
    // Both operands are lvalues of the same type, so choosing between them copies no scene. With a
    // null pointer the results land in own and are gone when the function returns.
    LevelReadContext ctx(scene ? *scene : own);
    ByteReader r(bytes);
    return read(ctx, r) && r.remaining() == 0;
}

// Overwrites four existing bytes, lowest first, and does not grow the buffer. Writing 0x01020304
// at offset 8 leaves 04 03 02 01 in bytes 8 to 11.
void putu32(Bytes& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// Inverse of putu32: bytes 04 03 02 01 give 0x01020304 again. The cast comes before the shift
// because a byte would otherwise be promoted to a signed int, which a top byte of 0x80 or more
// does not fit when shifted by 24.
std::uint32_t getu32(const Bytes& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(bytes.at(at + i)) << (8 * i);
    return v;
}

CWeaponProperties sampleweapon()
{
    CWeaponProperties w;
    w.weapontype = 3;
    w.name = "UZI";
    w.maxammunition = 30;
    w.hudtexid = mosstex;
    w.holsterbone_id = 5;
    w.unholsterbone_id = 25;
    w.range = 4000.0f;
    w.healthimpact = 12.5f;
    w.regeneratetime = 90.0f;
    w.weapongrade = 2;
    // The ten ids run from 155 to 164 and each is used once, though not in field order, so two
    // exchanged fields cannot compare equal.
    w.unholster1_animo = 155;
    w.unholster2_animo = 156;
    w.unholsterpose_animo = 157;
    w.totarget_animo = 159;
    w.targetpose_animo = 160;
    w.fromtarget_animo = 162;
    w.holster1_animo = 163;
    w.holster2_animo = 164;
    w.reload_animo = 158;
    w.firing_animo = 161;
    w.decaldata_vec = {{stonetex, 4.0f, 3.0f, 5000, 9000}, {mosstex, 2.0f, 1.0f, 100, 200}};
    w.particleemittermanager = sampleemitters();
    w.ammuorigpoint = {0, 1, 2};
    w.billboardeffxpoint = {0, 1, 3};
    w.holsterbone_offset_hel = {4, 5, 6};
    w.unholsterbone_offset_hel = {7, 8, 9};
    // The two axis sets differ in every row, so reading one in place of the other is noticed.
    w.holsterbone_xyzaxes_hel_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    w.unholsterbone_xyzaxes_hel_vec = {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}};
    w.weaponmesh = samplemodel();
    w.muzzlelight.lifetime = 80.0f;
    w.muzzlelight.constantattenuation = 1.0f;
    w.muzzlelight.linearattenuation = 0.01f;
    w.muzzlelight.quadraticattenuation = 0.001f;
    w.muzzlelight.reservedvalue0 = 3.0f;
    w.muzzlelight.reservedvalue1 = 4.0f;
    w.muzzlelight.range = 350.0f;
    w.muzzlelight.reservedvector0 = {1, 2, 3};
    w.muzzlelight.reservedvector1 = {4, 5, 6};
    w.muzzlelight.reservedvector2 = {7, 8, 9};
    w.muzzlelight.color = {1.0f, 0.5f, 0.25f};
    w.muzzlelight.reservedvector3 = {10, 11, 12};
    return w;
}

CBackPackProperties samplebackpack()
{
    CBackPackProperties b;
    b.name = "BACKPACK";
    b.linkbone_id = 11;
    b.ammunitioncapacity = 500;
    b.healthpackcapacity = 6;
    b.valuablescapacity = 9000;
    b.hudtexid = stonetex;
    b.linkbone_offset_hel = {1, 2, 3};
    b.linkbone_xyzaxes_hel_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    b.backpackmesh = samplemodel();
    return b;
}

CAnimModel samplecharacter()
{
    CAnimModel c = samplelevel::makeminimalhero({10, 20, 30});
    c.modelpos0 = samplemodel();
    c.bones_vec[0].influencedverts_vec = {{3, 0.75f, {1, 2, 3}, {4, 5, 6}}, {1, 0.25f, {0, 1, 0}, {0, 0, 0}}};
    // Every bone gets the same slide with two rotation keys, two position keys and one scale key.
    // The unequal counts expose a reader that applies one track's length to another.
    for (CBone& bone : c.bones_vec) {
        CAnimotion slide;
        slide.id = ST_FRONT_SLIDE;
        slide.transforms.animrot.proplegbones = 0;
        slide.transforms.animrot.rotkeys = {{1, 0, 0, {1, 0, 0, 0}}, {0, 1, 400, {0.5f, 0.5f, 0.5f, 0.5f}}};
        slide.transforms.animpos.poskeys = {{0, {0, 0, 0}}, {400, {0, 0, 50}}};
        slide.transforms.animscale.scalekeys = {{0, {1, 1, 1}}};
        bone.animotions_vec.push_back(slide);
    }
    CAnimotion_Data sliding;
    sliding.posture = posture_squatting;
    sliding.animoid = ST_FRONT_SLIDE;
    CPressedKeysSettings rule;
    rule.immediate = 1;
    rule.needsinstep = 1;
    rule.instepanimodata_index = 0;
    rule.legsanimodata_index = 1;
    rule.instepanimoid = ST_STAND;
    rule.legsanimoid = ST_FRONT_SLIDE;
    rule.funccalls_vec = {0, 1, 7};
    rule.pressedkeys_vec = {"UP", "QUOTE"};
    rule.colltestconfigdata_vec = {{1, 2}, {0, 15}};
    // push_back stores a copy, so the same object can be altered and added again. The second rule
    // differs from the first only in being disabled.
    sliding.pressedkeyssettings_vec.push_back(rule);
    rule.enabled = 0;
    sliding.pressedkeyssettings_vec.push_back(rule);
    c.animodata_vec.push_back(sliding);

    CAnimModelAccess& items = c.animmodelaccess;
    items.health = 80.0f;
    items.stamina = 50.0f;
    // Names the weapon appended at the end of this function, so that one has to stay first in its
    // list.
    items.curweapon_index = 0;
    items.storedvalue = 77;
    items.smallhealthpacks.count = 2;
    items.valuables.worth = 300;
    items.letters_vec = {{1, stonetex}};

    CAnimModelAccess::CBackPack pack;
    pack.linkbone = 11;
    pack.meshtexture = static_cast<std::int32_t>(mosstex);
    pack.template_index = 0;
    pack.smallhealthpacks = 3;
    pack.linkoffset = {1, 1, 2};
    pack.linkbone_xyzaxes_hel_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    pack.axes_vec = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    pack.backpackmatrix.m[12] = 5.0f;
    pack.backpackmesh = samplemodel();
    items.backpacks_vec.push_back(pack);

    CAnimModelAccess::CWeapon weapon;
    weapon.owned = 1;
    weapon.mouseaim = 0;
    weapon.spareflag = 1;
    weapon.busy = 1;
    weapon.template_index = 0;
    weapon.holsterbone = 5;
    weapon.handbone = 25;
    weapon.state = 2;
    weapon.leftbutton = 0;
    weapon.rightbutton = 1;
    weapon.cursorx = 400;
    weapon.cursory = 300;
    weapon.ammunition = 12;
    weapon.meshtexture = stonetex;
    weapon.aimreturnstart = 1234;
    weapon.lastshottick = 5678;
    weapon.shotinterval = 90;
    weapon.damage = 12;
    weapon.pitch = 0.25f;
    weapon.weapontype = 3;
    weapon.holsteroffset = {1, 2, 3};
    weapon.handoffset = {4, 5, 6};
    weapon.effectpoint = {7, 8, 9};
    // The same ids in the same order in which sampleweapon assigns them, from unholster1_animo to
    // firing_animo.
    weapon.animoids = {155, 156, 157, 159, 160, 162, 163, 164, 158, 161};
    // The four axis sets are the unit axes scaled by 1, 2, 3 and 4, which makes each one
    // recognisable after reading.
    weapon.holsteraxes_vec = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    weapon.handaxes_vec = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    weapon.curholsteraxes_vec = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}};
    weapon.curhandaxes_vec = {{4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    weapon.ammunitionpacks_vec = {{3, 30, 0}, {3, 15, 0}};
    weapon.aimrots = {CQuaternion{0.5f, 0.5f, 0.5f, 0.5f}, CQuaternion{}};
    weapon.weaponmatrix.m[13] = 7.0f;
    weapon.weaponmesh = samplemodel();
    items.weapons_vec.push_back(weapon);
    return c;
}

CNPC_Template samplenpctemplate()
{
    CNPC_Template t;
    t.walkwaittime = 3000;
    // The largest 32-bit value, which a reader using a narrower or signed type would not return
    // unchanged.
    t.lifetime = 0xFFFFFFFFu;
    t.animmodel = samplelevel::makeminimalhero({5, 0, 5});
    t.npctype = 3;
    t.autoanimchange.isactive = 1;
    t.autoanimchange.israndomactive = 1;
    CNPC::CAutoAnimChange::CAnimChangeData change;
    change.randomchoosing = 1;
    change.bodypartid = 2;
    change.animo0ofchange = ST_STAND;
    change.changeanims_vec = {NPC_TORSO_SHUFFLE_1, NPC_TORSO_SHUFFLE_2};
    t.autoanimchange.animchangedata_vec.push_back(change);
    // Reuses the entry already stored. The second one keeps animo0ofchange but has an empty
    // animation list, so the zero-length case is covered as well.
    change.randomchoosing = 0;
    change.bodypartid = 0;
    change.changeanims_vec.clear();
    t.autoanimchange.animchangedata_vec.push_back(change);
    return t;
}

// The floor level with one record of every other kind the file holds, each listed where
// the octree lists it.
LevelDescription richlevel()
{
    LevelDescription level = samplelevel::makefloorlevel();
    CScene& s = level.scene;
    // A reference into the vector: adding octree nodes while it is in use could reallocate the
    // list and leave it dangling.
    COctreeNode& root = s.octreenodes_vec[0];
    const std::uint32_t tex = 4;   // any texture of the level's table

    CAmmunitionPackProperties ammo;
    ammo.name = "DE_AMMO";
    ammo.weapontype = 1;
    ammo.fullstock = 14;
    ammo.hudtexid = tex;
    ammo.ammunitionpackmesh = makeboxmesh("DE_AMMO", {}, {4, 4, 4}, tex);
    s.worldammunitionpacks_vec.push_back(ammo);
    CSmallHealthPackProperties health;
    health.name = "MEDKIT";
    health.hudtexid = tex;
    s.worldsmallhealthpacks_vec.push_back(health);
    CLetterProperties letter;
    letter.name = "LETTER";
    letter.hudtexid = tex;
    s.worldlettersprops_vec.push_back(letter);
    CBackPackProperties backpack = samplebackpack();
    // Texture and mesh are replaced so that the record uses a texture of this level instead of
    // those samplebackpack chose.
    backpack.hudtexid = tex;
    backpack.backpackmesh = makeboxmesh("BACKPACK", {}, {20, 30, 10}, tex);
    s.worldbackpacks_vec.push_back(backpack);

    // Each kind placed once, first in the root leaf's list for its kind.
    const CModel itemmesh = makeboxmesh("item", {300, 5, 0}, {10, 10, 10}, tex);
    // Appends a placement and links it both ways: the placement stores node 0 and slot 0, and the
    // node's list holds index 0. That only agrees if the placement list was empty before the call.
    // The auto& return type matters, since plain auto would hand back a copy and later assignments
    // would miss the scene.
    auto place = [&](auto& placements, std::vector<std::uint32_t>& nodelist) -> auto& {
        auto& p = placements.emplace_back();
        p.propertyindex = 0;
        p.texid = tex;
        p.octreenode_index = 0;
        p.octreenode_slot = 0;
        p.model = itemmesh;
        nodelist = {0};
        return p;
    };
    auto& weapon = place(s.worldaccess.weapons_vec, root.worldaccess_weapons_index_vec);
    weapon.ammunition = 21;
    weapon.weapontype = 1;
    weapon.position = {300, 0, 0};
    // Derived from position, so it has to follow the line that sets it.
    weapon.worldmatrix = samplelevel::translationmatrix(weapon.position);
    auto& pack = place(s.worldaccess.backpacks_vec, root.worldaccess_backpacks_index_vec);
    pack.contents_vec = {{1, 7, 0}, {1, 3, 0}};
    pack.quantity = 1;
    pack.position = {300, 0, 0};
    auto& ammoplaced = place(s.worldaccess.ammunitionpacks_vec, root.worldaccess_ammunitionpacks_index_vec);
    ammoplaced.weapontype = 1;
    ammoplaced.amount = 7;
    place(s.worldaccess.smallhealthpacks_vec, root.worldaccess_smallhealthpacks_index_vec);
    // Gives 5 while the letter's own texid is 4, so the two texture fields can be told apart.
    place(s.worldaccess.letters_vec, root.worldaccess_letters_index_vec).contenttexid = tex + 1;

    s.auxcams_vec = {{0, 300, -500}};
    root.auxcams_index_vec = {0};
    CLightObject light;
    light.position = {0, 400, 0};
    light.color = {1, 0.9f, 0.8f};
    light.range = 2000.0f;
    // The light names node 0 and the node names light 0; both directions have to be kept
    // consistent.
    light.lightaffectnodes_vec = {0};
    s.lightobjects_vec.push_back(light);
    root.worldlights_index_vec = {0};
    CPhyscAnimModel_Door door = testsupport::boxdoor({-300, 100, 0}, {100, 200, 10}, tex);
    door.angspeed = 1.5f;
    door.maxangle = 1.4f;
    s.scenedoors.push_back(door);
    root.scenedoors_index_vec = {0};

    CSnipeBox zone;
    zone.box = samplelevel::makeaxisbox({1000, 0, 1000}, {400, 400, 400});
    zone.sniper = {7, 2500, 42};
    s.sniperboxes_vec.push_back(zone);

    CNPC_Template civilian = samplenpctemplate();
    s.NPC_templates_vec.push_back(civilian);
    level.npclimit = 5;

    s.atmosphere.fog.color = {0.5f, 0.5f, 0.6f, 1.0f};
    s.atmosphere.fog.density = 0.001f;
    s.atmosphere.fog.start = 100.0f;
    s.atmosphere.fog.end = 9000.0f;   // stored but left off: no GL state is touched

    CBillBoard flare;
    flare.width = 20.0f;
    flare.texture_ids_vec = {tex, tex + 1};
    s.billboardsmanager.billboards_vec.push_back(flare);

    // The hero carries the level's weapon.
    CAnimModelAccess::CWeapon carried;
    carried.owned = 1;
    carried.template_index = 0;
    carried.holsterbone = samplelevel::kRightThigh;
    carried.handbone = samplelevel::kRightHand;
    carried.weapontype = 1;
    carried.ammunitionpacks_vec = {{1, 14, 0}};
    carried.meshtexture = tex;
    // Copies the mesh of the template that template_index 0 refers to, so the floor level must
    // already contain a weapon.
    carried.weaponmesh = s.worldweapons[0].weaponmesh;
    s.hero.animmodelaccess.weapons_vec.push_back(carried);
    // Selects the weapon just added, provided that the hero from makefloorlevel carried none
    // before.
    s.hero.animmodelaccess.curweapon_index = 0;
    return level;
}

} // namespace levelfiletest
