/*
 * Reads civilian template files, one per path, and appends a template to the scene for each one
 * that loads. Values are taken from the text stream in the order the file holds them: kind and
 * file names, the two file lists, then the flags and the animation change rules. The character
 * model is loaded between the lists and the flags, so a failed load drops that template and leaves
 * the rest of its file unread. The order of the reads must therefore match the order of the
 * keywords.
 */
#include <array>
#include <optional>

#include "anim/animotions.h"
#include "base/oncebox.h"
#include "import/animmodelloader.h"
#include "import/itemimport.h"
#include "import/textfaults.h"
#include "import/textscan.h"
#include "npc/npc.h"
#include "scene/scene.h"

namespace {

// Every keyword read below is given this word, and it also stands for what follows the last change
// rule.
constexpr std::string_view stop = "NONE";

// The kind is the name's place in the table, so "YOUNG_MAN" gives 2. A name not listed gives 0,
// the same as "OLD_MAN".
std::int32_t npckind(const std::string& name)
{
    static const std::array<const char*, 5> kinds = {"OLD_MAN", "OLD_WOMAN", "YOUNG_MAN", "YOUNG_WOMAN", "CHILD"};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (name == kinds[i])
            return static_cast<std::int32_t>(i);
    return 0;
}

// A list of "*FILE" names after its count; a refused count reads none.
std::vector<std::string> readfilelist(TextStream& file, std::string_view countkeyword, const std::string& member)
{
    std::int32_t count = 0;
    std::vector<std::string> names;
    if (!readcount(file, countkeyword, stop, 178956970, member, count, sizeof(std::string)))
        return names;
    names.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        names.push_back(readwordvalue(file, "*FILE", stop));
    // The next list's count line, or the flags after the last list, ends the names.
    requirelistend(file, "*FILE", countkeyword == "*ANIMOTIONFILES_COUNT" ? "*HELFILES_COUNT" : "*ISACTIVE", count,
                   countkeyword, "files", {"Bad civilian template", file.name()});
    return names;
}

// Any non-zero number becomes 1, so 5 and -1 both give 1. The value starts at 0, which is the
// result if the read stores nothing.
std::uint8_t readflag(TextStream& file, std::string_view keyword)
{
    std::int32_t value = 0;
    readkeyword(file, keyword, stop, "%d", value);
    return value != 0 ? 1 : 0;
}

// Loops must run to the returned count, not to the number read from the file, because
// unguardedcount has the last word on it.
std::int32_t readunguarded(TextStream& file, std::string_view keyword, std::size_t recordbytes)
{
    std::int32_t count = 0;
    readkeyword(file, keyword, stop, "%d", count);
    return unguardedcount(count, file, recordbytes);
}

void readchangerules(TextStream& file, CNPC::CAutoAnimChange& change)
{
    std::int32_t posture = 0;
    const std::int32_t rules = readunguarded(file, "*ANIMCHANGEDATA_COUNT", sizeof(CNPC::CAutoAnimChange::CAnimChangeData));
    for (std::int32_t r = 0; r < rules; ++r) {
        // This reference holds for the whole turn, since the vector grows again only when the next
        // rule starts.
        CNPC::CAutoAnimChange::CAnimChangeData& rule = change.animchangedata_vec.emplace_back();
        rule.randomchoosing = readflag(file, "*RANDOMCHOOSING");
        readkeyword(file, "*BODYPARTID", stop, "%d", rule.bodypartid);
        animotionnameid(readwordvalue(file, "*ANIMO0OFCHANGE", stop).c_str(), rule.animo0ofchange, posture);
        const std::int32_t changes = readunguarded(file, "*CHANGEANIMS_COUNT", sizeof(std::int32_t));
        for (std::int32_t c = 0; c < changes; ++c) {
            const std::string motion = readwordvalue(file, "*ANIM", stop);
            // The entry is added before its name is looked up, so the motions keep the order of
            // the file.
            animotionnameid(motion.c_str(), rule.changeanims_vec.emplace_back(0), posture);
        }
        // A rule's motions are followed by the keyword that opens another rule, hence that end
        // mark.
        requirelistend(file, "*ANIM", "*RANDOMCHOOSING", changes, "*CHANGEANIMS_COUNT", "motions",
                       {"Bad civilian template", file.name()});
    }
    requirelistend(file, "*RANDOMCHOOSING", stop, rules, "*ANIMCHANGEDATA_COUNT", "rules",
                   {"Bad civilian template", file.name()});
}

// The character loader reads the skin mesh and the pose helpers without asking whether
// they are there; a civilian without them would have no body.
bool characterfilesthere(const std::string& path, const std::string& skinmesh,
                         const std::vector<std::string>& helpers)
{
    std::vector<std::pair<const char*, const std::string*>> needed = {{"skin mesh", &skinmesh}};
    for (const std::string& helper : helpers)
        needed.emplace_back("pose helper", &helper);
    // The skin mesh is tried first, then the helpers in list order. The first one missing is
    // reported and ends the check, so later ones go unmentioned.
    for (const auto& [what, name] : needed) {
        if (!textfilethere(*name)) {
            importerror("Error loading civilian template " + path + ": " + what + " file \"" + *name +
                     "\" cannot be opened");
            return false;
        }
    }
    return true;
}

void readtemplate(CScene& scene, TextStream& file, const std::string& path)
{
    const std::string kind = readwordvalue(file, "*NPCTYPE", stop);
    const std::string posefile = readwordvalue(file, "*POS0FILE", stop);
    const std::string skinmesh = readwordvalue(file, "*SKINMESHFILE", stop);
    const std::string weights = readwordvalue(file, "*VERTWEIGHTDATAFILE", stop);
    const std::vector<std::string> motions = readfilelist(file, "*ANIMOTIONFILES_COUNT", "animotionsfilenames_vec");
    const std::vector<std::string> helpers = readfilelist(file, "*HELFILES_COUNT", "helpersfiles_vec");
    if (!characterfilesthere(path, skinmesh, helpers))
        return;

    // Built locally and moved into the scene only at the end, so no return on the way leaves a
    // half-filled template there. Later templates then take the lower index.
    CNPC_Template templ;
    CAnimModelLoader loader;
    loader.everymotionneeded = true;
    if (!loader.loadanimmodel(posefile, weights, skinmesh, motions, helpers, templ.animmodel, nullptr,
                              scene.maps_vec))
        return;
    templ.npctype = npckind(kind);
    templ.autoanimchange.isactive = readflag(file, "*ISACTIVE");
    templ.autoanimchange.israndomactive = readflag(file, "*ISRANDOMACTIVE");
    readchangerules(file, templ.autoanimchange);
    scene.NPC_templates_vec.push_back(std::move(templ));
}

} // namespace

void loadnpctemplates(CScene& scene, const std::vector<std::string>& paths)
{
    ImportScope scope;
    // Templates are appended, so the reserve counts those already held: 3 held and 4 paths ask for
    // room for 7.
    if (paths.size() > 756156)
        importerror("Vec too large, -NPC_templates_vec");
    else
        scene.NPC_templates_vec.reserve(scene.NPC_templates_vec.size() + paths.size());
    for (const std::string& path : paths) {
        const ReadingFile reading(path);
        if (std::optional<TextStream> file = opentextfile(path))
            readtemplate(scene, *file, path);
    }
}
