/*
 * Carries out immediate motion changes and answers the collision questions the motion families ask
 * within a frame. A probe starts with `gathertriangles`, which refills the hero's triangle list
 * and places his volumes; `sweep` then moves the ellipsoid through that list and leaves its
 * contact in the frame's hit record. `pushout` and the frame form of `hitnormal` read that record,
 * so they belong after a sweep that hit. The segment probes use the same gathered list but return
 * a result of their own, leaving the hit record alone.
 */
#include "player/locomotionframe.h"

#include <cmath>
#include <cstddef>

#include "anim/animmodel.h"
#include "anim/motionswitch.h"
#include "geometry/collvolumes.h"
#include "geometry/triangle.h"
#include "geometry/trireach.h"
#include "player/airbornephysics.h"
#include "scene/scene.h"
#include "weapons/shots.h"

namespace {

constexpr float kUnitEpsilon = 0.00001f;

// The bone must already have a current motion, as `currindex` indexes its list directly.
void markfinished(CAnimModel& character, std::uint32_t bone)
{
    CBone& b = character.bones_vec[bone];
    b.animotions_vec[static_cast<std::size_t>(b.currindex)].finished = 1;
}

}  // namespace

void switchupperbodynow(CAnimModel& character, std::int32_t motion) { switchupperbodyatonce(character, motion); }

namespace {

// The legs part of an immediate change, up to the legs slot.
void switchlegsnow(CLocomotionFrame& frame, std::int32_t motion, std::int32_t posture, bool selectdata)
{
    CAnimModel& hero = frame.hero;
    hero.bones_vec[CAnimModel::bone_root].switchrequest = 1;
    for (std::uint32_t bone : hero.legbonesids_vec)
        markfinished(hero, bone);
    if (!hero.torsobonesids_vec.empty())
        markfinished(hero, hero.torsobonesids_vec.front());
    hero.posture = posture;
    if (selectdata)
        hero.selectanimodata(motion);
    hero.legsmotion = motion;
}

// Judges by the slots as dispatched, not by the hero's own: `switchlegsnow` has already
// overwritten his legs slot, so comparing that would test the new motion. For a run's stop
// `motion` is not used, and arms outside both run ranges play on. The range tests rely on the run
// motions being numbered consecutively.
void switchupper(CLocomotionFrame& frame, std::int32_t motion, UpperSwitch upper)
{
    if (upper == UpperSwitch::instep) {
        if (frame.upperinstep())
            switchupperbodynow(frame.hero, motion);
        return;
    }
    if (frame.arms >= ST_FS_RIGHTFOOT_SLOWRUN_START && frame.arms <= ST_FS_LEFTFOOT_SLOWRUN_STOP)
        switchupperbodynow(frame.hero, ST_STAND);
    else if (frame.arms >= ST_FF_RIGHTFOOT_FASTRUN_START && frame.arms <= ST_FF_LEFTFOOT_FASTRUN_CONTINUE) {
        switchupperbodynow(frame.hero, SHIELDFACEANDHEAD);
        // The shield costs him health when it ends: players saw the loss and no cause, so the
        // screen flashes as he hits the wall, as for any other knock.
        flashherohit(frame.scene, frame.tick);
    }
}

}  // namespace

void switchmotionnow(CLocomotionFrame& frame, std::int32_t motion, std::int32_t posture, UpperSwitch upper,
                     bool selectdata)
{
    switchlegsnow(frame, motion, posture, selectdata);
    switchupper(frame, motion, upper);
}

// Arms that played something other than the legs' motion at the dispatch keep it through the fall.
void startfall(CLocomotionFrame& frame, const CVector3f& velocity, const CVector3f& carried)
{
    switchlegsnow(frame, ST_FALLING, posture_standing, true);
    restartfall(frame.hero.fallphysc, velocity, carried);
    switchupper(frame, ST_FALLING, UpperSwitch::instep);
}

void gathertriangles(CLocomotionFrame& frame, const CVector3f& reach, const CVector3f& centre)
{
    frame.hero.buildenlargedbox(reach, centre);
    collectcollbboxtris(frame.scene, frame.hero, frame.nodes);
    setcollvolumespos(frame.hero, centre);
}

std::int32_t sweep(CLocomotionFrame& frame, const CVector3f& motion)
{
    // A fresh record, so that a sweep that meets nothing cannot pass off the previous contact as
    // its own.
    frame.hitrecord = CCollResult{};
    sweepcollbboxtris(frame.scene, frame.hero, motion, frame.hitrecord);
    return frame.hitrecord.kind;
}

namespace {

// The box round a segment, widened well past where a crossing can be taken: the rounding of
// the crossing and of the in-triangle test, and the hair beyond either end taken at that end.
bool segmentreachbox(const CVector3f& start, const CVector3f& motion, CVector3f& lo, CVector3f& hi)
{
    const CVector3f end = start + motion;
    const float size = std::fabs(motion.x) + std::fabs(motion.y) + std::fabs(motion.z);
    const float far = std::fmax(std::fmax(std::fabs(start.x), std::fabs(start.y)), std::fabs(start.z));
    // Rounding error grows with the size of the coordinates, hence the share of `far`. A motion of
    // (30, 0, 40) from a start whose largest coordinate is 2000 gives 1 + 0.7 + 0.2 = 1.9.
    const float margin = 1.0f + 0.01f * size + 0.0001f * far;
    lo = {std::fmin(start.x, end.x) - margin, std::fmin(start.y, end.y) - margin, std::fmin(start.z, end.z) - margin};
    hi = {std::fmax(start.x, end.x) + margin, std::fmax(start.y, end.y) + margin, std::fmax(start.z, end.z) + margin};
    // Anything not finite leaves every triangle to the full test.
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) &&
           std::isfinite(hi.y) && std::isfinite(hi.z) && std::isfinite(margin);
}

// Scans the whole gathered list and keeps the smallest t; on a tie the earlier record stays. A
// triangle that was not gathered cannot be found, so the last gather must have covered the
// segment.
CCollResult probesegment(const CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion,
                         bool climbableonly, bool passover)
{
    CVector3f lo, hi;
    // Without `passover` the box stays unset, and `boxed` being false keeps it from being read.
    const bool boxed = passover && segmentreachbox(start, motion, lo, hi);
    CCollResult best;
    for (const CAnimModel::CCollBBoxTri& record : frame.hero.collbboxtris_vec) {
        const bool isdoor = collbboxtriisdoor(frame.scene, record);
        const CModelEx& object = collbboxtrimodel(frame.scene, record);
        // Doors are never climbing walls.
        if (climbableonly && (isdoor || object.canclimb == 0))
            continue;
        // A triangle out of the segment's reach cannot be crossed by it.
        if (boxed && reachoutside(object.trireach_table.at(object.model, record.tri_index), lo, hi))
            continue;
        const CTriangle& tri = object.model.trifaces_vec[record.tri_index];
        CVector3f point;
        float t = 0.0f;
        // The last comparison is negated so that a t that is not a number is dropped too.
        if (!segmenttriangle(tri, start, motion, point, t) || t < 0.0f || t > 1.0f || !(t < best.t))
            continue;
        best.hit = 1;
        best.isdoor = isdoor ? 1 : 0;
        // Door records are numbered on from the world models: with 40 models, record 42 is door 2.
        // `isdoor` tells which list the index belongs to.
        best.model = static_cast<std::int32_t>(isdoor ? record.model_index - frame.scene.models_vec.size()
                                                       : record.model_index);
        best.kind = CCollResult::kind_face;
        best.triangle = static_cast<std::int32_t>(record.tri_index);
        best.t = t;
        best.point = point;
    }
    return best;
}

}  // namespace

CCollResult segmentprobe(const CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion,
                         bool climbableonly)
{
    return probesegment(frame, start, motion, climbableonly, true);
}

CCollResult segmentprobeplain(const CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion,
                              bool climbableonly)
{
    return probesegment(frame, start, motion, climbableonly, false);
}

// The feet lie half a body height below the volume's centre. With `trial.y` 100, an offset of 5
// and a height of 180 they are at 15, so a contact at 30 rises 15, just still a step. Below the
// feet the result is negative.
float contactrise(const CAnimModel& hero, const CVector3f& contact, const CVector3f& trial)
{
    return contact.y - (trial.y + hero.centreoffset.y) + hero.bodyheight * 0.5f;
}

bool pushout(const CLocomotionFrame& frame, CVector3f& trial, const CVector3f& motion)
{
    const CAnimModel& hero = frame.hero;
    // The ellipsoid's centre at the moment of contact, not at the start of the sweep.
    const CVector3f c = trial + hero.centreoffset + motion * frame.hitrecord.t;
    CMatrix4x4f M = hero.collsphere.tounit;
    const CVector3f rc = transformdirection(M, c);
    // Moves the origin of unit space to that centre, so the ellipsoid becomes the unit sphere
    // about zero and the contact lies on it.
    M.m[12] = -rc.x;
    M.m[13] = -rc.y;
    M.m[14] = -rc.z;
    CMatrix4x4f Minv = M;
    if (!Minv.invert())
        return false;
    const CVector3f q = transformpoint(M, frame.hitrecord.point);
    const CVector3f qh{q.x, 0.0f, q.z};
    const CVector3f d = unit(-qh);
    // The shift that brings the contact onto the sphere's widest outline. A contact at (0.6, -0.8,
    // 0) gives d = (-1, 0, 0) and p = (-0.4, 0, 0); for a radius of 30 that is 12 units in the
    // world, 14 with the two units of clearance.
    CVector3f p = q + d;
    p.y = 0.0f;
    const CVector3f w = transformdirection(Minv, p);
    // A contact at the pole or on the outline gives no push: repeating it cannot help.
    if (!(length(w) > kUnitEpsilon))
        return false;
    trial = trial + w + unit(w) * 2.0f;
    return true;
}

// Only for a result that names a face, as its triangle index is used directly. The normal is the
// plane's own, not turned towards the mover.
CVector3f hitnormal(const CScene& scene, const CCollResult& result)
{
    const CModelEx* model = collresultmodel(scene, result);
    return model->model.trifaces_vec[static_cast<std::size_t>(result.triangle)].plane.unitnormal();
}

CVector3f hitnormal(const CLocomotionFrame& frame) { return hitnormal(frame.scene, frame.hitrecord); }
