/*
 * Moves the hero through one frame of a jump or fall, or flies a jump ahead on a scratch body to
 * learn how it ends. jumpfall does the run-up until the marker flag is set; after that flightframe
 * takes a step from the jump or fall physics as two displacements, D and V. flightsweep tries D
 * and updates air.P, then verticalstage tries V from there. Both share CAirborneFrame, where
 * keepflying lets the vertical stage sweep and motionchanged holds back the speeding up.
 * startaskedjump must fill the body before flyasked, which can be called repeatedly until it
 * returns true.
 */
#include "player/airborne.h"

#include <algorithm>
#include <cmath>

#include "anim/animmodel.h"
#include "anim/rootbone.h"
#include "geometry/box.h"
#include "geometry/octreequery.h"
#include "geometry/quaternion.h"
#include "platform/platform.h"
#include "player/airbornephysics.h"
#include "player/civiliansinway.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"
#include "weapons/shots.h"

namespace {

constexpr float kCatchSpeed = 1000.0f;      // faster falls cannot raise the arms
constexpr float kCeilingMargin = 20.0f;     // the ceiling probes reach this far past the body
constexpr float kSlideJumpStep = 5.0f;      // per frame, not scaled by time

// Both falling motions count, arms down or raised. Code that compares with ST_FALLING alone means
// to leave the raised arms out.
bool isfall(std::int32_t legs) { return legs == ST_FALLING || legs == HA_HANG_WHENFALLING; }

// A change of the flight's motion: made at once, or, in a flight asked ahead, only its legs
// motion and posture noted on the scratch body, whose bones it has none of.
void switchflight(CAirborneFrame& air, std::int32_t motion, std::int32_t posture = posture_standing, bool selectdata = true)
{
    if (air.asked) {
        air.frame.hero.legsmotion = motion;
        air.frame.hero.posture = posture;
        return;
    }
    switchmotionnow(air.frame, motion, posture, UpperSwitch::instep, selectdata);
}

// The fall's damage on landing where he now stands; true when it cost health. It flashes as a
// shot does: health that drops unmarked reads as a fault (not in a flight asked ahead).
bool hurtbylanding(CAirborneFrame& air, std::int32_t legs)
{
    CLocomotionFrame& frame = air.frame;
    if (!(falldamage(frame.hero, legs, frame.hero.position.y) > 0.0f))
        return false;
    if (!air.asked)
        flashherohit(frame.scene, frame.tick);
    return true;
}

// The hero one unit above the hit face after moving by t of `motion` from `from`.
CVector3f offface(const CAirborneFrame& air, const CVector3f& from, const CVector3f& motion)
{
    return from + motion * air.frame.hitrecord.t + hitnormal(air.frame);
}

// The ellipsoid's lowest point on the contact, lifted by one unit.
CVector3f oncontact(const CAnimModel& hero, const CVector3f& point)
{
    // The contact is taken as the ellipsoid's bottom: the second semi-axis leads up to its centre,
    // and taking off the centre offset leads back to the hero's position.
    CVector3f p = point + hero.collsphere.semiaxes[1] - hero.centreoffset;
    p.y += 1.0f;
    return p;
}

// Setting motionchanged keeps verticalstage from advancing the jump or fall physics in the frame
// of the bump. It leaves keepflying alone, so the caller decides whether the vertical stage still
// sweeps.
void bump(CAirborneFrame& air)
{
    air.motionchanged = true;
    switchflight(air, ST_BUMPONJUMP, posture_standing, false);
}

}  // namespace

// These jumps bump off a wall or an edge and never try to grab it. HA_CLIMB_HANG_BACKSPIN_JUMP
// belongs here although its name speaks of a hang.
bool isgroundjump(std::int32_t legs)
{
    switch (legs) {
    case ST_FRONT_NORMALJUMP: case ST_UP_NORMALJUMP: case ST_BACK_SPINJUMP: case ST_FRONT_NORMALLONGJUMP:
    case ST_RIGHT_SPINJUMP: case ST_LEFT_SPINJUMP: case HA_CLIMB_HANG_BACKSPIN_JUMP:
        return true;
    default:
        return false;
    }
}

// The jumps that may end in a grab: flightsweep tries the climbable wall and the ledge for them,
// verticalstage the catch and the climbable ceiling.
bool ishangjump(std::int32_t legs)
{
    return legs == HA_FRONT_HANGJUMP || legs == HA_UP_HANGJUMP || legs == HA_FRONT_HANGLONGJUMP;
}

// A subset of the ground jumps. Only these have the ceiling probed over a wider square than the
// body in verticalstage.
bool isspinjump(std::int32_t legs)
{
    return legs == ST_BACK_SPINJUMP || legs == ST_RIGHT_SPINJUMP || legs == ST_LEFT_SPINJUMP ||
           legs == HA_CLIMB_HANG_BACKSPIN_JUMP;
}

bool isjumpmotion(std::int32_t legs) { return isgroundjump(legs) || ishangjump(legs); }

// The box must be free in each of the frame's octree nodes, so the first blocked node settles it.
// With an empty node list the answer is true.
bool roomfree(const CLocomotionFrame& frame, const CBox& box)
{
    for (std::uint32_t node : frame.nodes)
        if (!isvolumefree(frame.scene, box, static_cast<std::int32_t>(node)))
            return false;
    return true;
}

namespace {

// One frame of flight after the run-up: the jump's or the fall's physics step, a jump past its
// drop limit run again as a fall, then the sweeps. A flight asked ahead asks no civilian.
void flightframe(CLocomotionFrame& frame, bool asked)
{
    CAnimModel& hero = frame.hero;
    CAirborneFrame air{frame, {}, {}, {}};
    air.asked = asked;
    for (;;) {
        // Cleared on each pass, since a jump that turns into a fall comes round again and must not
        // keep the jump's step or its jumped mark.
        air.P = air.D = air.V = {};
        air.jumped = false;
        bool goon = true;
        // frame.legs chooses the physics, not the hero's own motion. droplimitpassed sets it to
        // ST_FALLING, which sends the second pass to the fall branch.
        if (isjumpmotion(frame.legs)) {
            hero.flags[CAnimModel::flag_slidejump] = 0;
            hero.slidejumpmotion = NONE;
            air.P = hero.position;
            air.jumped = true;
            // The step fills P, V and D. False means the jump has gone past its drop limit, and
            // droplimitpassed decides what follows.
            goon = hero.jumpphysc.step(air.P, frame.tick, air.V, air.D, frame.legs, hero.globalrot.rotation);
        } else {
            const CVector3f s = fallphysicsstep(hero.fallphysc, hero.position, frame.tick);
            // The fall's step is split so that walls and ground are swept apart: a step of (3,
            // -12, 4) gives D = (3, 0, 4) and V = (0, -12, 0).
            air.D = {s.x, 0.0f, s.z};
            air.V = {0.0f, s.y, 0.0f};
            air.P = hero.position;
            hangcatchtoggle(air);
        }
        if (goon)
            break;
        // False means the probe below has dealt with the hero or given up, so the frame ends
        // without either sweep.
        if (!droplimitpassed(air))
            return;
        // The jump became a fall: it runs as one now, within the same frame.
        if (++air.reentries > kMaxRetries)
            return;
    }
    air.keepflying = true;
    air.motionchanged = false;
    if (!asked && jumpfallnpccheck(frame, air.P + air.D))
        return;
    // The order matters: flightsweep leaves air.P and keepflying as verticalstage needs them.
    flightsweep(air);
    verticalstage(air);
}

}  // namespace

void jumpfall(CLocomotionFrame& frame)
{
    if (frame.hero.flags[CAnimModel::flag_markerreached] == 0) {
        runup(frame);
        return;
    }
    flightframe(frame, false);
}

// Copies only what a flight reads, so the hero himself is untouched. The run-up is not played: its
// whole displacement is added at once, after the heading is set, because it is turned by that
// heading.
void startaskedjump(const CAnimModel& hero, std::int32_t motion, CAnimModel& body, AskedFlight& flight,
                    const CVector3f& by, float turn)
{
    body.position = hero.position + by;
    body.centreoffset = hero.centreoffset;
    body.bodyheight = hero.bodyheight;
    body.collsphere = hero.collsphere;
    body.mainbox = hero.mainbox;
    body.globalrot = hero.globalrot;
    body.posture = posture_standing;
    if (turn != 0.0f) {
        // His volumes as they stand, turned with him about his middle.
        const CQuaternion turning{std::cos(0.5f * turn), 0.0f, std::sin(0.5f * turn), 0.0f};
        body.globalrot.setangle(hero.globalrot.angle + turn);
        PoseFit fit;
        // The fit takes whole axes where the ellipsoid holds halves, hence the doubling: a
        // semi-axis of 40 goes in as 80.
        for (std::size_t i = 0; i < fit.axes.size(); ++i)
            fit.axes[i] = rotatebyquaternion(turning, hero.collsphere.semiaxes[i] * 2.0f);
        fit.centreoffset = rotatebyquaternion(turning, hero.centreoffset);
        placecollvolumes(body, fit, true);
    } else {
        // Without a turn the copied box still stands at the hero's place, so it is shifted by the
        // same offset as the position and its corners are worked out again.
        body.mainbox.centre = body.mainbox.centre + by;
        body.mainbox.computecorners();
    }
    body.flags = {};
    body.slidejumpmotion = NONE;
    body.legsmotion = motion;
    body.animmodelaccess.health = hero.animmodelaccess.health;
    body.fallphysc = hero.fallphysc;
    // The jump's table, its capacity kept from the last ask.
    body.jumpphysc = hero.jumpphysc;
    // Marks the copied jump as one to begin afresh, since the hero's own record may be from a jump
    // already under way.
    body.jumpphysc.restart = 1;
    // The run-up carries him by its root motion, turned by his heading, to the take-off.
    body.position = body.position + rotatebyquaternion(body.globalrot.rotation, jumparc(hero, motion).runupat);
    // Taken after the run-up has been added, so the flight's start and first peak are those of the
    // take-off point.
    flight = {};
    flight.from = body.position;
    flight.peak = body.position.y;
}

// Flies at most the given number of frames and can be called again to go on, as the frame count,
// peak and cost live in the flight. Returns true once an end is known; a flight already ended runs
// no more frames.
bool flyasked(CScene& scene, const std::vector<std::uint32_t>& nodes, CAnimModel& body, AskedFlight& flight, int frames)
{
    // Health on entry, not at take-off: each call adds only its own loss to the cost. Going from
    // 100 to 90 in one call and to 85 in the next adds 10, then 5.
    const float health = body.animmodelaccess.health;
    for (int k = 0; k < frames && flight.end == FlightEnd::flying; ++k) {
        // The game's clock at the flight's frames, the take-off's at nought.
        const auto tick = static_cast<std::uint32_t>(std::lround(static_cast<double>(flight.frames) * 1000.0 / kFramesPerSecond));
        CLocomotionFrame frame{scene, body, nodes, tick, body.legsmotion, body.legsmotion, {}};
        flightframe(frame, true);
        ++flight.frames;
        flight.peak = std::max(flight.peak, body.position.y);
        const std::int32_t legs = body.legsmotion;
        // The end is read from the motion the frame left on the body. A motion that is no bump,
        // landing, jump or fall must be a grab, for example HA_HANG_SWING, so that test has to
        // come after the first two.
        if (legs == ST_BUMPONJUMP)
            flight.end = FlightEnd::knockedback;
        else if (legs == ST_STAND || legs == ST_RISEFROMFALL)
            flight.end = FlightEnd::landed;
        else if (!isjumpmotion(legs) && !isfall(legs))
            flight.end = FlightEnd::caught;
        else if (legs == ST_FALLING && body.fallphysc.restart == 0 &&
                 fallhurts(body.fallphysc.fallstart.y - body.position.y))
            flight.end = FlightEnd::fallpastsafe;
        else if (flight.frames >= kMaxAskedFlightFrames)
            flight.end = FlightEnd::gaveup;
    }
    flight.cost += health - body.animmodelaccess.health;
    flight.at = body.position;
    return flight.end != FlightEnd::flying;
}

// Arms stay raised only while all the conditions hold, tested anew each falling frame; once one
// fails, HA_HANG_WHENFALLING goes back to ST_FALLING. In a flight asked ahead raise is always
// false, so the player's key cannot affect it.
void hangcatchtoggle(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    // The room is the costly test: it comes last.
    const bool raise = std::fabs(hero.fallphysc.fallvelocity.y) < kCatchSpeed && !air.asked && platform::keydown(platform::key_d) &&
                       frame.upperinstep() && roomfree(frame, hero.mainbox);
    if (raise) {
        if (frame.legs == ST_FALLING && hero.flags[CAnimModel::flag_isdead] == 0)
            switchmotionnow(frame, HA_HANG_WHENFALLING, posture_hanging, UpperSwitch::instep, false);
    } else if (frame.legs == HA_HANG_WHENFALLING) {
        switchflight(air, ST_FALLING);
    }
}

// Looks for ground below a jump that has passed its drop limit. True only when nothing is hit and
// the fall's record is ready for flightframe's second pass; each other outcome returns false and
// ends the frame.
bool droplimitpassed(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    const CVector3f down = frame.scene.floorprobe;
    int retries = 0;
    for (;;) {
        gathertriangles(frame, down * 4.0f, air.P + hero.centreoffset);
        const std::int32_t kind = sweep(frame, down);
        if (kind == CCollResult::kind_none)
            break;
        const float rise = contactrise(hero, frame.hitrecord.point, air.P);
        if (kind == CCollResult::kind_face) {
            // Ground within step height is a landing: he is lifted by the rise and one unit more.
            // A face too high for a step starts a fall instead, from one unit short of the
            // contact.
            if (isstep(rise)) {
                air.P.y += rise + 1.0f;
                hero.position = air.P;
                switchflight(air, ST_STAND);
            } else {
                hero.position = air.P + down * frame.hitrecord.t - frame.scene.downvector;
                if (air.asked) {
                    restartfall(hero.fallphysc);
                    hero.legsmotion = ST_FALLING;
                } else {
                    startfall(frame);
                }
            }
            return false;
        }
        if (kind != CCollResult::kind_edge && kind != CCollResult::kind_corner)
            return false;
        if (isstep(rise)) {
            hero.position = oncontact(hero, frame.hitrecord.point);
            switchflight(air, ST_STAND);
            return false;
        }
        // An edge or corner that is no step pushes air.P out and the probe is repeated. The retry
        // limit keeps a hero wedged between edges from looping without end.
        if (!pushout(frame, air.P, down) || ++retries > kMaxRetries)
            return false;
    }
    // No ground within reach: the jump's speed carries into a fall, its clock started now.
    const CAnimModel::CJumpPhysc& jump = hero.jumpphysc;
    switchflight(air, ST_FALLING);
    CAnimModel::CFallPhysc& fall = hero.fallphysc;
    // Filled in after the switch of motion, so these values stand whatever the switch leaves. Zero
    // restart goes with a valid fallstart, which flyasked relies on when it measures the drop.
    fall.restart = 0;
    fall.lasttick = frame.tick;
    fall.startpoint = hero.position;
    fall.fallstart = hero.position;
    fall.fallvelocity = {0.0f, jump.launchvelocity.y, 0.0f};
    fall.carriedvelocity = CVector3f(jump.horizontaldisplacement.x, 0.0f, jump.horizontaldisplacement.z) * kJumpCarryIntoFall;
    // Without this flightframe would run the jump's step again instead of the fall's.
    frame.legs = ST_FALLING;
    return true;
}

// Sweeps the body along D. A clear path moves air.P; a contact is a landing, a bump, a grab or a
// stop, depending on its height, its kind and the motion.
void flightsweep(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    const std::int32_t legs = frame.legs;
    gathertriangles(frame, air.D * 4.0f, air.P + hero.centreoffset);
    const std::int32_t kind = sweep(frame, air.D);
    if (kind == CCollResult::kind_none) {
        air.P = air.P + air.D;
        return;
    }
    const CCollResult& hit = frame.hitrecord;
    const float t = hit.t;
    const float rise = contactrise(hero, hit.point, air.P);
    if (isstep(rise)) {
        const bool longfall = legs == ST_FALLING && fallhurts(std::fabs(hero.position.y - hero.fallphysc.fallstart.y));
        // A low contact soon after take-off, while still rising, is not a landing, or the jump
        // would end on the ground it left. D is dropped for this frame and the vertical stage goes
        // on.
        if (!longfall && air.V.y > 0.0f && std::fabs(air.P.y - hero.jumpphysc.startposition.y) < kWayUpReach)
            return;
        hero.position = kind == CCollResult::kind_face ? offface(air, air.P, air.D) : oncontact(hero, hit.point);
        // The landing has placed the hero, so the vertical stage must not sweep him further.
        air.keepflying = false;
        air.motionchanged = true;
        if (longfall) {
            hurtbylanding(air, legs);
            switchflight(air, ST_RISEFROMFALL);
        } else {
            switchflight(air, ST_STAND);
        }
        return;
    }
    if (kind == CCollResult::kind_face) {
        // A fall against a wall loses its sideways step but keeps falling: air.P stays put and
        // keepflying stays true.
        if (legs == ST_FALLING)
            return;
        if (isgroundjump(legs)) {
            bump(air);
            return;
        }
        const CModelEx* model = collresultmodel(frame.scene, hit);
        if (model != nullptr && model->canclimb != 0 && climbwallgrab(air))
            return;
        // Nothing was grabbed, so he flies on from one unit off the face, which keeps the next
        // sweep from starting in contact.
        air.P = offface(air, air.P, air.D);
        return;
    }
    // An edge or a corner ahead: back off one unit from it.
    const CVector3f backedoff = air.P + air.D * t - unit(air.D);
    hero.position = backedoff;
    air.keepflying = false;
    // air.P is not moved to the backed-off place, so the vertical stage goes on from before the
    // sideways step.
    if (legs == ST_FALLING || (kind == CCollResult::kind_corner && legs == HA_HANG_WHENFALLING)) {
        air.keepflying = true;
        return;
    }
    // Here, unlike the bump against a face, keepflying is already false: he stays at the
    // backed-off place and the vertical stage does not move him.
    if (isgroundjump(legs) || kind == CCollResult::kind_corner) {
        bump(air);
        return;
    }
    // Only a grab that was not tried or did not catch lets the flight go on, from the backed-off
    // place. With any other result keepflying stays false.
    const LedgeGrab grab = ledgegrab(air);
    if (grab == LedgeGrab::nottried || grab == LedgeGrab::nocatch) {
        air.P = backedoff;
        air.keepflying = true;
    }
}

// Probes straight up from the four corners of a square around the body's centre, as it would stand
// after V, and takes the nearest hit. A semi-axis of 30 gives w = 50, a square 100 wide.
bool spinjumpceiling(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    const CVector3f Q = air.P + air.V + hero.centreoffset;
    const float w = length(hero.collsphere.semiaxes[0]) + kCeilingMargin;
    const float H = hero.bodyheight;
    const CVector3f A{w, 0.0f, 0.0f};
    const CVector3f C{0.0f, 0.0f, w};
    const CVector3f points[4] = {Q + A + C, Q + A - C, Q - A - C, Q - A + C};
    CCollResult nearest;
    for (const CVector3f& p : points) {
        const CCollResult r = segmentprobe(frame, p, {0.0f, H, 0.0f});
        if (r.t < nearest.t)
            nearest = r;
    }
    if (nearest.hit == 0)
        return false;
    // The probes are H long, so t scales to a height: H = 180 and t = 0.5 put the ceiling 90 above
    // the centre.
    const float d = H * nearest.t;
    if (!(d < H))
        return false;
    CBox room;
    const std::array<CVector3f, 8> corners = ceilingboxcorners(Q, w, H, d);
    std::copy(corners.begin(), corners.end(), room.corners.begin());
    room.computeplanes();
    // A near ceiling alone does not stop the jump: the box built from it must be blocked too. On a
    // bump hero.position is not advanced.
    if (roomfree(frame, room))
        return false;
    bump(air);
    return true;
}

// Sweeps V from air.P and settles where the hero ends the frame. Only a wedged fall goes round the
// loop again; the other branches break out. The speeding up at the end is reached even when
// keepflying is false.
void verticalstage(CAirborneFrame& air)
{
    CLocomotionFrame& frame = air.frame;
    CAnimModel& hero = frame.hero;
    const std::int32_t legs = frame.legs;
    const CVector3f& s3 = hero.collsphere.semiaxes[2];
    int retries = 0;
    while (air.keepflying) {
        gathertriangles(frame, (air.V + s3) * 4.0f, air.P + hero.centreoffset);
        std::int32_t kind = sweep(frame, air.V);
        const CCollResult& hit = frame.hitrecord;
        if (kind == CCollResult::kind_edge || kind == CCollResult::kind_corner) {
            // A contact at the very front or back of the ellipsoid is no contact.
            const CVector3f centre = air.P + hero.centreoffset;
            // Distance of the contact from the centre along the third axis. With a semi-axis of
            // 40, a contact 40 away is dropped as the very tip, one 39 away counts.
            const float d3 = std::fabs(dot(hit.point - centre, unit(s3)));
            if (length(s3) - d3 <= 0.0f)
                kind = CCollResult::kind_none;
        }
        if (kind == CCollResult::kind_none) {
            if (isspinjump(legs) && spinjumpceiling(air))
                break;
            // The catch takes over the rest of the step for motions with raised arms, so the plain
            // move below is not made for them.
            if (ishangjump(legs) || legs == HA_HANG_WHENFALLING) {
                hangjumpcatch(air);
                break;
            }
            hero.position = air.P + air.V;
            break;
        }
        if (kind != CCollResult::kind_face && kind != CCollResult::kind_edge && kind != CCollResult::kind_corner)
            break;
        const float rise = contactrise(hero, hit.point, air.P);
        if (isstep(rise)) {
            hero.position = kind == CCollResult::kind_face ? offface(air, air.P, air.V) : oncontact(hero, hit.point);
            air.motionchanged = true;
            // A landing from below picks its motion by whether it cost health, while flightsweep
            // goes by the length of the fall.
            if (hurtbylanding(air, legs))
                switchflight(air, ST_RISEFROMFALL);
            else
                switchflight(air, ST_STAND);
            break;
        }
        if (isfall(legs)) {
            // Wedged: give up for this frame where the hero stood.
            if (!pushout(frame, air.P, air.V) || ++retries > kMaxRetries)
                break;
            continue;
        }
        if (kind == CCollResult::kind_face && ishangjump(legs)) {
            // How far the contact lies below the top of the body, taking the centre as half way
            // up: height 180, centre at 100 and contact at 180 give 90 - 80 = 10.
            const float top = hero.bodyheight * 0.5f - (hit.point.y - (air.P.y + hero.centreoffset.y));
            const CModelEx* model = collresultmodel(frame.scene, hit);
            if (top <= kStepRise && model != nullptr && model->canclimb != 0) {
                air.motionchanged = true;
                // Lowers him until his top is one unit under the contact: with top = 10 he goes
                // down by 11.
                air.P.y -= top + 1.0f;
                hero.position = air.P;
                switchflight(air, HA_HANG_SWING, posture_hanging);
                break;
            }
        }
        // Any other contact in a jump stops him one unit short of it along V, then he bumps.
        hero.position = air.P + air.V * hit.t - unit(air.V);
        bump(air);
        break;
    }
    // A frame that kept its motion speeds the flight up.
    if (!air.motionchanged) {
        // jumped tells which physics made this frame's step. After a jump has turned into a fall
        // it is false, so the fall is advanced.
        if (air.jumped)
            advancejump(hero.jumpphysc);
        else
            advancefall(hero.fallphysc);
    }
}

// Before the take-off marker the animation's root motion carries him, with no sweep. A slide jump
// instead finds the ground, turns him along the slope, moves him a fixed step and finds the ground
// again.
void runup(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    if (hero.flags[CAnimModel::flag_slidejump] == 0) {
        hero.position = hero.position + hero.rootdisplacement;
        return;
    }
    const CVector3f down = frame.scene.floorprobe;
    const CVector3f downdir = frame.scene.downvector;
    auto endslidejump = [&hero] {
        hero.flags[CAnimModel::flag_slidejump] = 0;
        hero.slidejumpmotion = NONE;
    };
    CVector3f P = hero.position;
    int retries = 0;
    std::int32_t kind = CCollResult::kind_none;
    for (;;) {
        gathertriangles(frame, down * 4.0f, P + hero.centreoffset);
        kind = sweep(frame, down);
        if (kind == CCollResult::kind_none) {
            // Ground lost: the slide is over, or the next jump or fall would slide again.
            endslidejump();
            startfall(frame);
            return;
        }
        if (kind == CCollResult::kind_face)
            break;
        if (kind != CCollResult::kind_edge && kind != CCollResult::kind_corner)
            return;
        if (!pushout(frame, P, down) || ++retries > kMaxRetries)
            return;
    }
    CVector3f T;
    const CVector3f n = hitnormal(frame);
    // The normal is measured against the down direction, so level ground gives -1 and steeper
    // ground a larger value. At or below kFloorCos it is floor, and he is not turned.
    if (dot(n, downdir) <= kFloorCos) {
        P.y += contactrise(hero, frame.hitrecord.point, P) + 0.1f;
    } else {
        // The normal's level part points downhill: (0.6, 0.8, 0) gives (1, 0, 0). In a back slide
        // he faces the other way but still moves along T.
        T = unit(CVector3f(n.x, 0.0f, n.z));
        const CVector3f F = hero.slidejumpmotion == ST_BACK_SLIDE ? -T : T;
        const CVector3f u3 = unit(hero.collsphere.semiaxes[2]);
        // The clamp matters because rounding can bring the dot product just past 1, where acos
        // gives no number.
        float angle = std::acos(std::clamp(dot(u3, F), -1.0f, 1.0f));
        const CQuaternion turn{std::cos(angle * 0.5f), 0.0f, std::sin(angle * 0.5f), 0.0f};
        // acos gives the size of the turn but not its side. The turn is tried out, and if it does
        // not bring the axis onto F the sign is flipped.
        if (!(std::fabs(dot(rotatebyquaternion(turn, u3), F) - 1.0f) < 1e-6f))
            angle = -angle;
        hero.globalrot.angle += angle;
        const float a = hero.globalrot.angle;
        // Rebuilt from the summed angle so that angle and rotation agree; the root pose is
        // refreshed after both are set.
        hero.globalrot.rotation = {std::cos(a * 0.5f), 0.0f, std::sin(a * 0.5f), 0.0f};
        hero.refreshrootpose(frame.tick);
    }
    const CVector3f M = T * kSlideJumpStep;
    gathertriangles(frame, M * 4.0f, P + hero.centreoffset);
    kind = sweep(frame, M);
    if (kind == CCollResult::kind_none) {
        P = P + M;
    } else if (kind == CCollResult::kind_face || kind == CCollResult::kind_edge || kind == CCollResult::kind_corner) {
        // Blocked along the slope: he stops one unit short and the slide ends, so the next run-up
        // frame uses the root motion.
        P = P + M * frame.hitrecord.t - unit(M);
        endslidejump();
    }
    retries = 0;
    for (;;) {
        gathertriangles(frame, down * 4.0f, P + hero.centreoffset);
        kind = sweep(frame, down);
        // The step took him past the ground's edge. The new place is stored before the fall
        // starts, so that he falls from there.
        if (kind == CCollResult::kind_none) {
            hero.position = P;
            endslidejump();
            startfall(frame);
            return;
        }
        if (kind == CCollResult::kind_face) {
            const float rise = contactrise(hero, frame.hitrecord.point, P);
            const CVector3f floor = hitnormal(frame);
            P = P + down * frame.hitrecord.t - downdir;
            hero.position = P;
            // A contact this high is no floor to slide on, so he stands. On level floor only the
            // slide ends and the jump's run-up continues.
            if (rise > kStepRise) {
                endslidejump();
                switchmotionnow(frame, ST_STAND, posture_standing);
            } else if (dot(floor, downdir) <= kFloorCos) {
                endslidejump();
            }
            return;
        }
        if (kind != CCollResult::kind_edge && kind != CCollResult::kind_corner)
            return;
        // Giving up here leaves hero.position as it was before the slide's step, as P has not been
        // stored.
        if (!pushout(frame, P, down) || ++retries > kMaxRetries)
            return;
    }
}
