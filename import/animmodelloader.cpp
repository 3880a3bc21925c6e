/*
 * Builds one character out of its text files, first into the loader's own model and then into the
 * runtime one. loadanimmodel drives the run: it checks the needed files, fills bindposemodel from
 * the pose file, and fills modeltoload and the two weight tables from the motions, skin mesh,
 * weights and helpers. Only then can buildbonehierarchy join them, since it reads what those steps
 * left in the members, and transfertoanimmodel copies the result. A refusal ends the run with
 * false, while the lower readers pass over a file they cannot open.
 */
#include "import/animmodelloader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

#include "base/oncebox.h"
#include "import/meshblock.h"
#include "import/textfaults.h"
#include "import/textscan.h"
#include "render/texturetable.h"

// A file that cannot be opened still gives true, so a caller that needs the mesh has to test for
// the file first, as loadanimmodel does with textfilethere.
bool CAnimModelLoader::loadskinmesh(const std::string& path, CAnimModel_L& target, std::vector<CMaps>& texturetable)
{
    ImportScope scope;
    const ReadingFile reading(path);
    std::optional<TextStream> opened = opentextfile(path);
    if (!opened)
        return true;
    TextStream& file = *opened;
    CModel& model = target.modelpos0;
    // One object per file: a second one's file-local indices would not fit the first's lists.
    const Needed object = searchneeded(file, "*GEOMOBJECT", "NONE", {"Bad mesh data", path});
    if (object == Needed::refused)
        return false;
    if (object == Needed::found) {
        findkeyword(file, false, "*NODE_NAME", "*ENDGEOMOBJECT");
        scan(file, "%s", model.name);
        TextureLookup unused;   // the skin mesh appends every bitmap
        if (!loadmeshblock(file, path, model, {texturetable, unused}, skinmeshvariant()))
            return false;
    }
    // Also reached when the search was neither refused nor successful; the arrays are then built
    // from what the model already holds.
    model.buildarrays();
    return true;
}

namespace {

// Motions the rules name (those they give rules to and those their rules move on to) that
// no motion file held: the character would be sent into a motion it does not have. One box;
// the game's own load goes on without them.
void reportunheldmotions(const char* rulesfile, const CAnimModel& target)
{
    // The held motions are read off the first bone, so without bones there is nothing to compare
    // with.
    if (target.bones_vec.empty())
        return;
    // A motion counts as held when the first bone has an entry for it; the other bones are not
    // asked.
    std::unordered_set<std::int32_t> held;
    for (const CAnimotion& motion : target.bones_vec.front().animotions_vec)
        held.insert(motion.id);
    std::vector<std::int32_t> unheld;
    const auto check = [&](std::int32_t id) {
        // An id without a file name is no motion that a file could bring, so it is passed over.
        // The search through the short list keeps an id from being counted twice and leaves the
        // ids in the order met.
        if (!animotionfilename(id).empty() && !held.contains(id) &&
            std::find(unheld.begin(), unheld.end(), id) == unheld.end())
            unheld.push_back(id);
    };
    for (const CAnimotion_Data& data : target.animodata_vec) {
        check(data.animoid);
        for (const CPressedKeysSettings& rule : data.pressedkeyssettings_vec) {
            check(rule.instepanimoid);
            check(rule.legsanimoid);
        }
    }
    if (unheld.empty())
        return;
    // Only the first id is named and the rest are counted: unheld ids 12, 40 and 41 give the file
    // name of 12 followed by "and 2 more".
    std::string what = "names a motion no file holds: " + animotionfilename(unheld.front());
    if (unheld.size() > 1)
        what += " and " + std::to_string(unheld.size() - 1) + " more";
    // The result is dropped on purpose of the void return: the box is shown and the load goes on.
    TextFault{"Bad character data", rulesfile}.refuse(what);
}

} // namespace

std::vector<std::string> heromotionfiles()
{
    // Holds the ids 0 to 134 once each, 135 entries; the loop below adds the 40 from 135 to 174,
    // which makes the 175 reserved. The order matters because bones are numbered by first
    // appearance, and bonesmatch later wants that numbering to equal the bind pose's.
    static constexpr std::int32_t order[] = {
        0,   1,   2,   5,   7,   4,   8,   6,   3,   30,  32,  9,   10,  11,  12,  13,  14,  15,  16,  17,
        18,  35,  36,  20,  34,  19,  21,  37,  38,  64,  65,  66,  87,  88,  89,  22,  24,  25,  26,  23,
        27,  28,  29,  31,  33,  45,  46,  41,  43,  40,  44,  39,  42,  47,  48,  50,  51,  52,  53,  54,
        55,  56,  57,  58,  59,  60,  61,  62,  63,  86,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,
        77,  78,  79,  80,  81,  82,  83,  84,  85,  49,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,
        100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 124, 116, 117, 118,
        119, 120, 121, 122, 123, 125, 126, 133, 134, 127, 130, 129, 132, 128, 131};
    std::vector<std::string> names;
    names.reserve(175);
    for (std::int32_t id : order)
        names.push_back(animotionfilename(id));
    for (std::int32_t id = 135; id <= 174; ++id)
        names.push_back(animotionfilename(id));
    return names;
}

// One loader serves one character: nothing here empties the models, bonefiles or the weight
// tables, so a second call would add to what the first one left.
bool CAnimModelLoader::loadanimmodel(const std::string& posefilename, const std::string& weightfilename,
                                     const std::string& skinmeshfile, const std::vector<std::string>& motionfiles,
                                     const std::vector<std::string>& helperfiles, CAnimModel& target,
                                     const char* rulesfile, std::vector<CMaps>& texturetable)
{
    ImportScope scope;
    posefile = posefilename;
    weightfile = weightfilename;
    // Without one of its files the character would load with no bones, no skin weights, no
    // material, no rules or no pose helper points, and say nothing.
    const auto missing = [](const std::string& name, const char* what) {
        // Passes on the result of refuse, so that showing the box and leaving with false are one
        // statement at the callers.
        return TextFault{"Bad character data", name}.refuse(what);
    };
    std::vector<std::string> needed = {posefilename, skinmeshfile, weightfilename};
    needed.insert(needed.end(), helperfiles.begin(), helperfiles.end());
    if (rulesfile)
        needed.emplace_back(rulesfile);
    // Tested before anything is read, so a missing file leaves the target and the texture table
    // untouched. The readers further down rely on this, as they treat a file they cannot open as
    // nothing to do.
    for (const std::string& name : needed)
        if (!textfilethere(name))
            return missing(name, "the file cannot be opened");

    {
        const ReadingFile reading(posefilename);
        if (std::optional<TextStream> pose = opentextfile(posefilename))
            loadanimotionfile(*pose, bindposemodel, posefilename);
    }
    for (const std::string& name : motionfiles) {
        // An empty name keeps the file name already in force.
        const ReadingFile reading(name.empty() ? readingfile() : name);
        std::optional<TextStream> motion = opentextfile(name);
        if (!motion) {
            if (everymotionneeded)
                return missing(name, name.empty() ? "a motion file's name is empty" : "the motion file cannot be opened");
            continue;
        }
        // The first file that opened, not the first listed: with a, b, c and no a, this becomes b.
        // Still being empty after the loop is the sign that none opened.
        if (firstmotionfile.empty())
            firstmotionfile = name;
        loadanimotionfile(*motion, modeltoload, name);
        // Growing the list fills only the new slots, so a bone keeps the file that first brought
        // it. With 30 bones after the first file and 32 after the second, slots 30 and 31 get the
        // second name.
        bonefiles.resize(modeltoload.bones_vec.size(), name);
    }
    // An empty list passes here; the hierarchy build then refuses the character if the bind pose
    // has bones.
    if (!motionfiles.empty() && firstmotionfile.empty())
        return missing(motionfiles.front(), "no motion file of the character can be opened");
    // Both must be in before the hierarchy build, which checks the weights' vertex numbers against
    // the skin mesh.
    if (!loadskinmesh(skinmeshfile, modeltoload, texturetable) || !loadvertexweights(weightfilename))
        return false;
    loadposehelpers(helperfiles);
    if (!buildbonehierarchy())
        return false;
    {
        const ReadingFile reading(rulesfile ? rulesfile : readingfile());
        if (!transfertoanimmodel(rulesfile, target))
            return false;
    }
    // Comes after the transfer because it compares the rules and bones that are by then in the
    // target.
    if (rulesfile)
        reportunheldmotions(rulesfile, target);
    return true;
}

// The file holds two counted lists, bones and then vertices. The weights of the second name bones
// by the ids given in the first, and buildbonehierarchy resolves them.
bool CAnimModelLoader::loadvertexweights(const std::string& path)
{
    const ReadingFile reading(path);
    std::optional<TextStream> opened = opentextfile(path);
    if (!opened)
        return true;
    TextStream& file = *opened;
    std::int32_t bones = 0;
    if (!readcount(file, "numberBones", "NONE", 16519104, "skinvertweightbonedata_vec", bones,
                   sizeof(CSkinVertWeightBoneData)))
        return false;
    skinvertweightbonedata_vec.reserve(static_cast<std::size_t>(bones));
    std::string line;
    for (std::int32_t b = 0; b < bones; ++b) {
        CSkinVertWeightBoneData& record = skinvertweightbonedata_vec.emplace_back();
        findkeyword(file, false, "[boneName]", "NONE");
        // One separator goes, and the line's last character, taken to be its end: a name on a
        // last line without one loses a letter.
        if (!file.atend())
            file.advance();
        // The whole line is taken because bone names contain spaces: reading one word of "Bip01 R
        // Thigh" would give just "Bip01".
        file.readline(line, TextStream::wordlimit);
        if (!line.empty())
            line.pop_back();
        record.bonename = line;
        readkeyword(file, "[boneID]", "NONE", "%d", record.boneid);
    }
    const TextFault fault{"Bad character data", path};
    // The search for a surplus bone record ends at vertexCount, where the second list starts.
    if (!requirelistend(file, "[boneName]", "vertexCount", bones, "numberBones", "bones", fault))
        return false;
    std::int32_t verts = 0;
    if (!readcount(file, "vertexCount", "NONE", 134217727, "skinvertweightdata_vec", verts, sizeof(CSkinVertWeightData)))
        return false;
    skinvertweightdata_vec.reserve(static_cast<std::size_t>(verts));
    for (std::int32_t k = 0; k < verts; ++k) {
        CSkinVertWeightData& record = skinvertweightdata_vec.emplace_back();
        // The file's order is the only link to the skin mesh: record k is later used as index k
        // into its vertices.
        record.vertexindex = k;
        std::int32_t weights = 0;
        readkeyword(file, "vertexWeightCount", "NONE", "%d", weights);
        if (!findkeyword(file, false, "vertexWeight", "NONE") && !strictcheck(file, "the file ends inside a record"))
            return false;
        // This count came through a plain readkeyword, so it has to pass here before the cast in
        // reserve, where -1 would become the largest size_t.
        if (!checkcount(weights, 536870911, file.bytesleft(),
                        "skinvertweightdata_vec[skinvertweightdata_vec.size()-1].weightdata_vec",
                        sizeof(CSkinVertWeightData::CWeightData)))
            return false;
        record.weightdata_vec.reserve(static_cast<std::size_t>(weights));
        for (std::int32_t w = 0; w < weights; ++w) {
            CSkinVertWeightData::CWeightData& entry = record.weightdata_vec.emplace_back();
            // The bone id is the one from the file's bone records, not an index into bones_vec.
            scan(file, "%d,%f", entry.boneid, entry.weight);
        }
    }
    return requirelistend(file, "vertexWeightCount", "NONE", verts, "vertexCount", "vertices", fault);
}

void CAnimModelLoader::loadposehelpers(const std::vector<std::string>& helperfiles)
{
    std::vector<CAnimPoseHelpers>& records = modeltoload.animposehelpers;
    records.reserve(records.size() + helperfiles.size());
    for (const std::string& name : helperfiles) {
        // Added before the file is opened, so that record n belongs to file n even when one cannot
        // be read.
        CAnimPoseHelpers& record = records.emplace_back();
        const ReadingFile reading(name);
        std::optional<TextStream> opened = opentextfile(name);
        if (!opened)
            continue;
        TextStream& file = *opened;
        // The first helper object is the origin, the next six the points.
        std::array<CVector3f, 7> read{};
        for (CVector3f& p : read) {
            findkeyword(file, false, "*HELPEROBJECT", "NONE");
            readkeyword(file, "*TM_POS", "*BOUNDINGBOX_MIN", "%f%f%f", p.x, p.y, p.z);
        }
        // The origin is taken off before the change of axes: an origin of (10, 0, 0) and a first
        // point of (12, 5, 0) hand (2, 5, 0) to maxtogl, and the result goes to points[0].
        for (std::size_t i = 0; i < 6; ++i) {
            const CVector3f& p = read[i + 1];
            maxtogl(p.x - read[0].x, p.y - read[0].y, p.z - read[0].z, record.points[i]);
        }
    }
}
