/*
 * Writes the scene's weapons, ammunition packs, health packs, letters and valuables as text files,
 * with one file of placements and one of the points where weapons attach to the hero. itemfiles
 * drives it: for each kind it writes templates first and then the placement nodes of those it
 * wrote, so no placement names a template without a file. The text builders take the file list by
 * reference and add side files, such as materials and lights, to it while returning the main text.
 */
#include "tools/itemauthoring.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "anim/animotions.h"
#include "import/leveltext.h"
#include "tools/heroauthoring.h"
#include "tools/levelauthoring.h"

namespace authoringtext {

namespace {

// The weapon names of the types 0 to 4, as the property files name them.
constexpr const char* kWeaponNames[5] = {"RIGHT_BARETTA", "DESERT_EAGLE", "SHOTGUN", "UZI", "AK"};

std::string texturepath(const CScene& scene, std::uint32_t texid)
{
    for (const CMaps& entry : scene.maps_vec)
        if (entry.texid == texid)
            return entry.path;
    return {};
}

bool listed(const std::vector<std::string>& files, const std::string& file)
{
    return std::find(files.begin(), files.end(), file) != files.end();
}

// A node's rotation as the exporter writes it, "*TM_ANGLE_AXIS": the angle in radians and
// the axis in its axes, from the columns the rotation turns the unit axes into.
std::string angleaxis(const CVector3f columns[3])
{
    // The elements are named by row, then column: columns[1].z is m21. The formulas go through a
    // quaternion and hold only for a pure rotation, so the columns must be of unit length and at
    // right angles.
    const double m00 = columns[0].x, m11 = columns[1].y, m22 = columns[2].z;
    const double m21 = columns[1].z, m12 = columns[2].y, m02 = columns[2].x, m20 = columns[0].z;
    const double m10 = columns[0].y, m01 = columns[1].x;
    double w = 0, x = 0, y = 0, z = 0;
    const double trace = m00 + m11 + m22;
    // The branches differ in which quaternion term they take the root for, so that s is large
    // enough to divide by. For a quarter turn about y the trace is 1, s is 2.828, and w and y are
    // both 0.7071, giving an angle of 1.5708.
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s, x = (m21 - m12) / s, y = (m02 - m20) / s, z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        w = (m21 - m12) / s, x = 0.25 * s, y = (m01 + m10) / s, z = (m02 + m20) / s;
    } else if (m11 > m22) {
        // A half turn about y has the diagonal -1, 1, -1 and a trace of -1, so the first branch's
        // root would be 0. Here s is 4, y is 1 and w is 0, which gives an angle of pi.
        const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        w = (m02 - m20) / s, x = (m01 + m10) / s, y = 0.25 * s, z = (m12 + m21) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        w = (m10 - m01) / s, x = (m02 + m20) / s, y = (m12 + m21) / s, z = 0.25 * s;
    }
    const double sine = std::sqrt(x * x + y * y + z * z);
    // Without a turn the axis has no length to divide by, so a zero angle is written with a fixed
    // axis.
    if (sine < 1e-9)
        return "0\t0\t0\t1";
    const double angle = 2.0 * std::atan2(sine, w);
    const CVector3f axis{static_cast<float>(x / sine), static_cast<float>(y / sine), static_cast<float>(z / sine)};
    return real(static_cast<float>(angle)) + "\t" + exporterpoint(axis);
}

// The rows are left as the identity and the turn is given by *TM_ANGLE_AXIS alone, so a turned
// node cannot be told by its rows.
std::string nodetransform(const CVector3f& position, const CVector3f columns[3])
{
    return "\t*NODE_TM\n\t*TM_ROW0 1\t0\t0\n\t*TM_ROW1 0\t1\t0\n\t*TM_ROW2 0\t0\t1\n\t*TM_POS " +
           exporterpoint(position) + "\n\t*TM_ANGLE_AXIS " + angleaxis(columns) + "\n\t*ENDNODE_TM\n";
}

// A placement node: its name, then its pose from the world matrix.
std::string placementnode(const std::string& name, const CVector3f& position, const CMatrix4x4f& world)
{
    CVector3f columns[3];
    // Only the upper three by three part of the matrix is used; the place comes from `position`.
    for (int c = 0; c < 3; ++c)
        columns[c] = {world.at(0, c), world.at(1, c), world.at(2, c)};
    return "*NODE_TM\n\t*NODE_NAME " + name + "\n" + nodetransform(position, columns);
}

// A template's mesh block with its node at the origin, so the vertices read back as written.
std::string templatemesh(const CScene& scene, const CModel& mesh, const std::string& materialpath,
                         std::vector<TextFile>& files)
{
    // The material file goes into `files` as a side effect, and just when the mesh's first texture
    // entry has something in it; otherwise the path stays empty.
    std::string material;
    if (!mesh.textures_vec.empty() && !mesh.textures_vec[0].texturesex_vec.empty()) {
        material = materialpath;
        files.push_back({material, materialtext(scene.maps_vec, mesh)});
    }
    return matfileblock(material) +
           "\t*NODE_TM\n\t*TM_ROW0 1\t0\t0\n\t*TM_ROW1 0\t1\t0\n\t*TM_ROW2 0\t0\t1\n\t*TM_POS 0\t0\t0\n\t*ENDNODE_TM\n"
           "\t*MESH {\n" +
           meshlists(mesh, true) + "\t*MESH_NORMALS {\n\t}\n*ENDMESH\n";
}

// The word is the motion's file name less its last four characters, the length of an ending such
// as .ano. A motion with no file name, or with nothing before the ending, becomes NONE.
std::string motionword(std::int32_t id)
{
    const std::string file = animotionfilename(id);
    return file.size() > 4 ? file.substr(0, file.size() - 4) : std::string("NONE");
}

// Returns the text of the property file for the caller to add, and itself adds the light file, the
// material file if there is a texture, and the emitter file if there are emitters. Their names are
// built from the weapon's name, so weapon names must differ.
std::string weapontext(const CScene& scene, const CWeaponProperties& w, std::vector<TextFile>& files)
{
    std::ostringstream light;
    const CWeaponProperties::CMuzzleDynLight& l = w.muzzlelight;
    const std::string lightfile = w.name + "_light.txt";
    light << "*TIMETOLIVE " << static_cast<std::int32_t>(l.lifetime) << "\n*MAXDIST " << real(l.range)
          << "\n*CONST_ATT " << real(l.constantattenuation) << "\n*LINEAR_ATT " << real(l.linearattenuation)
          << "\n*QUAD_ATT " << real(l.quadraticattenuation) << "\n*LIGHT_COLOR " << real(l.color.x) << "\t"
          << real(l.color.y) << "\t" << real(l.color.z) << "\n";
    files.push_back({lightfile, light.str()});
    // The shot's burst: the name carries the emitter file only when there is one to read.
    std::string tags = "-LIGHTFILE_" + lightfile + "-";
    // The side files are named inside the *NAME line: a weapon UZI with emitters gets
    // UZI-LIGHTFILE_UZI_light.txt-_PEFILE_UZI_emitters.txt-.
    if (!w.particleemittermanager.particleemitter_vec.empty()) {
        const std::string emitterfile = w.name + "_emitters.txt";
        files.push_back({emitterfile, emittertext(scene.maps_vec, w.particleemittermanager)});
        tags += "_PEFILE_" + emitterfile + "-";
    }

    std::ostringstream o;
    o << "*NAME " << w.name << tags << "\n*HUDTEXTURE " << texturepath(scene, w.hudtexid)
      << "\n*BILLBOARD_EFFX_POINT " << exporterpoint(w.billboardeffxpoint) << "\n*AMMU_ORIG_POINT "
      << exporterpoint(w.ammuorigpoint) << "\n*MAX_AMMU " << w.maxammunition << "\n*MAX_DIST " << real(w.range)
      << "\n*HEALTH_IMPACT " << real(w.healthimpact) << "\n*REJENERATE_TIME " << real(w.regeneratetime)
      << "\n*WEAPON_GRADE " << w.weapongrade << "\n";
    const std::pair<const char*, std::int32_t> motions[] = {
        {"*UNHOLSTER_1_ANIMO", w.unholster1_animo},   {"*UNHOLSTER_2_ANIMO", w.unholster2_animo},
        {"*UNHOLSTER_POSE_ANIMO", w.unholsterpose_animo}, {"*TOTARGET_ANIMO", w.totarget_animo},
        {"*TARGET_POSE_ANIMO", w.targetpose_animo},   {"*FROMTARGET_ANIMO", w.fromtarget_animo},
        {"*HOLSTER_1_ANIMO", w.holster1_animo},       {"*HOLSTER_2_ANIMO", w.holster2_animo},
        {"*WEAPON_RELOAD_ANIMO", w.reload_animo},     {"*WEAPON_FIRING_ANIMO", w.firing_animo},
    };
    for (const auto& [keyword, id] : motions)
        o << keyword << " " << motionword(id) << "\n";
    o << "*DECALS_COUNT " << w.decaldata_vec.size() << "\n";
    for (const CWeaponProperties::CDecalData& d : w.decaldata_vec)
        o << "*TEXT_FILENAME " << texturepath(scene, d.texid) << "\n*LENGTH " << real(d.length) << "\n*WIDTH "
          << real(d.width) << "\n*FADETIMETHRESH " << d.fadetimethresh << "\n*TIMETOLIVE " << d.timetolive << "\n";
    o << templatemesh(scene, w.weaponmesh, w.name + "_material.txt", files);
    return o.str();
}

// An item template of the four plain kinds: its heads-up image, its name and its mesh.
std::string itemtext(const CScene& scene, const std::string& prefix, std::uint32_t hudtexid, const std::string& name,
                     const CModel& mesh, const std::string& materialpath, std::vector<TextFile>& files)
{
    return prefix + "*HUDTEXTURE " + texturepath(scene, hudtexid) + "\n*NODE_NAME " + name + "\n" +
           templatemesh(scene, mesh, materialpath, files);
}

// The attachment node of one weapon link: its bone's bind position plus the offset.
std::string linknode(const std::string& name, const std::vector<CVector3f>& bind, std::int32_t bone,
                     const CVector3f& offset, const std::vector<CVector3f>& axes)
{
    // A link with a bone out of range or fewer than three axes gives empty text, which the caller
    // streams as it is, so the weapon just lacks that node.
    if (bone < 0 || static_cast<std::size_t>(bone) >= bind.size() || axes.size() < 3)
        return {};
    const CVector3f columns[3] = {axes[0], axes[1], axes[2]};
    return "*NODE_TM\n\t*NODE_NAME " + name + "\n" +
           nodetransform(bind[static_cast<std::size_t>(bone)] + offset, columns);
}

} // namespace

std::vector<TextFile> itemfiles(const CScene& scene)
{
    const ItemFileNames& names = itemfilenames();
    std::vector<TextFile> files;
    std::ostringstream placements, attachments;
    const CScene::CWorldAccess& world = scene.worldaccess;
    // The link nodes are placed from the bones' bind positions, so these must be the same
    // positions the hero's own pose file is written with.
    const std::vector<CVector3f> bind = herobindpositions(scene.hero);

    std::vector<bool> weapons(scene.worldweapons.size(), false);
    for (std::size_t i = 0; i < scene.worldweapons.size(); ++i) {
        const CWeaponProperties& w = scene.worldweapons[i];
        if (!listed(names.weapons, w.name + ".env"))
            continue;
        weapons[i] = true;
        // weapontext also pushes to `files`. Its text is complete before the outer push_back
        // starts on the list, so the weapon's side files come ahead of its .env file.
        files.push_back({w.name + ".env", weapontext(scene, w, files)});
        attachments << linknode("WEAPON-" + w.name + "-LINK1_" + std::to_string(w.holsterbone_id) + "-", bind,
                                w.holsterbone_id, w.holsterbone_offset_hel, w.holsterbone_xyzaxes_hel_vec)
                    << linknode("WEAPON-" + w.name + "-LINK2_" + std::to_string(w.unholsterbone_id) + "-", bind,
                                w.unholsterbone_id, w.unholsterbone_offset_hel, w.unholsterbone_xyzaxes_hel_vec);
    }
    // A placement is kept only if its index is in range and its template was written. The sign is
    // tested first, as a negative index cast to size_t would be huge.
    for (const auto& r : world.weapons_vec)
        if (r.propertyindex >= 0 && static_cast<std::size_t>(r.propertyindex) < weapons.size() &&
            weapons[static_cast<std::size_t>(r.propertyindex)])
            placements << placementnode("WEAPON-" + scene.worldweapons[static_cast<std::size_t>(r.propertyindex)].name + "-",
                                        r.position, r.worldmatrix);

    std::vector<bool> packs(scene.worldammunitionpacks_vec.size(), false);
    for (std::size_t i = 0; i < scene.worldammunitionpacks_vec.size(); ++i) {
        const CAmmunitionPackProperties& t = scene.worldammunitionpacks_vec[i];
        // The weapon type indexes kWeaponNames, so a pack outside 0 to 4 is left out along with
        // its placements.
        if (!listed(names.ammunitionpacks, t.name + ".env") || t.weapontype < 0 || t.weapontype > 4)
            continue;
        packs[i] = true;
        const std::string prefix = "*WEAPON_NAME " + std::string(kWeaponNames[t.weapontype]) +
                                   "\n*AMMU_STOCK_FULL " + std::to_string(t.fullstock) + "\n";
        files.push_back({t.name + ".env", itemtext(scene, prefix, t.hudtexid, t.name, t.ammunitionpackmesh,
                                                   t.name + "_material.txt", files)});
    }
    for (const auto& r : world.ammunitionpacks_vec)
        if (r.propertyindex >= 0 && static_cast<std::size_t>(r.propertyindex) < packs.size() &&
            packs[static_cast<std::size_t>(r.propertyindex)])
            placements << placementnode(
                "AMMUNITIONPACK-" + scene.worldammunitionpacks_vec[static_cast<std::size_t>(r.propertyindex)].name + "-",
                r.position, r.worldmatrix);

    // One template file each for the other kinds: the first template of the kind.
    if (!scene.worldsmallhealthpacks_vec.empty() && !names.smallhealthpacks.empty()) {
        const CSmallHealthPackProperties& t = scene.worldsmallhealthpacks_vec.front();
        files.push_back({names.smallhealthpacks.front(),
                         itemtext(scene, "", t.hudtexid, t.name, t.smallhealthpackmesh, "healthpack_material.txt", files)});
        // Just template 0 has a file, so placements of other templates are dropped.
        for (const auto& r : world.smallhealthpacks_vec)
            if (r.propertyindex == 0)
                placements << placementnode("SMALLHEALTHPACK-" + t.name + "-", r.position, r.worldmatrix);
    }
    // A letter's template is named in its placements up to a '0'.
    if (!scene.worldlettersprops_vec.empty() && !names.letters.empty() &&
        scene.worldlettersprops_vec.front().name.find_first_of("0-") == std::string::npos) {
        // A name holding a '0' would be cut short there, and '-' parts the fields of a node's
        // name, so such a template is left out with its letters. For a template NOTE the node is
        // LETTER-NOTE0FILENAME_, then the path of the letter's content image and a closing dash.
        const CLetterProperties& t = scene.worldlettersprops_vec.front();
        files.push_back({names.letters.front(),
                         itemtext(scene, "", t.hudtexid, t.name, t.lettermesh, "letter_material.txt", files)});
        for (const auto& r : world.letters_vec)
            if (r.propertyindex == 0)
                placements << placementnode("LETTER-" + t.name + "0FILENAME_" + texturepath(scene, r.contenttexid) + "-",
                                            r.position, r.worldmatrix);
    }
    if (!scene.worldvaluables_vec.empty() && !names.valuables.empty()) {
        const CValuablesProperties& t = scene.worldvaluables_vec.front();
        files.push_back({names.valuables.front(),
                         itemtext(scene, "", t.hudtexid, t.name, t.valuablemesh, "valuable_material.txt", files)});
        // The worth belongs to the placement, not the template, so it goes into the node's name: a
        // gold bar worth 1000 is named VALUABLE-1000-GOLD_BAR-.
        for (const auto& r : world.valuables_vec)
            if (r.propertyindex == 0)
                placements << placementnode("VALUABLE-" + std::to_string(r.worth) + "-" + t.name + "-", r.position,
                                            r.worldmatrix);
    }
    // The two gathered files come last, once the loops above have filled them. Given a file name,
    // each is written even if no node was gathered.
    if (!names.placements.empty())
        files.push_back({names.placements.front(), placements.str()});
    if (!names.attachments.empty())
        files.push_back({names.attachments.front(), attachments.str()});
    return files;
}

} // namespace authoringtext
