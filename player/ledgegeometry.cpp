/*
 * Answers the geometric questions behind catching a ledge, hanging from it, pulling up and
 * crawling backwards over it, and keeps a climber off his wall. For a catch, the hand corners 4
 * and 6 give a cosine with the ledge, the cosine gives a turn, the turned box is tested for room,
 * and a last shift brings the hands onto the line. Only turnhero and keepfromwall change the hero;
 * the rest measure what they are given, so a caller can ask before it commits to a move. Callers
 * must have the box corners computed for the present position and heading.
 */
#include "player/ledgegeometry.h"

#include <algorithm>
#include <cmath>

#include "anim/animmodel.h"
#include "anim/rootbone.h"
#include "geometry/collvolumes.h"
#include "geometry/quaternion.h"
#include "geometry/octreequery.h"
#include "player/airborne.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

// Drops the height, so that a sloping ledge is compared by its heading alone.
CVector3f flat(const CVector3f& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// After a true result hangmodel_index can be used to index models_vec: its sign is tested before
// the cast and its size after.
bool isonledge(const CScene& scene, const CAnimModel& hero)
{
    const std::int32_t m = hero.edgehangdata.hangmodel_index;
    return hero.flags[CAnimModel::flag_onledge] != 0 && m >= 0 &&
           static_cast<std::size_t>(m) < scene.models_vec.size();
}

std::int32_t ledgeedgeindex(const CModelEx& object, std::int32_t triangle, std::uint32_t a, std::uint32_t b)
{
    const CModel& mesh = object.model;
    if (triangle < 0 || static_cast<std::size_t>(triangle) >= mesh.trifaces_vec.size())
        return -1;
    for (std::uint32_t e : mesh.trifaces_vec[static_cast<std::size_t>(triangle)].edges_vec) {
        if (e >= mesh.triedges_vec.size())
            continue;
        const CModel::CTriEdges& edge = mesh.triedges_vec[e];
        if ((edge.vertindex0 == a && edge.vertindex1 == b) || (edge.vertindex0 == b && edge.vertindex1 == a))
            return static_cast<std::int32_t>(e);
    }
    return -1;
}

// An empty node list counts as room, since nothing in it can refuse the box.
bool roomfreein(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& box)
{
    for (std::uint32_t node : nodes)
        if (!isvolumefreewithin(scene, box, static_cast<std::int32_t>(node)))
            return false;
    return true;
}

CBox hangroombox(const CBox& main, float turn)
{
    CBox room = main;
    // Turned square to the ledge about his middle, as he will hang: against the wall at a
    // slant, the unturned box's front corner lies in the very wall whose rim he reaches for.
    const float c = std::cos(turn), s = std::sin(turn);
    const auto turned = [&](const CVector3f& v) { return CVector3f{v.x * c + v.z * s, v.y, v.z * c - v.x * s}; };
    // Taken before the loops below, which overwrite the axes and corners it is derived from.
    const CVector3f middle = room.corners[0] + (room.axes[0] + room.axes[1] + room.axes[2]) * 0.5f;
    for (CVector3f& axis : room.axes)
        axis = turned(axis);
    const std::array<CVector3f, 3>& a = room.axes;
    // Axis 2 is already turned here, so the step back follows the new heading and not the old one.
    const CVector3f shift = CVector3f{0.0f, 30.0f, 0.0f} - unit(a[2]);
    for (CVector3f& corner : room.corners)
        corner = middle + turned(corner - middle) + shift;
    room.centre = room.corners[0] + (a[0] + a[1] + a[2]) * 0.5f;
    room.computeplanes();
    return room;
}

bool hangroomfree(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& main, float turn)
{
    return roomfreein(scene, nodes, hangroombox(main, turn));
}

// Reads the main box's corners as they stand; ledgegrab and hangjumpcatch compute them once before
// trying any ledge.
bool hangroomfree(const CLocomotionFrame& frame, float turn)
{
    return hangroomfree(frame.scene, frame.nodes, frame.hero.mainbox, turn);
}

bool handsoverledge(const CBox& box, const CVector3f& a, const CVector3f& b, float& d4, float& d6)
{
    // Two separate calls, not one joined by &&, so corner 6 is measured even when corner 4 misses.
    const bool over4 = pointsegmentdistsq(box.corners[4], a, b, d4);
    const bool over6 = pointsegmentdistsq(box.corners[6], a, b, d6);
    return over4 && over6;
}

float ledgehandscos(const CBox& box, const CVector3f& a, const CVector3f& b)
{
    return dot(unit(flat(b - a)), unit(flat(box.corners[6] - box.corners[4])));
}

bool hangcatchtakes(const CBox& box, const CVector3f& a, const CVector3f& b, float& d4, float& c)
{
    float d6 = 0.0f;
    if (!handsoverledge(box, a, b, d4, d6))
        return false;
    c = ledgehandscos(box, a, b);
    // Either direction of the ledge will do: -0.95 passes as 0.95 does, while 0.5, hands 60
    // degrees across it, is refused. `c` is set only once both hands are over the ledge.
    return !(-kLedgeParallel < c && c < kLedgeParallel);
}

CVector3f climbgrabprobe(const CAnimModel& hero) { return hero.mainbox.axes[2] + hero.collsphere.semiaxes[2]; }

CBox pullupboxat(const CAnimModel& hero, const CVector3f& corner6, const CVector3f& across, const CVector3f& up,
                 const CVector3f& forward)
{
    // The size is tested first, so a hero without a squatting pose gets default points instead of
    // a read past the end.
    const std::array<CVector3f, 6>& squat = hero.animposehelpers.size() > static_cast<std::size_t>(posture_squatting)
                                                 ? hero.animposehelpers[posture_squatting].points
                                                 : std::array<CVector3f, 6>{};
    // The points work in pairs: 2 and 3 give the width, 0 and 1 the height, 4 and 5 the depth.
    // Only the lengths are taken from the pose, so its own heading does not matter.
    const CVector3f b0 = across * length(squat[2] - squat[3]);
    const CVector3f b1 = up * length(squat[0] - squat[1]);
    const CVector3f b2 = forward * length(squat[4] - squat[5]);
    // This is the box's lowest corner, from which it grows across, up and forward. With corner 6
    // at height 200 and a squat 60 high, the box spans 205 to 265.
    const CVector3f first = corner6 + CVector3f{0.0f, 5.0f, 0.0f} + forward * 10.0f;
    CBox box;
    box.axes = {b0, b1, b2};
    box.sizes = {length(b0), length(b1), length(b2)};
    box.centre = first + (b0 + b1 + b2) * 0.5f;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return box;
}

bool handsalongledge(const CBox& box, const CVector3f& a, const CVector3f& b)
{
    // Height counts here: level hands over a ledge that climbs 12 degrees give about 0.978 and
    // fail, however well their headings agree.
    return std::fabs(dot(unit(box.corners[6] - box.corners[4]), unit(b - a))) >= kHangAligned;
}

CBox pullupbox(const CAnimModel& hero)
{
    const std::array<CVector3f, 3>& semi = hero.collsphere.semiaxes;
    return pullupboxat(hero, hero.mainbox.corners[6], unit(semi[0]), unit(semi[1]), unit(semi[2]));
}

CBox postureboxat(const CAnimModel& hero, std::int32_t posture, float yaw, const CVector3f& position)
{
    CBox box;
    // A posture out of range returns a default box with no fit applied to it.
    if (posture < 0 || static_cast<std::size_t>(posture) >= hero.animposehelpers.size())
        return box;
    // A turn about the vertical takes half the angle: a yaw of 90 degrees gives about 0.707 in
    // both terms.
    const CQuaternion heading{std::cos(yaw * 0.5f), 0.0f, std::sin(yaw * 0.5f), 0.0f};
    const PoseFit fit = fitpose(hero.animposehelpers[static_cast<std::size_t>(posture)].points, heading);
    box.axes = fit.axes;
    box.sizes = {length(box.axes[0]), length(box.axes[1]), length(box.axes[2])};
    box.centre = position + fit.centreoffset;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return box;
}

bool pulluproomfree(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& squat)
{
    if (!roomfreein(scene, nodes, squat))
        return false;
    // Civilians are checked across the whole scene, not by node. The dead are skipped and do not
    // block the pull-up.
    for (const CNPC& npc : scene.NPCs_vec)
        if (npc.animmodel.flags[CAnimModel::flag_isdead] == 0 && !boxoutsidevolume(squat, npc.animmodel.mainbox))
            return false;
    return true;
}

bool backcrawlreaches(const CBox& box, const CVector3f& w, const CVector3f& a, const CVector3f& b)
{
    const float c = dot(unit(b - a), w);
    // Exactly 0.9 is refused here, though hangcatchtakes accepts it.
    if (!(c > kLedgeParallel || c < -kLedgeParallel))
        return false;
    float d0 = 0.0f;
    float d3 = 0.0f;
    const bool over3 = pointsegmentdistsq(box.corners[3], a, b, d3);
    const bool over0 = pointsegmentdistsq(box.corners[0], a, b, d0);
    // Corners 25 and 40 units from the line give 625 and 1600; the smaller is within 900, so the
    // ledge is reached.
    return over3 && over0 && std::min(d0, d3) <= kBackReachSq;
}

CVector3f backedgeontoledge(const CVector3f& position, const CBox& box, const CVector3f& a, const CVector3f& b)
{
    const CVector3f& j0 = box.corners[0];
    // The point of the back edge's line nearest the hero is carried to its nearest point on the
    // ledge line. The move is therefore at right angles to the ledge and does not slide him along
    // it.
    const CVector3f f = j0 + projectonto(position - j0, box.corners[3] - j0);
    const CVector3f g = a + projectonto(f - a, b - a);
    return g - f;
}

CBox roombeyond(const CBox& main, const CVector3f& beyond)
{
    const CVector3f up{0.0f, kRoomAbove, 0.0f};
    const CVector3f height{0.0f, kRoomHeight, 0.0f};
    const CVector3f& B3 = main.axes[2];
    // Corners 4 to 7 form the face nearest the hero, and the room runs one depth back from it. For
    // a back edge at height 500 that face spans 300 to 612.
    const CVector3f j4 = main.corners[3] + beyond + up;
    const CVector3f j6 = main.corners[0] + beyond + up;
    const CVector3f j7 = j6 - height;
    const CVector3f j5 = j4 - height;
    const CVector3f j0 = j7 - B3;
    CBox room;
    room.axes = {j5 - j7, j6 - j7, B3};
    room.sizes = {length(room.axes[0]), length(room.axes[1]), length(room.axes[2])};
    room.centre = j0 + (room.axes[0] + room.axes[1] + room.axes[2]) * 0.5f;
    room.computecorners();
    room.setupfaces();
    room.computeplanes();
    return room;
}

bool backcrawlroom(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& box,
                   const CVector3f& shift)
{
    // The box has not moved yet, so the shift is included: a shift of 20 starts the room 30 past
    // the present back edge.
    return roomfreein(scene, nodes, roombeyond(box, shift + unit(shift) * kBeyondLedge));
}

float planedistance(const CVector3f& p, const CVector3f& through, const CVector3f& n)
{
    return std::fabs(dot(p - through, n));
}

float ledgeturn(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b, float c)
{
    // The clamp keeps a cosine rounded just above 1 from making acos return NaN. For 0.95 or -0.95
    // the turn is about 18 degrees, its sign chosen below.
    float angle = std::acos(std::min(1.0f, std::fabs(c)));
    const CVector3f n = unit(cross(unit(b - a), CVector3f{0.0f, 1.0f, 0.0f}));
    const CVector3f centre = hero.position + hero.centreoffset;
    if (planedistance(box.corners[6], centre, n) > planedistance(box.corners[4], centre, n))
        angle = -angle;
    return angle;
}

void turnhero(CAnimModel& hero, float angle, std::uint32_t tick)
{
    // The heading is set before the refit, which has to see the new angle. Callers that read box
    // corners afterwards recompute them, as placeonledge does.
    hero.globalrot.setangle(hero.globalrot.angle + angle);
    hero.refreshrootpose(tick);
}

CVector3f handsontoline(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b)
{
    const CVector3f& c4 = box.corners[4];
    const CVector3f e = c4 + projectonto(hero.position - c4, box.corners[6] - c4);
    const CVector3f l = a + projectonto(e - a, b - a);
    return l - e;
}

bool keepfromwall(CLocomotionFrame& frame, const CVector3f& probe, bool climbableonly)
{
    CAnimModel& hero = frame.hero;
    const CCollResult hit = segmentprobe(frame, hero.collsphere.centre, probe, climbableonly);
    if (hit.hit == 0)
        return false;
    const CVector3f f = unit(hero.collsphere.semiaxes[2]);
    const float d = planedistance(hit.point, hero.position + hero.centreoffset, f);
    // With the wall 50 ahead and a half-axis of 20 he moves 29 forward, leaving 21; with it 15
    // ahead he moves 6 back. Only the position changes here, not the volumes.
    hero.position = hero.position + f * (d - hero.collsphere.semiaxislengths[2] - 1.0f);
    return true;
}
