#pragma once
// Geometry of ledges and climbing walls shared by the catches, the hanging moves, climbing and
// crawling: which ledge a triangle offers, whether the hands span it, how far to turn onto
// it, and the wall in front of a hanging body.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/box.h"
#include "geometry/sweep.h"
#include "geometry/vector.h"

class CScene;
class CAnimModel;
struct CModelEx;
struct CLocomotionFrame;

// Pi as the hanging code turns by it.
inline constexpr float kLedgePi = 3.1415927f;
// |cos| between the ledge and the hands needed to take hold (about 26 degrees).
inline constexpr float kLedgeParallel = 0.9f;
// A ledge edge more than this below the top of the body is out of the hands' reach.
inline constexpr float kLedgeReach = 15.0f;
// The back crawl takes a ledge its back edge comes within 30 units of (squared), with room for
// the hanging body from 10 beyond the ledge line, 112 above its back edge to 200 below.
inline constexpr float kBackReachSq = 900.0f;
inline constexpr float kBeyondLedge = 10.0f;
inline constexpr float kRoomAbove = 112.0f;
inline constexpr float kRoomHeight = 312.0f;

// The hero holds a ledge: the flag is set and the record names a world object.
bool isonledge(const CScene& scene, const CAnimModel& hero);

// The edge of `triangle` in its object's triedges_vec joining vertices a and b (either order),
// -1 when none does (the level check refuses such ledges).
std::int32_t ledgeedgeindex(const CModelEx& object, std::int32_t triangle, std::uint32_t a, std::uint32_t b);

// The box, its planes worked out from its corners, touches no world triangle in any of the
// octree nodes `nodes` (first failure stops).
bool roomfreein(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& box);

// The room to hang: the main box `main`, turned by `turn` about its middle (square to the
// ledge), raised 30 and drawn back one unit.
CBox hangroombox(const CBox& main, float turn);

// Room to hang: the hang room of the hero's main box is free in every node.
bool hangroomfree(const CLocomotionFrame& frame, float turn);
bool hangroomfree(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& main, float turn);

// Both hand corners (4 and 6) lie over the segment a-b; their squared distances from it.
bool handsoverledge(const CBox& box, const CVector3f& a, const CVector3f& b, float& d4, float& d6);

// Whether the catch of a hang jump or the hanging fall takes the ledge a-b with his hands at
// `box` (room apart): both hands over it and the hands along it within kLedgeParallel. `d4` is
// the squared distance of corner 4 from it (the catch reaches as far as the frame's step), `c`
// the cosine of ledgehandscos.
bool hangcatchtakes(const CBox& box, const CVector3f& a, const CVector3f& b, float& d4, float& c);

// The probe of the wall catch of a hang jump or the hanging fall: from the back of the box along
// its depth and the ellipsoid's forward half-axis, a box depth and a half.
CVector3f climbgrabprobe(const CAnimModel& hero);

// Whether the climb grab takes the wall: the probes from the back corners 2, 3, 1, 0 of `box`
// along `probe` all meet a climbable face. `climbable(from, along)` gives a probe's nearest
// crossing with climbable faces (0 <= t <= 1), from whatever faces the caller reads. `angle` is
// the turn that lays the box's top back edge along the wall, negative when the corner-1 probe
// met it nearer.
template <class ClimbProbe>
bool wallgrabturn(const CBox& box, const CVector3f& probe, const ClimbProbe& climbable, float& angle)
{
    const std::size_t from[4] = {2, 3, 1, 0};
    CCollResult hits[4];
    for (std::size_t k = 0; k < 4; ++k) {
        hits[k] = climbable(box.corners[from[k]], probe);
        if (hits[k].hit == 0)
            return false;
    }
    const CVector3f u = unit(hits[2].point - hits[0].point);
    const CVector3f w = unit(box.corners[1] - box.corners[2]);
    angle = std::acos(std::min(1.0f, std::fabs(dot(u, w))));
    if (hits[2].t < hits[0].t)
        angle = -angle;
    return true;
}

// How far apart the climb's four wall probes may meet the wall, as fractions of the probe: an
// even wall under the whole body, not its end or a corner.
inline constexpr float kEvenWall = 0.25f;

// Whether the climb holds the wall from `box`: the probes from its back corners 2, 3, 1, 0 along
// `probe` all meet a climbable face, their crossings spread less than kEvenWall (`climbable` as
// for wallgrabturn). `first` is the corner-2 probe's crossing. A body reaching past the wall's
// end or into a corner is not held: the climb does not move him there.
template <class ClimbProbe>
bool climbwallholds(const CBox& box, const CVector3f& probe, const ClimbProbe& climbable, CCollResult& first)
{
    const std::size_t from[4] = {2, 3, 1, 0};
    float tmin = 1000000.0f;
    float tmax = -1000000.0f;
    for (std::size_t k = 0; k < 4; ++k) {
        const CCollResult ray = climbable(box.corners[from[k]], probe);
        if (ray.hit == 0)
            return false;
        if (k == 0)
            first = ray;
        tmin = std::min(tmin, ray.t);
        tmax = std::max(tmax, ray.t);
    }
    return tmax - tmin < kEvenWall;
}

// The box the pull-up from a ledge squats into on its top: the squatting pose's extents along
// the ellipsoid's axes, from the hands' corner 6 raised 5 and 10 on (the main box's corners
// computed).
CBox pullupbox(const CAnimModel& hero);
// The same box for hands whose corner 6 stands at `corner6`, his unit axes across, up and
// forward (towards the top) as given.
CBox pullupboxat(const CAnimModel& hero, const CVector3f& corner6, const CVector3f& across, const CVector3f& up,
                 const CVector3f& forward);

// The main box the pose fit (`fitpose`, the root update's own) gives the hero in `posture` with
// the pose turned by the heading `yaw` alone (as the squatting and crawling pose is), his
// position at `position`.
CBox postureboxat(const CAnimModel& hero, std::int32_t posture, float yaw, const CVector3f& position);

// The pull-up's room: the squat box touches no face in `nodes` and no living civilian.
bool pulluproomfree(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& squat);

// The pull-up's footing: each bottom corner of the squat box has ground within the box's
// height below it, all on one world object. `down(from, along)` gives a probe's nearest
// crossing with the faces the caller reads.
template <class DownProbe>
bool pullupstands(const CBox& squat, const DownProbe& down)
{
    const CVector3f& c0 = squat.corners[0];
    const CVector3f& b0 = squat.axes[0];
    const CVector3f& b2 = squat.axes[2];
    const CVector3f feet[4] = {c0, c0 + b0, c0 + b0 + b2, c0 + b2};
    std::int32_t object = -1;
    for (const CVector3f& foot : feet) {
        const CCollResult ground = down(foot, squat.axes[1] * -1.0f);
        const std::int32_t owner = ground.isdoor != 0 ? -2 - ground.model : ground.model;
        if (ground.hit == 0 || (object != -1 && owner != object))
            return false;
        object = owner;
    }
    return true;
}

// Whether the back crawl reaches the ledge a-b with his box at `box`, its back bottom edge
// running along `w`: the ledge parallel to it within kLedgeParallel, both back bottom corners
// (0 and 3) over the ledge and the nearer within kBackReachSq of its line.
bool backcrawlreaches(const CBox& box, const CVector3f& w, const CVector3f& a, const CVector3f& b);
inline bool backcrawlreaches(const CBox& box, const CVector3f& a, const CVector3f& b)
{
    return backcrawlreaches(box, unit(box.corners[3] - box.corners[0]), a, b);
}

// How far the hero at `position` with his box at `box` moves to lay his back bottom edge on
// the line a-b.
CVector3f backedgeontoledge(const CVector3f& position, const CBox& box, const CVector3f& a, const CVector3f& b);

// The room the hanging body needs beyond the ledge: the width of the back edge, from 200
// below it to 112 above, one box depth deep from `beyond` past the back edge.
CBox roombeyond(const CBox& main, const CVector3f& beyond);

// Whether the back crawl, his back edge laid onto a-b by `shift`, finds room to hang beyond it.
bool backcrawlroom(const CScene& scene, const std::vector<std::uint32_t>& nodes, const CBox& box,
                   const CVector3f& shift);

// |cos| between the hand line 4-6 and the ledge a-b (unflattened) at which a hanging body is
// along its ledge: less, and it is turned and moved onto it before the pull-up is asked.
inline constexpr float kHangAligned = 0.98f;
bool handsalongledge(const CBox& box, const CVector3f& a, const CVector3f& b);

// Cosine between the ledge a-b and the hand line 4-6, both flattened onto the ground.
float ledgehandscos(const CBox& box, const CVector3f& a, const CVector3f& b);

// The turn that lays the hands along a-b for the cosine `c`: acos |c|, negated when corner 6
// lies farther than corner 4 from the vertical plane along the ledge through the hero's centre.
float ledgeturn(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b, float c);

// Turns the heading by `angle` and refits the hero's volumes to it.
void turnhero(CAnimModel& hero, float angle, std::uint32_t tick);

// How far the hero must move so that the nearest point of his hand line (corners 4 and 6 of
// `box`) to his position lies on the line a-b.
CVector3f handsontoline(const CAnimModel& hero, const CBox& box, const CVector3f& a, const CVector3f& b);

// Moves the hero so that the front of his ellipsoid stands one unit from the wall the
// probe from the ellipsoid's centre along `probe` meets (gathered triangles, `climbable`
// objects only when asked); false, unmoved, when the probe meets nothing.
bool keepfromwall(CLocomotionFrame& frame, const CVector3f& probe, bool climbableonly);

// The distance of p from the plane through `through` with unit normal n.
float planedistance(const CVector3f& p, const CVector3f& through, const CVector3f& n);
