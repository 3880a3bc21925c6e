// The hold words: a wall D climbs, a rim D hangs from, the room the pull-up needs on top, the
// hang down from a rim at his feet, and the words while he hangs or climbs.
#include "player/movehintworld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "anim/animotions.h"
#include "player/airbornephysics.h"
#include "player/ledgegeometry.h"
#include "player/usekey.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// How far before his middle the climb and hang hints look for a wall or a rim (a walk up to it
// is hinted beyond the grab's reach).
constexpr float climbhintreach = 60.0f;
// The hang-down hint looks for a rim of the top he stands on this near him.
constexpr float hangdownreach = 70.0f;
// A rim within 45 degrees of straight ahead of him lies "ahead" (the words name it first).
constexpr float hangdownsquare = 0.7f;
// At most this many short taps aside are counted towards where the climb goes on.
constexpr int climbtapsaside = 2;

CBox movedbox(const CBox& box, const CVector3f& by);

// How far off a wall or a rim D takes hold of it, from his middle: the climb grab's probe runs
// from his box's back (some 30 past his middle; it takes a rim a unit or so farther). A walk
// into the face stops him nearer; a stride off it he springs up and comes down empty-handed.
float catchreach(const CAnimModel& hero)
{
    return length(climbgrabprobe(hero)) - 0.5f * length(hero.mainbox.axes[2]);
}

// `box` turned by `angle` about its middle as the heading turns.
CBox turnedbox(const CBox& box, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const auto turned = [&](const CVector3f& v) { return CVector3f{v.x * c + v.z * s, v.y, v.z * c - v.x * s}; };
    CBox out = box;
    for (CVector3f& axis : out.axes)
        axis = turned(axis);
    out.computecorners();
    return out;
}

// The movement's segment probe over the faces near him, as the catch questions take it: of
// climbable faces only for the climb grab.
auto probeof(const HintWorld& w, bool climbableonly)
{
    return [&w, climbableonly](const CVector3f& from, const CVector3f& along) {
        return nearestcrossing(w, from, along, climbableonly);
    };
}

// The way square into the climbable face his way meets within the hint's reach, on the ground
// plan and pointing away from him; none with no such face before him.
std::optional<CVector3f> squareintoclimbable(const HintWorld& w, const CBox& box, const CVector3f& forward)
{
    const CCollResult ahead = nearestcrossing(w, box.centre, forward * climbhintreach, true);
    if (ahead.hit == 0)
        return std::nullopt;
    const CVector3f n = hitnormal(w.scene, ahead);
    CVector3f square{n.x, 0.0f, n.z};
    if (lengthsq(square) <= 0.0f)
        return std::nullopt;
    square = unit(square);
    return dot(square, forward) < 0.0f ? square * -1.0f : square;
}

// How far the grab's probes reach past where he stands once a walk up to the wall brings him
// within the hint's reach of it.
float walkupreach(const CAnimModel& hero) { return std::max(0.0f, climbhintreach - catchreach(hero)); }

// Whether Up with D climbs on from his box at `box`, `probe` the climb's probe along it: the
// climb's own hold on an even wall, asked of the box a frame of the up-climb raises. Where it
// does not hold (his body reaching past the wall's end), Up with D leaves him where he hangs.
bool upclimbholds(const CAnimModel& hero, const HintWorld& w, const CBox& box, const CVector3f& probe)
{
    CCollResult first;
    return climbwallholds(movedbox(box, {0.0f, longestframe(hero, HA_UC_RIGHTFOOT_START, 1), 0.0f}), probe,
                          probeof(w, true), first);
}

// Whether, once D has taken hold of the wall from `box` and turned him square to it (`square`
// the way into it; none: as he faces), Up with D climbs it.
bool climbsafterhold(const CAnimModel& hero, const HintWorld& w, const CBox& box, const CVector3f& probe,
                     const std::optional<CVector3f>& square)
{
    if (!square)
        return upclimbholds(hero, w, box, probe);
    const CVector3f forward = unit(box.axes[2]);
    const float by = std::atan2(square->x, square->z) - std::atan2(forward.x, forward.z);
    return upclimbholds(hero, w, turnedbox(box, by), *square * length(probe));
}

// Where D takes hold of the wall but the climb would not go on (the wall's end beside him): the
// fewest short taps aside (above 0 to his left) onto floor from which D takes hold and the climb
// then goes on; 0 for none.
int climbtapsfrom(const CAnimModel& hero, const HintWorld& w, const CBox& box, const CVector3f& probe,
                  const std::optional<CVector3f>& square)
{
    const auto climbable = probeof(w, true);
    for (int taps = 1; taps <= climbtapsaside; ++taps)
        for (const int side : {1, -1}) {
            const float aside = static_cast<float>(side * taps) * sidetap(hero);
            if (!floorastep(hero, w, aside))
                continue;
            const CBox moved = movedbox(box, flatleft(hero) * aside);
            float angle = 0.0f;
            if (wallgrabturn(moved, probe, climbable, angle) && climbsafterhold(hero, w, moved, probe, square))
                return side * taps;
        }
    return 0;
}

// Whether the pull-up finds room on a top in the squat box `squat`: free of faces and living
// civilians, its four bottom corners on ground of one object (the pull-up's own questions).
bool pullupfits(const HintWorld& w, const CBox& squat)
{
    // The footing first: it reads a few lines, the room every face round the box.
    return pullupstands(squat, probeof(w, false)) && pulluproomfree(w.scene, w.near.nodes, squat);
}

// Where a walk straight on stops him, ahead of where he stands, the hint's reach at most: his
// ellipsoid's front at the first face above a step, met at his knee or his middle.
float walkstopahead(const CAnimModel& hero, const HintWorld& w)
{
    const float front = length(hero.collsphere.semiaxes[2]);
    float walk = climbhintreach;
    for (const float height : {feetof(hero) + blockedrise, hero.position.y + hero.centreoffset.y}) {
        const CVector3f from{hero.position.x, height, hero.position.z};
        const CCollResult stop = nearestcrossing(w, from, flatforward(hero) * (climbhintreach + front), false);
        if (stop.hit != 0)
            walk = std::min(walk, std::max(0.0f, stop.t * (climbhintreach + front) - front));
    }
    return walk;
}

// One rim D might catch, as it stands to him: how far off it he stands on the ground plan, and
// whether the catch takes it as he faces, else the way a turn brings it (above 0 to his left).
struct RimHold {
    float distance = 0.0f;
    bool takes = false;
    float turn = 0.0f;
};

// The rim a-b as the hang hint reads it, `walk` how far on a walk takes him: within the hint's
// reach before him, his hands over it as the jump brings them to its height (the catch's own
// test), and, out of the catch's reach, a walk up that brings him within it; then nothing over
// his head on the way up, room on top for the pull-up and room to hang. None where any fails.
std::optional<RimHold> rimhold(const CAnimModel& hero, const HintWorld& w, float walk, const CVector3f& a,
                               const CVector3f& b)
{
    const CVector3f p = nearestonrim(hero.position, a, b);
    const CVector3f to{p.x - hero.position.x, 0.0f, p.z - hero.position.z};
    const float distance = length(to);
    if (distance > climbhintreach || dot(to, unit(hero.mainbox.axes[2])) < 0.5f * distance)
        return std::nullopt;
    // His box as the jump brings its hands (its top front edge) to the rim's height.
    const float top = boxextent(hero.mainbox).second.y;
    CBox hands = hero.mainbox;
    hands.centre.y += std::max(a.y, b.y) - top;
    hands.computecorners();
    float d4 = 0.0f, d6 = 0.0f, c = 0.0f;
    const bool takes = hangcatchtakes(hands, a, b, d4, c);
    if (!takes && !handsoverledge(hands, a, b, d4, d6))
        return std::nullopt;
    const CVector3f head{hero.position.x, top, hero.position.z};
    const CVector3f overrim{0.0f, std::max(a.y, b.y) + 10.0f, 0.0f};
    // Out of the catch's reach from here, a walk up must bring him within it, and the jump from
    // where the walk stops must rise clear (a face set back under the rim stops him under it).
    if (takes && distance > catchreach(hero)) {
        const CVector3f there = head + flatforward(hero) * walk;
        if (walk < distance - catchreach(hero) || wayblocked(w, there, CVector3f{there.x, overrim.y, there.z}))
            return std::nullopt;
    }
    if (wayblocked(w, head, CVector3f{head.x, overrim.y, head.z}) || !pullupfitsat(w, hero.position, p, a, b))
        return std::nullopt;
    if (!hangroomfree(w.scene, w.near.nodes, hands, ledgeturn(hero, hands, a, b, ledgehandscos(hands, a, b))))
        return std::nullopt;
    return RimHold{distance, takes, takes ? 0.0f : dot(unit(to), unit(hero.mainbox.axes[0]))};
}

// `box` and `at` moved by `by`.
CBox movedbox(const CBox& box, const CVector3f& by)
{
    CBox out = box;
    out.centre = out.centre + by;
    out.computecorners();
    return out;
}

// What the back crawl straight back finds at a rim: it catches it; his back edge lies beyond the
// rim's line already (crawling back takes him off it); it reaches the rim but finds no room to
// hang beyond it; or it takes nothing.
enum class BackCrawl { catches, past, roomless, misses };

// The back crawl straight back from `at` with the crawl's box `box` at the rim a-b: the box
// crawled back till its back edge lies well within the crawl's reach of the rim's line, then the
// crawl's own questions (parallel, both back corners over it, room to hang beyond it).
BackCrawl backcrawlat(const HintWorld& w, const CBox& box, const CVector3f& at, const CVector3f& a, const CVector3f& b)
{
    const CVector3f back = unit(CVector3f{-box.axes[2].x, 0.0f, -box.axes[2].z});
    const CVector3f middle = (box.corners[0] + box.corners[3]) * 0.5f;
    const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
    CVector3f out{-along.z, 0.0f, along.x};
    if (dot(out, CVector3f{a.x - box.centre.x, 0.0f, a.z - box.centre.z}) < 0.0f)
        out = out * -1.0f;
    const float gap = dot(CVector3f{a.x - middle.x, 0.0f, a.z - middle.z}, out);
    const float square = dot(back, out);
    if (gap < 0.0f)
        return BackCrawl::past;
    if (square <= 0.0f)
        return BackCrawl::misses;
    // A crawl step takes his back edge well within the reach: half way in.
    const CVector3f crawl = back * (std::max(0.0f, gap - 0.5f * std::sqrt(kBackReachSq)) / square);
    const CBox there = movedbox(box, crawl);
    if (!backcrawlreaches(there, a, b))
        return BackCrawl::misses;
    return backcrawlroom(w.scene, w.near.nodes, there, backedgeontoledge(at + crawl, there, a, b)) ? BackCrawl::catches
                                                                                                  : BackCrawl::roomless;
}

// Where he would squat on the floor he stands on, and his crawling box there as he faces.
struct Squat {
    CVector3f pelvis;
    CBox box;
};

// A rim the back crawl lowers him over, as it lies from him: too near, a step away first; with
// `behind`, the crawl takes it as he faces; where it lies round him (within 45 degrees of ahead
// or of behind, else to his left or right).
struct HangDownRim {
    bool tooclose = false, behind = false;
    bool ahead = false, backward = false, leftside = false;
};

// What a rim of his top is to the hang-down: one the back crawl takes (`rim`); or, `toolow`, one it
// reaches with his back to it but finds no room to hang beyond, the ground nearer below the rim
// than the hanging body reaches (asked only with `asktoolow`).
struct HangDownFind {
    std::optional<HangDownRim> rim;
    bool toolow = false;
};

// Whether the ground lies nearer below the rim at `p` than the hanging body reaches: the keys
// then lower him nowhere.
bool groundunderrim(const CAnimModel& hero, const HintWorld& w, const CVector3f& p)
{
    const CVector3f out = unit(CVector3f{p.x - hero.position.x, 0.0f, p.z - hero.position.z});
    const CVector3f beyond = p + out * kBeyondLedge;
    return wayblocked(w, beyond, beyond - CVector3f{0.0f, kRoomHeight - kRoomAbove, 0.0f});
}

// The level rim a-b within the hang-down's reach as the back crawl takes it: asked of his
// crawling box turned with his back square to the rim where he stands, and, for `behind`, of his
// crawling box as he faces. With his back edge past the rim already, a step away then the crawl.
HangDownFind hangdownat(const CAnimModel& hero, const HintWorld& w, const Squat& squat, const CVector3f& a,
                        const CVector3f& b, bool asktoolow)
{
    if (std::fabs(a.y - b.y) > 1.0f)
        return {};
    const CVector3f p = nearestonrim(hero.position, a, b);
    const float distancesq = flatdistancesq(p, hero.position);
    if (distancesq > hangdownreach * hangdownreach || distancesq <= 0.0f)
        return {};
    // His back turned square to the rim, where he stands.
    const float yaw = std::atan2(hero.position.x - p.x, hero.position.z - p.z);
    const CBox turned = postureboxat(hero, posture_squatting, yaw, squat.pelvis);
    HangDownRim rim;
    const BackCrawl crawl = backcrawlat(w, turned, squat.pelvis, a, b);
    if (crawl == BackCrawl::past) {
        // Too near: a step away, then the crawl, would take it.
        const CVector3f away = unit(CVector3f{hero.position.x - p.x, 0.0f, hero.position.z - p.z});
        const float step = 0.5f * length(turned.axes[2]) + std::sqrt(kBackReachSq);
        if (backcrawlat(w, movedbox(turned, away * step), squat.pelvis + away * step, a, b) != BackCrawl::catches)
            return {};
        rim.tooclose = true;
    } else if (crawl != BackCrawl::catches) {
        // His back to it, the crawl reaches it but finds no room to hang beyond.
        const bool toolow = asktoolow && backcrawlat(w, squat.box, squat.pelvis, a, b) == BackCrawl::roomless &&
                            groundunderrim(hero, w, p);
        return {std::nullopt, toolow};
    }
    rim.behind = !rim.tooclose && backcrawlat(w, squat.box, squat.pelvis, a, b) == BackCrawl::catches;
    const CVector3f to{p.x - hero.position.x, 0.0f, p.z - hero.position.z};
    const float facing = dot(to, flatforward(hero));
    rim.ahead = facing > hangdownsquare * std::sqrt(distancesq);
    rim.backward = facing < -hangdownsquare * std::sqrt(distancesq);
    rim.leftside = dot(to, flatleft(hero)) > 0.0f;
    return {.rim = rim};
}

// The keys that lower him over `rim`. The crawl goes straight back: with the rim not behind him,
// square to his back, he must turn first, and the words name the way that brings his back to
// it ("back to the edge" alone reads as "go back to it"); squatting with his back to it, only
// the last two keys are left to say. Nearer, the crawl back goes over the rim before the hands
// can take it, and a walk stops him right at the edge, where the jump's words say only that it
// hurts: each step is named by its keys, and S is held through the rest, since let go he
// stands up and lowers himself nowhere.
const char* hangdownwords(const CAnimModel& hero, const HangDownRim& rim)
{
    if (rim.tooclose) {
        if (rim.ahead)
            return "edge: a fall that hurts; tap Shift+Down, then turn round to hang down";
        if (rim.backward)
            return "tap Shift+Up, then hold S, then Down, then D: hang down";
        return rim.leftside ? "tap Shift+Right, then turn your back to the edge to hang down"
                            : "tap Shift+Left, then turn your back to the edge to hang down";
    }
    if (!rim.behind) {
        if (rim.ahead)
            return "turn round till your back is to the edge, then hold S, Down, D";
        return rim.leftside ? "turn right till your back is to the edge, then hold S, Down, D"
                            : "turn left till your back is to the edge, then hold S, Down, D";
    }
    return hero.posture == posture_squatting ? "keep S held, hold Down, then D too: hang down"
                                             : "hold S, then Down, then D: hang down";
}

// The words on a climbable wall he holds: Up with D where the climb goes on from here. By the
// wall's end, where it does not, the short taps of a climb aside (Shift with Left or Right, D
// held) that bring him where it does, the first frame of the climb aside held by the wall (else
// it does not move him); none where no few taps do.
bool climbwallwords(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    const CBox& box = hero.mainbox;
    const CVector3f probe = climbgrabprobe(hero);
    if (upclimbholds(hero, w, box, probe))
        return say(out, "keep D held, Up+D: climb");
    const CVector3f left = flatleft(hero);
    const float first = longestframe(hero, HA_LEFT_CLIMBMOVE_START, 0);
    const float tap = taplength(hero, HA_LEFT_CLIMBMOVE_START, HA_LEFT_CLIMBMOVE_STOP, 0);
    for (int taps = 1; taps <= climbtapsaside; ++taps)
        for (const float side : {1.0f, -1.0f}) {
            CCollResult met;
            if (!climbwallholds(movedbox(box, left * (side * first)), probe, probeof(w, true), met) ||
                !upclimbholds(hero, w, movedbox(box, left * (side * tap * static_cast<float>(taps))), probe))
                continue;
            tapsthen(out, side > 0.0f ? "Shift+Left+D" : "Shift+Right+D", taps, "Up+D");
            out.insert(0, "keep D held, ");
            return true;
        }
    return false;
}

} // namespace

// The heights over his feet between which the catch of a hang jump straight up takes a rim: his
// hands (the top front corner the catch measures from, corner 4 of the box the pose fit gives
// the hanging posture where he stands) rise along the jump's arc frame by frame, and each
// frame's catch takes a rim as far from them as that frame's step.
HangBand hangjumpband(const CAnimModel& hero)
{
    HangBand band;
    if (hero.animposehelpers.size() <= static_cast<std::size_t>(posture_hanging))
        return band;
    const float hands = postureboxat(hero, posture_hanging, hero.globalrot.angle, hero.position).corners[4].y -
                        feetof(hero);
    band.lowest = band.highest = hands;
    const JumpArc arc = jumparc(hero, HA_UP_HANGJUMP);
    if (!arc.valid || !(arc.step > 0.0f))
        return band;
    // Up to the frame that would take him back down past the take-off, where he lands.
    float before = 0.0f;
    for (int frame = 1; frame < 1000; ++frame) {
        const float height = archeight(arc, static_cast<float>(frame) * arc.step);
        if (height < 0.0f)
            break;
        const float step = std::fabs(height - before);
        band.lowest = std::min(band.lowest, hands + before - step);
        band.highest = std::max(band.highest, hands + before + step);
        before = height;
    }
    return band;
}

// A climbable wall D would take hold of from where he stands and Up with D then climbs: the
// climb grab's own question, its four probes from his box's back asked of the faces near him,
// and the climb's own hold on the wall from there. Facing it askew, the far side's probes fall
// short and D only springs him up; then `turn` says which way a turn would take it. By the
// wall's end, where D takes nothing or takes hold where the climb does not go on, `tapsaside`
// the taps aside that bring him where it does.
HoldBefore climbablebefore(const CAnimModel& hero, const HintWorld& w)
{
    const CBox& box = hero.mainbox;
    const CVector3f forward = unit(box.axes[2]);
    const CVector3f probe = climbgrabprobe(hero);
    const auto climbable = probeof(w, true);
    // The climbable face before him, and how far round he faces from square to it.
    const std::optional<CVector3f> square = squareintoclimbable(w, box, forward);
    float angle = 0.0f;
    if (wallgrabturn(box, probe, climbable, angle)) {
        if (climbsafterhold(hero, w, box, probe, square))
            return {.away = 0.0f};
        const int taps = climbtapsfrom(hero, w, box, probe, square);
        if (taps == 0)
            return {};
        return {.away = 0.0f, .tapsaside = taps};
    }
    if (!square)
        return {};
    const float off = dot(*square, unit(box.axes[0]));
    // Within a few degrees of square the probes fall short only at the edge of their reach, and
    // a step in takes hold: a turn named there would swap sides with every nudge of the mouse.
    // A walk up to it is named only where it brings him nearer: stopped against the wall, it
    // takes him no nearer.
    if (std::fabs(off) < squaretolerance) {
        const CCollResult stop = nearestcrossing(w, box.centre, forward * climbhintreach, false);
        const bool walks = stop.hit == 0 || stop.t * climbhintreach > catchreach(hero);
        const CVector3f walkedup = probe + forward * walkupreach(hero);
        if (walks && wallgrabturn(box, walkedup, climbable, angle) && climbsafterhold(hero, w, box, walkedup, square))
            return {.away = catchreach(hero) + 1.0f};
        // Up against the wall by its end, where D takes nothing: the taps along it that do.
        const int taps = walks ? 0 : climbtapsfrom(hero, w, box, probe, square);
        if (taps == 0)
            return {};
        return {.away = 0.0f, .tapsaside = taps};
    }
    // Turned square to it where he stands (and walked up), would the probes meet it, and the
    // climb go on from there?
    const float by = std::atan2(square->x, square->z) - std::atan2(forward.x, forward.z);
    const CBox squared = turnedbox(box, by);
    const CVector3f squaredprobe = *square * length(probe) + *square * walkupreach(hero);
    if (!wallgrabturn(squared, squaredprobe, climbable, angle) ||
        !upclimbholds(hero, w, squared, squaredprobe))
        return {};
    return {std::nullopt, off};
}

// The point of the rim a-b nearest him on the ground plan, at the rim's height.
CVector3f nearestonrim(const CVector3f& at, const CVector3f& a, const CVector3f& b)
{
    const CVector3f ab{b.x - a.x, 0.0f, b.z - a.z}, ah{at.x - a.x, 0.0f, at.z - a.z};
    const float len = lengthsq(ab);
    const float t = len > 0.0f ? std::clamp(dot(ah, ab) / len, 0.0f, 1.0f) : 0.0f;
    return a + (b - a) * t;
}

// Whether the pull-up would find room on the top behind the rim a-b, his hands at `p` coming
// from `from`: the pull-up's own question of its squat box laid there (no face over the top up to
// a squat's height nor across his width, no civilian, one floor under it), or it leaves him
// hanging.
bool pullupfitsat(const HintWorld& w, const CVector3f& from, const CVector3f& p, const CVector3f& a,
                  const CVector3f& b)
{
    const CAnimModel& hero = w.scene.hero;
    CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
    CVector3f inward{p.x - from.x, 0.0f, p.z - from.z};
    inward = lengthsq(inward) > 0.0f ? unit(inward) : CVector3f{-along.z, 0.0f, along.x};
    // His across axis runs from hand corner 6 to corner 4, on the side of his way in that his
    // own box's does.
    const CVector3f f = hero.mainbox.axes[2], x = hero.mainbox.axes[0];
    const CVector3f side{inward.z, 0.0f, -inward.x};
    if ((f.z * x.x - f.x * x.z > 0.0f) != (dot(along, side) > 0.0f))
        along = along * -1.0f;
    const CVector3f corner6 = p - along * (0.5f * length(hero.mainbox.axes[0]));
    return pullupfits(w, pullupboxat(hero, corner6, along, {0.0f, 1.0f, 0.0f}, inward));
}

// Whether he has room to stand on the top behind the rim a-b where he meets it at `p`: nothing
// over the top there up to a body's height, nor across his width (a higher face rising from
// the top beside him, a face low over it). Hanging from that very rim, the pull-up's own question.
bool roomontop(const HintWorld& w, const CVector3f& from, const CVector3f& p, const CVector3f& a,
               const CVector3f& b)
{
    const CAnimModel& hero = w.scene.hero;
    if (hero.posture == posture_hanging && hero.flags[CAnimModel::flag_onledge] != 0 &&
        hero.edgehangdata.edgepoints[0] == a && hero.edgehangdata.edgepoints[1] == b) {
        // Come round a corner onto it, his body not yet turned along it nor his hands on it (in
        // the frame he comes round, his box still hangs at the rim he left): the hang turns him
        // and brings his hands onto it before the pull-up is asked, of the box laid where his
        // hands then hold it.
        CBox hands = hero.mainbox;
        hands.computecorners();
        const CVector3f& c6 = hands.corners[6];
        if (!handsalongledge(hands, a, b) || lengthsq(nearestonrim(c6, a, b) - c6) > kLedgeReach * kLedgeReach)
            return pullupfitsat(w, from, p, a, b);
        return pullupfits(w, pullupbox(hero));
    }
    const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
    CVector3f inward{p.x - from.x, 0.0f, p.z - from.z};
    inward = lengthsq(inward) > 0.0f ? unit(inward) : CVector3f{-along.z, 0.0f, along.x};
    const CVector3f on = p + inward * roominward;
    if (wayblocked(w, on + CVector3f{0.0f, 5.0f, 0.0f}, on + CVector3f{0.0f, hanghintclear, 0.0f}))
        return false;
    for (const float up : {20.0f, 90.0f}) {
        const CVector3f mid = on + CVector3f{0.0f, up, 0.0f};
        if (wayblocked(w, mid - along * roomhalfwidth, mid + along * roomhalfwidth))
            return false;
    }
    return true;
}

// Whether `rim` is one to ask of those near him: between the heights `lowest` and `highest`, of a
// model that comes within `reach` of him on the ground plan (whole models out of reach are passed
// over).
bool rimwithin(const CAnimModel& hero, const CMoveHints::Rim& rim, float lowest, float highest, float reach)
{
    const CVector3f& a = rim.a;
    const CVector3f& b = rim.b;
    if (std::min(a.y, b.y) < lowest || std::max(a.y, b.y) > highest)
        return false;
    const CVector3f& lo = rim.modello;
    const CVector3f& hi = rim.modelhi;
    return !(hero.position.x < lo.x - reach || hero.position.x > hi.x + reach || hero.position.z < lo.z - reach ||
             hero.position.z > hi.z + reach || hi.y < lowest || lo.y > highest);
}

// A rim D would catch from where he stands: a hangable edge within a step before him that the
// hang jump's catch takes when his hands rise to it (both hands over it: where two ledges meet
// in one straight rim, a jump under the seam takes hold of neither; room to hang there), within
// the jump's reach, with room on top for the pull-up and nothing over his head on the way up;
// `away` the nearest such. The catch also wants his hands along the rim: facing it askew (into
// an inner corner, say) he catches nothing, and `turn` says a turn would take the first such rim.
HoldBefore hangablebefore(const CAnimModel& hero, const HintWorld& w)
{
    const float feet = feetof(hero);
    const auto [lowest, highest] = hangjumpband(hero);
    const float walk = walkstopahead(hero, w);
    float away = std::numeric_limits<float>::max();
    float turn = 0.0f;
    for (const CMoveHints::Rim& rim : w.near.rims) {
        if (!rimwithin(hero, rim, feet + lowest, feet + highest, climbhintreach))
            continue;
        const std::optional<RimHold> hold = rimhold(hero, w, walk, rim.a, rim.b);
        if (!hold)
            continue;
        if (hold->takes)
            away = std::min(away, hold->distance);
        else if (turn == 0.0f)
            turn = hold->turn;
    }
    if (away <= climbhintreach)
        return {.away = away, .turn = turn};
    return {std::nullopt, turn};
}

// The words that turn him square to a wall, ledge or face (`turn` above nought: towards his
// left) before the key that then takes it.
void squareup(float turn, const char* what, const char* then, std::string& out)
{
    out.assign(turn > 0.0f ? "turn left" : "turn right").append(" till square to the ").append(what).append(", ");
    out.append(then);
}

// The words for a rim of the top he stands or squats on that the back crawl would lower him
// over into a hang: S, then Down to crawl back to it, then D with them, whence the drop is
// shorter than a jump down from the top, which may hurt. Where the crawl reaches a rim but the
// ground lies too near below it to hang, the words say so, and whether his front jump hurts.
HangDown hangdownbeside(const CAnimModel& hero, const HintWorld& w)
{
    if ((hero.posture != posture_standing && hero.posture != posture_squatting) ||
        hero.animposehelpers.size() <= static_cast<std::size_t>(posture_squatting))
        return {};
    const float feet = feetof(hero);
    // Where his pelvis comes to squatting on the floor he stands on: standing it is higher.
    const CVector3f pelvis{hero.position.x, feet - hero.animposehelpers[posture_squatting].points[1].y,
                           hero.position.z};
    const Squat squat{pelvis, postureboxat(hero, posture_squatting, hero.globalrot.angle, pelvis)};
    bool toolow = false;
    for (const CMoveHints::Rim& rim : w.near.rims) {
        if (!rimwithin(hero, rim, feet - 5.0f, feet + 5.0f, hangdownreach))
            continue;
        const HangDownFind found = hangdownat(hero, w, squat, rim.a, rim.b, !toolow);
        if (found.rim)
            return {hangdownwords(hero, *found.rim), found.rim->ahead};
        toolow = toolow || found.toolow;
    }
    if (!toolow)
        return {};
    // Told he cannot lower himself, a player jumps down instead: where the jump hurts, say so.
    const bool hurts = hero.posture == posture_standing && frontjumphurts(hero, w);
    return {hurts ? "too low here to hang down; Up+Space: a fall that hurts" : "too low here to hang down"};
}

// The words while he hangs: from a ledge, the climb up where the top has room for the pull-up,
// else the way along it; on a climbable wall, the climb. He hangs or climbs only while D is held:
// let go between the catch and the climb, he drops, which reads as a jump that failed. A hang
// jump in flight, or the fall with his arms up after one, holds nothing: climb words then would
// make the fall read as the climb's.
bool hangingwords(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    if (hero.flags[CAnimModel::flag_onledge]) {
        const CVector3f& a = hero.edgehangdata.edgepoints[0];
        const CVector3f& b = hero.edgehangdata.edgepoints[1];
        if (!roomontop(w, hero.position, nearestonrim(hero.position, a, b), a, b))
            return say(out, "no room above: Shift+Left/Right+D moves along");
        return say(out, "keep D held, Up+D: climb up");
    }
    const std::int32_t legs = hero.legsmotion;
    if (legs == HA_FRONT_HANGJUMP || legs == HA_UP_HANGJUMP || legs == HA_FRONT_HANGLONGJUMP ||
        legs == HA_HANG_WHENFALLING)
        return false;
    return climbwallwords(hero, w, out);
}

// The words for a wall or rim D takes hold of, as `climbablebefore` or `hangablebefore` found it:
// `takes` where D takes it from here; by a climbable wall's end, the taps aside to where the climb
// goes on first; a stride off, the walk up to it first, since D alone would spring him up into
// nothing; short of one, the turn square to `what`. False with none.
bool holdwords(const CAnimModel& hero, const HoldBefore& hold, const char* takes, const char* what, std::string& out)
{
    if (hold.tapsaside != 0) {
        tapsthen(out, hold.tapsaside > 0 ? "Shift+Left" : "Shift+Right", std::abs(hold.tapsaside), "hold D");
        return true;
    }
    if (hold.away)
        return say(out, *hold.away <= catchreach(hero) ? takes : "walk up to the wall, then hold D");
    if (hold.turn == 0.0f)
        return false;
    squareup(hold.turn, what, "then hold D", out);
    return true;
}

} // namespace movehint
