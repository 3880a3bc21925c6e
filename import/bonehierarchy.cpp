/*
 * Joins what the readers left in the loader: it links the bones, converts the keys of the motions
 * and gives the bones their skin vertices. bonesmatch has to pass first, because the later steps
 * use one index for both bone lists and take the first motion and first rotation key of a
 * bind-pose bone without looking. The bind pose is only read and stays in exporter axes.
 * modeltoload is rewritten in place, so running the build twice would convert its keys twice.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "import/animmodelloader.h"
#include "import/textfaults.h"
#include "import/textscan.h"

namespace {

bool refuse(const std::string& file, const std::string& what)
{
    return TextFault{"Bad character data", file}.refuse(what);
}

// Bone i of the bind pose is bone i of the motions: the same names in the same order, and a
// rotation key to take the rest rotation from.
bool bonesmatch(const CAnimModelLoader& loader)
{
    const std::vector<CBone_L>& bind = loader.bindposemodel.bones_vec;
    const std::vector<CBone_L>& motions = loader.modeltoload.bones_vec;
    // Runs to the end of the longer list, so a surplus on either side is found: with 30 bind-pose
    // bones and 31 in the motions, i = 30 is refused as a bone the bind pose does not have.
    for (std::size_t i = 0; i < bind.size() || i < motions.size(); ++i) {
        const std::string at = "bone " + std::to_string(i) + ": ";
        if (i >= motions.size())
            return refuse(loader.firstmotionfile, at + "missing where the bind pose has \"" + bind[i].name + "\"");
        // A bone the bind pose lacks is the fault of the motion file that brought it.
        const std::string& motionfile = i < loader.bonefiles.size() ? loader.bonefiles[i] : loader.firstmotionfile;
        if (i >= bind.size())
            return refuse(motionfile, at + "\"" + motions[i].name + "\" where the bind pose " + loader.posefile +
                                          " has no bone");
        if (bind[i].name != motions[i].name)
            return refuse(motionfile,
                          at + "\"" + motions[i].name + "\" where the bind pose has \"" + bind[i].name + "\"");
        // buildbonehierarchy takes element 0 of both lists for the rest position and rest
        // rotation.
        if (bind[i].animotions_vec.empty() || bind[i].animotions_vec[0].transforms.animrot.rotkeys.empty())
            return refuse(loader.posefile, at + "\"" + bind[i].name + "\" has no rotation key");
    }
    return true;
}

// Ticks of 1/4800 s from the track's first key to whole milliseconds: the difference as an
// unsigned 32-bit number times the nearest double to 1 / 4.8f, in extended precision,
// truncated (4800 ticks give 999). A key before the first one counts as 0.
std::int32_t ticks(std::int32_t time, std::int32_t first)
{
    // Subtracted in 64 bits, since two 32-bit times far apart would overflow.
    const std::int64_t difference = static_cast<std::int64_t>(time) - first;
    if (difference <= 0)
        return 0;
    // For example 160 ticks come to 33.33 and give 33. Even the largest unsigned difference comes
    // to about 895 million, which fits the result.
    const long double ms =
        static_cast<long double>(static_cast<std::uint32_t>(difference)) * static_cast<long double>(0.20833332505491078);
    return static_cast<std::int32_t>(ms);
}

// Euler angles (a, b, c) to a quaternion by the half-angles, in double.
CQuaternion halfangles(const CRotKey_L::CTmpCVector3f& e)
{
    // The result equals the product of the single-axis quaternions for y, z and x in that order,
    // so the angles cannot change places. The real part comes first: angles of 0 give (1, 0, 0,
    // 0), and half a turn about x alone gives (0, 1, 0, 0).
    const double ca = std::cos(e.x / 2.0), sa = std::sin(e.x / 2.0);
    const double cb = std::cos(e.y / 2.0), sb = std::sin(e.y / 2.0);
    const double cc = std::cos(e.z / 2.0), sc = std::sin(e.z / 2.0);
    return {static_cast<float>(ca * cb * cc - sa * sb * sc), static_cast<float>(sa * cb * cc + ca * sb * sc),
            static_cast<float>(ca * sb * cc + sa * cb * sc), static_cast<float>(ca * cb * sc - sa * sb * cc)};
}

CVector3f minus(const CVector3f& a, const CVector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

void converttracks(CAnimotion_L& motion, const CQuaternion& rest)
{
    CTransforms_L& t = motion.transforms;
    if (!t.animpos.poskeys.empty()) {
        // A copy, because the loop's first pass overwrites the front key; through a reference the
        // later keys would be measured from zero.
        const CPosKey_L first = t.animpos.poskeys.front();
        for (CPosKey_L& key : t.animpos.poskeys) {
            // Positions become the way moved since the first key. With a first key at 3200, a key
            // at 4160 is 960 ticks later and gets 199 ms.
            key.pos = minus(key.pos, first.pos);
            key.time = ticks(key.time, first.time);
        }
    }
    if (!t.animscale.scalekeys.empty()) {
        const std::int32_t first = t.animscale.scalekeys.front().time;
        // Only the times change; the scale values stay as read.
        for (CScaleKey_L& key : t.animscale.scalekeys)
            key.time = ticks(key.time, first);
    }
    if (!t.animrot.rotkeys.empty()) {
        const std::int32_t first = t.animrot.rotkeys.front().time;
        for (CRotKey_L& key : t.animrot.rotkeys) {
            key.time = ticks(key.time, first);
            // rest is the conjugate of the bone's bind rotation, so a key with the same angles as
            // the bind pose comes out as no rotation, up to rounding.
            key.quat = halfangles(key.euler) * rest;
        }
    }
}

} // namespace

bool CAnimModelLoader::buildbonehierarchy()
{
    if (!bonesmatch(*this))
        return false;
    std::vector<CBone_L>& bind = bindposemodel.bones_vec;
    std::vector<CBone_L>& bones = modeltoload.bones_vec;

    // Parents by the first bind-pose bone of the name; the thighs hang from bone 0.
    std::unordered_map<std::string, std::size_t> bindbyname;
    // try_emplace leaves an existing entry alone, so of two bones with one name the first is the
    // parent.
    for (std::size_t i = 0; i < bind.size(); ++i)
        bindbyname.try_emplace(bind[i].name, i);
    for (std::size_t t = 0; t < bind.size(); ++t) {
        // bind.size() stands for no parent. A root, or a bone whose parent name is unknown, stays
        // there: it joins no list of children and keeps its default bindoffset.
        std::size_t parent = bind.size();
        if (bind[t].name == "Bip01 R Thigh" || bind[t].name == "Bip01 L Thigh") {
            parent = 0;
        } else if (auto found = bindbyname.find(bind[t].parentname); found != bindbyname.end()) {
            parent = found->second;
        }
        if (parent < bind.size()) {
            bones[parent].children.push_back(static_cast<std::int32_t>(t));
            bones[t].bindoffset =
                maxtogl(minus(bind[t].animotions_vec[0].nodepos, bind[parent].animotions_vec[0].nodepos));
        }
        // Done for bones without a parent too. converttracks later measures these keys from the
        // first one, so both are in engine axes by then.
        for (CAnimotion_L& motion : bones[t].animotions_vec) {
            for (CPosKey_L& key : motion.transforms.animpos.poskeys)
                key.pos = maxtogl(key.pos);
        }
    }

    for (std::size_t v = 0; v < bones.size(); ++v) {
        // One rest rotation per bone, taken from the bind pose, serves all motions of that bone.
        const CQuaternion rest = conjugate(halfangles(bind[v].animotions_vec[0].transforms.animrot.rotkeys[0].euler));
        for (CAnimotion_L& motion : bones[v].animotions_vec)
            converttracks(motion, rest);
    }

    // Weights: the first bone record of an id, the first bone of a name.
    std::unordered_map<std::int32_t, std::size_t> recordbyid;
    for (std::size_t i = 0; i < skinvertweightbonedata_vec.size(); ++i)
        recordbyid.try_emplace(skinvertweightbonedata_vec[i].boneid, i);
    std::unordered_map<std::string, std::size_t> bonebyname;
    for (std::size_t i = 0; i < bones.size(); ++i)
        bonebyname.try_emplace(bones[i].name, i);
    // Already in engine axes, unlike the bind positions, which go through maxtogl before the two
    // are subtracted below.
    const std::vector<CVector3f>& skin = modeltoload.modelpos0.verts_vec;
    for (const CSkinVertWeightData& vertex : skinvertweightdata_vec) {
        for (const CSkinVertWeightData::CWeightData& entry : vertex.weightdata_vec) {
            // A weight reaches its bone in two steps, from file id to bone record and from the
            // record's name to the bone's index. When either step finds nothing, that weight is
            // left out and the load goes on.
            const auto record = recordbyid.find(entry.boneid);
            if (record == recordbyid.end())
                continue;
            const auto bone = bonebyname.find(skinvertweightbonedata_vec[record->second].bonename);
            if (bone == bonebyname.end())
                continue;
            // Tested after the lookups, so only a weight that found its bone can refuse the file.
            // With 500 skin vertices the indices 0 to 499 pass.
            if (vertex.vertexindex < 0 || static_cast<std::size_t>(vertex.vertexindex) >= skin.size())
                return refuse(weightfile, "vertex " + std::to_string(vertex.vertexindex) + ": not below " +
                                              std::to_string(skin.size()) + " skin vertices");
            const std::size_t e = bone->second;
            CVertsData_L& influenced = bones[e].influencedverts_vec.emplace_back();
            influenced.vertexindex = vertex.vertexindex;
            influenced.weight = entry.weight;
            influenced.offset = minus(skin[static_cast<std::size_t>(vertex.vertexindex)],
                                      maxtogl(bind[e].animotions_vec[0].nodepos));
        }
    }
    return true;
}
