// Carried weapons and backpacks each frame: placement on their bones, the hero's shot, and
// the meshes brought into the world and lit.
#include <cstddef>
#include <string>

#include "anim/animmodel.h"
#include "anim/motionswitch.h"
#include "geometry/geometry.h"
#include "render/cameraupdate.h"
#include "render/characterlight.h"
#include "scene/itemtemplates.h"
#include "scene/worldrecords.h"
#include "weapons/armedcivilian.h"
#include "weapons/weaponhandling.h"

namespace {

// The same value as state 4 in updateplayerhandling, the aiming state. The two must change
// together, since the hero's shot leaves only in it.
constexpr std::int32_t kAimState = 4;
constexpr std::uint32_t kHeroBlastLife = 40;      // ms
constexpr std::uint32_t kHeroBlastFade = 30;      // ms

// State 0 still plays the first unholster motion and 7 the second holster motion, so the weapon
// hangs on the holster bone until state 1 begins and again from 7 on.
bool holstered(std::int32_t state)
{
    return state == -1 || state == 0 || state == 7;
}

void setmatrix(CMatrix4x4f& matrix, const CVector3f& x, const CVector3f& y, const CVector3f& z, const CVector3f& p)
{
    // Each axis fills four consecutive values and the position the last four, so a mesh point is
    // laid out along the item's axes and then moved.
    matrix = {{x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, p.x, p.y, p.z, 1.0f}};
}

const CLightObject* chosenlight(const std::vector<CLightObject>& lights, std::int32_t lightindex)
{
    // An index outside the list gives null, so the mesh is lit without a chosen light.
    if (lightindex < 0 || static_cast<std::size_t>(lightindex) >= lights.size())
        return nullptr;
    return &lights[static_cast<std::size_t>(lightindex)];
}

// Render positions from the item's matrix with zeroed normals, then the shared lighting.
void transformandlightmesh(CModel& mesh, std::vector<CToRenderVertData>& verts, const CMatrix4x4f& matrix,
                           float alpha, const std::vector<CLightObject>& lights, std::int32_t lightindex,
                           const CVector3f& ambient)
{
    verts.resize(mesh.verts_vec.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        verts[i].position = transformpoint(matrix, mesh.verts_vec[i]);
        verts[i].normal = {};
    }
    buildlitmesh(mesh, verts, {}, alpha, chosenlight(lights, lightindex), ambient);
}

}  // namespace

void CAnimModelAccess::CWeapon::update(CAnimModel& owner, std::uint32_t tick, const CWeaponProperties& properties,
                                       const std::vector<CLightObject>& lights, const CVector3f& ambient, bool player,
                                       const std::vector<const CModelEx*>& blocking, const CAnimModel& hero,
                                       std::int32_t weaponsequence, CBillBoardsManager& billboards,
                                       const std::vector<std::uint32_t>& gunblasttextures)
{
    // For the hero either value can put the weapon away; for a civilian the weapon's own state is
    // ignored and weaponsequence alone decides.
    const bool away = (player && holstered(state)) || holstered(weaponsequence);
    const std::vector<CVector3f>& axes = away ? curholsteraxes_vec : curhandaxes_vec;
    // A slot that only carries packs (picked up as ammunition) has no link bones or axes: it
    // is not in the hero's hands or holster and keeps what it holds.
    const std::int32_t linkbone = away ? holsterbone : handbone;
    // Leaving here also skips the shot and the lighting, so the matrix and render vertices stay as
    // they were.
    if (linkbone < 0 || static_cast<std::size_t>(linkbone) >= owner.bones_vec.size() || axes.size() < 3)
        return;
    const CBone& link = owner.bones_vec[static_cast<std::size_t>(linkbone)];
    const CVector3f a0 = cameraunit(axes[0]);
    const CVector3f a1 = cameraunit(axes[1]);
    const CVector3f a2 = cameraunit(axes[2]);
    // Only the offset is turned by the bone's rotation; the axes are taken as already current and
    // just passed through cameraunit.
    const CVector3f p = owner.position + link.position + rotatebyquaternion(link.rotation, away ? holsteroffset : handoffset);
    setmatrix(weaponmatrix, a0, a1, a2, p);

    if (!away && player) {
        if (state == kAimState && !busy) {
            if (leftbutton) {
                // The unsigned difference stays right when the tick count wraps. With the last
                // shot at 1000 and a regeneratetime of 250, tick 1200 holds fire and tick 1250
                // fires, so a held button repeats at that interval.
                if (static_cast<float>(tick - lastshottick) >= properties.regeneratetime && ammunition != 0) {
                    const CVector3f& a = properties.ammuorigpoint;
                    // ammuorigpoint is measured along the weapon's own axes: {0, 0, 10} lies at p
                    // + a2 * 10.
                    owner.shotorigin = p + a0 * a.x + a1 * a.y + a2 * a.z;
                    owner.shotdirection = cameraunit(a2);
                    owner.shotvector = owner.shotdirection * properties.range;
                    // dispatchshots resolves the shot later from the origin, direction and vector
                    // stored above, then clears this byte.
                    owner.fired = 1;
                    lastshottick = tick;
                    playshotsound(properties.shotsound);
                    --ammunition;
                    addgunblast(owner.shotorigin, tick, kHeroBlastLife, kHeroBlastFade, billboards, gunblasttextures);
                    switchupperbodyatonce(owner, properties.firing_animo);
                }
            } else if (rightbutton) {
                // The left button takes precedence, even while a shot waits for its interval.
                // releaseaim sets busy, which shuts this block until the aim has returned.
                releaseaim(*this, owner, tick);
            }
        }
    } else if (!away) {
        updatecivilianweapon(*this, owner, tick, properties, blocking, hero, weaponsequence, billboards,
                             gunblasttextures);
    }
    // A holstered weapon comes through here too, so it is placed and lit like one in the hand.
    transformandlight(owner.alpha, lights, owner.nearestlight_index, ambient);
}

void CAnimModelAccess::CWeapon::transformandlight(float alpha, const std::vector<CLightObject>& lights,
                                                  std::int32_t lightindex, const CVector3f& ambient)
{
    if (!owned)
        return;
    transformandlightmesh(weaponmesh, renderverts_vec, weaponmatrix, alpha, lights, lightindex, ambient);
}

void CAnimModelAccess::CBackPack::update(const CAnimModel& owner, const std::vector<CLightObject>& lights,
                                         const CVector3f& ambient)
{
    // linkbone must name a bone of the owner, and axes_vec must hold at least three axes.
    const CBone& link = owner.bones_vec[static_cast<std::size_t>(linkbone)];
    const CVector3f p = rotatebyquaternion(link.rotation, linkoffset) + link.position + owner.position;
    setmatrix(backpackmatrix, cameraunit(axes_vec[0]), cameraunit(axes_vec[1]), cameraunit(axes_vec[2]), p);
    transformandlight(owner.alpha, lights, owner.nearestlight_index, ambient);
}

void CAnimModelAccess::CBackPack::transformandlight(float alpha, const std::vector<CLightObject>& lights,
                                                    std::int32_t lightindex, const CVector3f& ambient)
{
    transformandlightmesh(backpackmesh, renderverts_vec, backpackmatrix, alpha, lights, lightindex, ambient);
}
