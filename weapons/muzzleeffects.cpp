/*
 * Adds the visible effects of a shot to the scene: particle billboards at the shooter's hand and a
 * short-lived light on nearby world vertices. addmuzzleeffects picks the current weapon and its
 * template, then hands them to the two helpers. The light's colour additions are worked out once,
 * per vertex, and stored with a start time and duration. The shooter's shotorigin must be set
 * before the call, as the light spreads from it.
 */
#include "weapons/muzzleeffects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "anim/animmodel.h"
#include "render/characterlight.h"
#include "scene/scene.h"

namespace {

// Marks of the vertices already lit in the current face list: a vertex is done when its
// stamp equals the list's stamp, so starting a list costs nothing and nothing is allocated
// once the largest model has been seen.
struct DoneList {
    std::vector<std::uint32_t> stamps;
    std::uint32_t current = 0;

    void start(std::size_t vertices)
    {
        if (stamps.size() < vertices)
            stamps.resize(vertices, 0);
        // When the stamp count wraps to 0, old stamps could equal new ones, so they are cleared
        // and counting restarts at 1; 0 stands for a vertex not marked.
        if (++current == 0) {
            std::fill(stamps.begin(), stamps.end(), 0);
            current = 1;
        }
    }
    bool done(std::uint32_t v) const { return stamps[v] == current; }
    void mark(std::uint32_t v) { stamps[v] = current; }
};

void emitparticles(CScene& scene, const CAnimModel& shooter, const CAnimModelAccess::CWeapon& weapon,
                   const CWeaponProperties& properties, std::uint32_t now)
{
    std::vector<CBillBoard>& billboards = scene.billboardsmanager.billboards_vec;
    // An index rather than a pointer, because emit may grow the vector; entries from here on are
    // the new burst and get their place below.
    const std::size_t first = billboards.size();
    properties.particleemittermanager.emit(now, scene.billboardsmanager);
    // The offsets are added as stored: the burst follows the hand, not its turn.
    const CVector3f place = shooter.bones_vec[static_cast<std::size_t>(weapon.handbone)].position + shooter.position +
                            weapon.handoffset + weapon.effectpoint;
    for (std::size_t b = first; b < billboards.size(); ++b)
        billboards[b].basepos = place;
}

void addmuzzlelight(CScene& scene, const CVector3f& muzzle, const CWeaponProperties::CMuzzleDynLight& record,
                    std::uint32_t now)
{
    // Kept between calls to reuse its storage, so this function must not run on two threads at
    // once.
    static DoneList donelist;
    const float reachsq = record.range * record.range;
    CScene::CDynLight* light = nullptr;
    for (std::int32_t node : scene.camera.visibleleaves_vec) {
        for (const COctreeNode::CModel_Octree_Rep& rep : scene.octreenodes_vec[static_cast<std::size_t>(node)].model_octree_rep_vec) {
            const CModel& mesh = scene.models_vec[static_cast<std::size_t>(rep.modelindex)].model;
            donelist.start(mesh.verts_vec.size());
            CScene::CDynLight::CDynLightModel_Affected* affected = nullptr;
            for (std::uint32_t face : rep.face_indices_vec) {
                const CTriangle& tri = mesh.trifaces_vec[face];
                for (std::size_t c = 0; c < 3; ++c) {
                    const std::uint32_t v = tri.vertindices[c];
                    if (donelist.done(v))
                        continue;
                    const CVector3f d = muzzle - mesh.verts_vec[v];
                    // Written as a negation so that an undefined distance is rejected too.
                    if (!(dot(d, d) < reachsq))
                        continue;
                    const float s = length(d);
                    const CVector3f towards = s > 0.00001f ? CVector3f{d.x / s, d.y / s, d.z / s} : d;
                    float f = dot(mesh.vertnormals_vec[tri.normalindices[c]], towards);
                    // A corner facing away, or with an undefined result, adds black but is still
                    // recorded and marked, so a later corner of this list with another normal does
                    // not light the vertex.
                    if (!(f > 0.0f))
                        f = 0.0f;
                    const float a = lightattenuation(record.constantattenuation, record.linearattenuation,
                                                     record.quadraticattenuation, s);
                    // A mesh without vertex colours is lit as white, as the static lighting does.
                    static const CVector3f white{1.0f, 1.0f, 1.0f};
                    const CVector3f& vc =
                        mesh.vertcolors_vec.empty() ? white : mesh.vertcolors_vec[tri.colorindices[c]];
                    const CVector3f& lc = record.color;
                    // Created at the first vertex reached, so a shot that reaches none adds no
                    // light. The pointer stays good because one call adds at most one light.
                    if (!light) {
                        light = &scene.dynlights_vec.emplace_back();
                        light->duration = muzzlelightlife(record.lifetime);
                        light->starttime = now;
                    }
                    if (!affected) {
                        affected = &light->affectedmodels_vec.emplace_back();
                        affected->modelindex = rep.modelindex;
                    }
                    // The offset counts 12 per face and 4 per corner: face 2, corner 1 gives 28.
                    affected->vertcoloradds_vec.push_back(
                        {static_cast<std::int32_t>(12 * face + 4 * c),
                         {vc.x * (lc.x * a) * f, vc.y * (lc.y * a) * f, vc.z * (lc.z * a) * f}});
                    donelist.mark(v);
                }
            }
        }
    }
}

}  // namespace

std::uint32_t muzzlelightlife(float lifetime)
{
    // As a float this rounds to 2147483648, one above the largest signed count, hence the separate
    // >= case below.
    constexpr float kLongest = 2147483647.0f;
    if (!(lifetime > 0.0f))
        return 0;
    if (lifetime >= kLongest)
        return static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::uint32_t>(lifetime);
}

void addmuzzleeffects(CScene& scene, const CAnimModel& shooter, std::uint32_t now)
{
    const CAnimModelAccess& carried = shooter.animmodelaccess;
    if (carried.curweapon_index < 0 || static_cast<std::size_t>(carried.curweapon_index) >= carried.weapons_vec.size())
        return;
    const CAnimModelAccess::CWeapon& weapon = carried.weapons_vec[static_cast<std::size_t>(carried.curweapon_index)];
    // template_index is not tested here; resolveshot has checked it through firedweapon before
    // calling.
    const CWeaponProperties& properties = scene.worldweapons[static_cast<std::size_t>(weapon.template_index)];
    emitparticles(scene, shooter, weapon, properties, now);
    addmuzzlelight(scene, shooter.shotorigin, properties.muzzlelight, now);
}
