/*
 * Copies a character model from the loader's records into the runtime model. The copy works
 * downwards: model lists first, then each bone with its influenced vertices, then each motion of
 * that bone with its rotation, position and scale keys. Lists of keys, vertices, motions, pose
 * helpers and bones are measured against a limit before memory is reserved, and the first one over
 * it stops the whole copy. Entries are appended in place, so a stopped copy leaves the target
 * partly filled.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "import/animmodelloader.h"
#include "import/textscan.h"

namespace {

// The count guard of the runtime lists: a loader list longer than the character's list can
// hold shows its box and ends the transfer.
bool fits(std::size_t count, std::uint32_t limit, const char* member)
{
    // A list exactly at the limit still passes.
    if (count <= limit)
        return true;
    importerror(std::string("Vec too large, -") + member);
    return false;
}

std::vector<std::uint32_t> indices(const std::vector<std::int32_t>& list)
{
    // Each signed index converts modulo 2^32: 7 stays 7 and -1 arrives as 4294967295.
    return {list.begin(), list.end()};
}

bool transfermotion(const CAnimotion_L& from, CAnimotion& to)
{
    const CTransforms_L& t = from.transforms;
    to.id = from.id;
    to.transforms.animrot.proplegbones = t.animrot.proplegbones;
    to.transforms.animrot.proptorsobone = t.animrot.proptorsobone;
    if (!fits(t.animrot.rotkeys.size(), 178956970, "animotmp->transforms.animrot.rotkeys"))
        return false;
    to.transforms.animrot.rotkeys.reserve(t.animrot.rotkeys.size());
    for (const CRotKey_L& key : t.animrot.rotkeys) {
        CRotKey& k = to.transforms.animrot.rotkeys.emplace_back();
        k.flag = key.flag;
        k.marker = key.marker;
        k.time = static_cast<std::uint32_t>(key.time);
        k.rot = key.quat;
    }
    if (!fits(t.animpos.poskeys.size(), 268435455, "animotmp->transforms.animpos.poskeys"))
        return false;
    to.transforms.animpos.poskeys.reserve(t.animpos.poskeys.size());
    for (const CPosKey_L& key : t.animpos.poskeys)
        to.transforms.animpos.poskeys.push_back({static_cast<std::uint32_t>(key.time), key.pos});
    if (!fits(t.animscale.scalekeys.size(), 268435455, "animotmp->transforms.animscale.scalekeys"))
        return false;
    to.transforms.animscale.scalekeys.reserve(t.animscale.scalekeys.size());
    for (const CScaleKey_L& key : t.animscale.scalekeys)
        to.transforms.animscale.scalekeys.push_back({static_cast<std::uint32_t>(key.time), key.scale});
    return true;
}

bool transferbone(const CBone_L& from, CBone& to)
{
    to.group = from.group;
    to.offset = from.bindoffset;
    // A longer name is cut to its first maxnamelength characters, so names that differ only beyond
    // that point become equal.
    to.name = from.name.substr(0, CBone::maxnamelength);
    to.children = std::vector<std::uint32_t>(from.children.begin(), from.children.end());
    if (!fits(from.influencedverts_vec.size(), 134217727, "bonetmp->influencedverts_vec"))
        return false;
    to.influencedverts_vec.reserve(from.influencedverts_vec.size());
    for (const CVertsData_L& v : from.influencedverts_vec) {
        CVertsData& d = to.influencedverts_vec.emplace_back();
        d.vertexindex = static_cast<std::uint32_t>(v.vertexindex);
        d.weight = v.weight;
        d.offset = v.offset;
    }
    if (!fits(from.animotions_vec.size(), 31580641, "bonetmp->animotions_vec"))
        return false;
    to.animotions_vec.reserve(from.animotions_vec.size());
    for (const CAnimotion_L& motion : from.animotions_vec) {
        // The new motion is already in the list when its copy fails, so after false the last entry
        // may hold only some of its keys.
        if (!transfermotion(motion, to.animotions_vec.emplace_back()))
            return false;
    }
    return true;
}

} // namespace

bool CAnimModelLoader::transfertoanimmodel(const char* rulesfile, CAnimModel& target)
{
    // Runs first on the same target, so modelpos0 and the four bone id lists assigned next
    // override anything it set there, while helpers and bones are added behind whatever their
    // lists already hold.
    loadanimodata(rulesfile, target);
    target.modelpos0 = modeltoload.modelpos0;
    target.legbonesids_vec = indices(modeltoload.legbonesids_vec);
    target.torsobonesids_vec = indices(modeltoload.torsobonesids_vec);
    target.armbonesids_vec = indices(modeltoload.armbonesids_vec);
    target.headbonesids_vec = indices(modeltoload.headbonesids_vec);
    if (!fits(modeltoload.animposehelpers.size(), 29826161, "modelloaded.animposehelpers"))
        return false;
    target.animposehelpers.reserve(modeltoload.animposehelpers.size());
    for (const CAnimPoseHelpers& helpers : modeltoload.animposehelpers)
        target.animposehelpers.push_back(helpers);
    if (!fits(modeltoload.bones_vec.size(), 9586980, "modelloaded.bones_vec"))
        return false;
    target.bones_vec.reserve(modeltoload.bones_vec.size());
    // Bones are copied in order with none skipped, so a bone keeps its position from the loader's
    // list as long as target.bones_vec started empty.
    for (const CBone_L& bone : modeltoload.bones_vec) {
        if (!transferbone(bone, target.bones_vec.emplace_back()))
            return false;
    }
    return true;
}
