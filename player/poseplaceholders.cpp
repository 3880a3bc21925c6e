// Stand-ins for the pose-and-camera steps that the skeleton, lighting, weapon and sniper
// work will provide. Each does the least the rest of the frame relies on, and this file
// goes when those steps arrive.
#include "player/playerpose.h"

#include <cstddef>

#include "scene/scene.h"

namespace {

// Each bone holds the first keys of its current motion (the pose the motion starts from),
// turned by the heading, and is placed from its parent down the skeleton as the full walk
// places it; no motion switches and nothing plays on. A bone whose motion index is out of
// range keeps its own and its subtree's last pose.
void posebone(CAnimModel& character, std::size_t index, const CQuaternion& parentrotation,
              const CVector3f& parentposition, bool followparent)
{
    CBone& bone = character.bones_vec[index];
    const std::size_t motion = static_cast<std::size_t>(bone.currindex);
    if (motion >= bone.animotions_vec.size())
        return;
    const CQuaternion& heading = character.globalrot.rotation;
    if (index != CAnimModel::bone_root) {
        const CTransforms& tracks = bone.animotions_vec[motion].transforms;
        const CQuaternion first = tracks.animrot.rotkeys.empty() ? CQuaternion{} : tracks.animrot.rotkeys.front().rot;
        if (!tracks.animscale.scalekeys.empty())
            bone.scale = tracks.animscale.scalekeys.front().scale;
        bone.rotation = bone.aimrot * bone.correctionrot * heading * first;
    }
    const CQuaternion& R = followparent ? parentrotation : heading;
    bone.position = (rotatebyquaternion(R, bone.offset) + bone.translation) + parentposition;

    const CAnimRot& rootrot = bone.animotions_vec[motion].transforms.animrot;
    for (std::uint32_t child : bone.children) {
        if (child >= character.bones_vec.size())
            continue;
        // Below the root a chain keeps the way its first bone was placed.
        bool follow = followparent;
        if (index == CAnimModel::bone_root) {
            // The root leads only the leg and torso chains.
            const std::int32_t group = character.bones_vec[child].group;
            if (group == CAnimModel::group_legs)
                follow = rootrot.proplegbones != 0;
            else if (group == CAnimModel::group_torso)
                follow = rootrot.proptorsobone != 0;
            else
                continue;
        }
        posebone(character, child, bone.rotation, bone.position, follow);
    }
}

}  // namespace

void poseherobones(CScene& scene, std::uint32_t, bool, const CVector2i&)
{
    // The root keeps the rotation its root update gave it.
    if (!scene.hero.bones_vec.empty())
        posebone(scene.hero, CAnimModel::bone_root, CQuaternion{}, CVector3f{}, true);
}

void updatesnipeboxes(CScene&, std::uint32_t)
{
    // No sniper shoots.
}
