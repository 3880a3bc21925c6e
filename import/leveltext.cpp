#include "import/leveltext.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/oncebox.h"
#include "geometry/sweep.h"
#include "import/animmodelloader.h"
#include "import/hangedges.h"
#include "import/levelextras.h"
#include "import/levelmodels.h"
#include "import/itemimport.h"
#include "import/octreebuild.h"
#include "import/textfaults.h"
#include "import/textscan.h"
#include "import/triedges.h"
#include "npc/worldgridbuild.h"
#include "scene/levelfile.h"
#include "scene/levelfolders.h"
#include "scene/levelvalidate.h"
#include "shell/ogl.h"

namespace {

constexpr std::uint32_t kListGuard = 178956970;

// In a strict import, a name after the last one counted is a list longer than its count: the
// names past it would be left out in silence.
bool listends(TextStream& file, const TextFault& fault, const char* keyword, std::int32_t count)
{
    if (!strictimport())
        return true;
    const std::size_t mark = file.position();
    file.skipline(TextStream::wordlimit);
    const std::string next = file.peekword(TextStream::wordlimit);
    file.seek(mark);
    if (next.empty() || next.starts_with('*') || next == "NONE")
        return true;
    return fault.refuse(std::string(keyword) + " declares " + std::to_string(count) +
                        " names, the list gives more (\"" + next + "\")");
}

// False after a box when the section's line is missing, its count is past the guard, or
// it lists fewer names than its count (the list ends, or the next keyword line comes first).
bool readsection(TextStream& file, const TextFault& fault, const char* keyword, const char* member,
                 std::vector<std::string>& names)
{
    const Needed search = searchneeded(file, keyword, "NONE", fault);
    if (search != Needed::found)
        return search == Needed::stopped;
    std::int32_t count = 0;
    scan(file, "%d", count);
    if (!strictcheck(file, count >= 0, std::string(keyword) + " " + std::to_string(count) + " is no count"))
        return false;
    if (count <= 0)
        return listends(file, fault, keyword, 0);
    if (static_cast<std::uint32_t>(count) > kListGuard) {
        importerror(std::string("Vec too large, -") + member);
        return false;
    }
    // Every name takes at least two bytes of the file.
    names.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), file.bytesleft() / 2));
    for (std::int32_t i = 0; i < count; ++i) {
        file.skipline(TextStream::wordlimit);
        std::string name;
        // No file name begins with the keywords' star.
        if (!file.readword(name, TextStream::namelimit) || name.starts_with('*'))
            return fault.refuse(std::string(keyword) + " declares " + std::to_string(count) +
                                " names, the list gives " + std::to_string(i));
        names.push_back(std::move(name));
    }
    return listends(file, fault, keyword, count);
}

// The fixed count guards of the build's own lists: the message, and the build goes on.
void guard(std::size_t count, std::size_t limit, const char* member)
{
    if (count > limit)
        importerror(std::string("Vec too large, -") + member);
}

std::vector<std::string> list(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// The octree's root candidates, behind the build's count guards.
std::vector<CScene::COctreeBuilderHelper> rootcandidates(const CScene& scene)
{
    guard(scene.models_vec.size(), 134217727, "octree_worldgeomdata");
    for (const CModelEx& object : scene.models_vec)
        guard(object.model.trifaces_vec.size(), 1073741823, "worldgeomdata_tmp_ptr->facesinnode");
    return octreecandidates(scene);
}

bool buildscene(COGL& app, const LevelConfig& config, bool buildgrid)
{
    CScene& scene = app.gameworld;
    TextureLookup lookup;

    loadweapontargettexture(scene, list({"images/target.tga"}));
    guard(config.lightfilenames.size(), kListGuard, "modelfs");
    loadlights(scene, config.lightfilenames);

    std::vector<std::string> modelfiles = config.modelfilenames;
    std::vector<std::string> doorfiles;
    splitdoorfiles(modelfiles, doorfiles);
    CVector3f maxcorner, mincorner;
    guard(modelfiles.size(), 2606169, "gameworld.models_vec");
    scene.models_vec.reserve(modelfiles.size());
    if (!loadmodels(scene, modelfiles, maxcorner, mincorner, lookup))
        return false;
    guard(doorfiles.size(), 2508742, "gameworld.scenedoors");
    scene.scenedoors.reserve(doorfiles.size());
    if (!loadmodels(scene, doorfiles, maxcorner, mincorner, lookup))
        return false;
    for (CModelEx& object : scene.models_vec) {
        if (!object.model.trifaces_vec.empty()) {
            object.model.allocarrays();
            object.model.fillarrays();
        }
    }
    const CVector3f rootsize = octreerootsize(mincorner, maxcorner);
    std::vector<CScene::COctreeBuilderHelper> candidates = rootcandidates(scene);
    buildtriedges(scene);

    {
        // The hero's loader lives until the attachment nodes are read against its bind pose.
        CAnimModelLoader loader;
        const std::vector<std::string> motions = heromotionfiles();
        const std::vector<std::string> helpers = list({"STAND.hel", "HANG.hel", "SQUOTE.hel"});
        if (!loader.loadanimmodel("POSITION0.ano", "vertweightdata.wei", "skinmesh.msh", motions, helpers, scene.hero,
                                  "animofile.rtf", scene.maps_vec))
            return false;
        if (!scene.hero.modelpos0.trifaces_vec.empty()) {
            scene.hero.allocrenderdata();
            scene.hero.initrenderverts();
        }
        scene.hero.position.z = 5000.0f;

        const ItemFileNames& items = itemfilenames();
        loadweaponproperties(scene, items.weapons);
        loadbackpackproperties(scene, {});
        loadammunitionpackproperties(scene, items.ammunitionpacks);
        loadsmallhealthpackproperties(scene, items.smallhealthpacks);
        loadletterproperties(scene, items.letters);
        loadvaluablesproperties(scene, items.valuables);
        loadworldaccessories(scene, items.placements);
        loadauxcams(scene, std::nullopt);
        buildoctree(scene, mincorner, rootsize, candidates, kOctreeLeafFaces, OctreeTriangleTest::boundsfirst);
        allocdrawelementsindices(scene);
        findhangedges(scene);
        loadanimmodelaccessories(items.attachments, scene, loader);
    }

    loadskyboxtextures(scene.skybox, config.skyboxtexnames, scene.maps_vec);
    scene.hero.animmodelaccess.letterdisplayengine.initbuttons(scene.maps_vec, "images/prev_letter_NMM_.tga",
                                                               "images/next_letter_NMM_.tga",
                                                               "images/resume_letter_NMM_.tga");
    // Without a root node the level check refuses the level; the grid needs the root's box.
    // A level too wide for its grid is refused before the grid is allocated.
    if (buildgrid && !scene.octreenodes_vec.empty() && !buildworldgrid(scene))
        return false;
    loadnpctemplates(scene, npctemplatereadorder());
    loadlevelfogdata(scene.atmosphere, "levelfogdata.txt");
    loadhudflashtextures(scene, list({"images/healthpack_hud_flash.tga", "images/shot_hud_flash.tga"}), lookup);
    loadgunblasttextures(scene,
                         list({"images/blast1.tga", "images/blast2.tga", "images/blast3.tga", "images/blast4.tga"}),
                         lookup);
    return true;
}

// The authoring file a fault of the built level's check is about, from the record it names
// ("Bad level data: world model 17: ...", "... civilian template 4 ..."); empty when the
// record cannot be traced to one.
std::string checkedfile(const std::string& fault, const CScene& scene, const LevelConfig& config)
{
    const std::string lead = "Bad level data: ";
    if (!fault.starts_with(lead))
        return {};
    const std::string subject = fault.substr(lead.size());
    // The number after the first `prefix` in the subject.
    const auto numbered = [&](const std::string& prefix) -> std::optional<std::size_t> {
        const std::size_t at = subject.find(prefix);
        if (at == std::string::npos)
            return std::nullopt;
        std::size_t n = 0, i = at + prefix.size(), digits = 0;
        for (; i < subject.size() && subject[i] >= '0' && subject[i] <= '9' && digits < 9; ++i, ++digits)
            n = n * 10 + static_cast<std::size_t>(subject[i] - '0');
        return digits ? std::optional<std::size_t>(n) : std::nullopt;
    };
    std::vector<std::string> models = config.modelfilenames, doors;
    splitdoorfiles(models, doors);
    // Each listed model or door file made one record, in order; the item and civilian files
    // only when none was missing.
    const auto pick = [](const std::vector<std::string>& files, std::optional<std::size_t> n, std::size_t made) {
        return n && *n < files.size() && files.size() == made ? files[*n] : std::string();
    };
    if (const auto n = numbered("world model "))
        return pick(models, n, scene.models_vec.size());
    if (const auto n = numbered("door "))
        return pick(doors, n, scene.scenedoors.size());
    if (const auto n = numbered("weapon template "))
        return pick(itemfilenames().weapons, n, scene.worldweapons.size());
    if (const auto n = numbered("civilian template "))
        return pick(npctemplatereadorder(), n, scene.NPC_templates_vec.size());
    if (subject.starts_with("hero"))
        return "POSITION0.ano, the hero's motion files, skinmesh.msh, vertweightdata.wei, STAND.hel, HANG.hel, "
               "SQUOTE.hel or animofile.rtf";
    return {};
}

} // namespace

const ItemFileNames& itemfilenames()
{
    static const ItemFileNames names{
        list({"RIGHT_BARETTA.env", "DESERT_EAGLE.env", "SHOTGUN.env", "UZI.env", "AK.env"}),
        list({"ak47_magazine.env", "beretta_magazine.env", "desert_eagle_magazine.env", "shotgun_shellbox.env",
              "uzi_magazine.env"}),
        list({"healthpack.env"}),
        list({"mission_letter-MISSION_LETTER-.env"}),
        list({"valuable.env"}),
        list({"worldaccess_data.tmf"}),
        list({"ombrelweaponhelper.tmf"}),
    };
    return names;
}

const std::vector<std::string>& npctemplatefiles()
{
    static const std::vector<std::string> names =
        list({"npc_templates/old_man/old_man.txt", "npc_templates/oldwoman_1/oldwoman_1.txt",
              "npc_templates/young_man/young_man.txt", "npc_templates/young_woman/young_woman.txt",
              "npc_templates/child/child.txt"});
    return names;
}

const std::vector<std::string>& npctemplatereadorder()
{
    const std::vector<std::string>& kinds = npctemplatefiles();
    static const std::vector<std::string> names{kinds[1], kinds[0], kinds[2], kinds[3], kinds[4]};
    return names;
}

bool readlevelconfig(TextStream& file, const std::string& filename, LevelConfig& config)
{
    const TextFault fault{"Bad level configuration", filename};
    return readsection(file, fault, "*LIGHTS_COUNT", "lightfilenames", config.lightfilenames) &&
           readsection(file, fault, "*MODELS_COUNT", "modelfilenames", config.modelfilenames) &&
           readsection(file, fault, "*SKYBOX", "skyboxtexnames", config.skyboxtexnames);
}

void splitdoorfiles(std::vector<std::string>& modelfiles, std::vector<std::string>& doorfiles)
{
    std::vector<std::string> models;
    for (std::string& name : modelfiles)
        (name.find("PhyscAnimModel_Door") != std::string::npos ? doorfiles : models).push_back(std::move(name));
    modelfiles = std::move(models);
}

bool loadleveltext(COGL& app, const std::string& levelname, bool buildgrid, ReaderFaults faults)
{
    // One budget for every file the build reads, the hero's and the civilians' among them.
    ImportScope scope;
    if (faults == ReaderFaults::refuse)
        scope.budget().setstrict();
    forgetfilefaults();
    LevelConfig config;
    std::string directory;
    // Without the levels folder nothing could be listed: the build would only be refused
    // for want of geometry, a second message for one fault.
    if (!findleveldirectory(levelname, directory))
        return false;
    if (!directory.empty()) {
        const std::string path = directory + "/cfg.txt";
        const ReadingFile reading(path);
        if (std::optional<TextStream> cfg = opentextfile(path); cfg && !readlevelconfig(*cfg, path, config))
            return false;
    }
    CScene& scene = app.gameworld;
    const std::size_t firstnewmap = scene.maps_vec.size();
    // Authoring text may name thousands of missing images: the first shows its boxes.
    const FileBoxLoad images("images");
    bool ok = buildscene(app, config, buildgrid);
    // A reader that met the budget with no message of its own gave up quietly and went on.
    if (ok && scope.budget().exceeded()) {
        if (!scope.budget().reported())
            importerror("Import too large: the authoring files ask for more than they hold");
        ok = false;
    }
    // The reader showed its box already; so did an image that could not be loaded.
    if (ok && faults == ReaderFaults::refuse && (scope.budget().faults() > 0 || !filefaults().empty()))
        ok = false;
    if (ok) {
        const std::string fault = validatelevel(scene);
        if (!fault.empty()) {
            const ReadingFile reading(checkedfile(fault, scene, config));
            importerror(fault);
            ok = false;
        }
    }
    if (ok)
        buildcollisionreach(scene);
    else
        discardlevel(scene, firstnewmap);
    return ok;
}
