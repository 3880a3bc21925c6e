/*
 * Decodes the item template records of a level by reading their fields in the order the file
 * stores them, so the sequence of reads is the file layout and cannot be rearranged. Plain numbers
 * are read in runs followed by one ctx.check, which relies on the reader still reporting a failure
 * after a short read. Names, textures, lists and meshes go through the shared record readers,
 * which check and report for themselves. A false return stops the record at once and leaves the
 * template partly filled, with the fault already kept in the context.
 */
#include "scene/levelreaders_items.h"

namespace {

// 4294967295 divided by the 12 bytes of a point, rounded down.
constexpr std::uint32_t kPointListBound = 357913941;
// A 255-byte texture reference and four 4-byte numbers, 271 bytes in all, which is exactly what
// readdecal takes.
constexpr std::size_t kDecalMinBytes = kLevelNameBytes + 4 * 4;

bool readdecal(LevelReadContext& ctx, ByteReader& r, CWeaponProperties::CDecalData& decal)
{
    if (!readtexture(ctx, r, decal.texid))
        return false;
    r.f32(decal.length);
    r.f32(decal.width);
    r.i32(decal.fadetimethresh);
    r.i32(decal.timetolive);
    return ctx.check(r);
}

// Takes a fixed 88 bytes, seven floats and five vectors, and leaves the check to readweaponprops.
// The reserved fields must be read as well, or range and color would come from the wrong bytes.
void readmuzzlelight(ByteReader& r, CWeaponProperties::CMuzzleDynLight& light)
{
    r.f32(light.lifetime);
    r.f32(light.constantattenuation);
    r.f32(light.linearattenuation);
    r.f32(light.quadraticattenuation);
    r.f32(light.reservedvalue0);
    r.f32(light.reservedvalue1);
    r.f32(light.range);
    readvec3f(r, light.reservedvector0);
    readvec3f(r, light.reservedvector1);
    readvec3f(r, light.reservedvector2);
    readvec3f(r, light.color);
    readvec3f(r, light.reservedvector3);
}

}  // namespace

std::string weaponshotsound(std::int32_t weapontype)
{
    switch (weapontype) {
    case 0:
        return "sounds/beretta_shot.wav";
    case 1:
        return "sounds/desert_eagle_shot.wav";
    case 2:
        return "sounds/shotgun_shot.wav";
    case 3:
        return "sounds/uzi_shot.wav";
    case 4:
        return "sounds/ak_shot.wav";
    default:
        return {};
    }
}

bool readaxispoints(LevelReadContext& ctx, ByteReader& r, std::vector<CVector3f>& points, std::string_view member,
                    bool guarded)
{
    const std::uint32_t bound = guarded ? kPointListBound : kUnguarded;
    std::uint32_t n = 0;
    if (!readcount(ctx, r, n, {bound, kStoredVec3Bytes, member}))
        return false;
    // The list grows but never shrinks, which is what keeps the presets: over three presets, two
    // stored points replace entries 0 and 1 and leave entry 2, while five stored points make the
    // list five long.
    if (n > points.size())
        points.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        readvec3f(r, points[i]);
    return ctx.check(r);
}

bool readammunitionpackprops(LevelReadContext& ctx, ByteReader& r, CAmmunitionPackProperties& props)
{
    if (!readtexture(ctx, r, props.hudtexid))
        return false;
    r.i32(props.fullstock);
    if (!ctx.check(r) || !readname(ctx, r, props.name))
        return false;
    r.i32(props.weapontype);
    return ctx.check(r) && readmodel(ctx, r, props.ammunitionpackmesh);
}

bool readsmallhealthpackprops(LevelReadContext& ctx, ByteReader& r, CSmallHealthPackProperties& props)
{
    if (!readname(ctx, r, props.name))
        return false;
    r.i32(props.maxcarried);
    if (!ctx.check(r) || !readtexture(ctx, r, props.hudtexid))
        return false;
    r.f32(props.healthrestored);
    return ctx.check(r) && readmodel(ctx, r, props.smallhealthpackmesh);
}

bool readletterprops(LevelReadContext& ctx, ByteReader& r, CLetterProperties& props)
{
    // The flag byte comes before the name here, while the other item records except the weapon
    // begin with a name or texture.
    r.u8(props.missionletter);
    if (!ctx.check(r) || !readname(ctx, r, props.name))
        return false;
    r.i32(props.storedvalue);
    return ctx.check(r) && readtexture(ctx, r, props.hudtexid) && readmodel(ctx, r, props.lettermesh);
}

bool readvaluableprops(LevelReadContext& ctx, ByteReader& r, CValuablesProperties& props)
{
    if (!readname(ctx, r, props.name))
        return false;
    r.i32(props.storedvalue);
    return ctx.check(r) && readtexture(ctx, r, props.hudtexid) && readmodel(ctx, r, props.valuablemesh);
}

bool readbackpackprops(LevelReadContext& ctx, ByteReader& r, CBackPackProperties& props)
{
    if (!readname(ctx, r, props.name))
        return false;
    r.i32(props.linkbone_id);
    r.i32(props.ammunitioncapacity);
    r.i32(props.healthpackcapacity);
    r.i32(props.valuablescapacity);
    if (!ctx.check(r) || !readtexture(ctx, r, props.hudtexid))
        return false;
    readvec3f(r, props.linkbone_offset_hel);
    // The axes need readaxispoints because readlist would append the stored points behind the
    // presets instead of replacing them.
    return ctx.check(r) &&
           readaxispoints(ctx, r, props.linkbone_xyzaxes_hel_vec, "arg_backpacks.linkbone_xyzaxes_hel_vec") &&
           readmodel(ctx, r, props.backpackmesh);
}

bool readweaponprops(LevelReadContext& ctx, ByteReader& r, CWeaponProperties& props)
{
    r.i32(props.weapontype);
    if (!ctx.check(r))
        return false;
    // The sound follows the type, whatever the stored name says.
    const std::string sound = weaponshotsound(props.weapontype);
    // An unknown type gives an empty path, and the template then keeps the sound it was
    // constructed with.
    if (!sound.empty())
        props.shotsound = sound;
    if (!readname(ctx, r, props.name))
        return false;
    r.i32(props.maxammunition);
    if (!ctx.check(r) || !readtexture(ctx, r, props.hudtexid))
        return false;
    r.i32(props.holsterbone_id);
    r.i32(props.unholsterbone_id);
    r.f32(props.range);
    r.f32(props.healthimpact);
    r.f32(props.regeneratetime);
    r.i32(props.weapongrade);
    // Ten 32-bit numbers stored back to back; the order of this list is their order in the file.
    for (std::int32_t* id : {&props.unholster1_animo, &props.unholster2_animo, &props.unholsterpose_animo,
                             &props.totarget_animo, &props.targetpose_animo, &props.fromtarget_animo,
                             &props.holster1_animo, &props.holster2_animo, &props.reload_animo, &props.firing_animo})
        r.i32(*id);
    if (!ctx.check(r))
        return false;
    // The bound follows the element's size in memory, 4294967295 / 20 for five 4-byte fields,
    // while the minimum follows its 271 bytes in the file.
    if (!readlist(ctx, r, props.decaldata_vec,
                  {214748364, kDecalMinBytes, "arg_weaponprops.decaldata_vec"},
                  [&](CWeaponProperties::CDecalData& decal) { return readdecal(ctx, r, decal); }))
        return false;
    if (!readparticleemittermanager(ctx, r, props.particleemittermanager))
        return false;
    readvec3f(r, props.ammuorigpoint);
    readvec3f(r, props.billboardeffxpoint);
    readvec3f(r, props.holsterbone_offset_hel);
    readvec3f(r, props.unholsterbone_offset_hel);
    if (!ctx.check(r) ||
        !readaxispoints(ctx, r, props.holsterbone_xyzaxes_hel_vec,
                        "arg_weaponprops.holsterbone_xyzaxes_hel_vec") ||
        !readaxispoints(ctx, r, props.unholsterbone_xyzaxes_hel_vec,
                        "arg_weaponprops.unholsterbone_xyzaxes_hel_vec") ||
        !readmodel(ctx, r, props.weaponmesh))
        return false;
    // The light is the only part stored behind the mesh, so it can be reached only after readmodel
    // has consumed all of the mesh's lists.
    readmuzzlelight(r, props.muzzlelight);
    return ctx.check(r);
}
