// The climbing family: a hero holding a climbable wall climbs up, down and sideways on it,
// takes hold of a ledge his up-climb reaches, and lets himself down from a ledge onto the
// wall below it.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "anim/animmodel.h"
#include "geometry/collvolumes.h"
#include "player/airborne.h"
#include "player/civiliansinway.h"
#include "player/climbing.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

constexpr float kFrontSlack = 15.0f;        // a face met this far behind the body's front is not the wall
// The cosine of 150 degrees: the face's normal may turn up to 30 degrees away from pointing
// straight back at the hero.
constexpr float kWallCos = -0.8660254f;     // n . forward at most this: the climbed wall
// The starting value of the search: a candidate has to lie below it to be accepted.
constexpr float kNoLedge = 1000000.0f;
constexpr float kSetBack = 2.0f;            // off the ledge line once caught
constexpr float kDropLower = 5.0f;

// Relies on the up-climb motions being numbered without a break from the first to the last name; a
// motion inserted between them would count as an up-climb.
bool isupclimb(std::int32_t legs) { return legs >= HA_UC_RIGHTFOOT_START && legs <= HA_UC_LEFTFOOT_STOP; }

// A stop on the wall, the body kept or moved to `at`.
void holdwall(CLocomotionFrame& frame, const CVector3f& at)
{
    frame.hero.position = at;
    switchmotionnow(frame, HA_CLIMB_HANG, posture_hanging);
}

// The accepted ledge of the search.
struct LedgeChoice {
    float best = kNoLedge;
    float angle = 0.0f;
    // Stays -1 until a candidate is accepted, which is how the search tells that it found nothing.
    std::int32_t object = -1;
    std::int32_t edge = -1;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
};

}  // namespace

// Lists the ledges recorded on the triangles the hero has gathered, so the result depends on where
// the last gathering was made. Doors give no ledges. Each entry points at its object in
// models_vec, so the list must not outlive a change to that vector.
std::vector<CGatheredLedge> gatheredledges(const CLocomotionFrame& frame)
{
    std::vector<CGatheredLedge> ledges;
    for (const CAnimModel::CCollBBoxTri& record : frame.hero.collbboxtris_vec) {
        if (collbboxtriisdoor(frame.scene, record))
            continue;
        const CModelEx& object = frame.scene.models_vec[record.model_index];
        const CModel& mesh = object.model;
        for (const CTriangle::CNeighHangTri& entry : mesh.trifaces_vec[record.tri_index].neighhangtris_vec)
            ledges.push_back({&object, static_cast<std::int32_t>(record.model_index),
                              static_cast<std::int32_t>(record.tri_index), entry.vertindex0, entry.vertindex1,
                              mesh.verts_vec[entry.vertindex0], mesh.verts_vec[entry.vertindex1]});
    }
    return ledges;
}

// Looks in the cell this frame's root motion leads to, but measures the reach from where the hero
// is now.
bool civilianinway(const CLocomotionFrame& frame)
{
    const CAnimModel& hero = frame.hero;
    return npcinplayerway(frame.scene, hero.position + hero.rootdisplacement, hero.position) >= 0;
}

void switchwholebodynow(CLocomotionFrame& frame, std::int32_t motion, std::int32_t posture, bool selectdata)
{
    switchmotionnow(frame, motion, posture, UpperSwitch::instep, selectdata);
    // When the upper body is not in step with the legs it plays a motion of its own, so it needs a
    // switch of its own.
    if (!frame.upperinstep())
        switchupperbodynow(frame.hero, motion);
}

// Sweeps the body along `motion`, sliding along the climbed wall until the way is free. The slides
// change the caller's `motion`, so on return it is the step that may really be taken. The hero
// himself isn't moved here; the caller acts on the result.
ClimbSweep climbsweep(CLocomotionFrame& frame, CVector3f& motion)
{
    CAnimModel& hero = frame.hero;
    const CVector3f C = hero.position + hero.centreoffset;
    const CVector3f forward = unit(hero.collsphere.semiaxes[2]);
    const float r = hero.collsphere.semiaxislengths[2];
    int slides = 0;
    for (;;) {
        // Gathered anew on each pass, because a slide has changed the direction of the motion.
        gathertriangles(frame, (motion + forward) * 4.0f, C);
        const std::int32_t kind = sweep(frame, motion);
        if (kind == CCollResult::kind_none)
            return ClimbSweep::free;
        const CCollResult& hit = frame.hitrecord;
        const float s = planedistance(hit.point, C, forward);
        // An edge or corner at or beyond the body's front is ignored; one that reaches behind the
        // front stops the climb.
        if (kind != CCollResult::kind_face)
            return r - s <= 0.0f ? ClimbSweep::free : ClimbSweep::stopinplace;
        // With r 20, a face met at s 4 lies 16 behind the front and stops the climb. At s 10 it is
        // within the slack, and he slides along it if it also faces him.
        if (r - s > kFrontSlack || dot(hitnormal(frame), forward) > kWallCos)
            return ClimbSweep::stopatcontact;
        slidealonghitface(frame, motion);
        // Bounds the loop, since two faces could otherwise keep deflecting the motion into each
        // other.
        if (++slides > kMaxRetries)
            return ClimbSweep::gaveup;
    }
}

// Picks the nearest ledge the hands pass over within this motion, then turns the hero to it and
// hangs him there. It reads the triangles gathered by climbsweep, so it has to run after that.
// Nothing about his pose or motion is switched until a ledge has been chosen.
bool climbledgecatch(CLocomotionFrame& frame, const CVector3f& motion)
{
    CAnimModel& hero = frame.hero;
    CBox& box = hero.mainbox;
    box.computecorners();
    const CVector3f& k4 = box.corners[4];
    const CVector3f& k6 = box.corners[6];
    const CVector3f C = hero.position + hero.centreoffset;
    const float reach = lengthsq(motion);
    LedgeChoice choice;
    int room = -1;   // asked once, after the cheap tests of the first candidate
    for (const CGatheredLedge& ledge : gatheredledges(frame)) {
        const CVector3f& A = ledge.A;
        const CVector3f& B = ledge.B;
        float d4 = 0.0f;
        float d6 = 0.0f;
        if (!handsoverledge(box, A, B, d4, d6))
            continue;
        const CVector3f e = unit(B - A);
        const CVector3f n = unit(CVector3f{-e.z, 0.0f, e.x});
        // `n` is level and at right angles to the ledge. The hand corner further along it supplies
        // the distance and decides which way he has to turn.
        const bool sixleads = planedistance(k6, C, n) > planedistance(k4, C, n);
        const float d = sixleads ? d6 : d4;
        const float q = ledgehandscos(box, A, B);
        if (-kLedgeParallel < q && q < kLedgeParallel)
            continue;
        // A strict comparison, so of two equally near ledges the first one found is kept.
        if (reach < d || !(d < choice.best))
            continue;
        const std::int32_t edge = ledgeedgeindex(*ledge.object, ledge.triangle, ledge.a, ledge.b);
        if (edge < 0)
            continue;
        if (room < 0)
            room = hangroomfree(frame, 0.0f) ? 1 : 0;
        if (room == 0)
            return false;
        // The absolute value makes the direction of the ledge's vertices irrelevant, and the min
        // keeps rounding above 1 from making acos return NaN. A q of 0.5 or -0.5 gives 60 degrees.
        const float angle = std::acos(std::min(std::fabs(q), 1.0f));
        choice = {d, sixleads ? -angle : angle, ledge.objectindex, edge, ledge.a, ledge.b};
    }
    if (choice.object < 0)
        return false;

    const CModel& mesh = frame.scene.models_vec[static_cast<std::size_t>(choice.object)].model;
    const CVector3f& A = mesh.verts_vec[choice.a];
    const CVector3f& B = mesh.verts_vec[choice.b];
    // The turn comes first: the corners, the hand placement and the set-back below are all read
    // from the turned volumes. The volumes are then moved along with the new position.
    turnhero(hero, choice.angle, frame.tick);
    box.computecorners();
    hero.position = hero.position + handsontoline(hero, box, A, B) - unit(hero.collsphere.semiaxes[2]) * kSetBack;
    setcollvolumespos(hero, hero.position + hero.centreoffset);
    hero.edgehangdata = {choice.object, choice.edge, static_cast<std::int32_t>(choice.a),
                         static_cast<std::int32_t>(choice.b), {A, B}};
    // No rule reads the flag while the motion data is chosen: setting it first is the same.
    hero.flags[CAnimModel::flag_onledge] = 1;
    switchmotionnow(frame, HA_HANG, posture_hanging);
    return true;
}

// Tests whether the climbable wall is still there after the step, and takes the step only if it
// is. On failure hero.position is unchanged, though the main box is already centred on the trial
// position.
bool climbwalltest(CLocomotionFrame& frame, const CVector3f& motion)
{
    CAnimModel& hero = frame.hero;
    const CVector3f forward = unit(hero.collsphere.semiaxes[2]);
    CVector3f trial = hero.position + motion;
    const CVector3f centre = trial + hero.centreoffset;
    CBox& box = hero.mainbox;
    box.centre = centre;
    gathertriangles(frame, hero.collsphere.semiaxes[2] * 4.0f, centre);
    box.computecorners();
    const auto climbable = [&](const CVector3f& from, const CVector3f& along) {
        return segmentprobe(frame, from, along, true);
    };
    CCollResult first;
    if (!climbwallholds(box, climbgrabprobe(hero), climbable, first))
        return false;
    const float s = planedistance(first.point, centre, forward);
    // Leaves the body's front 1 unit short of the wall. With a half depth of 20, a wall 25 away
    // moves him 4 forward and one 18 away moves him 3 back.
    trial = trial + forward * (s - hero.collsphere.semiaxislengths[2] - 1.0f);
    hero.position = trial;
    return true;
}

void climbing(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    const CVector3f P = hero.position;
    CVector3f motion = hero.rootdisplacement;
    if (civilianinway(frame)) {
        holdwall(frame, P);
        return;
    }
    switch (climbsweep(frame, motion)) {
    case ClimbSweep::gaveup:
        return;
    case ClimbSweep::stopinplace:
        holdwall(frame, P);
        return;
    case ClimbSweep::stopatcontact:
        // Stops 1 unit before the contact: a motion of length 10 met at t 0.5 carries him 4 units.
        holdwall(frame, P + motion * frame.hitrecord.t - unit(motion));
        return;
    case ClimbSweep::free:
        break;
    }
    // The ledge is tried before the wall test, because at the top of a wall there may be no more
    // wall ahead to hold.
    if (isupclimb(frame.legs) && climbledgecatch(frame, motion))
        return;
    if (!climbwalltest(frame, motion))
        switchwholebodynow(frame, HA_CLIMB_HANG, posture_hanging);
}

void dropbelowledge(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    const CVector3f P = hero.position;
    const CVector3f Q = P + hero.centreoffset;
    const CVector3f F = hero.collsphere.semiaxes[2];
    gathertriangles(frame, F, Q);
    hero.mainbox.computecorners();
    const CVector3f probe = F * 3.0f;
    const CCollResult one = segmentprobe(frame, hero.mainbox.corners[3], probe, true);
    const CCollResult two = segmentprobe(frame, hero.mainbox.corners[0], probe, true);
    // Both lower probes have to meet a climbable face at nearly the same distance; otherwise he
    // stays as he is on the ledge.
    if (one.hit == 0 || two.hit == 0 || !(std::fabs(one.t - two.t) < kEvenWall))
        return;
    const CVector3f& H = one.t <= two.t ? one.point : two.point;
    const CVector3f forward = unit(F);
    const float s = planedistance(H, Q, forward);
    // The nearer hit sets the distance, so neither side ends up in the wall. With a half depth of
    // 20 and s 15 he moves 6 back, which leaves 1 unit of clearance, and 5 down.
    hero.position = P - forward * (hero.collsphere.semiaxislengths[2] - s + 1.0f) - CVector3f{0.0f, kDropLower, 0.0f};
    hero.flags[CAnimModel::flag_onledge] = 0;
    switchwholebodynow(frame, HA_TOCLIMB_HANG, posture_hanging);
}
