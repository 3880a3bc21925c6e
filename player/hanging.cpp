/*
 * Moves a hanging hero for one tick and settles where his hands end up. hangmove sweeps the root
 * displacement against the scene, bends it along walls it glances off, and passes the free trial
 * position to holdledge on a ledge strafe or to ceilinghold otherwise. Going round a corner
 * rewrites edgehangdata, which the later snapping, realigning and climbing read as the held ledge.
 * frame.hitrecord is shared too: a sweep overwrites it, so contact data must be used before the
 * next one. hangrealignandclimb separately squares him to the ledge and starts the climb when
 * there is room on top.
 */
#include "player/hanging.h"

#include <algorithm>
#include <cmath>

#include "anim/animmodel.h"
#include "geometry/collvolumes.h"
#include "geometry/octreequery.h"
#include "geometry/plane.h"
#include "geometry/sweep.h"
#include "platform/platform.h"
#include "player/airborne.h"
#include "player/civiliansinway.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

// Set when ceilinghold pulls the hero up to a ceiling it could not hold, and cleared by the next
// good hold, so a run of failed holds moves him just once.
std::uint8_t reattached = 0;

constexpr float kHeadOn = 0.70710677f;     // within 45 degrees of the motion
constexpr float kPressInto = -0.5f;        // n . M above this only glances off a wall
constexpr float kBandTolerance = 0.25f;    // the two ceiling probes' fractions may differ by less
constexpr float kCornerReach = 15.0f;      // the trailing hand past the corner vertex
constexpr float kCornerBack = 2.0f;        // off the wall after a corner
const CVector3f kUp{0.0f, 1.0f, 0.0f};
const CVector3f kCeilingProbe{0.0f, 40.0f, 0.0f};

// Reads the motion playing on the first leg bone, which need not equal hero.legsmotion. NONE comes
// back when the model has no leg bones or the bone number is out of range.
std::int32_t currentlegmotion(const CAnimModel& hero)
{
    if (hero.legbonesids_vec.empty() || hero.legbonesids_vec[0] >= hero.bones_vec.size())
        return NONE;
    return hero.bones_vec[hero.legbonesids_vec[0]].currid;
}

bool isstrafe(std::int32_t legs) { return isrighthangstrafe(legs) || islefthangstrafe(legs); }

// Depth of a contact below the top of the body at `trial`.
float depthbelowtop(const CAnimModel& hero, const CVector3f& q, const CVector3f& trial)
{
    // Negative when the contact lies above the top. With a body height of 180, the centre at y 100
    // and a contact at y 180, the depth is 90 - 80 = 10; a contact at y 195 gives -5.
    return hero.bodyheight * 0.5f - (q.y - (trial.y + hero.centreoffset.y));
}

const CModel& ledgemesh(const CLocomotionFrame& frame)
{
    // The index is not checked here, so a ledge must be held when this is called.
    return frame.scene.models_vec[static_cast<std::size_t>(frame.hero.edgehangdata.hangmodel_index)].model;
}

// A plane through `point` with unit normal n.
CPlane planethrough(const CVector3f& point, const CVector3f& n)
{
    CPlane plane;
    plane.setequation(n, -dot(n, point));
    return plane;
}

// The motion up to the contact, the rest laid into the plane, one unit off it.
CVector3f slidealong(const CVector3f& motion, float t, const CVector3f& q, const CPlane& plane, const CVector3f& n)
{
    // The result is a whole motion from the old start, not just the remainder, so the caller
    // sweeps it again from the same trial position. Motion (10, 0, 0) with t 0.4 and normal (-0.6,
    // 0, 0.8) splits into (4, 0, 0) and a rest of (6, 0, 0); the rest lies in the plane as (3.84,
    // 0, 2.88), and with the normal added the result is (7.24, 0, 3.68).
    const CVector3f f = motion * t;
    const CVector3f p = projectpointonplane(plane, q + (motion - f)) - q;
    return f + p + n;
}

// How far the hands (the box's top front edge) may still go forward and not pass the ledge
// line: against a flush wall the wall's own distance keeps them there already.
float handroom(const CAnimModel& hero, const CVector3f& forward)
{
    // Signed: the front point is dropped onto the ledge line and the gap is measured along
    // forward, so hands already past the line give a negative room.
    const CAnimModel::CEdgeHangData& ledge = hero.edgehangdata;
    const CVector3f front = hero.position + hero.centreoffset + forward * (length(hero.mainbox.axes[2]) * 0.5f);
    const CVector3f foot = ledge.edgepoints[0] + projectonto(front - ledge.edgepoints[0], ledge.edgepoints[1] - ledge.edgepoints[0]);
    return dot(foot - front, forward);
}

// The wall kept one unit from the body's front, by the probe along the forward box axis and
// the forward semi-axis from the ellipsoid where it stands. A wall set back under the ledge
// (eaves, a cornice) never draws his hands past it: drawn in, he hung with his hands inside
// the roof, and the contact correction lifted him onto it still hanging.
void keepwalldistance(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    const std::array<CVector3f, 3>& a = hero.mainbox.axes;
    hero.buildenlargedbox(a[0] + a[1] + a[2], hero.mainbox.centre);
    collectcollbboxtris(frame.scene, hero, frame.nodes);
    const CVector3f before = hero.position;
    const CVector3f forward = unit(hero.collsphere.semiaxes[2]);
    // Has to be measured before keepfromwall, which may move the hero and so change the distance
    // to the line.
    const float room = handroom(hero, forward);
    if (!keepfromwall(frame, a[2] + hero.collsphere.semiaxes[2], false))
        return;
    // With a room of 3 and a pull of 8 toward the wall he goes 3 forward; with a room of -2 he is
    // set 2 back. The position is rebuilt from the old one, so a clamped move runs purely along
    // forward.
    if (dot(hero.position - before, forward) > room)
        hero.position = before + forward * room;
    hero.refreshrootpose(frame.tick);
    setcollvolumespos(hero, hero.position + hero.centreoffset);
}

// The inner corner: the wall met contains an end of the ledge. True when the hero went round.
bool innercorner(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    const CCollResult& hit = frame.hitrecord;
    const CAnimModel::CEdgeHangData& ledge = hero.edgehangdata;
    // Only a wall of the ledge's own object can share its vertex numbers.
    if (hit.isdoor != 0 || hit.model != ledge.hangmodel_index)
        return false;
    const CModel& mesh = ledgemesh(frame);
    if (hit.triangle < 0 || static_cast<std::size_t>(hit.triangle) >= mesh.trifaces_vec.size())
        return false;
    // The contact counts as a corner when its triangle uses one of the held edge's two vertex
    // numbers. That vertex becomes the pivot, and `away` points from it along the ledge to the
    // other end, as passledgecorner expects. Returning false leaves the hero and his ledge
    // untouched, so hangmove can stop him at the wall instead.
    const auto& v = mesh.trifaces_vec[static_cast<std::size_t>(hit.triangle)].vertindices;
    const auto has = [&v](std::int32_t i) { return std::find(v.begin(), v.end(), static_cast<std::uint32_t>(i)) != v.end(); };
    std::uint32_t s = 0;
    CVector3f away;
    if (has(ledge.vert0_index)) {
        s = static_cast<std::uint32_t>(ledge.vert0_index);
        away = ledge.edgepoints[1] - ledge.edgepoints[0];
    } else if (has(ledge.vert1_index)) {
        s = static_cast<std::uint32_t>(ledge.vert1_index);
        away = ledge.edgepoints[0] - ledge.edgepoints[1];
    } else {
        return false;
    }
    const std::int32_t next = findnextledgeedge(hero, frame, s);
    if (next < 0)
        return false;
    passledgecorner(frame, s, away, next, LedgeCorner::inner);
    return true;
}

}  // namespace

// An inclusive range test, as is the left one, so the motion ids between START and STOP must stay
// together in the enumeration.
bool isrighthangstrafe(std::int32_t legs) { return legs >= HA_RIGHT_HANGSTRAFE_START && legs <= HA_RIGHT_HANGSTRAFE_STOP; }
bool islefthangstrafe(std::int32_t legs) { return legs >= HA_LEFT_HANGSTRAFE_START && legs <= HA_LEFT_HANGSTRAFE_STOP; }

bool ceilingreattached() { return reattached != 0; }
void setceilingreattached(bool value) { reattached = value ? 1 : 0; }

CVector3f lockledgestrafe(const CAnimModel& hero, const CVector3f& motion)
{
    // Corners 4 and 6 of the box stand for the left and right hand throughout the ledge code. With
    // the hands along x, a motion (3, 0, 4) projects to (3, 0, 0) and is stretched back to its
    // length of 5, giving (5, 0, 0).
    const CVector3f hands = hero.mainbox.corners[6] - hero.mainbox.corners[4];
    return unit(projectonto(motion, hands)) * length(motion);
}

std::int32_t findnextledgeedge(const CAnimModel& hero, const CLocomotionFrame& frame, std::uint32_t s)
{
    const CModel& mesh = ledgemesh(frame);
    const std::int32_t held = hero.edgehangdata.hangedge_index;
    if (held < 0 || static_cast<std::size_t>(held) >= mesh.triedges_vec.size())
        return -1;
    // The result is a place in this list, not an edge number: for neighbours {12, 40, 7} where
    // only 40 qualifies it is 1. It therefore means something only while the same edge is held.
    const std::vector<std::uint32_t>& around = mesh.triedges_vec[static_cast<std::size_t>(held)].neighedge_indices_vec;
    for (std::size_t n = 0; n < around.size(); ++n) {
        if (around[n] >= mesh.triedges_vec.size())
            continue;
        const CModel::CTriEdges& edge = mesh.triedges_vec[around[n]];
        // An edge may store the shared vertex at either end, so both are compared.
        if (edge.hangable == 0 || (edge.vertindex0 != s && edge.vertindex1 != s))
            continue;
        // A damaged file's edge whose ends coincide gives no direction to turn to.
        if (edge.vertindex0 >= mesh.verts_vec.size() || edge.vertindex1 >= mesh.verts_vec.size() ||
            mesh.verts_vec[edge.vertindex0] == mesh.verts_vec[edge.vertindex1])
            continue;
        return static_cast<std::int32_t>(n);
    }
    return -1;
}

void passledgecorner(CLocomotionFrame& frame, std::uint32_t s, const CVector3f& away, std::int32_t next,
                     LedgeCorner corner)
{
    CAnimModel& hero = frame.hero;
    CAnimModel::CEdgeHangData& ledge = hero.edgehangdata;
    const CModel& mesh = ledgemesh(frame);
    // Looked up first, because `next` counts within the old held edge's list and hangedge_index is
    // replaced at the end.
    const std::uint32_t edgeindex =
        mesh.triedges_vec[static_cast<std::size_t>(ledge.hangedge_index)].neighedge_indices_vec[static_cast<std::size_t>(next)];
    const CModel::CTriEdges& edge = mesh.triedges_vec[edgeindex];
    const CVector3f& vs = mesh.verts_vec[s];
    const std::uint32_t other = edge.vertindex0 == s ? edge.vertindex1 : edge.vertindex0;
    const CVector3f d = unit(away);
    const CVector3f f = unit(mesh.verts_vec[other] - vs);
    const float c = std::clamp(dot(d, f), -1.0f, 1.0f);
    // Both directions start at the shared vertex, so a ledge running straight on has c = -1 and
    // needs no turn, while a right-angled corner has c = 0 and needs a quarter turn. The clamp
    // keeps rounding from handing acos a value outside its range.
    float turn = kLedgePi - std::acos(c);
    const bool right = isrighthangstrafe(frame.legs);
    // The sign depends on both the side he strafes to and the kind of corner: positive for right
    // round an outer corner or left into an inner one, negative for the other two.
    if ((corner == LedgeCorner::outer && !right) || (corner == LedgeCorner::inner && right))
        turn = -turn;
    turnhero(hero, turn, frame.tick);
    // The hands read below must be those of the turned box, otherwise the shift would start from
    // where they were before the turn.
    hero.mainbox.computecorners();
    const CVector3f& l = hero.mainbox.corners[4];
    const CVector3f& r = hero.mainbox.corners[6];
    const CVector3f g = right ? unit(r - l) : unit(l - r);
    const CVector3f& trailing = right ? l : r;
    // Puts the trailing hand on the vertex and then kCornerReach further along the new edge, so
    // both hands are clear of the corner. Strafing right along x with the vertex at 100 and the
    // left hand at 92, he moves 8 + 15 = 23 and that hand ends at 115.
    hero.position = hero.position + (vs - trailing) + g * kCornerReach;
    hero.position = hero.position - unit(hero.collsphere.semiaxes[2]) * kCornerBack;
    setcollvolumespos(hero, hero.position + hero.centreoffset);
    // These fields must describe the same edge, with edgepoints[0] belonging to vert0_index:
    // holdledge finds an end by its point and then searches the neighbours by its number.
    ledge.vert0_index = static_cast<std::int32_t>(edge.vertindex0);
    ledge.vert1_index = static_cast<std::int32_t>(edge.vertindex1);
    ledge.edgepoints = {mesh.verts_vec[edge.vertindex0], mesh.verts_vec[edge.vertindex1]};
    ledge.hangedge_index = static_cast<std::int32_t>(edgeindex);
}

void holdledge(CLocomotionFrame& frame, const CVector3f& trial)
{
    CAnimModel& hero = frame.hero;
    const CAnimModel::CEdgeHangData& ledge = hero.edgehangdata;
    // The box goes to the trial place before hero.position does, so that the hands can be tested
    // against the ledge first.
    hero.mainbox.centre = trial + hero.centreoffset;
    hero.mainbox.computecorners();
    const CVector3f l = hero.mainbox.corners[4];
    const CVector3f r = hero.mainbox.corners[6];
    float d2 = 0.0f;
    const bool lover = pointsegmentdistsq(l, ledge.edgepoints[0], ledge.edgepoints[1], d2);
    const bool rover = pointsegmentdistsq(r, ledge.edgepoints[0], ledge.edgepoints[1], d2);
    if (lover && rover) {
        hero.position = trial;
        // p is the body's foot on the hand line and q is p's foot on the ledge line; moving by q -
        // p lays the hands on the ledge without sliding him along it. With p at (50, 170, 20) and
        // a ledge along x at y 172, z 21, the shift is (0, 2, 1).
        const CVector3f p = l + projectonto(hero.position - l, r - l);
        const CVector3f q = ledge.edgepoints[0] + projectonto(p - ledge.edgepoints[0], ledge.edgepoints[1] - ledge.edgepoints[0]);
        hero.position = hero.position + (q - p);
        keepwalldistance(frame);
        return;
    }
    std::uint32_t s = 0;
    CVector3f away;
    std::int32_t next = -1;
    // The question is now turned round: a hand is past the ledge, so look for the ledge end lying
    // between the hands, which is the corner to go round.
    if (pointsegmentdistsq(ledge.edgepoints[0], l, r, d2)) {
        s = static_cast<std::uint32_t>(ledge.vert0_index);
        away = ledge.edgepoints[1] - ledge.edgepoints[0];
        next = findnextledgeedge(hero, frame, s);
    } else if (pointsegmentdistsq(ledge.edgepoints[1], l, r, d2)) {
        s = static_cast<std::uint32_t>(ledge.vert1_index);
        away = ledge.edgepoints[0] - ledge.edgepoints[1];
        next = findnextledgeedge(hero, frame, s);
    }
    // No end under the hands, or no edge going on from it: the hero stops where he was.
    if (next < 0) {
        switchmotionnow(frame, HA_HANG, posture_hanging);
        return;
    }
    // Must come before the corner pass, which shifts hero.position by an offset taken from box
    // corners already computed at the trial place.
    hero.position = trial;
    passledgecorner(frame, s, away, next, LedgeCorner::outer);
}

void ceilinghold(CLocomotionFrame& frame, CVector3f trial, const CVector3f& motion)
{
    CAnimModel& hero = frame.hero;
    const CVector3f centre = trial + hero.centreoffset;
    gathertriangles(frame, kCeilingProbe * 4.0f, centre);
    // Two box corners are probed upward, and a strafe swaps one of the default pair for another.
    // The order matters, since the climbable test further down asks only the model met from corner
    // ca.
    std::size_t ca = 5;
    std::size_t cb = 7;
    if (isrighthangstrafe(frame.legs)) {
        ca = 7;
        cb = 0;
    } else if (islefthangstrafe(frame.legs)) {
        ca = 5;
        cb = 3;
    }
    const CVector3f reach = hero.mainbox.axes[1] + kCeilingProbe;
    const CCollResult pa = segmentprobe(frame, hero.mainbox.corners[ca], reach);
    const CCollResult pb = segmentprobe(frame, hero.mainbox.corners[cb], reach);
    const CModelEx* pamodel = collresultmodel(frame.scene, pa);
    // Both probes must meet something at similar heights that does not face up like a floor. If
    // the up axis is 160 long the reach is 200, so fractions 0.82 and 0.90 are 16 units apart and
    // pass, while a difference of 0.25, or 50 units, fails. The hit flags come first so that
    // normals are asked only of real contacts.
    const bool held = pa.hit != 0 && pb.hit != 0 && std::fabs(pa.t - pb.t) < kBandTolerance &&
                      dot(hitnormal(frame.scene, pa), kUp) <= kFloorCos &&
                      dot(hitnormal(frame.scene, pb), kUp) <= kFloorCos && pamodel != nullptr &&
                      pa.isdoor == 0 && pamodel->canclimb != 0;
    if (held) {
        reattached = 0;
        gathertriangles(frame, kCeilingProbe * 4.0f, centre);
        const std::int32_t kind = sweep(frame, kCeilingProbe);
        const CCollResult& hit = frame.hitrecord;
        // The nearer probe contact is the lower piece of ceiling; when its fraction is no greater
        // than the sweep's, it sets the height instead of the sweep's contact.
        const CCollResult& k = pb.t < pa.t ? pb : pa;
        if (k.t <= hit.t) {
            // Leaves the top of the body one unit under the contact. A contact 2 below the top
            // lowers him by 3; one 5 above it gives a depth of -5 and raises him by 4.
            trial.y -= depthbelowtop(hero, k.point, trial) + 1.0f;
            hero.position = trial;
            return;
        }
        const float d = depthbelowtop(hero, hit.point, trial);
        const CModelEx* model = collresultmodel(frame.scene, hit);
        const bool climbable = model != nullptr && hit.isdoor == 0 && model->canclimb != 0;
        // From here the sweep's contact decides. A climbable face or edge close to the top takes
        // the trial position; otherwise hero.position stays as it was and he hangs still, or
        // swings when the edge is not climbable.
        if (kind == CCollResult::kind_face && d <= kStepRise && dot(hitnormal(frame), kUp) <= kFloorCos && climbable) {
            trial.y -= d + 1.0f;
            hero.position = trial;
        } else if (kind == CCollResult::kind_edge && d <= kStepRise) {
            if (climbable) {
                trial.y -= d + 1.0f;
                hero.position = trial;
            } else {
                switchmotionnow(frame, HA_HANG_SWING, posture_hanging);
            }
        } else {
            switchmotionnow(frame, HA_HANG, posture_hanging);
        }
        return;
    }
    gathertriangles(frame, kCeilingProbe * 4.0f, centre);
    if (sweep(frame, kCeilingProbe) == CCollResult::kind_none) {
        startfall(frame);
        return;
    }
    if (reattached == 0) {
        // Solves for the position that puts the top of the ellipsoid on the contact, then backs
        // off one unit against the motion and one down. Without the flag this pull would be
        // repeated on every failed hold.
        hero.position = frame.hitrecord.point - hero.collsphere.semiaxes[1] - hero.centreoffset;
        hero.position = hero.position - unit(motion);
        hero.position.y -= 1.0f;
        reattached = 1;
    }
    switchmotionnow(frame, HA_HANG_SWING, posture_hanging);
}

void unsquoting(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    // Once the room has been found free, the test is skipped for as long as the flag stays set.
    if (hero.flags[CAnimModel::flag_risecleared] != 0)
        return;
    // The room to rise into is laid out once the rise itself plays; until the squat's loop has
    // handed over to it, the box is an earlier rise's, elsewhere, and under the crawl tunnel's
    // roof it let him stand up through the roof.
    if (hero.bones_vec.empty() || hero.bones_vec[CAnimModel::bone_root].currid != ST_UNSQUOTING)
        return;
    // A blocked rise goes back to the squat with the flag still clear, so a later attempt tests
    // the room again.
    if (roomfree(frame, hero.standupbox))
        hero.flags[CAnimModel::flag_risecleared] = 1;
    else
        switchmotionnow(frame, SQ_SQUOTED, posture_squatting);
}

void hangturn(CLocomotionFrame& frame) { switchmotionnow(frame, HA_HANG, posture_hanging); }

void hangmove(CLocomotionFrame& frame)
{
    CAnimModel& hero = frame.hero;
    CVector3f trial = hero.position;
    CVector3f motion = hero.rootdisplacement;
    // Checked before the sweeps, so a civilian in the way stops him without moving him.
    if (npcinplayerway(frame.scene, trial + motion, hero.position) >= 0) {
        switchmotionnow(frame, HA_HANG, posture_hanging);
        return;
    }
    const bool onledgestrafe = isonledge(frame.scene, hero) && isstrafe(frame.legs);
    // A reference, so it shows the latest sweep's contact on every pass.
    const CCollResult& hit = frame.hitrecord;
    // Counted across both loops, which bounds the slides of the whole move and not of one wall.
    int retries = 0;
    for (;;) {
        std::int32_t kind = CCollResult::kind_none;
        for (;;) {
            // Repeated after each slide, because sliding bends the motion off the hand line.
            if (onledgestrafe)
                motion = lockledgestrafe(hero, motion);
            // The added up vector gives the gathered region some height even when the motion is
            // level.
            gathertriangles(frame, (motion + kUp) * 4.0f, trial + hero.centreoffset);
            kind = sweep(frame, motion);
            if (kind == CCollResult::kind_none)
                break;
            const CVector3f centre = trial + hero.centreoffset;
            // For a forward semi-axis of 30, a face or edge contact 32 ahead of the centre gives
            // -2 and leaves the loop to be judged below. Corner contacts skip this test.
            if (kind != CCollResult::kind_corner &&
                hero.collsphere.semiaxislengths[2] - planedistance(hit.point, centre, unit(hero.collsphere.semiaxes[2])) <= 0.0f)
                break;
            if (contactrise(hero, hit.point, trial) <= kStepRise)
                break;
            // The centre is brought to the contact's height, so u is level and points from the
            // contact to the body. A contact straight ahead gives 1 and is not slid along here;
            // one 60 degrees off the motion gives 0.5 and is.
            CVector3f x = centre;
            x.y = hit.point.y;
            const CVector3f u = unit(x - hit.point);
            if (dot(unit(motion), u * -1.0f) >= kHeadOn)
                break;
            CPlane plane;
            CVector3f n = u;
            bool aspoint = kind == CCollResult::kind_corner;
            if (kind == CCollResult::kind_face) {
                plane = collresultmodel(frame.scene, hit)->model.trifaces_vec[static_cast<std::size_t>(hit.triangle)].plane;
                n = plane.unitnormal();
            } else if (kind == CCollResult::kind_edge) {
                CVector3f e = collresultmodel(frame.scene, hit)->model.triedges_vec[static_cast<std::size_t>(hit.edge)].edgevector;
                if (e.x != 0.0f && e.z != 0.0f) {
                    // Flattened so that the normal is level and the slide does not climb a sloping
                    // edge: (3, 5, 4) becomes (0.6, 0, 0.8), with normal (-0.8, 0, 0.6).
                    e.y = 0.0f;
                    e = unit(e);
                    n = {-e.z, 0.0f, e.x};
                    plane = planethrough(hit.point, n);
                    // Only n needs flipping. Projection onto the plane is the same from either
                    // side, but the one unit slidealong adds must lead toward the body.
                    if (plane.distance(x) < 0.0f)
                        n = n * -1.0f;
                } else {
                    aspoint = true;
                }
            }
            if (aspoint) {
                n = u;
                plane = planethrough(hit.point, n);
            }
            // The trial position has not advanced, so the next sweep tests the whole bent path
            // from its start.
            motion = slidealong(motion, hit.t, hit.point, plane, n);
            if (++retries > kMaxRetries)
                break;
        }
        if (kind == CCollResult::kind_none) {
            trial = trial + motion;
            if (onledgestrafe)
                holdledge(frame, trial);
            else
                ceilinghold(frame, trial, motion);
            return;
        }
        if (kind == CCollResult::kind_face) {
            const CPlane& plane =
                collresultmodel(frame.scene, hit)->model.trifaces_vec[static_cast<std::size_t>(hit.triangle)].plane;
            const CVector3f n = plane.unitnormal();
            // Near the top of the body a face that does not face up like a floor is slid along
            // however hard he presses. Lower down the pressing decides, and since the motion is
            // not normalised it is measured in units: 3 units at a cosine of -0.1 give -0.3 and
            // slide, at -0.3 they give -0.9 and stop.
            const bool nearthetop = depthbelowtop(hero, hit.point, trial) <= kStepRise;
            const bool slides = nearthetop ? dot(n, kUp) <= kFloorCos : dot(n, motion) > kPressInto;
            if (slides) {
                motion = slidealong(motion, hit.t, hit.point, plane, n);
                if (++retries > kMaxRetries) {
                    ceilinghold(frame, trial, motion);
                    return;
                }
                continue;
            }
            if (!nearthetop && onledgestrafe && innercorner(frame))
                return;
            // Goes up to the contact and one unit back, so he does not start the next move
            // touching the wall. A motion 8 long with t 0.5 carries him 3.
            trial = trial + motion * hit.t;
            trial = trial - unit(motion);
            hero.position = trial;
            switchmotionnow(frame, HA_HANG, posture_hanging);
            return;
        }
        // Edges and corners that ended the sliding arrive here. One lower than the top of the
        // ellipsoid stops him; one at or above it is treated as ceiling, and ceilinghold settles
        // him without the motion added.
        const CVector3f centre = trial + hero.centreoffset;
        if (hero.collsphere.semiaxislengths[1] - planedistance(hit.point, centre, unit(hero.collsphere.semiaxes[1])) > 0.0f)
            switchmotionnow(frame, HA_HANG, posture_hanging);
        else
            ceilinghold(frame, trial, motion);
        return;
    }
}

void hangrealignandclimb(CScene& scene, CAnimModel& hero, const std::vector<std::uint32_t>& nodes,
                         std::uint32_t tick)
{
    if (!isonledge(scene, hero))
        return;
    CLocomotionFrame frame{scene, hero, nodes, tick, hero.legsmotion, hero.armsmotion, {}};
    const std::int32_t current = currentlegmotion(hero);
    if (current == HA_SQ_TOHANG)
        return;
    const CAnimModel::CEdgeHangData& ledge = hero.edgehangdata;
    CBox& box = hero.mainbox;
    box.computecorners();
    const CVector3f s = unit(box.corners[6] - box.corners[4]);
    const CVector3f e = unit(ledge.edgepoints[1] - ledge.edgepoints[0]);
    // The ledge's two points may run either way relative to the hands, so only the size of the
    // cosine counts.
    const float c = std::fabs(dot(s, e));
    if (!handsalongledge(box, ledge.edgepoints[0], ledge.edgepoints[1])) {
        // Rounding can lift the cosine of two unit vectors just above 1, where acos has no value.
        float angle = std::acos(std::min(c, 1.0f));
        const CVector3f n = unit(CVector3f{-e.z, 0.0f, e.x});
        const CVector3f centre = hero.position + hero.centreoffset;
        // The hand standing farther from the plane through the body's centre along the ledge
        // decides which way he turns to come square.
        if (planedistance(box.corners[6], centre, n) > planedistance(box.corners[4], centre, n))
            angle = -angle;
        turnhero(hero, angle, tick);
        box.computecorners();
        // Follows the turn, because turning moves the hands and the shift has to start from their
        // new places.
        hero.position = hero.position + handsontoline(hero, box, ledge.edgepoints[0], ledge.edgepoints[1]);
        hero.refreshrootpose(tick);
        setcollvolumespos(hero, hero.position + hero.centreoffset);
    }
    keepwalldistance(frame);
    if (current != HA_HANG && current != HA_HANG_SWING)
        return;
    if (!platform::keydown(platform::key_up) || !platform::keydown(platform::key_d))
        return;
    // The squat box on top of the ledge, its corners on the ground there.
    box.computecorners();
    // The room for the squatting body is tested first and then the ground under it; if either
    // fails he keeps hanging.
    const CBox squatbox = pullupbox(hero);
    if (!pulluproomfree(scene, nodes, squatbox))
        return;
    const std::array<CVector3f, 3>& b = squatbox.axes;
    // The triangles collected last were those around the hanging body, so the region about the
    // squat box is collected before the downward probes run.
    hero.buildenlargedbox((b[0] + b[1] + b[2]) * 2.0f, squatbox.centre);
    collectcollbboxtris(scene, hero, nodes);
    const auto down = [&](const CVector3f& from, const CVector3f& along) { return segmentprobe(frame, from, along); };
    if (!pullupstands(squatbox, down))
        return;
    hero.flags[CAnimModel::flag_onledge] = 0;
    // The whole body climbs, in step or not; the rules do not run during the climb, so the
    // motion data stays.
    switchmotionnow(frame, HA_HANG_TOSQUOTED, posture_squatting, UpperSwitch::instep, false);
    switchupperbodynow(hero, HA_HANG_TOSQUOTED);
}
