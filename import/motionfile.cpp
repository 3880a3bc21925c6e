/*
 * Adds the motions of one text file to an animated model. Each object block is read by readnode
 * into a fresh bone holding one motion; loadanimotionfile then merges it by name, so a known bone
 * gains only the motion and an unknown one is appended. The motion id comes from the path and is
 * shared by all blocks of the file. The body-part lists hold positions in bones_vec, so bones must
 * not be reordered or removed once entered.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "import/animmodelloader.h"
#include "import/textscan.h"

namespace {

// The bone with extra data in its block: two flags ahead of the rotation keys and two more numbers
// in each key.
constexpr std::string_view kPelvis = "Bip01 Pelvis";
constexpr std::size_t kBoneNameLimit = 253;
// Turns degrees into radians: 180 times this is about 3.14159.
constexpr float kDegrees = 0.017453292f;

// The body-part groups of the bone names; a name in none keeps group 0 and enters no list.
struct GroupNames {
    std::int32_t group;
    std::vector<std::string_view> names;
};

const std::array<GroupNames, 4>& groupnames()
{
    static const std::array<GroupNames, 4> groups{{
        {0, {"Bip01 R Thigh", "Bip01 R Calf", "Bip01 R Foot", "Bip01 R Toe0", "Bip01 L Thigh", "Bip01 L Calf",
             "Bip01 L Foot", "Bip01 L Toe0"}},
        {1, {"Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1"}},
        {2, {"Bip01 R Clavicle", "Bip01 R UpperArm", "Bip01 R Forearm", "Bip01 R Hand", "Bip01 R Finger0",
             "Bip01 R Finger01", "Bip01 R Finger02", "Bip01 R Finger1", "Bip01 R Finger11", "Bip01 R Finger12",
             "Bip01 L Clavicle", "Bip01 L UpperArm", "Bip01 L Forearm", "Bip01 L Hand", "Bip01 L Finger0",
             "Bip01 L Finger01", "Bip01 L Finger02", "Bip01 L Finger1", "Bip01 L Finger11", "Bip01 L Finger12"}},
        {3, {"Bip01 Neck", "Bip01 Head"}},
    }};
    return groups;
}

std::vector<std::int32_t>& grouplist(CAnimModel_L& model, std::int32_t group)
{
    // Group 3 and any other number go to the head list; the table above holds only 0 to 3.
    switch (group) {
    case 0:
        return model.legbonesids_vec;
    case 1:
        return model.torsobonesids_vec;
    case 2:
        return model.armbonesids_vec;
    default:
        return model.headbonesids_vec;
    }
}

// After "*NODE_NAME" or "*NODE_PARENT": one separator goes, the rest of the line is the
// name without its line end, cut to the longest name kept.
std::string readnodename(TextStream& file)
{
    if (!file.atend())
        file.advance();
    std::string line;
    // Read without a length limit and cut afterwards, so the stream ends up past the whole line
    // even when the name is too long.
    file.readline(line, std::string::npos);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (line.size() > kBoneNameLimit)
        line.resize(kBoneNameLimit);
    return line;
}

// The motion id of a file: the name part of its path (without folders and extension)
// plus ".ano". False when the path has no name part.
bool motionidofpath(const std::string& path, std::int32_t& id)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot counts: "moves/run.v2.txt" gives "run.v2.ano", while "moves/.txt" leaves
    // no name and is refused.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    if (name.empty())
        return false;
    animotionfileid((name + ".ano").c_str(), id);
    return true;
}

void readnode(TextStream& file, CBone_L& bone, std::int32_t id)
{
    CAnimotion_L& motion = bone.animotions_vec.emplace_back();
    motion.id = id;
    findkeyword(file, false, "*NODE_NAME", "NONE");
    bone.name = readnodename(file);
    // The search stops at the node's transform, so a node without a parent line does not take the
    // parent of a later node.
    if (findkeyword(file, false, "*NODE_PARENT", "*NODE_TM"))
        bone.parentname = readnodename(file);
    float row[3] = {0.0f, 0.0f, 0.0f};
    for (const char* keyword : {"*TM_ROW0", "*TM_ROW1", "*TM_ROW2"})
        readkeyword(file, keyword, "*ENDNODE_TM", "%f\t%f\t%f", row[0], row[1], row[2]);
    CVector3f& pos = motion.nodepos;
    readkeyword(file, "*TM_POS", "*ENDNODE_TM", "%f\t%f\t%f", pos.x, pos.y, pos.z);

    const bool pelvis = bone.name == kPelvis;
    CTransforms_L& t = motion.transforms;
    // The pelvis stops earlier, at the block holding its two flags, which are read next.
    while (findkeyword(file, false, "*CONTROL_TCB_POS_KEY", pelvis ? "*ROTPROPDATA" : "*CONTROL_ROT_TCB")) {
        CPosKey_L& key = t.animpos.poskeys.emplace_back();
        scan(file, "%d", key.time);
        scan(file, "%f\t%f\t%f", key.pos.x, key.pos.y, key.pos.z);
    }
    if (pelvis) {
        for (auto [keyword, flag] : {std::pair{"*PROPLEGBONES", &t.animrot.proplegbones},
                                     std::pair{"*PROPTORSOBONE", &t.animrot.proptorsobone}}) {
            // Zero before each read, so a missing line clears the flag like a written 0; another
            // value leaves the flag's default.
            std::int32_t value = 0;
            readkeyword(file, keyword, "*CONTROL_ROT_TCB", "%d", value);
            if (value == 0)
                *flag = 0;
        }
    }
    while (findkeyword(file, false, "*CONTROL_TCB_ROT_KEY", "*CONTROL_SCALE_TCB")) {
        CRotKey_L& key = t.animrot.rotkeys.emplace_back();
        scan(file, "%d", key.time);
        // These two numbers stand between time and angles, and would be taken for angles if they
        // were not read here.
        if (pelvis) {
            std::int32_t flag = 0, marker = 0;
            scan(file, "%d", flag);
            scan(file, "%d", marker);
            key.flag = flag != 0 ? 1 : 0;
            key.marker = marker != 0 ? 1 : 0;
        }
        float a = 0.0f, b = 0.0f, c = 0.0f;
        scan(file, "%f\t%f\t%f", a, b, c);
        // Second and third axes change places and the new third is negated: 90, 30, 45 degrees
        // become about 1.571, 0.785, -0.524.
        key.euler = {a * kDegrees, c * kDegrees, -b * kDegrees};
    }
    while (findkeyword(file, false, "*CONTROL_TCB_SCALE_KEY", "}")) {
        CScaleKey_L& key = t.animscale.scalekeys.emplace_back();
        scan(file, "%d", key.time);
        float a = 0.0f, b = 0.0f, c = 0.0f;
        scan(file, "%f\t%f\t%f", a, b, c);
        // The same exchange of axes without the sign, as a negated scale would mirror the bone: 1,
        // 2, 3 becomes 1, 3, 2.
        key.scale = {a, c, b};
    }
}

} // namespace

void CAnimModelLoader::loadanimotionfile(TextStream& file, CAnimModel_L& model, const std::string& path)
{
    std::int32_t id = NONE;
    if (!motionidofpath(path, id)) {
        // Once per file: every node of it would carry the same id.
        importerror("can't extract animotion file name");
    }
    while (findkeyword(file, false, "*GEOMOBJECT", "NONE")) {
        CBone_L bone;
        readnode(file, bone, id);
        bool known = false;
        for (CBone_L& existing : model.bones_vec) {
            if (existing.name == bone.name) {
                // Only the motion is taken over; the parent name and group stay those of the block
                // that first brought the bone.
                existing.animotions_vec.push_back(std::move(bone.animotions_vec.front()));
                known = true;
                break;
            }
        }
        if (known)
            continue;
        // Taken before the bone is appended, so it is the position the bone will have.
        const auto index = static_cast<std::int32_t>(model.bones_vec.size());
        for (const GroupNames& g : groupnames()) {
            if (std::find(g.names.begin(), g.names.end(), bone.name) != g.names.end()) {
                bone.group = g.group;
                grouplist(model, g.group).push_back(index);
                break;
            }
        }
        model.bones_vec.push_back(std::move(bone));
    }
}
