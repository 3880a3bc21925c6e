/*
 * Fills the scene with a text-built level's lights, fog, camera points and listed textures. The
 * text readers open a file, search for a keyword up to a stop word and scan the values after it. A
 * value that is not found leaves its variable as it was, so where a variable is declared decides
 * what a missing line means. The texture loaders parse nothing and walk the list of paths they are
 * given.
 */
#include "import/levelextras.h"

#include <cstdint>

#include "base/oncebox.h"
#include "import/textscan.h"
#include "scene/levelrecords.h"

void loadlights(CScene& scene, const std::vector<std::string>& files)
{
    ImportScope scope;
    for (const std::string& path : files) {
        // Declared inside the file loop, so a setting missing from one file is 0 and not the
        // previous file's value.
        float range = 0.0f, constant = 0.0f, linear = 0.0f, quadratic = 0.0f;
        CVector3f position;
        const ReadingFile reading(path);
        std::optional<TextStream> opened = opentextfile(path);
        if (!opened) {
            importerror("Unable to open light file");
            continue;
        }
        TextStream& file = *opened;
        // The settings are read ahead of the lights because they are copied into each light as it
        // is appended.
        findkeyword(file, false, "*ALLLIGHTS_SETTINGS", "*ENDALLLIGHTS_SETTINGS");
        readkeyword(file, "*MAXDIST", "*ENDALLLIGHTS_SETTINGS", "%f", range);
        readkeyword(file, "*CONST_ATT", "*ENDALLLIGHTS_SETTINGS", "%f", constant);
        readkeyword(file, "*LINEAR_ATT", "*ENDALLLIGHTS_SETTINGS", "%f", linear);
        readkeyword(file, "*QUAD_ATT", "*ENDALLLIGHTS_SETTINGS", "%f", quadratic);
        while (findkeyword(file, false, "*LIGHTOBJECT", "NONE")) {
            CLightObject& light = scene.lightobjects_vec.emplace_back();
            // New for each light, so one without a name is not marked by the bar in an earlier
            // name.
            std::string name;
            // The whole word, however long: a bar anywhere in it marks the light.
            findkeyword(file, false, "*NODE_NAME", "*ENDLIGHTOBJECT");
            scanformat(file, "%s", {ScanTarget(name, file.bytesleft())});
            if (name.find('|') != std::string::npos)
                light.markedname = 1;
            light.constantattenuation = constant;
            light.linearattenuation = linear;
            light.quadraticattenuation = quadratic;
            light.range = range;
            // Not cleared between lights: a light without a position takes the previous one's.
            readkeyword(file, "*TM_POS", "*ENDNODE_TM", "%f\t%f\t%f", position.x, position.y, position.z);
            // Only the light gets the converted value; position stays in the file's axes, so one
            // carried over to the next light is not converted twice.
            light.position = maxtogl(position);
            readkeyword(file, "*LIGHT_COLOR", "*ENDLIGHT_SETTINGS", "%f\t%f\t%f", light.color.x, light.color.y,
                        light.color.z);
        }
    }
}

void loadweapontargettexture(CScene& scene, const std::vector<std::string>& files)
{
    // The test guards front(); an empty list leaves the crosshair as it was.
    if (!files.empty())
        scene.crosshair_texid = appendandloadtexture(scene.maps_vec, files.front(), "WEAPON-TARGET");
}

void loadskyboxtextures(CScene::CSkyBox& skybox, const std::vector<std::string>& files, std::vector<CMaps>& table)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::uint32_t texid = appendandloadtexture(table, files[i], "SKYBOX");
        if (i == 0)
            skybox.texid = texid;
    }
}

void loadhudflashtextures(CScene& scene, const std::vector<std::string>& files, TextureLookup& lookup)
{
    // A path listed twice adds its id twice, which keeps the ids in step with the list.
    for (const std::string& path : files)
        scene.hudflash.flash_texid_vec.push_back(findorloadtexture(scene.maps_vec, lookup, path, "HUDFLASH"));
}

void loadgunblasttextures(CScene& scene, const std::vector<std::string>& files, TextureLookup& lookup)
{
    for (const std::string& path : files)
        scene.gunblast_texids_vec.push_back(findorloadtexture(scene.maps_vec, lookup, path, "GUNBLASTS"));
}

void loadlevelfogdata(CScene::CAtmosphere& atmosphere, const std::string& path)
{
    ImportScope scope;
    const ReadingFile reading(path);
    std::optional<TextStream> opened = opentextfile(path);
    if (!opened)
        return;
    TextStream& file = *opened;
    CScene::CAtmosphere::CFog& fog = atmosphere.fog;
    // Starts at 0, so a missing line does not switch the fog on. It does not switch it off either:
    // for 0 or 2, enabled keeps its former value.
    std::int32_t on = 0;
    readkeyword(file, "*ISENABLED", "NONE", "%d", on);
    if (on == 1)
        fog.enabled = 1;
    readkeyword(file, "*FOGCOLOR", "NONE", "%f%f%f%f", fog.color.x, fog.color.y, fog.color.z, fog.color.w);
    readkeyword(file, "*FOGMODE", "NONE", "%d", fog.fogmode);
    readkeyword(file, "*FOGHINT", "NONE", "%d", fog.foghint);
    readkeyword(file, "*FOGDENSITY", "NONE", "%f", fog.density);
    readkeyword(file, "*FOGSTART", "NONE", "%f", fog.start);
    readkeyword(file, "*FOGEND", "NONE", "%f", fog.end);
    readkeyword(file, "*SKYBOXFOG_VAL", "NONE", "%f", fog.skyboxfog);
    // Comes last because it works from the finished record, which is filled even when the fog is
    // off.
    applyfog(fog);
}

void loadauxcams(CScene& scene, const std::optional<std::string>& path)
{
    if (!path)
        return;
    ImportScope scope;
    std::optional<TextStream> opened = opentextfile(*path);
    if (!opened)
        return;
    TextStream& file = *opened;
    // Kept across the loop: a "*TM_POS" whose numbers do not scan still adds a camera, at the
    // previous point.
    CVector3f point;
    while (findkeyword(file, false, "*TM_POS", "NONE")) {
        scan(file, "%f\t%f\t%f", point.x, point.y, point.z);
        scene.auxcams_vec.push_back(maxtogl(point));
    }
}
