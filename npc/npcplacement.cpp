/*
 * Settles a newly made civilian on the ground by sweeping its collision ellipsoid down from high
 * above its cell. The triangles the fall could meet are gathered and filtered once, then each pass
 * of the loop sweeps from the current start and either accepts the contact, moves the start
 * sideways, or marks the civilian for removal. The root bone is updated before the fall and again
 * at the final position.
 */
#include <algorithm>

#include "anim/rootbone.h"
#include "geometry/collvolumes.h"
#include "geometry/sweep.h"
#include "npc/npcspawn.h"
#include "scene/scene.h"

namespace {

constexpr float kDropHeight = 100000.0f;
constexpr float kDropLength = 1000000.0f;
constexpr float kStepUp = 15.0f;
constexpr int kMostSlides = 100;

CVector3f unitiflong(const CVector3f& v)
{
    // A vector too short to have a reliable direction comes back unchanged, which avoids a
    // division by zero.
    const float len = length(v);
    return len > 0.00001f ? v * (1.0f / len) : v;
}

// The root update of a civilian: the camera's orbit must not turn with it.
void updateroot(const CScene& scene, CAnimModel& body, std::uint32_t tick)
{
    // A local copy, because the update takes a changeable quaternion while the scene is const.
    CQuaternion view = scene.camera.orbitrotation;
    updaterootbone(body, tick, view, false);
}

// Moves the start sideways off contact `hit`, in the ellipsoid's unit space where it is the
// unit sphere and y the world's vertical: one unit from the contact horizontally, and 2 more.
CVector3f slide(const CAnimModel& body, const CVector3f& s, const CVector3f& drop, const CCollResult& hit)
{
    CMatrix4x4f M = body.collsphere.tounit;
    const CVector3f c = s + body.centreoffset + drop * hit.t;
    // Chooses the translation that brings the ellipsoid's centre at contact, c, to the origin of
    // unit space.
    M.m[12] = -(M.m[0] * c.x + M.m[4] * c.y + M.m[8] * c.z);
    M.m[13] = -(M.m[1] * c.x + M.m[5] * c.y + M.m[9] * c.z);
    M.m[14] = -(M.m[2] * c.x + M.m[6] * c.y + M.m[10] * c.z);
    CMatrix4x4f N = M;
    // A singular matrix leaves N as M; the push is then merely off.
    [[maybe_unused]] const bool inverted = N.invert();
    const CVector3f P = transformpoint(M, hit.point);
    CPlane level;
    level.setequation({0.0f, 1.0f, 0.0f}, 0.0f);
    // For a contact at P = (0.6, -0.8, 0), D is (-1, 0, 0) and R is (-0.4, 0, 0): after that push
    // the contact lies exactly 1 from the centre horizontally. A contact straight below gives no
    // push.
    const CVector3f D = unitiflong(-projectpointonplane(level, P));
    CVector3f R = P + D;
    R.y = 0.0f;
    const CVector3f V = transformdirection(N, R);
    return s + V + unitiflong(V) * 2.0f;
}

}  // namespace

void placenpconground(CScene& scene, std::size_t npc, std::uint32_t cell, std::uint32_t tick,
                      const std::vector<std::uint32_t>& nodes, bool walker)
{
    CNPC& civilian = scene.NPCs_vec[npc];
    CAnimModel& body = civilian.animmodel;
    const CCell& c = scene.worldgrid.cells_vec[cell];
    body.position = {c.centre.x, kDropHeight, c.centre.y};
    updateroot(scene, body, tick);
    const CVector3f drop = scene.downvector * kDropLength;
    body.buildenlargedbox(drop, body.position + body.centreoffset);
    collectcollbboxtris(scene, body, nodes);
    // A standing civilian needs a grid-marked floor; digit 0 never carries anyone.
    std::erase_if(body.collbboxtris_vec, [&](const CAnimModel::CCollBBoxTri& t) {
        const std::int32_t digit = collbboxtrimodel(scene, t).worldgriddigit;
        return digit == 0 || (!walker && digit == -1);
    });

    CVector3f s = body.position;
    for (int slides = 0;;) {
        const CVector3f a = unitiflong(body.collsphere.semiaxes[2]);
        CCollResult hit;
        // The start may have moved since the last pass, so the volumes must follow it before the
        // sweep.
        setcollvolumespos(body, s + body.centreoffset);
        sweepcollbboxtris(scene, body, drop, hit);
        const float e = hit.point.y - (s.y + body.centreoffset.y) + 0.5f * body.bodyheight;
        // Nothing to stand on: removenpcs erases a civilian with this flag set.
        if (hit.kind == CCollResult::kind_none) {
            civilian.removeflag = 1;
            break;
        }
        if (hit.kind != CCollResult::kind_face) {
            const CVector3f centre = s + body.centreoffset;
            CPlane across;
            across.setequation(a, -dot(a, centre));
            // L is how far the contact lies from the centre along the third semiaxis. An edge or
            // corner touched at or beyond that axis's full length is no footing.
            const float L = length(projectpointonplane(across, hit.point) - hit.point);
            if (body.collsphere.semiaxislengths[2] - L <= 0.0f) {
                civilian.removeflag = 1;
                break;
            }
        }
        if (e > kStepUp) {
            s = slide(body, s, drop, hit);
            if (++slides > kMostSlides)
                break;
            continue;
        }
        if (hit.kind == CCollResult::kind_face) {
            const CModelEx* model = collresultmodel(scene, hit);
            const CVector3f n = model->model.trifaces_vec[static_cast<std::size_t>(hit.triangle)].plane.unitnormal();
            // Rests one unit off the face along its normal, so the body doesn't start in contact
            // with it.
            body.position = s + drop * hit.t + n;
        } else {
            // On an edge or corner the ellipsoid's centre is put one upright semiaxis above the
            // contact; subtracting the offset turns that centre back into the body's position.
            body.position = hit.point + body.collsphere.semiaxes[1] - body.centreoffset;
            body.position.y += 1.0f;
        }
        break;
    }
    updateroot(scene, body, tick);
}
