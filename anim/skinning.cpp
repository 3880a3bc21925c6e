/*
 * Builds a frame's vertex positions from posed bones, and turns the axis points of carried weapons
 * and backpacks by the rotations of the bones they hang on. The bones must already hold the
 * frame's pose, since nothing here computes it. Vertex positions are summed bone by bone and so
 * must start from zero, while the turned axis points are simply overwritten.
 */
#include "anim/skinning.h"

#include <algorithm>
#include <cstddef>

void CAnimModel::clearskinnedverts()
{
    // A skin without triangles has no skinned vertices at all.
    const std::size_t n = std::min(modelpos0.verts_vec.size(), skinnedverts_vec.size());
    std::fill_n(skinnedverts_vec.begin(), n, CToRenderVertData{});
}

void skinvertices(const std::vector<CBone>& bones, std::vector<CToRenderVertData>& verts)
{
    const std::size_t count = verts.size();
    for (const CBone& bone : bones) {
        const CVector3f& s = bone.scale;
        for (const CVertsData& v : bone.influencedverts_vec) {
            if (v.vertexindex >= count)
                continue;
            const CVector3f scaled{v.offset.x * s.x, v.offset.y * s.y, v.offset.z * s.z};
            // Scaling comes before the rotation, so it acts along the bone's own axes and leaves
            // the bone's position unscaled.
            const CVector3f p = rotatebyquaternion(bone.rotation, scaled) + bone.position;
            CVector3f& position = verts[v.vertexindex].position;
            // Bones giving x = 2 at weight 0.25 and x = 4 at weight 0.75 add up to 0.5 + 3 = 3.5.
            position = position + p * v.weight;
        }
    }
}

void skincharacter(CAnimModel& character)
{
    character.clearskinnedverts();
    skinvertices(character.bones_vec, character.skinnedverts_vec);
}

namespace {

constexpr std::size_t kAxisPoints = 3;

// Both vectors must already hold kAxisPoints elements, as nothing is resized here.
void turnaxes(const CBone& bone, const std::vector<CVector3f>& points, std::vector<CVector3f>& turned)
{
    for (std::size_t k = 0; k < kAxisPoints; ++k)
        turned[k] = rotatebyquaternion(bone.rotation, points[k]);
}

}  // namespace

void turnweaponaxes(CAnimModel& character)
{
    for (CAnimModelAccess::CWeapon& weapon : character.animmodelaccess.weapons_vec) {
        if (weapon.holsterbone < 0 || weapon.handbone < 0)
            continue;
        turnaxes(character.bones_vec[static_cast<std::size_t>(weapon.holsterbone)], weapon.holsteraxes_vec,
                 weapon.curholsteraxes_vec);
        turnaxes(character.bones_vec[static_cast<std::size_t>(weapon.handbone)], weapon.handaxes_vec,
                 weapon.curhandaxes_vec);
    }
}

void turnbackpackaxes(CAnimModel& character)
{
    for (CAnimModelAccess::CBackPack& pack : character.animmodelaccess.backpacks_vec)
        turnaxes(character.bones_vec[static_cast<std::size_t>(pack.linkbone)], pack.linkbone_xyzaxes_hel_vec,
                 pack.axes_vec);
}
