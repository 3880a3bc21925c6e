// The hold words: a wall D climbs, a rim D hangs from (and the way along a face too high to it),
// the room the pull-up needs on top, and the words while he hangs or climbs. The hang down from a
// rim at his feet is in player/movehinthangdown.cpp.
#include "player/movehintworld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "anim/animotions.h"
#include "player/airbornephysics.h"
#include "player/ledgegeometry.h"
#include "player/locomotionframe.h"
#include "player/usekey.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// How far before his middle the climb and hang hints look for a wall or a rim (a walk up to it
// is hinted beyond the grab's reach).
constexpr float climbhintreach = 60.0f;
// Where a face too high for the jump stands before him, at most this many short taps along it to
// where D takes hold of a rim over it are counted.
constexpr int holdtaps = 4;
// Turned less than half this from square to a rim over such a face (radians), he is not sent to
// turn to it: a turn stopped as the words change runs on a frame or two, and a turn named within
// it would swap sides with every nudge of the mouse.
constexpr float holdspare = 0.1f;
// Farther round than this from square to a rim over it (60 degrees), he is not sent to turn to it.
constexpr float holdaskew = 0.5f;
// The hang jump up to a rim wants nothing over his head up to this far above the rim.
constexpr float overrimclear = 10.0f;
// The jump words' look for room on a top (`roomontop`): up from this far over the top, and across
// his width at these heights over it, his knees' and his chest's.
constexpr float roomoverfloor = 5.0f;
constexpr std::array<float, 2> roomacross{20.0f, 90.0f};
// At most this many short taps aside are counted towards where the climb goes on.
constexpr int climbtapsaside = 2;

// How far off a wall or a rim D takes hold of it, from his middle: the climb grab's probe runs
// from his box's back (some 30 past his middle; it takes a rim a unit or so farther). A walk
// into the face stops him nearer; a stride off it he springs up and comes down empty-handed.
float catchreach(const CAnimModel& hero)
{
    return length(climbgrabprobe(hero)) - 0.5f * length(hero.mainbox.axes[2]);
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
            const std::optional<CVector3f> end = tapsaside(hero, w, side > 0, taps);
            if (!end)
                continue;
            const CBox moved = movedbox(box, *end);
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

// Where a walk up along `way` from `from` (an offset from where he stands) stops him against a
// face within the hint's reach, as an offset from `from` on the ground plan: the walk's own move,
// to where its stop stands him. None where the walk goes on: nothing stops it, or a face met aslant
// slides him along it, and a player holding the walk is carried on past.
std::optional<CVector3f> walkupstop(const CAnimModel& hero, const HintWorld& w, const CVector3f& from,
                                    const CVector3f& way)
{
    const WalkMove walked = walkmove(hero, w, from, way, climbhintreach);
    if (walked.goes)
        return std::nullopt;
    return CVector3f{walked.end.x - from.x, 0.0f, walked.end.z - from.z};
}

// The frames of a hang jump straight up, as the catch sees them: his hands (the top front corner
// the catch measures from, corner 4 of the box the pose fit gives the hanging posture where he
// stands) `hands` over his feet, rising along the jump's arc; `frame(hands, at, step)` for each
// frame up to the one that would take him back down past the take-off, his hands `at` over where
// they stood at its start and `step` its move, till it answers true. Whether one did.
template <class Frame>
bool hangjumpframes(const CAnimModel& hero, const Frame& frame, float& hands)
{
    if (hero.animposehelpers.size() <= static_cast<std::size_t>(posture_hanging))
        return false;
    hands = postureboxat(hero, posture_hanging, hero.globalrot.angle, hero.position).corners[4].y - feetof(hero);
    const JumpArc arc = jumparc(hero, HA_UP_HANGJUMP);
    if (!arc.valid || !(arc.step > 0.0f))
        return false;
    float before = 0.0f;
    for (int f = 1; f < 1000; ++f) {
        const float height = archeight(arc, static_cast<float>(f) * arc.step);
        if (height < 0.0f)
            break;
        if (frame(hands, before, std::fabs(height - before)))
            return true;
        before = height;
    }
    return false;
}

// Whether the hang jump's catch takes a rim `rise` over his feet whose line his hands (corner 4)
// pass off on the ground plan by the square root of `acrosssq`: some frame of the jump's arc
// brings them within that frame's step of it (the catch's own reach). The square as the catch
// reads it from the rim's segment test, which rounds a hand on the rim's line a hair below
// nought: its root would be no number, and a walk up that stops his hands there would miss.
bool hangjumpreaches(const CAnimModel& hero, float rise, float acrosssq)
{
    float hands = 0.0f;
    return hangjumpframes(hero, [&](float from, float at, float step) {
        const float up = from + at - rise;
        return up * up + acrosssq <= step * step;
    }, hands);
}

// One rim D might catch, as it stands to him: how far off it he stands on the ground plan, and
// whether the catch takes it as he faces, else the way a turn brings it (above 0 to his left).
struct RimHold {
    float distance = 0.0f;
    bool takes = false;
    float turn = 0.0f;
    // The catch takes it from where he stands; else only once a walk up brings him nearer.
    bool fromhere = false;
};

// The rim a-b as the hang hint reads it, `walk` where a walk up stops him (`walkupstop`): within
// the hint's reach before him, his hands over it as the jump brings them to its height (the
// catch's own test), and, out of the catch's reach, a walk up that stops him within it; then nothing over
// his head on the way up, room on top for the pull-up and room to hang. None where any fails.
template <class Walk>
std::optional<RimHold> rimhold(const CAnimModel& hero, const HintWorld& w, const Walk& walk, const CVector3f& a,
                               const CVector3f& b, const CVector3f& by = {}, const CBox* turned = nullptr)
{
    const CBox& body = turned ? *turned : hero.mainbox;
    const CVector3f at = hero.position + by;
    const CVector3f p = nearestonrim(at, a, b);
    const CVector3f to{p.x - at.x, 0.0f, p.z - at.z};
    const float distance = length(to);
    if (distance > climbhintreach || dot(to, unit(body.axes[2])) < 0.5f * distance)
        return std::nullopt;
    // His box as the jump brings its hands (its top front edge) to the rim's height.
    const float top = boxextent(body).second.y;
    CBox hands = body;
    hands.centre = hands.centre + by;
    hands.centre.y += std::max(a.y, b.y) - top;
    hands.computecorners();
    float d4 = 0.0f, d6 = 0.0f, c = 0.0f;
    const bool takes = hangcatchtakes(hands, a, b, d4, c);
    if (!takes && !handsoverledge(hands, a, b, d4, d6))
        return std::nullopt;
    const float rise = std::max(a.y, b.y) - feetof(hero);
    // From here where some frame of the jump brings his hands within its step of the rim.
    const bool fromhere = takes && hangjumpreaches(hero, rise, d4);
    const CVector3f head{at.x, top, at.z};
    const CVector3f overrim{0.0f, std::max(a.y, b.y) + overrimclear, 0.0f};
    // Out of the catch's reach from here, the walk's own move up must bring his hands within it,
    // and the jump from where the walk stops must rise clear (a face set back under the rim stops
    // him under it).
    if (takes && !fromhere) {
        const std::optional<CVector3f> stop = walk();
        if (!stop)
            return std::nullopt;
        const CVector3f& on = *stop;
        const CVector3f there = head + on;
        float d4there = 0.0f, cthere = 0.0f;
        if (!hangcatchtakes(movedbox(hands, on), a, b, d4there, cthere) ||
            !hangjumpreaches(hero, rise, d4there) || wayblocked(w, there, CVector3f{there.x, overrim.y, there.z}))
            return std::nullopt;
    }
    if (wayblocked(w, head, CVector3f{head.x, overrim.y, head.z}) || !pullupfitsat(w, at, p, a, b))
        return std::nullopt;
    if (!hangroomfree(w.scene, w.near.nodes, hands, ledgeturn(hero, hands, a, b, ledgehandscos(hands, a, b))))
        return std::nullopt;
    return RimHold{distance, takes, takes ? 0.0f : dot(unit(to), unit(body.axes[0])), fromhere};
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

// What brings him from before a face too high for the jump to where D takes a rim over it: a
// short tap back first or none, then the short taps along the face (above 0 to his left), then a
// walk up to it first where D takes it only from nearer.
struct HoldAlong {
    bool back = false;
    int taps = 0;
    bool walkup = false;
};

// The fewest taps (from `fromtaps`) along the face before him, from where he stands or a tap
// back, each the walk's own move from where the last left him, after which the hang jump's catch
// takes a rim over it (as "hold D: hang" asks it), from where the taps leave him or once a walk up
// from there brings him nearer, his box as he faces or `turned`; none where no few taps do. The
// tap back is named only where no taps from here do: the words after it are those asked from
// where it left him, the same taps and walk up.
std::optional<HoldAlong> holdtapsalong(const CAnimModel& hero, const HintWorld& w, const CBox* turned, int fromtaps)
{
    const float feet = feetof(hero);
    const auto [lowest, highest] = hangjumpband(hero);
    const float tap = sidetap(hero);
    const CBox& body = turned ? *turned : hero.mainbox;
    const CVector3f left = unit(CVector3f{body.axes[0].x, 0.0f, body.axes[0].z});
    const CVector3f forward = unit(CVector3f{body.axes[2].x, 0.0f, body.axes[2].z});
    // Whether D takes a rim from `at`, or once a walk up to the face from there brings him nearer
    // (true).
    const auto holds = [&](const CVector3f& at) -> std::optional<bool> {
        const auto walk = [&] { return walkupstop(hero, w, at, forward); };
        return firstrim(hero, w, feet + lowest, feet + highest, climbhintreach + length(at),
                        [&](const CVector3f& a, const CVector3f& b) -> std::optional<bool> {
                            const std::optional<RimHold> hold = rimhold(hero, w, walk, a, b, at, turned);
                            if (!hold || !hold->takes)
                                return std::nullopt;
                            return !hold->fromhere;
                        });
    };
    for (const bool back : {false, true}) {
        CVector3f start{};
        if (back) {
            const WalkMove stepped = walkmove(hero, w, {}, forward * -1.0f, backtap(hero));
            if (!stepped.goes)
                break;
            start = stepped.end;
        }
        std::array<CVector3f, 2> at{start, start};
        std::array<bool, 2> goes{true, true};
        for (int taps = 0; taps <= holdtaps; ++taps)
            for (const int side : {0, 1}) {
                if (taps > 0 && goes[side]) {
                    const WalkMove step = walkmove(hero, w, at[side], left * (side == 0 ? 1.0f : -1.0f), tap);
                    goes[side] = step.goes;
                    at[side] = step.end;
                }
                if (taps < fromtaps && !back)
                    continue;
                if (!goes[side] || (taps == 0 && side == 1))
                    continue;
                if (const std::optional<bool> walkup = holds(at[side]))
                    return HoldAlong{back, side == 0 ? taps : -taps, *walkup};
            }
    }
    return std::nullopt;
}

// Turned from square to the face too high before him (into a corner, say), where no few taps
// along it as he faces bring him under a rim: the way to turn (above 0 to his left) square to the
// rim over it he is turned least from, if a few taps along it from square, as the rim lies, would
// bring his hands over it; 0 for none. Once square, the words are asked afresh as he faces.
float turnsquaretohold(const CAnimModel& hero, const HintWorld& w)
{
    const float feet = feetof(hero);
    const auto [lowest, highest] = hangjumpband(hero);
    const CVector3f forward = flatforward(hero);
    const float tap = sidetap(hero);
    const float reach = climbhintreach + static_cast<float>(holdtaps) * tap;
    float turn = 0.0f, nearest = 0.0f;
    for (const CMoveHints::Rim& rim : w.near.rims) {
        if (!rimwithin(hero, rim, feet + lowest, feet + highest, reach))
            continue;
        const CVector3f along = unit(CVector3f{rim.b.x - rim.a.x, 0.0f, rim.b.z - rim.a.z});
        CVector3f square{-along.z, 0.0f, along.x};
        if (dot(square, CVector3f{rim.a.x - hero.position.x, 0.0f, rim.a.z - hero.position.z}) < 0.0f)
            square = square * -1.0f;
        const float facing = dot(square, forward);
        const float left = dot(square, flatleft(hero));
        // Square to it within half the spare, no turn is named.
        if (facing < holdaskew || std::fabs(left) < std::sin(0.5f * holdspare) ||
            (turn != 0.0f && facing <= nearest))
            continue;
        const CBox turned = turnedbox(hero.mainbox, std::atan2(square.x, square.z) - std::atan2(forward.x, forward.z));
        const CVector3f side{square.z, 0.0f, -square.x};
        // From where he stands, or a tap back (under eaves, say), and a walk up again.
        for (const float back : {0.0f, backtap(hero)}) {
            for (int taps = -holdtaps; taps <= holdtaps && turn != left; ++taps) {
                const CVector3f by = side * (static_cast<float>(taps) * tap) - square * back;
                const auto walkup = [&] { return walkupstop(hero, w, by, square); };
                // His hands over it, square: the catch's reach is asked once he has turned.
                if (rimhold(hero, w, walkup, rim.a, rim.b, by, &turned)) {
                    turn = left;
                    nearest = facing;
                }
            }
        }
    }
    return turn;
}

// Whether the pull-up from the rim a-b he hangs from finds room on its top: the pull-up's own
// question of its squat box where his hands hold the rim. Come round a corner onto it, his body
// not yet turned along it nor his hands on it (in the frame he comes round, his box still hangs
// at the rim he left), the hang turns him and brings his hands onto it before the pull-up is
// asked: of the box laid there, as he would hang at `p` coming from `from`.
bool pullupfitsheld(const HintWorld& w, const CVector3f& from, const CVector3f& p, const CVector3f& a,
                    const CVector3f& b)
{
    const CAnimModel& hero = w.scene.hero;
    CBox hands = hero.mainbox;
    hands.computecorners();
    const CVector3f& c6 = hands.corners[6];
    if (!handsalongledge(hands, a, b) || lengthsq(nearestonrim(c6, a, b) - c6) > kLedgeReach * kLedgeReach)
        return pullupfitsat(w, from, p, a, b);
    return pullupfits(w, pullupbox(hero));
}

} // namespace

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

// `box` and `at` moved by `by`.
CBox movedbox(const CBox& box, const CVector3f& by)
{
    CBox out = box;
    out.centre = out.centre + by;
    out.computecorners();
    return out;
}

// The heights over his feet between which the catch of a hang jump straight up takes a rim: each
// frame's catch takes a rim as far from his hands as that frame's step.
HangBand hangjumpband(const CAnimModel& hero)
{
    HangBand band;
    hangjumpframes(hero, [&](float hands, float at, float step) {
        band.lowest = std::min(band.lowest, hands + at - step);
        band.highest = std::max(band.highest, hands + at + step);
        return false;
    }, band.lowest);
    band.highest = std::max(band.highest, band.lowest);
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
    // A walk up to it is named only where the walk's own move brings him nearer: stopped against
    // the wall, it takes him no nearer.
    if (std::fabs(off) < squaretolerance) {
        const std::optional<CVector3f> stop = walkupstop(hero, w, {}, flatforward(hero));
        const bool walks = !stop || lengthsq(*stop) > kWalkGoesNowhere * kWalkGoesNowhere;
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

// Whether he has room to stand on the top behind the rim a-b where a jump brings him over it at
// `p`: nothing over the top there up to a body's height, nor across his width (a higher face
// rising from the top beside him, a face low over it). The flight's landing asks no room of its
// own (it stands him on whatever top it meets), so this is the jump words' own look.
bool roomontop(const HintWorld& w, const CVector3f& from, const CVector3f& p, const CVector3f& a,
               const CVector3f& b)
{
    const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
    CVector3f inward{p.x - from.x, 0.0f, p.z - from.z};
    inward = lengthsq(inward) > 0.0f ? unit(inward) : CVector3f{-along.z, 0.0f, along.x};
    const CVector3f on = p + inward * roominward;
    if (wayblocked(w, on + CVector3f{0.0f, roomoverfloor, 0.0f}, on + CVector3f{0.0f, hanghintclear, 0.0f}))
        return false;
    for (const float up : roomacross) {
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
    // The walk's own move, asked only of a rim out of the catch's reach, once.
    std::optional<std::optional<CVector3f>> walked;
    const auto walk = [&] {
        if (!walked)
            walked = walkupstop(hero, w, {}, flatforward(hero));
        return *walked;
    };
    float away = std::numeric_limits<float>::max();
    float turn = 0.0f;
    for (const CMoveHints::Rim& rim : w.near.rims) {
        if (!rimwithin(hero, rim, feet + lowest, feet + highest, climbhintreach))
            continue;
        const std::optional<RimHold> hold = rimhold(hero, w, walk, rim.a, rim.b);
        if (!hold)
            continue;
        // From here, D takes it where he stands; else a walk up first.
        if (hold->takes)
            away = std::min(away, hold->fromhere ? 0.0f : std::max(hold->distance, catchreach(hero) + 1.0f));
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

// Before a face too high for the jump, where a rim over it lies a few taps along it: the taps
// (after a tap back, and before a walk up to it where D takes it only from nearer) that bring him
// where D takes hold, and then D; turned from square to it, the turn first. Empty with none.
const char* toohighholdwords(const CAnimModel& hero, const HintWorld& w)
{
    std::string& out = w.near.holdwords;
    if (const std::optional<HoldAlong> hold = holdtapsalong(hero, w, nullptr, 1)) {
        out.assign("too high here: ");
        if (hold->back)
            out.append("tap Shift+Down, then ");
        if (hold->taps != 0)
            appendtaps(out, hold->taps > 0 ? "Shift+Left" : "Shift+Right", std::abs(hold->taps));
        out.append(hold->walkup ? "walk up to the wall, then hold D" : "hold D");
        return out.c_str();
    }
    if (const float turn = turnsquaretohold(hero, w); turn != 0.0f)
        return turn > 0.0f ? "too high here: turn left till square to the wall"
                           : "too high here: turn right till square to the wall";
    return "";
}

// The words while he hangs: from a ledge, the climb up where the top has room for the pull-up,
// else the way along it; on a climbable wall, the climb. He hangs or climbs only while D is held:
// let go between the catch and the climb, he drops, which reads as a jump that failed. A hang
// jump in flight, or the fall with his arms up after one, holds nothing: climb words then would
// make the fall read as the climb's.
bool hangingwords(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    if (hero.flags[CAnimModel::flag_onledge]) {
        // Lowered over the rim from the top, he is not yet where he will hang: the room above
        // is asked once he hangs.
        if (hero.legsmotion == HA_SQ_TOHANG)
            return false;
        const CVector3f& a = hero.edgehangdata.edgepoints[0];
        const CVector3f& b = hero.edgehangdata.edgepoints[1];
        if (!pullupfitsheld(w, hero.position, nearestonrim(hero.position, a, b), a, b))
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
