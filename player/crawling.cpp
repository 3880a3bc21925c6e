// The crawling family: forward, backward and sideways crawls against the world, and the back
// crawl over a rim into a hang.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "anim/animmodel.h"
#include "geometry/collvolumes.h"
#include "geometry/contact.h"
#include "geometry/octreequery.h"
#include "platform/platform.h"
#include "player/airborne.h"
#include "player/climbing.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "scene/scene.h"

namespace {

constexpr float kEvenFloor = 0.25f;     // the two floor rays' fractions may differ by less
constexpr float kHeadOn = 0.70710677f;  // a face met within 45 degrees of head-on
constexpr float kThinnest = 1.0f;       // the reach box's least extent on any axis

bool between(std::int32_t m, std::int32_t lo, std::int32_t hi) { return m >= lo && m <= hi; }

bool isbackcrawl(std::int32_t legs) { return between(legs, SQ_BC_RIGHTFOOT_CRAWL_START, SQ_BC_LEFTFOOT_CRAWL_STOP); }

void squat(CLocomotionFrame& frame) { switchmotionnow(frame, SQ_SQUOTED, posture_squatting); }

// The two top corners of the box face the crawl leads with.
void leadingcorners(std::int32_t legs, std::size_t& first, std::size_t& second)
{
    if (isbackcrawl(legs)) {
        first = 2;
        second = 1;
    } else if (between(legs, SQ_RIGHT_CRAWLSTRAFE_START, SQ_RIGHT_CRAWLSTRAFE_STOP)) {
        first = 6;
        second = 1;
    } else if (between(legs, SQ_LEFT_CRAWLSTRAFE_START, SQ_LEFT_CRAWLSTRAFE_STOP)) {
        first = 4;
        second = 2;
    } else {
        first = 4;
        second = 6;
    }
}

// The floor under the leading side after the move: the hero set one unit above it, or
// squatting where the frame began when it ends or is uneven there.
void crawlgroundtest(CLocomotionFrame& frame, CVector3f trial, const CVector3f& motion)
{
    CAnimModel& hero = frame.hero;
    trial = trial + motion;
    const CVector3f centre = trial + hero.centreoffset;
    CBox& box = hero.mainbox;
    box.centre = centre;
    box.computecorners();
    gathertriangles(frame, frame.scene.floorprobe, centre);
    std::size_t first = 0;
    std::size_t second = 0;
    leadingcorners(frame.legs, first, second);
    const CVector3f probe = frame.scene.floorprobe - box.axes[1];
    const CCollResult one = segmentprobe(frame, box.corners[first], probe);
    const CCollResult two = segmentprobe(frame, box.corners[second], probe);
    if (one.hit == 0 || two.hit == 0 || !(std::fabs(one.t - two.t) < kEvenFloor)) {
        switchwholebodynow(frame, SQ_SQUOTED, posture_squatting);
        return;
    }
    CVector3f floor = one.t <= two.t ? one.point : two.point;
    // Down a ramp or a step the leading side's floor is the lower one: set on it, his middle
    // sank into the floor still under him there, the contact correction pushed him back, and a
    // crawl backwards down the tunnel's ramp went on for ever on the spot. The floor under his
    // middle holds him up until he is over the slope.
    const CCollResult middle = segmentprobe(frame, box.centre + box.axes[1] * 0.5f, probe);
    if (middle.hit != 0 && middle.point.y > floor.y)
        floor = middle.point;
    trial.y = trial.y + contactrise(hero, floor, trial) + 1.0f;
    hero.position = trial;
}

// Turns the hero by `angle` from `start`, refits him and pushes him out of what he touches
// then.
void turnatstart(CLocomotionFrame& frame, const CVector3f& start, float angle)
{
    CAnimModel& hero = frame.hero;
    hero.position = start;
    turnhero(hero, angle, frame.tick);
    collgeomcorrect(frame.scene, hero, frame.nodes);
    setcollvolumespos(hero, hero.position + hero.centreoffset);
    hero.mainbox.computecorners();
}

// How far the ellipsoid reaches from its centre along the unit direction `d`; 0 when one of its
// axes has no length.
float ellipsoidreach(const CSphere& ellipsoid, const CVector3f& d)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        const float l = ellipsoid.semiaxislengths[i];
        if (!(l > 0.0f))
            return 0.0f;
        const float c = dot(d, ellipsoid.semiaxes[i]) / (l * l);
        sum += c * c;
    }
    return sum > 0.0f ? 1.0f / std::sqrt(sum) : 0.0f;
}

// The crawling pose holds his head and shoulders well ahead of the ellipsoid, which alone
// meets the world: the box round the points of his drawn skin (as last skinned) that lie
// beyond the ellipsoid's front along the unit horizontal `ahead`, from that front on, with
// the ellipsoid centred at `centre`, drawn out over the way `motion` takes them (a long frame
// must not carry them through a wall). False when no point lies out there (or he has no skin).
bool reachbeyondellipsoid(const CAnimModel& hero, const CVector3f& centre, const CVector3f& ahead,
                          const CVector3f& motion, CBox& box)
{
    const CVector3f up{0.0f, 1.0f, 0.0f};
    const std::array<CVector3f, 3> frame{cross(up, ahead), up, ahead};
    const float front = ellipsoidreach(hero.collsphere, ahead);
    std::array<float, 3> lo{}, hi{};
    bool any = false;
    for (const CToRenderVertData& vertex : hero.skinnedverts_vec) {
        const CVector3f p = vertex.position - hero.centreoffset;
        if (!(dot(p, ahead) > front))
            continue;
        for (std::size_t k = 0; k < 3; ++k) {
            const float v = dot(p, frame[k]);
            lo[k] = any ? std::min(lo[k], v) : v;
            hi[k] = any ? std::max(hi[k], v) : v;
        }
        any = true;
    }
    if (!any)
        return false;
    const float along = dot(motion, ahead);
    lo[2] = front;
    hi[2] += std::max(along, 0.0f);
    CVector3f middle = motion - ahead * along;
    for (std::size_t k = 0; k < 3; ++k) {
        const float size = std::max(hi[k] - lo[k], kThinnest);
        box.axes[k] = frame[k] * size;
        box.sizes[k] = size;
        middle = middle + frame[k] * (0.5f * (lo[k] + hi[k]));
    }
    box.centre = centre + middle;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return true;
}

// Whether the part of him beyond the ellipsoid, on its way by `motion` from `start`, would go
// into a face he crawls at within 45 degrees of head-on (the sweep's own head-on bound). Floors,
// ramps, ceilings and walls he slides along at a glancing angle stay the sweep's and the floor
// test's to judge.
bool reachaheadblocked(CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion,
                       const CVector3f& ahead)
{
    CAnimModel& hero = frame.hero;
    const CVector3f centre = start + hero.centreoffset;
    CBox reach;
    if (!reachbeyondellipsoid(hero, centre, ahead, motion, reach))
        return false;
    CVector3f extent;
    for (const CVector3f& axis : reach.axes)
        extent = extent + axis * 0.5f;
    gathertriangles(frame, reach.centre - centre + extent, centre);
    for (const CAnimModel::CCollBBoxTri& record : hero.collbboxtris_vec) {
        const CModelEx& object = collbboxtrimodel(frame.scene, record);
        const CTriangle& tri = object.model.trifaces_vec[record.tri_index];
        if (dot(tri.plane.unitnormal(), ahead) > -kHeadOn)
            continue;
        if (!triangleoutsidevolume(reach, object, static_cast<std::int32_t>(record.tri_index), 0.0f))
            return true;
    }
    return false;
}

}  // namespace

bool backcrawlledgecatch(CLocomotionFrame& frame, const CVector3f& start, const CVector3f& motion)
{
    CAnimModel& hero = frame.hero;
    CBox& box = hero.mainbox;
    box.computecorners();
    const CVector3f w = unit(box.corners[3] - box.corners[0]);
    gathertriangles(frame, (motion + frame.scene.downvector) * 4.0f, start + hero.centreoffset);
    // The turns refit the box; the candidates are those gathered here.
    for (const CGatheredLedge& ledge : gatheredledges(frame)) {
        const CVector3f& A = ledge.A;
        const CVector3f& B = ledge.B;
        if (!backcrawlreaches(box, w, A, B))
            continue;
        const CVector3f e = unit(B - A);
        const CVector3f k0 = box.corners[0];
        const CVector3f k3 = box.corners[3];
        const std::int32_t edge = ledgeedgeindex(*ledge.object, ledge.triangle, ledge.a, ledge.b);
        if (edge < 0)
            continue;
        float angle = std::acos(std::min(std::fabs(dot(e, unit(k0 - k3))), 1.0f));
        const CVector3f n = unit(CVector3f{-e.z, 0.0f, e.x});
        const CVector3f centre = hero.position + hero.centreoffset;
        if (planedistance(k3, centre, n) > planedistance(k0, centre, n))
            angle = -angle;
        turnatstart(frame, start, angle);
        const CVector3f shift = backedgeontoledge(hero.position, box, A, B);
        if (!backcrawlroom(frame.scene, frame.nodes, box, shift))
            continue;
        hero.position = hero.position + shift;
        hero.edgehangdata = {ledge.objectindex, edge, static_cast<std::int32_t>(ledge.a),
                             static_cast<std::int32_t>(ledge.b), {A, B}};
        hero.flags[CAnimModel::flag_onledge] = 1;
        switchwholebodynow(frame, HA_SQ_TOHANG, posture_hanging, false);
        return true;
    }
    return false;
}

void crawling(CLocomotionFrame& frame)
{
    if (civilianinway(frame)) {
        squat(frame);
        return;
    }
    CAnimModel& hero = frame.hero;
    const CVector3f P = hero.position;
    CVector3f motion = hero.rootdisplacement;
    const CVector3f ahead = unit(CVector3f{motion.x, 0.0f, motion.z});
    const CVector3f up = unit(hero.collsphere.semiaxes[1]);
    const float ru = hero.collsphere.semiaxislengths[1];
    // His head must not go into the wall his ellipsoid stops short of: where it would, he
    // stops where he is.
    const auto headclear = [&](const CVector3f& move) {
        return !(lengthsq(ahead) > 0.5f) || !reachaheadblocked(frame, P, move, ahead);
    };
    int retries = 0;
    for (;;) {
        const std::int32_t kind = groundpasses(frame, P, motion, retries);
        if (kind == CCollResult::kind_none)
            break;
        const CCollResult& hit = frame.hitrecord;
        if (kind != CCollResult::kind_face) {
            // Touched at the bottom of the body: the crawl goes over it.
            if (ru - planedistance(hit.point, P + hero.centreoffset, up * -1.0f) <= 0.0f)
                break;
            squat(frame);
            return;
        }
        const bool floor = dot(hitnormal(frame), frame.scene.downvector) <= kFloorCos;
        if (contactrise(hero, hit.point, P) > kStepRise || !floor) {
            const CVector3f stop = motion * hit.t - unit(motion);
            if (headclear(stop))
                hero.position = P + stop;
            squat(frame);
            return;
        }
        slidealonghitface(frame, motion);
        if (++retries > kMaxRetries)
            return;
    }
    if (isbackcrawl(frame.legs) && platform::keydown(platform::key_d) && platform::keydown(platform::key_down) &&
        backcrawlledgecatch(frame, P, motion))
        return;
    if (!headclear(motion)) {
        squat(frame);
        return;
    }
    crawlgroundtest(frame, P, motion);
}
