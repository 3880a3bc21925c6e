// Catches in the air: a climbing wall or a ledge met by a hang jump or the hanging fall.
#include <cmath>

#include "anim/animmodel.h"
#include "geometry/collvolumes.h"
#include "player/airborne.h"
#include "player/ledgegeometry.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

// The climb grab's turn onto the wall its four probes along `probe` meet, over the frame's
// gathered triangles.
bool wallturn(const CLocomotionFrame& frame, const CBox& box, const CVector3f& probe, float& angle)
{
    const auto climbable = [&](const CVector3f& from, const CVector3f& along) {
        return segmentprobe(frame, from, along, true);
    };
    return wallgrabturn(box, probe, climbable, angle);
}

// Hangs the hero on ledge a-b of `object`'s edge `edge`, the motion changed to `motion`.
void takeledge(CAirborneFrame& air, std::int32_t object, std::int32_t edge, std::uint32_t a, std::uint32_t b,
               std::int32_t motion)
{
    CAnimModel& hero = air.frame.hero;
    const CModel& mesh = air.frame.scene.models_vec[static_cast<std::size_t>(object)].model;
    hero.edgehangdata = {object, edge, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b),
                         {mesh.verts_vec[a], mesh.verts_vec[b]}};
    air.motionchanged = true;
    // No rule reads the flag while the motion data is chosen: setting it first is the same.
    hero.flags[CAnimModel::flag_onledge] = 1;
    switchmotionnow(air.frame, motion, posture_hanging);
}

// The hero turned onto a-b at P, his hands on its line and drawn back two units; true when
// the box finds room there.
bool placeonledge(CAirborneFrame& air, float angle, const CVector3f& a, const CVector3f& b)
{
    CAnimModel& hero = air.frame.hero;
    hero.position = air.P;
    turnhero(hero, angle, air.frame.tick);
    hero.mainbox.computecorners();
    hero.position = hero.position + handsontoline(hero, hero.mainbox, a, b) - unit(hero.collsphere.semiaxes[2]) * 2.0f;
    setcollvolumespos(hero, hero.position + hero.centreoffset);
    // Placing the volumes moves only their matrices: the room is tested where he will hang,
    // not where the box was fitted.
    hero.mainbox.centre = hero.position + hero.centreoffset;
    hero.mainbox.computecorners();
    hero.mainbox.computeplanes();
    return roomfree(air.frame, hero.mainbox);
}

}  // namespace

bool climbwallgrab(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    hero.mainbox.computecorners();
    const CVector3f probe = air.D + unit(air.D) * length(hero.mainbox.axes[2]);
    float angle = 0.0f;
    if (!wallturn(frame, hero.mainbox, probe, angle))
        return false;
    hero.position = air.P;
    turnhero(hero, angle, frame.tick);
    if (!keepfromwall(frame, probe, true))
        return false;
    air.keepflying = false;
    air.motionchanged = true;
    switchmotionnow(frame, HA_TOCLIMB_HANG, posture_hanging);
    return true;
}

LedgeGrab ledgegrab(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    const CCollResult hit = frame.hitrecord;
    const float depth = hero.bodyheight * 0.5f - (hit.point.y - (air.P.y + hero.centreoffset.y));
    if (depth > kLedgeReach || hit.isdoor != 0 || hit.model < 0 ||
        static_cast<std::size_t>(hit.model) >= frame.scene.models_vec.size())
        return LedgeGrab::nottried;
    const CModelEx& object = frame.scene.models_vec[static_cast<std::size_t>(hit.model)];
    const CModel& mesh = object.model;
    if (hit.triangle < 0 || static_cast<std::size_t>(hit.triangle) >= mesh.trifaces_vec.size())
        return LedgeGrab::nottried;
    const CTriangle& tri = mesh.trifaces_vec[static_cast<std::size_t>(hit.triangle)];
    if (tri.neighhangtris_vec.empty() || hit.edge < 0 || static_cast<std::size_t>(hit.edge) >= mesh.triedges_vec.size())
        return LedgeGrab::nottried;
    const CModel::CTriEdges& met = mesh.triedges_vec[static_cast<std::size_t>(hit.edge)];
    hero.mainbox.computecorners();
    for (const CTriangle::CNeighHangTri& entry : tri.neighhangtris_vec) {
        const std::uint32_t a = entry.vertindex0;
        const std::uint32_t b = entry.vertindex1;
        if (!((a == met.vertindex0 && b == met.vertindex1) || (a == met.vertindex1 && b == met.vertindex0)))
            continue;
        const CVector3f& A = mesh.verts_vec[a];
        const CVector3f& B = mesh.verts_vec[b];
        const float c = ledgehandscos(hero.mainbox, A, B);
        const float angle = ledgeturn(hero, hero.mainbox, A, B, c);
        if (!hangroomfree(frame, angle))
            continue;
        float d4 = 0.0f;
        float d6 = 0.0f;
        if (!handsoverledge(hero.mainbox, A, B, d4, d6))
            return LedgeGrab::nocatch;
        if (-kLedgeParallel < c && c < kLedgeParallel)
            return LedgeGrab::nocatch;
        const std::int32_t edge = ledgeedgeindex(object, hit.triangle, a, b);
        air.keepflying = false;
        if (placeonledge(air, angle, A, B)) {
            takeledge(air, hit.model, edge, a, b, HA_HANG_SWING);
            return LedgeGrab::caught;
        }
        startfall(frame);
        return LedgeGrab::fell;
    }
    return LedgeGrab::nocatch;
}

void hangjumpcatch(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    CBox& box = hero.mainbox;
    box.computecorners();
    const CVector3f probe = climbgrabprobe(hero);
    float angle = 0.0f;
    if (wallturn(frame, box, probe, angle)) {
        hero.position = air.P;
        turnhero(hero, angle, frame.tick);
        keepfromwall(frame, probe, true);
        air.motionchanged = true;
        switchmotionnow(frame, HA_TOCLIMB_HANG, posture_hanging);
        return;
    }
    // The nearest ledge along the hands within this frame's step.
    const float reach = lengthsq(air.V);
    float best = 10000000.0f;
    float bestangle = 0.0f;
    std::int32_t bestobject = -1;
    std::int32_t bestedge = -1;
    std::uint32_t besta = 0;
    std::uint32_t bestb = 0;
    for (const CAnimModel::CCollBBoxTri& record : hero.collbboxtris_vec) {
        // Doors carry no ledges.
        if (collbboxtriisdoor(frame.scene, record))
            continue;
        const CModelEx& object = frame.scene.models_vec[record.model_index];
        const CTriangle& tri = object.model.trifaces_vec[record.tri_index];
        for (const CTriangle::CNeighHangTri& entry : tri.neighhangtris_vec) {
            const CVector3f& A = object.model.verts_vec[entry.vertindex0];
            const CVector3f& B = object.model.verts_vec[entry.vertindex1];
            float d4 = 0.0f;
            float c = 0.0f;
            if (!hangcatchtakes(box, A, B, d4, c))
                continue;
            if (reach < d4 || !(d4 < best))
                continue;
            // Asked after the cheap tests: the room is that of the turn onto this ledge.
            const float angle = ledgeturn(hero, box, A, B, c);
            if (!hangroomfree(frame, angle))
                continue;
            const std::int32_t edge =
                ledgeedgeindex(object, static_cast<std::int32_t>(record.tri_index), entry.vertindex0, entry.vertindex1);
            if (edge < 0)
                continue;
            best = d4;
            bestangle = angle;
            bestobject = static_cast<std::int32_t>(record.model_index);
            bestedge = edge;
            besta = entry.vertindex0;
            bestb = entry.vertindex1;
        }
    }
    if (bestobject < 0) {
        hero.position = air.P + air.V;
        return;
    }
    const CModel& mesh = frame.scene.models_vec[static_cast<std::size_t>(bestobject)].model;
    if (placeonledge(air, bestangle, mesh.verts_vec[besta], mesh.verts_vec[bestb]))
        takeledge(air, bestobject, bestedge, besta, bestb, HA_HANG);
    else
        startfall(frame);
}
