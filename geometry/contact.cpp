#include "geometry/contact.h"

#include <algorithm>
#include <cmath>

#include "anim/animmodel.h"
#include "base/oncebox.h"
#include "geometry/collgather.h"
#include "geometry/collvolumes.h"
#include "geometry/octreequery.h"
#include "geometry/triangle.h"
#include "scene/scene.h"

namespace {

// Motions that place the character themselves: no correction at all.
bool skipsalways(std::int32_t m)
{
    switch (m) {
    case ST_RISEFROMFALL: case ST_UNSQUOTING: case ST_SQUOTING_TOPICK: case HA_RIGHT_HANGTURN:
    case HA_LEFT_HANGTURN: case HA_HANG_TOSQUOTED: case HA_SQ_TOHANG: case SQ_SQUOTING:
    case DEATH_UPRIGHT: case DEATH_SQUOTED: case DEATH_CRAWLS: case DEATH_FALL:
    case DEATH_UPRIGHT_POSE: case DEATH_SQUOTED_POSE: case DEATH_CRAWLS_POSE: case DEATH_FALL_POSE:
        return true;
    default:
        return false;
    }
}

// Jumps and falls: the locomotion owns them until their marked key is reached.
bool skipsbeforemarker(std::int32_t m)
{
    switch (m) {
    case ST_FRONT_NORMALJUMP: case ST_UP_NORMALJUMP: case ST_BACK_SPINJUMP: case ST_FALLING:
    case ST_FRONT_NORMALLONGJUMP: case ST_RIGHT_SPINJUMP: case ST_LEFT_SPINJUMP: case HA_HANG_WHENFALLING:
    case HA_FRONT_HANGJUMP: case HA_UP_HANGJUMP: case HA_FRONT_HANGLONGJUMP: case HA_CLIMB_HANG_BACKSPIN_JUMP:
        return true;
    default:
        return false;
    }
}

// transposed(inverse(W)), which carries planes into unit space, kept while W is unchanged:
// one inversion per placement of the ellipsoid instead of one per triangle.
class UnitPlaneCarrier {
public:
    // False when W cannot be inverted.
    bool update(const CMatrix4x4f& w)
    {
        if (!(known && w == lastw)) {
            lastw = w;
            CMatrix4x4f inverse = w;
            invertible = inverse.invert();
            if (invertible)
                x = transposed(inverse);
            known = true;
        }
        return invertible;
    }
    const CMatrix4x4f& matrix() const { return x; }

private:
    bool known = false;
    bool invertible = false;
    CMatrix4x4f lastw;
    CMatrix4x4f x;
};

// The push in unit space out of the triangle, or false when the sphere does not reach it.
bool unitpush(const CAnimModel& character, const CTriangle& triangle, const CModelEx& model,
              const CMatrix4x4f& planematrix, CVector3f& push)
{
    const CMatrix4x4f& W = character.collsphere.tounit;
    const CMatrix4x4f& U = character.collsphere.fromunit;
    const CVector3f O;

    CPlane unitplane;
    transformplaneby(triangle.plane, planematrix, unitplane);
    const CVector3f F = projectpointonplane(unitplane, O);
    if (pointontriangleface(triangle, transformpoint(U, F)) && lengthsq(F) <= 1.0f) {
        // Puts the centre at distance 1 on the normal's side, also from behind the plane.
        push = F + unitplane.unitnormal();
        return true;
    }

    const std::vector<CVector3f>& verts = model.model.verts_vec;
    const CVector3f C[3] = {transformpoint(W, verts[triangle.vertindices[0]]),
                            transformpoint(W, verts[triangle.vertindices[1]]),
                            transformpoint(W, verts[triangle.vertindices[2]])};
    float best = 1.0f;
    bool contact = false;
    CVector3f K;
    const int edgeends[3][2] = {{1, 0}, {2, 1}, {0, 2}};
    for (const auto& ends : edgeends) {
        const CVector3f& A = C[ends[0]];
        const CVector3f& B = C[ends[1]];
        float s2 = 0.0f;
        // A later edge at the same distance wins.
        if (pointsegmentdistsq(O, A, B, s2) && s2 <= best) {
            const CVector3f ab = B - A;
            // A collapsed edge has no line to project on: its foot is the corner itself.
            K = lengthsq(ab) > 0.0f ? A + projectonto(O - A, ab) : A;
            best = s2;
            contact = true;
        }
    }
    if (!contact) {
        for (const CVector3f& corner : C) {
            const float q = lengthsq(corner);
            if (q <= 1.0f && q <= best) {
                K = corner;
                best = q;
                contact = true;
            }
        }
    }
    return contact && animmodelpointoffset(K, push);
}

bool correctwith(const CScene& scene, CAnimModel& character, const CTriangle& triangle, const CModelEx& model,
                 UnitPlaneCarrier& carrier)
{
    if (!carrier.update(character.collsphere.tounit))
        return false;
    CVector3f push;
    if (!unitpush(character, triangle, model, carrier.matrix(), push))
        return false;

    CVector3f world = transformdirection(character.collsphere.fromunit, push);
    const CVector3f u = unit(world);
    // One unit more than the depth, so the character ends clear of the triangle.
    world = world + u;
    const bool bumping = !character.bones_vec.empty() && character.bones_vec[0].currid == ST_BUMPONJUMP;
    // Walls and slopes must not press the character into the floor.
    if (!bumping && dot(u, scene.downvector) > 0.0f)
        world.y = 0.0f;

    character.position += world;
    setcollvolumespos(character, character.position + character.centreoffset);
    return true;
}

void gathercontact(CScene& scene, const CAnimModel& character, const CModelEx& model, std::int32_t modelindex,
                    bool isdoor, std::uint32_t triangle)
{
    const CBox& mainbox = character.mainbox;
    const std::int32_t t = static_cast<std::int32_t>(triangle);
    if (triangleoutsidevolume(mainbox, model, t, 0.0f))
        return;
    CScene::CCollGeomCorrect contact;
    contact.model = modelindex;
    contact.isdoor = isdoor ? 1 : 0;
    contact.triangle = t;
    contact.distance = std::fabs(model.model.trifaces_vec[triangle].plane.distance(character.collsphere.centre));
    scene.collgeomcorrect_vec.push_back(contact);
}

}  // namespace

bool animmodelpointoffset(const CVector3f& K, CVector3f& out)
{
    const CVector3f u = unit(K);
    const bool nearvertical = std::fabs(dot(u, CVector3f(0.0f, 1.0f, 0.0f))) > 0.9848077f;
    const CVector3f A = nearvertical ? CVector3f(K.x, 0.0f, K.z) : CVector3f(0.0f, K.y, 0.0f);
    const CVector3f D = unit(K - A);

    CSphere unitsphere;
    unitsphere.radius = 1.0f;
    CVector3f H;
    float t = 0.0f;
    if (!unitsphere.intersectsegment(CVector3f(), A + D * 50.0f, D * -100.0f, H, t)) {
        // A point at the centre gives no direction to push in; standing astride an edge
        // can do that every frame, so the box comes once per level.
        showboxonce("ERROR", "animmodelpointoffset(...) edge offset");
        out = CVector3f();
        return false;
    }
    out = K - H;
    return true;
}

bool correctbytriangle(const CScene& scene, CAnimModel& character, const CTriangle& triangle, const CModelEx& model)
{
    UnitPlaneCarrier carrier;
    return correctwith(scene, character, triangle, model, carrier);
}

void collgeomcorrect(CScene& scene, CAnimModel& character, const std::vector<std::uint32_t>& nodes)
{
    const std::int32_t m = character.legsmotion;
    if (skipsalways(m))
        return;
    if (character.flags[CAnimModel::flag_markerreached] == 0 && skipsbeforemarker(m))
        return;

    setcollvolumespos(character, character.position + character.centreoffset);
    scene.collgeomcorrect_vec.clear();

    forcollisiontriangles(scene, character.mainbox, nodes,
                          [&](const CModelEx& model, std::int32_t modelindex, bool isdoor, std::uint32_t t) {
                              gathercontact(scene, character, model, modelindex, isdoor, t);
                          });

    // Nearest plane first; equal distances keep their gathering order.
    std::stable_sort(scene.collgeomcorrect_vec.begin(), scene.collgeomcorrect_vec.end());

    // Every gathered triangle passed the main-box clip, and the pushes move only the box's
    // matrices, never its planes, so the clip would pass again: it is not repeated.
    UnitPlaneCarrier carrier;
    for (const CScene::CCollGeomCorrect& contact : scene.collgeomcorrect_vec) {
        const CModelEx& model = scene.collmodel(contact);
        correctwith(scene, character, model.model.trifaces_vec[static_cast<std::size_t>(contact.triangle)], model,
                    carrier);
    }
}
