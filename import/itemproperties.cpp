/*
 * Turns weapon and item property text into templates held by the scene, along two routes. A weapon
 * is read by one function of its own, while the five item kinds share one loop that takes their
 * differences from a table row and a switch, then fills the common members through pointers. On
 * both routes the template is appended first and filled in place, so references and pointers to it
 * hold only until its vector next grows. The mesh comes last in either route, after the names,
 * textures and numbers.
 */
#include <array>
#include <optional>

#include "base/oncebox.h"
#include "import/itemimport.h"
#include "import/textscan.h"
#include "import/weaponnames.h"
#include "scene/levelreaders_items.h"
#include "scene/scene.h"

namespace {

constexpr std::string_view stop = "NONE";

// The mesh of a template: a block refused half way is left empty, so nothing draws or
// collides with a part of it.
void readtemplatemesh(TextStream& file, const std::string& path, CModel& mesh, TextureTarget textures,
                      const MeshVariant& variant)
{
    if (!loadmeshblock(file, path, mesh, textures, variant))
        mesh = CModel();
    // Runs on both outcomes, so a refused mesh has its arrays built from the emptied model.
    mesh.buildarrays();
}

void readweapon(CScene& scene, TextStream& file, const std::string& path, TextureLookup& lookup)
{
    // This reference is used to the end of the function and captured by the mesh hook, so nothing
    // may be appended to worldweapons in between. A number whose line is missing keeps the value
    // the new template started with.
    CWeaponProperties& w = scene.worldweapons.emplace_back();
    TextureTarget textures{scene.maps_vec, lookup};

    // The word may carry the sub-file tags after the weapon's name: the name (and with it
    // the type, the sound and the placements that name it) ends at the first '-'.
    const std::string word = readwordvalue(file, "*NAME", stop);
    // For "GUN-LIGHTFILE_a.txt-_PEFILE_b.txt" the first '-' is at 3, so the name is "GUN" and the
    // tags below give "a.txt" and "b.txt". Without a '-' find returns npos and substr keeps the
    // whole word.
    w.name = word.substr(0, word.find('-'));
    weaponnametotype(w.name.c_str(), w.weapontype);
    // The sound is chosen from the type, so the type has to be set first.
    w.shotsound = weaponshotsound(w.weapontype);

    if (word.find("LIGHTFILE_") != std::string::npos) {
        const ReadingFile reading(tagfilename(word, "LIGHTFILE_"));
        if (std::optional<TextStream> light = opentextfile(tagfilename(word, "LIGHTFILE_")))
            loadmuzzlelightfile(*light, w.muzzlelight);
        else
            importerror("Error Opening Muzzle light file");
    }
    // The emitter file is read without a guard, so a bad emitter count leaves the weapon without
    // emitters and shows no message.
    if (word.find("_PEFILE_") != std::string::npos) {
        const ReadingFile reading(tagfilename(word, "_PEFILE_"));
        if (std::optional<TextStream> emitters = opentextfile(tagfilename(word, "_PEFILE_")))
            loademitterfile(*emitters, w.particleemittermanager, textures, nullptr);
        else
            importerror("Error Loading Weapon Emitter Bill Board file");
    }

    // The HUD image gets a table entry of its own, whereas the decal images further down go
    // through the lookup and can share one.
    w.hudtexid = appendandloadtexture(scene.maps_vec, readwordvalue(file, "*HUDTEXTURE", stop), "WEAPON-HUDTEXTURE");

    CVector3f point;
    if (readkeyword(file, "*BILLBOARD_EFFX_POINT", stop, "%f\t%f\t%f", point.x, point.y, point.z) > 0)
        w.billboardeffxpoint = maxtogl(point);
    // Cleared so that nothing of the effect point carries over: after (1, 2, 3), a line on which
    // only a 5 scans gives (5, 0, 0) and not (5, 2, 3). The conversion is skipped when nothing was
    // read, which leaves the template's own starting value.
    point = {};
    if (readkeyword(file, "*AMMU_ORIG_POINT", stop, "%f\t%f\t%f", point.x, point.y, point.z) > 0)
        w.ammuorigpoint = maxtogl(point);

    readkeyword(file, "*MAX_AMMU", stop, "%d", w.maxammunition);
    readkeyword(file, "*MAX_DIST", stop, "%f", w.range);
    readkeyword(file, "*HEALTH_IMPACT", stop, "%f", w.healthimpact);
    readkeyword(file, "*REJENERATE_TIME", stop, "%f", w.regeneratetime);
    readkeyword(file, "*WEAPON_GRADE", stop, "%d", w.weapongrade);

    // Pairs a keyword with the member that receives its motion id. The rows are read from the file
    // in this order, so a new motion has to stand where its line comes in the text.
    const std::array<std::pair<const char*, std::int32_t*>, 10> motions = {{
        {"*UNHOLSTER_1_ANIMO", &w.unholster1_animo},
        {"*UNHOLSTER_2_ANIMO", &w.unholster2_animo},
        {"*UNHOLSTER_POSE_ANIMO", &w.unholsterpose_animo},
        {"*TOTARGET_ANIMO", &w.totarget_animo},
        {"*TARGET_POSE_ANIMO", &w.targetpose_animo},
        {"*FROMTARGET_ANIMO", &w.fromtarget_animo},
        {"*HOLSTER_1_ANIMO", &w.holster1_animo},
        {"*HOLSTER_2_ANIMO", &w.holster2_animo},
        {"*WEAPON_RELOAD_ANIMO", &w.reload_animo},
        {"*WEAPON_FIRING_ANIMO", &w.firing_animo},
    }};
    for (const auto& [keyword, id] : motions)
        weaponanimotionid(readwordvalue(file, keyword, stop).c_str(), *id);

    std::int32_t decals = 0;
    readkeyword(file, "*DECALS_COUNT", stop, "%d", decals);
    // A count that fails the check becomes 0 and is not cut down to fit: 1000 decals with 600
    // bytes left reads none. This keeps a damaged count from growing the vector without end.
    decals = unguardedcount(decals, file, sizeof(CWeaponProperties::CDecalData));
    for (std::int32_t i = 0; i < decals; ++i) {
        // A fresh record per pass, so a decal with a missing line gets the default and not the
        // previous decal's value.
        CWeaponProperties::CDecalData& decal = w.decaldata_vec.emplace_back();
        const std::string image = readwordvalue(file, "*TEXT_FILENAME", stop);
        decal.texid = findorloadtexture(scene.maps_vec, lookup, image, "DECAL");
        readkeyword(file, "*LENGTH", stop, "%f", decal.length);
        readkeyword(file, "*WIDTH", stop, "%f", decal.width);
        readkeyword(file, "*FADETIMETHRESH", stop, "%d", decal.fadetimethresh);
        readkeyword(file, "*TIMETOLIVE", stop, "%d", decal.timetolive);
    }

    MeshVariant variant = itemmeshvariant("currweaponprop_ptr->weaponmesh");
    // Both points become relative to the mesh node, like its vertices.
    variant.afternodeposition = [&w](TextStream&, CModel& mesh) {
        // Works on the points read and converted above, which is why the mesh must be loaded after
        // them. With the node at (10, 0, 0), a point at (12, 1, 0) becomes (2, 1, 0).
        w.ammuorigpoint = w.ammuorigpoint - mesh.nodeposition;
        w.billboardeffxpoint = w.billboardeffxpoint - mesh.nodeposition;
    };
    readtemplatemesh(file, path, w.weaponmesh, textures, variant);
}

// What tells the five item kinds apart.
struct ItemKindRow {
    // Limit on the number of paths, and the list name shown when it is passed.
    CountGuard guard;
    const char* nodestop;     // stop word of the node-name search
    const char* hudtag;
    const char* meshowner;
};

const ItemKindRow& kindrow(ItemKind kind)
{
    // Indexed by the enum's value, so the rows must stay in the order of ItemKind: letter is 3 and
    // takes the fourth row. A new kind needs its row at the same place, and a case in both
    // switches below.
    static const std::array<ItemKindRow, 5> rows = {{
        {{8388607, "worldbackpacks_vec"}, "*NONE", "BACKPACK-HUDTEXTURE", "currbackpackprop_ptr->backpackmesh"},
        {{9099506, "worldammunitionpacks_vec"}, "NONE", "AMMUNITION-HUDTEXTURE",
         "currammunitionpackprop_ptr->ammunitionpackmesh"},
        {{9099506, "worldsmallhealthpacks_vec"}, "*NONE", "SMALLHEALTHPACK-HUDTEXTURE",
         "currsmallhealthpackprop_ptr->smallhealthpackmesh"},
        {{9099506, "worldlettersprops_vec"}, "*NONE", "LETTER-HUDTEXTURE", "currletterprop_ptr->lettermesh"},
        {{9256395, "worldvaluables_vec"}, "*NONE", "VALUABLE-HUDTEXTURE", "currvaluableprop_ptr->valuablemesh"},
    }};
    return rows[static_cast<std::size_t>(kind)];
}

// The members every item template has, whatever its kind.
struct ItemFields {
    // These point into the template just appended and are meant for the same pass of the loop; the
    // next append to that list may move it.
    std::string* name;
    std::uint32_t* hudtexid;
    CModel* mesh;
};

template <class T>
void reserveroom(std::vector<T>& list, std::size_t n, const CountGuard& guard)
{
    // Above the limit only the reservation is skipped here; the templates can still be appended
    // one by one. Otherwise room is added to what the list holds: 4 templates and 3 paths reserve
    // 7, and a path that does not open leaves its place unused.
    if (n > guard.limit)
        importerror("Vec too large, -" + guard.member);
    else
        list.reserve(list.size() + n);
}

// Appends the kind's template; an ammunition pack also reads its weapon and stock here.
ItemFields appendtemplate(CScene& scene, ItemKind kind, TextStream& file)
{
    switch (kind) {
    case ItemKind::backpack: {
        CBackPackProperties& t = scene.worldbackpacks_vec.emplace_back();
        return {&t.name, &t.hudtexid, &t.backpackmesh};
    }
    case ItemKind::ammunitionpack: {
        CAmmunitionPackProperties& t = scene.worldammunitionpacks_vec.emplace_back();
        // These two lines are read before the HUD texture and node name that the kinds have in
        // common, so the append has to come ahead of those reads.
        weaponnametotype(readwordvalue(file, "*WEAPON_NAME", stop).c_str(), t.weapontype);
        readkeyword(file, "*AMMU_STOCK_FULL", stop, "%d", t.fullstock);
        return {&t.name, &t.hudtexid, &t.ammunitionpackmesh};
    }
    case ItemKind::smallhealthpack: {
        CSmallHealthPackProperties& t = scene.worldsmallhealthpacks_vec.emplace_back();
        return {&t.name, &t.hudtexid, &t.smallhealthpackmesh};
    }
    case ItemKind::letter: {
        CLetterProperties& t = scene.worldlettersprops_vec.emplace_back();
        return {&t.name, &t.hudtexid, &t.lettermesh};
    }
    case ItemKind::valuable:
    default: {
        CValuablesProperties& t = scene.worldvaluables_vec.emplace_back();
        return {&t.name, &t.hudtexid, &t.valuablemesh};
    }
    }
}

void reserveitems(CScene& scene, ItemKind kind, std::size_t n)
{
    const CountGuard& guard = kindrow(kind).guard;
    switch (kind) {
    case ItemKind::backpack: reserveroom(scene.worldbackpacks_vec, n, guard); break;
    case ItemKind::ammunitionpack: reserveroom(scene.worldammunitionpacks_vec, n, guard); break;
    case ItemKind::smallhealthpack: reserveroom(scene.worldsmallhealthpacks_vec, n, guard); break;
    case ItemKind::letter: reserveroom(scene.worldlettersprops_vec, n, guard); break;
    case ItemKind::valuable: reserveroom(scene.worldvaluables_vec, n, guard); break;
    }
}

} // namespace

void loadweaponproperties(CScene& scene, const std::vector<std::string>& paths)
{
    ImportScope scope;
    // Shared by the files of this call, so a decal image named by two weapons is found again for
    // the second.
    TextureLookup lookup;
    for (const std::string& path : paths) {
        const ReadingFile reading(path);
        std::optional<TextStream> file = opentextfile(path);
        if (file)
            readweapon(scene, *file, path, lookup);
    }
}

void loaditemproperties(CScene& scene, ItemKind kind, const std::vector<std::string>& paths)
{
    ImportScope scope;
    const ItemKindRow& row = kindrow(kind);
    reserveitems(scene, kind, paths.size());
    TextureLookup lookup;
    for (const std::string& path : paths) {
        const ReadingFile reading(path);
        std::optional<TextStream> file = opentextfile(path);
        if (!file)
            continue;
        // Appended only once the file is open, so a path that fails leaves no empty template
        // behind.
        const ItemFields t = appendtemplate(scene, kind, *file);
        *t.hudtexid = appendandloadtexture(scene.maps_vec, readwordvalue(*file, "*HUDTEXTURE", stop), row.hudtag);
        *t.name = readwordvalue(*file, "*NODE_NAME", row.nodestop);
        // The mark may stand anywhere in the name, as in "A_MISSION_LETTER_2". The name must have
        // been read by now, and back() is the letter appended in this pass.
        if (kind == ItemKind::letter && t.name->find("MISSION_LETTER") != std::string::npos)
            scene.worldlettersprops_vec.back().missionletter = 1;
        readtemplatemesh(*file, path, *t.mesh, {scene.maps_vec, lookup}, itemmeshvariant(row.meshowner));
    }
}

void loadbackpackproperties(CScene& scene, const std::vector<std::string>& paths)
{
    loaditemproperties(scene, ItemKind::backpack, paths);
}

void loadammunitionpackproperties(CScene& scene, const std::vector<std::string>& paths)
{
    loaditemproperties(scene, ItemKind::ammunitionpack, paths);
}

void loadsmallhealthpackproperties(CScene& scene, const std::vector<std::string>& paths)
{
    loaditemproperties(scene, ItemKind::smallhealthpack, paths);
}

void loadletterproperties(CScene& scene, const std::vector<std::string>& paths)
{
    loaditemproperties(scene, ItemKind::letter, paths);
}

void loadvaluablesproperties(CScene& scene, const std::vector<std::string>& paths)
{
    loaditemproperties(scene, ItemKind::valuable, paths);
}
