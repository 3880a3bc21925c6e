#include <cmath>
#include <limits>
#include <optional>

#include "base/oncebox.h"
#include "import/animmodelloader.h"
#include "import/itemimport.h"
#include "import/nodenames.h"
#include "import/textscan.h"
#include "scene/scene.h"

namespace {

constexpr std::string_view stop = "NONE";

const std::string neitherkind = "Error loading anim model accessories at: OglSdl::loadanimmodelaccessories()";
const std::string weaponlink = "Error when setting animmodel weapon props; LINK2: OglSdl::loadanimmodelaccessories()";
const std::string backpacklink = "Error when setting animmodel back pack props: OglSdl::loadanimmodelaccessories()";

// The bone number after `tag`, up to the next '-', read as a real and cut towards zero.
// None when the tag is not there; -1 when the number is not one a bone list could hold.
std::optional<std::int32_t> linknumber(std::string_view name, std::string_view tag)
{
    const std::size_t at = name.find(tag);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = name.substr(at + tag.size());
    digits = digits.substr(0, digits.find('-'));
    TextStream text(digits);
    float value = 0.0f;
    scan(text, "%f", value);
    if (!(value > -1.0f && value < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
        return -1;
    return static_cast<std::int32_t>(value);
}

// Bind position of bone `bone` (exporter axes), none when the bind pose has no such bone.
std::optional<CVector3f> bindposition(const CAnimModelLoader& loader, std::int32_t bone)
{
    const std::vector<CBone_L>& bones = loader.bindposemodel.bones_vec;
    if (bone < 0 || static_cast<std::size_t>(bone) >= bones.size() || bones[bone].animotions_vec.empty())
        return std::nullopt;
    return bones[bone].animotions_vec.front().nodepos;
}

// The three axes of the node's rotation, each made unit length.
void nodeaxes(const CQuaternion& q, std::vector<CVector3f>& axes)
{
    const CVector3f unit[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        CVector3f a = rotatebyquaternion(q, unit[i]);
        const float len = length(a);
        if (len > 0.00001f)
            a = a * (1.0f / len);
        axes[i] = a;
    }
}

// The template a node names; none, after the message, when there is no such template.
template <class T>
T* findtemplate(std::vector<T>& templates, std::string_view name)
{
    const std::optional<std::size_t> index = findtemplateindex(templates, namefield(name, 0));
    if (!index) {
        importerror(neitherkind);
        return nullptr;
    }
    return &templates[*index];
}

// Where one link of a template goes: its bone id, its offset from that bone's bind position
// and its axes.
struct LinkSlot {
    std::int32_t& boneid;
    CVector3f& offset;
    std::vector<CVector3f>& axes;
};

// Reads the node's transform and writes it into `slot` on bone `link`, or on the slot's own
// bone when the name gives none; nothing when the bone is no bone of the bind pose. The
// message comes once, for a missing link or one that could not be written.
void linknode(const CAnimModelLoader& loader, TextStream& file, NodeTransformWork& work,
              std::optional<std::int32_t> link, const LinkSlot& slot, const std::string& message)
{
    if (!link)
        importerror(message);
    const CQuaternion q = readnodetransform(file, work);
    const std::optional<CVector3f> bind = bindposition(loader, link ? *link : slot.boneid);
    if (!bind) {
        if (link)
            importerror(message);
        return;
    }
    slot.boneid = link ? *link : slot.boneid;
    slot.offset = maxtogl(work.pos) - maxtogl(*bind);
    nodeaxes(q, slot.axes);
}

void weaponnode(CScene& scene, const CAnimModelLoader& loader, TextStream& file, std::string_view name,
                NodeTransformWork& work)
{
    CWeaponProperties* w = findtemplate(scene.worldweapons, name);
    if (!w)
        return;
    const std::optional<std::int32_t> link1 = linknumber(name, "LINK1_");
    const std::optional<std::int32_t> link2 = link1 ? std::nullopt : linknumber(name, "LINK2_");
    if (link2)
        linknode(loader, file, work, link2,
                 {w->unholsterbone_id, w->unholsterbone_offset_hel, w->unholsterbone_xyzaxes_hel_vec}, weaponlink);
    else
        linknode(loader, file, work, link1,
                 {w->holsterbone_id, w->holsterbone_offset_hel, w->holsterbone_xyzaxes_hel_vec}, weaponlink);
}

void backpacknode(CScene& scene, const CAnimModelLoader& loader, TextStream& file, std::string_view name,
                  NodeTransformWork& work)
{
    CBackPackProperties* b = findtemplate(scene.worldbackpacks_vec, name);
    if (!b)
        return;
    linknode(loader, file, work, linknumber(name, "LINK1_"),
             {b->linkbone_id, b->linkbone_offset_hel, b->linkbone_xyzaxes_hel_vec}, backpacklink);
}

} // namespace

CQuaternion angleaxisquaternion(float angle, const CVector3f& axis)
{
    CVector3f a = maxtogl(axis);
    const float len = length(a);
    if (len <= 0.00001f)
        return {};
    if (std::fabs(len - 1.0f) > 0.001f)
        a = a * (1.0f / len);
    const double half = static_cast<double>(angle) * 0.5;
    const double s = std::sin(half);
    return {static_cast<float>(std::cos(half)), static_cast<float>(a.x * s), static_cast<float>(a.y * s),
            static_cast<float>(a.z * s)};
}

CQuaternion readnodetransform(TextStream& file, NodeTransformWork& work)
{
    const char* rows[3] = {"*TM_ROW0", "*TM_ROW1", "*TM_ROW2"};
    for (int i = 0; i < 3; ++i)
        readkeyword(file, rows[i], stop, "%f\t%f\t%f", work.rows[i].x, work.rows[i].y, work.rows[i].z);
    readkeyword(file, "*TM_POS", stop, "%f\t%f\t%f", work.pos.x, work.pos.y, work.pos.z);
    float angle = 0.0f;
    CVector3f axis;
    readkeyword(file, "*TM_ANGLE_AXIS", "*ENDNODE_TM", "%f\t%f\t%f\t%f", angle, axis.x, axis.y, axis.z);
    return angleaxisquaternion(angle, axis);
}

void loadanimmodelaccessories(const std::vector<std::string>& nodefiles, CScene& scene,
                              const CAnimModelLoader& loader)
{
    ImportScope scope;
    for (const std::string& path : nodefiles) {
        const ReadingFile reading(path);
        std::optional<TextStream> file = opentextfile(path);
        if (!file)
            continue;
        NodeTransformWork work;
        while (findkeyword(*file, false, "*NODE_TM", stop)) {
            const std::string name = readwordvalue(*file, "*NODE_NAME", stop);
            if (name.find("WEAPON") != std::string::npos)
                weaponnode(scene, loader, *file, name, work);
            else if (name.find("BACKPACK") != std::string::npos)
                backpacknode(scene, loader, *file, name, work);
            else
                importerror(neitherkind);
        }
    }
}
