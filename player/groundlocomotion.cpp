// The hero on his feet: the recoil after a bump, standing, sliding, walking and running.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "anim/animmodel.h"
#include "geometry/collvolumes.h"
#include "geometry/contact.h"
#include "player/civiliansinway.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"
#include "weapons/shots.h"

namespace {

constexpr float kVerticalFace = 0.01f;      // |n . down| below this: a wall face, stood on
constexpr float kSlideStep = 50.0f;         // per frame, whatever the frame time
// Health taken when the bump recoil's leg motion has finished, not at the moment of the bump.
constexpr float kBumpDamage = 2.0f;

// One static byte across frames and levels.
std::uint8_t edgecaughtbyte = 0;

bool isface(std::int32_t kind) { return kind == CCollResult::kind_face; }

// The first leg bone speaks for both legs: its current motion's finished flag decides. A model
// without leg bones reports false, so a recoil waiting on this does nothing.
bool legmotionfinished(const CAnimModel& hero)
{
    if (hero.legbonesids_vec.empty())
        return false;
    const CBone& bone = hero.bones_vec[hero.legbonesids_vec.front()];
    return bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished != 0;
}

CVector3f centreat(const CAnimModel& hero, const CVector3f& trial) { return trial + hero.centreoffset; }

// Negative for a normal that leans upward. The tests in these families take a value at or below
// kFloorCos as ground to stand on, and anything above it as too steep.
float downdot(const CLocomotionFrame& frame, const CVector3f& n) { return dot(n, frame.scene.downvector); }

CPlane planethrough(const CVector3f& normal, const CVector3f& point)
{
    CPlane plane;
    // The constant is minus normal · point, which makes the plane's distance at `point` zero.
    plane.setequation(normal, -dot(normal, point));
    return plane;
}

// The floor sweep from `trial`; gathers first.
std::int32_t floorsweep(CLocomotionFrame& frame, const CVector3f& trial, const CVector3f& probe)
{
    // `trial` goes into the gather alone, while the sweep is given just a displacement. After any
    // change of `trial` the gather has to be made again before sweeping.
    gathertriangles(frame, probe * 4.0f, centreat(frame.hero, trial));
    return sweep(frame, probe);
}

// Stand or slide on face n, by the side the hero faces.
void slideorstand(CLocomotionFrame& frame, const CVector3f& n)
{
    if (downdot(frame, n) <= kFloorCos) {
        switchmotionnow(frame, ST_STAND, posture_standing);
        return;
    }
    const CVector3f forward = unit(frame.hero.collsphere.semiaxes[2]);
    // A normal leaning the way the hero faces means he looks down the slope, so he slides
    // forwards; otherwise he slides on his back.
    switchmotionnow(frame, dot(n, forward) > 0.0f ? ST_FRONT_SLIDE : ST_BACK_SLIDE, posture_standing);
}

// Angle and quaternion describe the same turn about the vertical axis and must be written
// together. The quaternion takes half the angle: a turn of 180 degrees gives {0, 0, 1, 0}.
void setheading(CAnimModel& hero, float angle)
{
    hero.globalrot.angle = angle;
    hero.globalrot.rotation = {std::cos(angle * 0.5f), 0.0f, std::sin(angle * 0.5f), 0.0f};
}

// Stands the hero one unit back along his motion from where the sweep touched.
void stopatcontact(CLocomotionFrame& frame, CVector3f& trial, const CVector3f& motion, UpperSwitch upper)
{
    // The hit's t is the fraction of `motion` covered before contact. With a motion 10 long and t
    // = 0.6 he goes 6 units in and 1 back, ending 5 from `trial`; with t = 0.05 he ends half a
    // unit behind it.
    trial = trial + motion * frame.hitrecord.t;
    trial = trial - unit(motion);
    frame.hero.position = trial;
    switchmotionnow(frame, ST_STAND, posture_standing, upper);
}

// One sweep pass of the ground move: true when the contact is to be slid along (M rewritten).
bool wallslide(CLocomotionFrame& frame, const CVector3f& trial, CVector3f& motion)
{
    // A false return leaves `motion` untouched and the contact in the hit record, for the caller
    // to judge as a step or a block.
    const CAnimModel& hero = frame.hero;
    const CCollResult& hit = frame.hitrecord;
    const CVector3f& Q = hit.point;
    const CVector3f C = centreat(hero, trial);
    if (hit.kind != CCollResult::kind_corner) {
        // Touched at the very top or bottom of the ellipsoid: nothing to slide along.
        const CPlane across = planethrough(unit(hero.collsphere.semiaxes[1]), C);
        // F is the contact brought to the height of the centre, so |F - Q| is how far the contact
        // lies from the centre along the body's axis. When that reaches the semi-axis length the
        // contact is at a pole.
        const CVector3f F = projectpointonplane(across, Q);
        if (!(hero.collsphere.semiaxislengths[1] - length(F - Q) > 0.0f))
            return false;
    }
    // Contacts low enough to step on are not walls; groundmoveon lifts the hero over those.
    if (isstep(contactrise(hero, Q, trial)))
        return false;
    // G is the point of the body's vertical line level with the contact, so W is horizontal and
    // points from the obstacle towards the hero.
    const CVector3f G{C.x, Q.y, C.z};
    CVector3f W = unit(G - Q);
    if (meetsheadon(motion, W))
        return false;

    CPlane plane;
    bool asvertex = hit.kind == CCollResult::kind_corner;
    if (isface(hit.kind)) {
        const CModelEx* model = collresultmodel(frame.scene, hit);
        plane = model->model.trifaces_vec[static_cast<std::size_t>(hit.triangle)].plane;
        W = plane.unitnormal();
    } else if (!asvertex) {
        const CModelEx* model = collresultmodel(frame.scene, hit);
        CVector3f e = model->model.triedges_vec[static_cast<std::size_t>(hit.edge)].edgevector;
        // An edge without x or without z extent is treated like a corner, with W as the normal.
        // This also takes in vertical edges, which have no horizontal direction left to normalise.
        if (e.x == 0.0f || e.z == 0.0f) {
            asvertex = true;
        } else {
            e.y = 0.0f;
            e = unit(e);
            // The flattened edge crossed with up gives a horizontal normal, on either side of the
            // edge. W is turned towards the hero because it is also the push away from the wall;
            // the plane may keep its sign, as a projection onto it comes out the same.
            W = cross(e, CVector3f{0.0f, 1.0f, 0.0f});
            plane = planethrough(W, Q);
            if (plane.distance(G) < 0.0f)
                W = -W;
        }
    }
    if (asvertex)
        plane = planethrough(W, Q);

    // R is the part of the move left after contact and S is what remains of it along the plane.
    // With motion (10, 0, 0), t = 0.4 and W = (-0.6, 0, 0.8), R is (6, 0, 0) and S is (3.84, 0,
    // 2.88). The new motion is (4, 0, 0) + S + W = (7.24, 0, 3.68), still measured from `trial`; W
    // keeps the hero one unit off the wall.
    const CVector3f R = motion - motion * hit.t;
    const CVector3f S = projectpointonplane(plane, Q + R) - Q;
    motion = motion * hit.t + S + W;
    return true;
}

// The ground move of walkers and runners: a block stands the hero one unit back from the
// contact. Leaves `trial` where the move ended.
void groundsweep(CLocomotionFrame& frame, CVector3f& trial, CVector3f& motion, UpperSwitch upper)
{
    if (groundmove(frame, trial, motion) == GroundMove::blocked)
        stopatcontact(frame, trial, motion, upper);
}

// Settles a walker on the floor under him, pulls him back onto an edge he walks off once, or
// starts his fall from where the frame began.
void walkfloorprobe(CLocomotionFrame& frame, const CVector3f& trial, const CVector3f& motion)
{
    switch (floorsettle(frame, trial, motion, edgecaughtbyte)) {
    case FloorSettle::settled:
        return;
    case FloorSettle::nothingbelow:
        // floorsettle writes no position in this case, so `trial` is dropped here. The runner's
        // probe differs: it stores `trial` before the fall starts.
        startfall(frame);
        return;
    case FloorSettle::stopped:
    case FloorSettle::caught:
        switchmotionnow(frame, ST_STAND, posture_standing);
        return;
    }
}

// Settles a runner: lifted onto low contacts, pushed off high edges at his side, falling from
// where he got to when nothing is below.
void runfloorprobe(CLocomotionFrame& frame, CVector3f trial)
{
    CAnimModel& hero = frame.hero;
    const CVector3f& probe = frame.scene.floorprobe;
    int retries = 0;
    // Each round sweeps down from the current `trial`. Only a high edge or corner leads to another
    // round, after pushout; when that fails or the retries run out, `trial` is not stored in the
    // hero.
    for (;;) {
        const std::int32_t kind = floorsweep(frame, trial, probe);
        if (kind == CCollResult::kind_none) {
            hero.position = trial;
            startfall(frame);
            return;
        }
        const float rise = contactrise(hero, frame.hitrecord.point, trial);
        if (isface(kind)) {
            if (rise > kStepRise) {
                switchmotionnow(frame, ST_STAND, posture_standing, UpperSwitch::runstop);
            } else if (downdot(frame, hitnormal(frame)) <= kFloorCos) {
                trial.y = trial.y + rise + kStepClear;
                hero.position = trial;
            } else {
                // Too steep to stand on: he is lowered to where the sweep touched, raised one unit
                // clear, and stands there until the standing step turns it into a slide.
                trial = trial + probe * frame.hitrecord.t;
                trial.y = trial.y + 1.0f;
                hero.position = trial;
                switchmotionnow(frame, ST_STAND, posture_standing);
            }
            return;
        }
        if (rise <= kStepRise) {
            trial.y = trial.y + rise + kStepClear;
            hero.position = trial;
            return;
        }
        if (!pushout(frame, trial, probe) || ++retries > kMaxRetries)
            return;
    }
}

}  // namespace

namespace {

// The sweep passes of `groundpasses`, at most `passes` of them (each spent as it is made): false
// when they ran out before the passes ended, `motion` and `retries` where the next pass starts.
bool groundpasseswithin(CLocomotionFrame& frame, const CVector3f& trial, CVector3f& motion, int& retries, int& passes)
{
    for (;;) {
        // The budget is checked before the gather, so an exhausted one leaves the hit record of
        // the previous pass in place.
        if (passes <= 0)
            return false;
        --passes;
        gathertriangles(frame, (motion + frame.scene.downvector) * 4.0f, centreat(frame.hero, trial));
        // True means the passes are over, not that the way is free: the hit record's kind tells a
        // clear sweep from a contact that stops the slide. Running out of retries also returns
        // true, with the last contact still recorded.
        if (sweep(frame, motion) == CCollResult::kind_none || !wallslide(frame, trial, motion))
            return true;
        if (++retries > kMaxRetries)
            return true;
    }
}

// Large enough that the retry limit ends the loop first, which is why groundpasses can ignore the
// result.
constexpr int kPassesUnbounded = std::numeric_limits<int>::max();

}  // namespace

// `retries` belongs to the caller, so slides made here and further ones the caller makes count
// against one limit.
std::int32_t groundpasses(CLocomotionFrame& frame, const CVector3f& trial, CVector3f& motion, int& retries)
{
    int passes = kPassesUnbounded;
    groundpasseswithin(frame, trial, motion, retries, passes);
    return frame.hitrecord.kind;
}

// The hit must be a face, since its triangle index is used. Unlike wallslide this keeps the
// normal's vertical part, so a move into a ramp is turned up it: motion (0, 0, 10), t = 0.5 and
// normal (0, 0.8, -0.6) give (0, 3.2, 7.6).
void slidealonghitface(const CLocomotionFrame& frame, CVector3f& motion)
{
    const CCollResult& hit = frame.hitrecord;
    const CPlane& plane =
        collresultmodel(frame.scene, hit)->model.trifaces_vec[static_cast<std::size_t>(hit.triangle)].plane;
    const CVector3f R = motion - motion * hit.t;
    const CVector3f S = projectpointonplane(plane, hit.point + R) - hit.point;
    motion = motion * hit.t + S + plane.unitnormal();
}

// Can be continued over several calls: when `passes` runs out it returns nullopt, and `run` holds
// the position, motion and retry count from which the next call goes on.
std::optional<GroundMove> groundmoveon(CLocomotionFrame& frame, GroundMoveRun& run, int& passes)
{
    CAnimModel& hero = frame.hero;
    CVector3f& trial = run.trial;
    CVector3f& motion = run.motion;
    for (;;) {
        if (!groundpasseswithin(frame, trial, motion, run.retries, passes))
            return std::nullopt;

        const CCollResult& hit = frame.hitrecord;
        if (hit.kind == CCollResult::kind_none) {
            trial = trial + motion;
            // The volumes are brought to the end of the move, as the sweeps do not leave them
            // there by themselves being given only a displacement.
            setcollvolumespos(hero, centreat(hero, trial));
            return GroundMove::moved;
        }
        const float rise = contactrise(hero, hit.point, trial);
        const bool face = isface(hit.kind);
        const CVector3f n = face ? hitnormal(frame) : CVector3f{};
        // Only a face has a normal to judge; for edges and corners the null pointer leaves the
        // rise to decide.
        if (walkstopsat(rise, face ? &n : nullptr, frame.scene.downvector))
            return GroundMove::blocked;
        if (face) {
            slidealonghitface(frame, motion);
        } else {
            // Up the step, and the same move again from there.
            trial.y = trial.y + std::fabs(rise) + kStepClear;
        }
        // Out of retries counts as moved, but the remaining `motion` is not added; `trial` keeps
        // just the lifts over steps made so far.
        if (++run.retries > kMaxRetries)
            return GroundMove::moved;
    }
}

GroundMove groundmove(CLocomotionFrame& frame, CVector3f& trial, CVector3f& motion)
{
    GroundMoveRun run{trial, motion};
    int passes = kPassesUnbounded;
    const std::optional<GroundMove> moved = groundmoveon(frame, run, passes);
    trial = run.trial;
    motion = run.motion;
    return moved.value_or(GroundMove::moved);
}

// Two probes decide: a ray from the lowest point of the ellipsoid finds floor under the hero's
// middle, and a sweep of the whole body finds what his sides touch. A position is written when he
// is settled or first caught, and otherwise left alone.
FloorSettle floorsettle(CLocomotionFrame& frame, CVector3f trial, const CVector3f& motion, std::uint8_t& caught)
{
    CAnimModel& hero = frame.hero;
    const CVector3f& probe = frame.scene.floorprobe;
    const CVector3f C = centreat(hero, trial);
    const CVector3f E1 = hero.collsphere.semiaxes[1];
    gathertriangles(frame, probe * 4.0f, C);
    const CCollResult segment = segmentprobe(frame, C - E1, probe);
    const bool floorfound = segment.hit != 0 && downdot(frame, hitnormal(frame.scene, segment)) <= kFloorCos;

    if (floorfound) {
        // Floor under his middle again, so the next edge he walks off may pull him back once more.
        caught = 0;
        gathertriangles(frame, probe * 4.0f, C);
        sweep(frame, probe);
        const CCollResult& hit = frame.hitrecord;
        // The ray meets its floor no later than the body meets anything, so that floor carries
        // him. Otherwise the body's own contact is judged by the walking limits.
        if (segment.t <= hit.t) {
            trial.y = trial.y + contactrise(hero, segment.point, trial) + kStepClear;
            hero.position = trial;
            return FloorSettle::settled;
        }
        const float rise = contactrise(hero, hit.point, trial);
        const bool face = isface(hit.kind);
        const CVector3f n = face ? hitnormal(frame) : CVector3f{};
        if (!walkstopsat(rise, face ? &n : nullptr, frame.scene.downvector)) {
            trial.y = trial.y + rise + kStepClear;
            hero.position = trial;
            return FloorSettle::settled;
        }
        return FloorSettle::stopped;
    }

    gathertriangles(frame, probe * 4.0f, C);
    if (sweep(frame, probe) == CCollResult::kind_none) {
        return FloorSettle::nothingbelow;
    }
    if (caught == 0) {
        // Puts the bottom of the ellipsoid on the contact: the centre becomes point + E1. He is
        // then moved one unit back against his motion and one up. `caught` stops this from being
        // repeated on later frames while there is still no floor under his middle.
        hero.position = frame.hitrecord.point + E1 - hero.centreoffset;
        hero.position = hero.position - unit(motion);
        hero.position.y = hero.position.y + 1.0f;
        caught = 1;
    }
    return FloorSettle::caught;
}

bool edgecaught() { return edgecaughtbyte != 0; }

void resetedgecaught() { edgecaughtbyte = 0; }

void bumprecoil(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    // Until the leg motion ends nothing happens here, neither damage nor a floor test.
    if (!legmotionfinished(hero))
        return;
    hero.animmodelaccess.health -= kBumpDamage;
    flashherohit(frame.scene, frame.tick);
    CVector3f trial = hero.position;
    int retries = 0;
    for (;;) {
        if (floorsweep(frame, trial, frame.scene.floorprobe) == CCollResult::kind_none) {
            startfall(frame);
            return;
        }
        const float rise = contactrise(hero, frame.hitrecord.point, trial);
        if (rise < kStepRise) {
            trial.y = trial.y + rise + kStepClear;
            hero.position = trial;
            switchmotionnow(frame, ST_STAND, posture_standing);
            return;
        }
        if (!pushout(frame, trial, frame.scene.floorprobe) || ++retries > kMaxRetries)
            return;
    }
}

void standing(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    CVector3f trial = hero.position;
    int retries = 0;
    for (;;) {
        const std::int32_t kind = floorsweep(frame, trial, frame.scene.floorprobe);
        if (kind == CCollResult::kind_none) {
            startfall(frame);
            return;
        }
        const float rise = contactrise(hero, frame.hitrecord.point, trial);
        // An edge exactly at the limit is still a step; a face or a corner there is a wall.
        const bool wall = kind == CCollResult::kind_edge ? rise > kStepRise : rise >= kStepRise;
        if (!wall) {
            trial.y = trial.y + rise + kStepClear;
            hero.position = trial;
            // On an edge or a corner there is no slope to read, so he just rests at the new
            // height.
            if (!isface(kind))
                return;
            const CVector3f n = hitnormal(frame);
            const float k = downdot(frame, n);
            if (k <= kFloorCos || std::fabs(k) < kVerticalFace)
                return;
            slideorstand(frame, n);
            return;
        }
        if (!pushout(frame, trial, frame.scene.floorprobe) || ++retries > kMaxRetries)
            return;
    }
}

void slides(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    const CVector3f& probe = frame.scene.floorprobe;
    CVector3f trial = hero.position;
    int retries = 0;
    for (;;) {
        const std::int32_t kind = floorsweep(frame, trial, probe);
        if (kind == CCollResult::kind_none) {
            startfall(frame);
            return;
        }
        if (isface(kind))
            break;
        if (!pushout(frame, trial, probe) || ++retries > kMaxRetries)
            return;
    }
    const CVector3f n = hitnormal(frame);
    if (downdot(frame, n) <= kFloorCos) {
        // Level enough already: the first probe sets him down without the step limit.
        trial.y = trial.y + contactrise(hero, frame.hitrecord.point, trial) + 0.1f;
        hero.position = trial;
        switchmotionnow(frame, ST_STAND, posture_standing);
        return;
    }

    // Face down the slope (front slide) or up it (back slide).
    const CVector3f D = unit(CVector3f{n.x, 0.0f, n.z});
    const CVector3f F = unit(hero.collsphere.semiaxes[2]);
    const CVector3f G = frame.legs == ST_FRONT_SLIDE ? D : -D;
    // acos gives the size of the turn but not its side, and the clamp keeps rounding from leaving
    // its range. The turn is tried on F: if G is 90 degrees to the other side, the result points
    // opposite to G, the dot product is -1 instead of 1, and the sign is flipped.
    float a = std::acos(std::clamp(dot(F, G), -1.0f, 1.0f));
    const CVector3f turned = rotatebyquaternion({std::cos(a * 0.5f), 0.0f, std::sin(a * 0.5f), 0.0f}, F);
    if (std::fabs(dot(turned, G) - 1.0f) >= 0.000001f)
        a = -a;
    setheading(hero, hero.globalrot.angle + a);
    const CVector3f S = D * kSlideStep;

    // The new heading changes the pose, so it is refreshed and its overlaps corrected before the
    // slide is swept.
    hero.refreshrootpose(frame.tick);
    collgeomcorrect(frame.scene, hero, frame.nodes);
    if (npcinplayerway(frame.scene, trial + S, hero.position) >= 0) {
        switchmotionnow(frame, ST_STAND, posture_standing);
        return;
    }
    // A single sweep with no sliding along walls: an obstacle ends the step one unit short of
    // contact.
    gathertriangles(frame, S * 4.0f, centreat(hero, trial));
    if (sweep(frame, S) == CCollResult::kind_none)
        trial = trial + S;
    else
        trial = trial + S * frame.hitrecord.t - unit(S);

    // Twice the usual depth, because the floor drops away during the step: on a 45 degree slope it
    // lies 50 units lower after a full one.
    const CVector3f fallprobe = probe * 2.0f;
    retries = 0;
    for (;;) {
        const std::int32_t kind = floorsweep(frame, trial, fallprobe);
        if (kind == CCollResult::kind_none) {
            hero.position = trial;
            startfall(frame);
            return;
        }
        if (isface(kind)) {
            const float rise = contactrise(hero, frame.hitrecord.point, trial);
            if (rise > kStepRise) {
                hero.position = trial;
                startfall(frame);
                return;
            }
            trial.y = trial.y + rise + kStepClear;
            hero.position = trial;
            // The face he arrives on decides afresh whether he goes on sliding or stands.
            slideorstand(frame, hitnormal(frame));
            return;
        }
        if (!pushout(frame, trial, fallprobe) || ++retries > kMaxRetries)
            return;
    }
}

void walking(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    if (npcinplayerway(frame.scene, hero.position + hero.rootdisplacement, hero.position) >= 0) {
        switchmotionnow(frame, ST_STAND, posture_standing);
        return;
    }
    CVector3f trial = hero.position;
    CVector3f motion = hero.rootdisplacement;
    groundsweep(frame, trial, motion, UpperSwitch::instep);
    // Runs even after a block has stood him still, from the stopped `trial`. It gets the motion as
    // slid, which gives the direction for pulling him back from an edge.
    walkfloorprobe(frame, trial, motion);
}

void running(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    const std::int32_t civilian = npcinplayerway(frame.scene, hero.position + hero.rootdisplacement, hero.position);
    if (civilian >= 0) {
        switchmotionnow(frame, ST_STAND, posture_standing);
        // The index returned for the civilian in the way also selects the model whose upper body
        // reacts.
        switchupperbodynow(frame.scene.NPCs_vec[static_cast<std::size_t>(civilian)].animmodel, SHIELDFACEANDHEAD);
        return;
    }
    CVector3f trial = hero.position;
    CVector3f motion = hero.rootdisplacement;
    groundsweep(frame, trial, motion, UpperSwitch::runstop);
    runfloorprobe(frame, trial);
}
