// The jump and edge words: a top his front jump lands him on, the taps back or the step aside
// before it, a face too high, his front jump asked of the jump itself (a fall that hurts, the
// stop at an edge, a top only the jump takes him onto).
#include "player/movehintworld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "anim/animotions.h"
#include "player/airbornephysics.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// The jump hint: a rim at least this far above his feet (a walk takes lower ones), no farther
// ahead than the reach. Which tops the jump lands on, and from how far back, comes from the arc
// and his ellipsoid; the hint asks that it land from the spare nearer too, since a stop judged
// by eye falls a little short. Past the reach it is left to him to walk up.
constexpr float jumphintlowest = 25.0f;
constexpr float jumphintspare = 10.0f;
constexpr float jumphintreach = 150.0f;
// How square to a rim he must face to jump onto it (30 degrees).
constexpr float jumphintsquare = 0.866f;
// Farther round from a face than this (60 degrees), he is not taken to be facing it.
constexpr float jumphintaskew = 0.5f;
// A top too high for the jump and too low for D is told of only this near its face.
constexpr float toohighreach = 60.0f;
// How high over his feet the probe for a face too high first looks, and its steps upwards.
constexpr float toohighknee = 30.0f;
constexpr float toohighprobe = 15.0f;
constexpr const char* toohighwords = "too high to jump onto";
// The edge words speak only where he faces the drop: a floor this far ahead of his middle lies
// deeper than this below his feet.
constexpr float edgehintahead = 40.0f;
constexpr float edgehintdrop = 20.0f;
// How precisely the hints find where a way down meets a floor: halvings of the way.
constexpr int edgehinthalvings = 9;
// A top is looked for this far above and below a point; a rim whose ends lie within `rimlevel`
// of one height is level, and a floor that near its height is its top.
constexpr float topnear = 2.0f;
constexpr float rimlevel = 1.0f;
// How far before and beyond a rim the jump words look for its top (a top before it is a seam
// between two tops, none to jump onto), and how far over the rim's height for a face in the
// flight's way and one beyond where it comes down.
constexpr float rimlook = 5.0f;
// Standing, his body settles by a hair from frame to frame: the jump asked is kept while he stands
// within this of where it was asked and turned less than this (radians) from the way he faced.
constexpr float jumpaskedstill = 0.5f;
constexpr float jumpaskedturn = 0.002f;

// Whether a top lies at `q`: a face within `topnear` above or below it.
bool topat(const HintWorld& w, const CVector3f& q)
{
    return wayblocked(w, q + CVector3f{0.0f, topnear, 0.0f}, q - CVector3f{0.0f, topnear, 0.0f});
}

// How his front jump from `s` before a face whose top lies `rise` above his feet ends: the arc
// the game flies and his own ellipsoid.
JumpEnd jumpendfrom(const CAnimModel& hero, float s, float rise)
{
    return jumpatface(jumparc(hero, ST_FRONT_NORMALJUMP), s, rise, length(hero.collsphere.semiaxes[2]),
                      length(hero.collsphere.semiaxes[1]), 0.5f * hero.bodyheight);
}

// Whether that jump lands him on the top, and from a little nearer too: a stop judged by eye
// falls a little short.
bool jumplandsontop(const CAnimModel& hero, float s, float rise)
{
    return jumpendfrom(hero, s, rise) == JumpEnd::ontop && jumpendfrom(hero, s - jumphintspare, rise) == JumpEnd::ontop;
}

// The farthest from a face whose top lies `rise` above his feet that his front jump could start
// and still come down on it: where the arc brings his feet down through a step under the top,
// his front before it.
float jumpfarthesttakeoff(const CAnimModel& hero, float rise)
{
    const float at = arclandsat(jumparc(hero, ST_FRONT_NORMALJUMP), rise - kStepRise);
    return at < 0.0f ? 0.0f : at + length(hero.collsphere.semiaxes[2]) + 1.0f;
}

// The nearest start before such a face whence his front jump lands on its top, a little more
// for a stop judged by eye; `jumpfarthesttakeoff` when none does.
float jumptakeoffafresh(const CAnimModel& hero, float rise)
{
    const float farthest = jumpfarthesttakeoff(hero, rise);
    const float from = jumplandsfrom(jumparc(hero, ST_FRONT_NORMALJUMP), rise, length(hero.collsphere.semiaxes[2]),
                                     length(hero.collsphere.semiaxes[1]), 0.5f * hero.bodyheight, 0.0f, farthest);
    return from < farthest ? from + jumphintspare : farthest;
}

// The same, remembered for the frame by the rise's bits.
float jumptakeoff(const HintWorld& w, float rise)
{
    const CMoveHints& near = w.near;
    if (!near.remembersways || near.ways.empty())
        return jumptakeoffafresh(w.scene.hero, rise);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(rise);
    CMoveHints::Takeoff& slot = near.takeoffs[(bits ^ (bits >> 7) ^ (bits >> 15)) % near.takeoffs.size()];
    if (slot.frame != near.wayframe || std::bit_cast<std::uint32_t>(slot.rise) != bits)
        slot = {rise, jumptakeoffafresh(w.scene.hero, rise), near.wayframe};
    return slot.from;
}

// Whether no front jump, from however far back, comes down on a top `rise` above his feet.
bool jumpnevertops(const HintWorld& w, float rise)
{
    return jumptakeoff(w, rise) >= jumpfarthesttakeoff(w.scene.hero, rise);
}

// How many short taps back from `s` before a rim `rise` above his feet bring him where his front
// jump lands him on its top: 0 where it does from here; none (below 0) where no taps that leave
// the rim within the words' look do.
int jumptapsback(const HintWorld& w, float s, float rise)
{
    const CAnimModel& hero = w.scene.hero;
    if (jumplandsontop(hero, s, rise))
        return 0;
    const float nearest = jumptakeoff(w, rise);
    if (jumpnevertops(w, rise))
        return -1;
    const float tap = backtap(hero);
    for (int taps = std::max(1, static_cast<int>(std::ceil((nearest - s) / tap)));
         s + static_cast<float>(taps) * tap <= jumprimreach(hero); ++taps)
        if (jumplandsontop(hero, s + static_cast<float>(taps) * tap, rise))
            return taps;
    return -1;
}

// Where along the way from `a` to `b` it first meets a face, as a fraction (1 with none met
// before it, the way being blocked).
float firstblocked(const HintWorld& w, const CVector3f& a, const CVector3f& b)
{
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < edgehinthalvings; ++i) {
        const float mid = 0.5f * (lo + hi);
        (wayblocked(w, a, a + (b - a) * mid) ? hi : lo) = mid;
    }
    return hi;
}

// Whether the way `back` behind him (and his body's half depth) is clear at a step's height,
// from `at` with his feet at `feet`: against a face behind him a tap back does not move him.
bool roombehindat(const CAnimModel& hero, const HintWorld& w, const CVector3f& at, float feet, float back)
{
    const CVector3f knee{at.x, feet + blockedrise, at.z};
    return !wayblocked(w, knee, knee - flatforward(hero) * (back + 0.5f * length(hero.mainbox.axes[2])));
}

// Half his width: his collision ellipsoid's half-axis across him, which must come down on a top.
float halfwidth(const CAnimModel& hero) { return length(hero.collsphere.semiaxes[0]); }

// A line his front jump would take: from `at`, his feet at `feet` there, along `forward`; `aside`
// how far to his side of where he stands it starts.
struct JumpLine {
    CVector3f at;
    float feet = 0.0f;
    CVector3f forward;
    float aside = 0.0f;
};

// His jump line straight ahead from `aside` to his left (to his right when below 0), his feet at
// `feet` there.
JumpLine jumplineaside(const CAnimModel& hero, float aside, float feet)
{
    return {hero.position + flatleft(hero) * aside, feet, flatforward(hero), aside};
}

// Where a jump line crosses the rim a-b: `ahead` how far along the line, `point` on the rim,
// `along` the rim's way on the ground plan.
struct RimCross {
    float ahead = 0.0f;
    CVector3f point, along;
};

// Where the line crosses a level rim a-b longer than his width, square enough that the jump
// crosses it, not along it, within `reach` ahead and within the rim's span; none elsewhere.
std::optional<RimCross> linecrossesrim(const JumpLine& line, float bodyhalf, const CVector3f& a, const CVector3f& b,
                                       float reach)
{
    if (std::fabs(a.y - b.y) > rimlevel)
        return std::nullopt;
    const CVector3f ab{b.x - a.x, 0.0f, b.z - a.z};
    const float len = length(ab);
    if (len <= 2.0f * bodyhalf)
        return std::nullopt;
    const CVector3f along = ab * (1.0f / len), across{-along.z, 0.0f, along.x};
    const float cosine = dot(line.forward, across);
    if (std::fabs(cosine) < jumphintsquare)
        return std::nullopt;
    const CVector3f ah{line.at.x - a.x, 0.0f, line.at.z - a.z};
    // How far ahead his line crosses the rim's, and where along the rim.
    const float s = -dot(ah, across) / cosine;
    const float t = dot(ah + line.forward * s, along);
    if (s <= 0.0f || s > reach || t < 0.0f || t > len)
        return std::nullopt;
    return RimCross{s, a + along * t, along};
}

// Whether the jump along the line flies up to the rim crossed at `cross` (at `rimheight`): a rim
// where the top goes on towards him is a seam where two tops of one height meet, none to jump
// onto; and a face rising past the top between him and the rim stops the flight first.
bool flightreachesrim(const HintWorld& w, const JumpLine& line, const RimCross& cross, float rimheight)
{
    const CVector3f before = cross.point - line.forward * rimlook;
    if (topat(w, before))
        return false;
    const CVector3f over{0.0f, rimlook, 0.0f};
    return !wayblocked(w, CVector3f{line.at.x, rimheight, line.at.z} + over, before + over);
}

// Whether the jump comes down on the top it crossed the rim of, `flight` on past the rim along
// his line. His whole width must come down on the top: a long rim is cut into ledges at the top's
// tiles, so the top is looked for either side of the crossing, not the ledge's span; crossing the
// rim askew he drifts along it as far again as he flies on, and near the top's end that carries
// him off its side. Where he comes down, the top must still be under him or a face beyond stop
// him on it (a top shallower than the flight is flown over); a floor within the jump's drop limit
// under it still lands him.
bool comesdownontop(const HintWorld& w, const JumpLine& line, const RimCross& cross, float bodyhalf, float flight,
                    float droplimit)
{
    const CVector3f beyond = cross.point + line.forward * rimlook;
    const float drift = flight * dot(line.forward, cross.along);
    for (const float shift : {0.0f, drift})
        for (const float side : {-bodyhalf, bodyhalf})
            if (!topat(w, cross.point + cross.along * (side + shift) + line.forward * rimlook))
                return false;
    if (!(flight > 0.0f))
        return true;
    const CVector3f up{0.0f, rimlook, 0.0f}, landing = cross.point + line.forward * flight;
    return wayblocked(w, beyond + up, landing + up) ||
           wayblocked(w, landing + up, landing - CVector3f{0.0f, droplimit, 0.0f});
}

// Whether a walk along the line takes him up onto the top whose rim it crosses at `cross` (at
// `rimheight`): a frame's walk at a time from where the line starts, each floor it comes to a
// step up or down from his feet at most and flat enough to walk on (the walk's own step rule,
// his feet then a step's clearance over it), nothing higher than a step in its way, on up to the
// rim's height past the rim. Up a stair the walk takes him onto a top higher than a step.
bool walkstepsonto(const CAnimModel& hero, const HintWorld& w, const JumpLine& line, const RimCross& cross,
                   float rimheight)
{
    const float stride = walkframe(hero, true);
    if (!(stride > 0.0f))
        return false;
    // The floor under a spot, from a step over `feet` down to a step under them.
    const auto floorbelow = [&](const CVector3f& at, float feet) {
        return nearestcrossing(w, CVector3f{at.x, feet + blockedrise, at.z}, CVector3f{0.0f, -2.0f * blockedrise, 0.0f},
                               false);
    };
    // From his feet, which stand a step's clearance over the floor: the walk measures each rise
    // from them, standing or a stride on.
    float feet = line.feet;
    if (const CCollResult start = floorbelow(line.at, feet); start.hit != 0)
        feet = std::max(feet, start.point.y + kStepClear);
    CVector3f from = line.at;
    for (float ahead = stride; ahead < cross.ahead + 2.0f * stride; ahead += stride) {
        const CVector3f to = line.at + line.forward * ahead;
        const CVector3f knee{from.x, feet + blockedrise, from.z};
        if (wayblocked(w, knee, CVector3f{to.x, knee.y, to.z}))
            return false;
        const CCollResult under = floorbelow(to, feet);
        if (under.hit == 0)
            return false;
        const CVector3f n = hitnormal(w.scene, under);
        if (walkstopsat(under.point.y - feet, &n, w.scene.downvector))
            return false;
        feet = under.point.y + kStepClear;
        from = to;
        if (ahead > cross.ahead && std::fabs(under.point.y - rimheight) <= rimlevel)
            return true;
    }
    return false;
}

// A rim his front jump lands him on: how far ahead his line crosses it, and its rise over his feet.
struct JumpRim {
    float ahead = 0.0f, rise = 0.0f;
};

// The level rim a-b as a jump along the line takes it: crossed square enough, no farther than
// `reach`, flown up to, the top under his whole width where he comes down (from where the taps
// back the words count would put him), room on it and nothing over his head, and no walk up to
// it; none elsewhere.
std::optional<JumpRim> jumprim(const HintWorld& w, const JumpLine& line, const CVector3f& a, const CVector3f& b,
                               float reach)
{
    const CAnimModel& hero = w.scene.hero;
    const float bodyhalf = halfwidth(hero);
    const std::optional<RimCross> cross = linecrossesrim(line, bodyhalf, a, b, reach);
    if (!cross || !flightreachesrim(w, line, *cross, a.y))
        return std::nullopt;
    // The jump starts here, or where the words send him back to.
    const float rise = a.y - line.feet;
    const float start = cross->ahead + static_cast<float>(std::max(0, jumptapsback(w, cross->ahead, rise))) * backtap(hero);
    const JumpArc arc = jumparc(hero, ST_FRONT_NORMALJUMP);
    const float flight = std::max(0.0f, arclandsat(arc, rise) - start);
    if (!comesdownontop(w, line, *cross, bodyhalf, flight, arc.droplimit))
        return std::nullopt;
    // Room on the top, and nothing over his head up to where the jump's top lifts it.
    const CVector3f head{line.at.x, line.feet + hanghintclear, line.at.z};
    const float headtop = line.feet + hero.bodyheight + arctop(arc);
    if (!roomontop(w, line.at, cross->point, a, b) || wayblocked(w, head, CVector3f{head.x, headtop, head.z}))
        return std::nullopt;
    // Where a walk on takes him up there, the way up is the walk, not a jump.
    if (walkstepsonto(hero, w, line, *cross, a.y))
        return std::nullopt;
    return JumpRim{cross->ahead, rise};
}

// What `judge` finds of the first rim between `lowest` and `highest` over the line's feet that the
// line crosses as `jumprim` takes it, no farther than `reach` ahead.
template <class Judge>
auto firstjumprim(const CAnimModel& hero, const HintWorld& w, const JumpLine& line, float lowest, float highest,
                  float reach, const Judge& judge) -> decltype(judge(JumpRim{}))
{
    return firstrim(hero, w, line.feet + lowest, line.feet + highest, reach + std::fabs(line.aside),
                    [&](const CVector3f& a, const CVector3f& b) -> decltype(judge(JumpRim{})) {
                        const std::optional<JumpRim> jump = jumprim(w, line, a, b, reach);
                        if (!jump)
                            return {};
                        return judge(*jump);
                    });
}

// The words for a jump that wants him `taps` short steps farther from the rim: taps back,
// counted, as one tap moved him too little to tell that the words meant more.
void stepbackthenjump(int taps, std::string& out) { tapsthen(out, "Shift+Down", std::max(1, taps), "Up+Space"); }

// What his front jump straight ahead finds: a rim it lands him on from here; else the fewest taps
// back from which it lands on one (where he has room behind to take them); else whether a top
// within `toohighreach` is one no jump comes down on.
struct JumpAhead {
    bool fromhere = false;
    std::optional<int> tapsback;
    bool toohigh = false;
};

// The rims straight ahead between a jump's lowest rise and `highest` over his feet, as his front
// jump from where he stands takes them.
JumpAhead jumpahead(const CAnimModel& hero, const HintWorld& w, float highest)
{
    const JumpLine line = jumplineaside(hero, 0.0f, feetof(hero));
    const float reach = jumprimreach(hero);
    JumpAhead found;
    for (const CMoveHints::Rim& rim : w.near.rims) {
        if (!rimwithin(hero, rim, line.feet + jumphintlowest, line.feet + highest, reach))
            continue;
        const std::optional<JumpRim> jump = jumprim(w, line, rim.a, rim.b, reach);
        if (!jump)
            continue;
        const int taps = jumptapsback(w, jump->ahead, jump->rise);
        if (taps == 0)
            return {true, std::nullopt, false};
        if (taps < 0)
            found.toohigh = found.toohigh || (jump->ahead <= toohighreach && jumpnevertops(w, jump->rise));
        // Backed against a face, the taps would not move him: no words he cannot follow.
        else if (roombehind(hero, w, static_cast<float>(taps) * backtap(hero)))
            found.tapsback = std::min(taps, found.tapsback.value_or(taps));
    }
    return found;
}

// A rim he is turned too far from square to jump onto, as the jump squared up to it would land:
// the way to turn (above 0 to his left), and the taps back that jump then wants.
struct SquareUp {
    float turn = 0.0f;
    int tapsback = 0;
};

// Turned from square to a face, the jump goes along it or drifts off the top's side, and a walk
// into it does nothing: the rim a-b, faced within 60 degrees, where his jump from here squared up
// to it would land and he is turned past the tolerance from square.
std::optional<SquareUp> squaretorim(const CAnimModel& hero, const HintWorld& w, const CVector3f& a, const CVector3f& b)
{
    const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
    CVector3f toward{-along.z, 0.0f, along.x};
    if (dot(toward, CVector3f{a.x - hero.position.x, 0.0f, a.z - hero.position.z}) < 0.0f)
        toward = toward * -1.0f;
    if (dot(flatforward(hero), toward) < jumphintaskew)
        return std::nullopt;
    const std::optional<JumpRim> jump = jumprim(w, {hero.position, feetof(hero), toward}, a, b, jumphintreach);
    if (!jump)
        return std::nullopt;
    const int taps = jumptapsback(w, jump->ahead, jump->rise);
    if (taps < 0)
        return std::nullopt;
    const float turn = dot(toward, flatleft(hero));
    if (std::fabs(turn) < squaretolerance)
        return std::nullopt;
    return SquareUp{turn, taps};
}

// Square to a top but off its middle, his width hangs past its end and the jump would take him
// off its side: a short tap or two aside brings him under it. The words for the first tap that
// does, onto floor within a step of his feet, the jump asked from that floor's height with room
// behind there for the taps back it may want: asked from his own height, a tap a step down would
// name a jump there that is none, and the words would send him back and forth between two spots.
bool stepasidewords(const CAnimModel& hero, const HintWorld& w, float highest, std::string& out)
{
    const float tap = sidetap(hero);
    for (const int count : {1, 2})
        for (const float side : {1.0f, -1.0f}) {
            const float aside = static_cast<float>(count) * tap;
            const std::optional<float> floor = floorastep(hero, w, side * aside);
            if (!floor)
                continue;
            const JumpLine line = jumplineaside(hero, side * aside, *floor);
            const std::optional<int> taps =
                firstjumprim(hero, w, line, jumphintlowest, highest, jumphintreach, [&](const JumpRim& jump) -> std::optional<int> {
                    const int back = jumptapsback(w, jump.ahead, jump.rise);
                    if (back > 0 && !roombehindat(hero, w, line.at, line.feet, static_cast<float>(back) * backtap(hero)))
                        return std::nullopt;
                    return back >= 0 ? std::optional<int>(back) : std::nullopt;
                });
            if (taps) {
                // Each tap counted: told "tap" once, a player taps once and jumps off the top's side.
                tapsthen(out, side > 0.0f ? "Shift+Left" : "Shift+Right", count, *taps > 0 ? "step back" : "Up+Space");
                return true;
            }
        }
    return false;
}

// Whether his front jump as the jump itself flies it costs health: knocked back off a face, or
// landing by the fall rule.
bool jumphurts(const AskedFlight& jump)
{
    return jump.end == FlightEnd::knockedback || jump.end == FlightEnd::fallpastsafe ||
           (jump.end == FlightEnd::landed && jump.cost > 0.0f);
}

// A walk stops where he would step off an edge (a run goes on over it), a stop that reads as a
// wall he cannot see: facing the drop there, where his front jump takes him down, its words, as
// the jump itself flies it: whether the landing hurts by the game's fall rule, or the jump is
// knocked back off a face, which hurts too. Empty elsewhere, and till the jump asked has ended.
const char* walkstoppedatedge(const CAnimModel& hero, const HintWorld& w)
{
    if (!w.near.edgestop || hero.legsmotion != ST_STAND || hero.posture != posture_standing)
        return "";
    const CVector3f ahead = hero.position + flatforward(hero) * edgehintahead;
    const float feet = feetof(hero);
    if (wayblocked(w, {ahead.x, feet + rimlook, ahead.z}, {ahead.x, feet - edgehintdrop, ahead.z}))
        return "";
    const AskedFlight* jump = frontjump(hero, w);
    if (jump == nullptr)
        return "";
    if (jump->end == FlightEnd::knockedback)
        return "edge: Up+Space is knocked back, which hurts";
    const bool down = jump->end == FlightEnd::fallpastsafe ||
                      (jump->end == FlightEnd::landed && !isstep(hero.position.y - jump->at.y));
    if (!down)
        return "";
    return jumphurts(*jump) ? "edge: Up+Space jumps down, a fall that hurts" : "edge: Up+Space jumps down";
}

} // namespace

// The highest over his feet a top may lie that his front jump comes down on: his feet at the
// arc's top, a step under the rim.
float jumptopmost(const CAnimModel& hero) { return arctop(jumparc(hero, ST_FRONT_NORMALJUMP)) + kStepRise; }

// How far below where his front jump turns into a fall the edge words follow it: past the floor
// probe and the fall's safe height, a landing costs health whatever lies lower.
float falldepthfollowed(const CScene& scene) { return std::max(length(scene.floorprobe), kSafeFall) + 1.0f; }

// How far ahead the jump words look for a rim: the hint's reach, and a tap more, where the taps
// back they count may bring him.
float jumprimreach(const CAnimModel& hero) { return jumphintreach + backtap(hero); }

// The same as `roombehindat`, from where he stands.
bool roombehind(const CAnimModel& hero, const HintWorld& w, float back)
{
    return roombehindat(hero, w, hero.position, feetof(hero), back);
}

// The floor a short tap aside takes him onto, `aside` to his left (to his right when below 0): a
// step up or down from his feet at most, as a walk takes it, with no face higher than a step in
// the walk's way, on his way over the floor he leaves nor at his flank over the floor the tap ends
// on (on a stair, each riser is a step over the tread before it; his body reaches out to his flank
// at his middle). None where the tap does not bring him onto such a floor.
std::optional<float> floorastep(const CAnimModel& hero, const HintWorld& w, float aside)
{
    const CVector3f left = flatleft(hero);
    const float feet = feetof(hero), side = aside > 0.0f ? 1.0f : -1.0f;
    const CVector3f knee{hero.position.x, feet + toohighknee, hero.position.z};
    if (wayblocked(w, knee, knee + left * (side * (std::fabs(aside) + halfwidth(hero)))))
        return std::nullopt;
    // The tap's own walk must take him there: a face the walk stops at within it holds him, as
    // does a floor the strafe's own first frame will not settle him on (a kerb's bevel beside him).
    if (walkstopsalong(hero, w, left * side, std::fabs(aside)) || !tapstarts(hero, w, side > 0.0f))
        return std::nullopt;
    const CVector3f there = hero.position + left * aside;
    const CVector3f high{there.x, feet + blockedrise, there.z}, low{there.x, feet - blockedrise, there.z};
    if (!wayblocked(w, high, low))
        return std::nullopt;
    const float floor = high.y + (low.y - high.y) * firstblocked(w, high, low);
    const CVector3f from{hero.position.x, feet + blockedrise, hero.position.z}, end{there.x, floor + blockedrise, there.z};
    if (wayblocked(w, from, CVector3f{there.x, from.y, there.z}) ||
        wayblocked(w, end, end + left * (side * halfwidth(hero))))
        return std::nullopt;
    return floor;
}

// The words for a rim a front jump would take him up onto: a rim this far above his feet (a
// walk takes steps and low rises below it; one above is for D) that the jump's line straight
// ahead crosses no farther than the reach, with the top under his width, room on it and nothing
// over his head. Too near, the jump meets the face and knocks him back: he must step back first.
// Before a top too high for the jump and too low to hang from, neither key takes him up, and the
// words say so rather than leave him jumping at its face; whether some other way leads up is
// left for him to find (under a face over his head there is none). Turned from square, or off
// the top's middle, the words square him up or step him aside first.
bool jumpupbefore(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    // Rims from where the hang jump's catch takes them on are for D.
    const float handover = hangjumpband(hero).lowest;
    const JumpAhead ahead = jumpahead(hero, w, handover);
    if (ahead.fromhere)
        return say(out, "Up+Space: jump up");
    if (ahead.tapsback) {
        stepbackthenjump(*ahead.tapsback, out);
        return true;
    }
    if (ahead.toohigh)
        return say(out, toohighwords);
    const float feet = feetof(hero);
    if (const std::optional<SquareUp> square =
            firstrim(hero, w, feet + jumphintlowest, feet + handover, jumphintreach,
                     [&](const CVector3f& a, const CVector3f& b) { return squaretorim(hero, w, a, b); })) {
        squareup(square->turn, "face", square->tapsback > 0 ? "then step back" : "then Up+Space", out);
        return true;
    }
    return stepasidewords(hero, w, handover, out);
}

// The words for a face before him on his feet that no hint before this one names: one too high
// for the jump, whatever its top, within reach. Where no key takes him up the words say so, but
// the jump hint's own "too high" looks only at ledges: a face with no ledge on it (a wall's
// end, a wall under eaves) is told of here, and where a rim for D stands over it a few taps
// along it, the hold words' way there (`toohighholdwords`).
const char* facebefore(const CAnimModel& hero, const HintWorld& w)
{
    if (hero.posture != posture_standing)
        return "";
    const CVector3f forward = flatforward(hero);
    const float feet = feetof(hero);
    const auto blockedat = [&](float rise, float reach) {
        const CVector3f from{hero.position.x, feet + rise, hero.position.z};
        return wayblocked(w, from, from + forward * reach);
    };
    // Knee high first: most frames he faces no face at all.
    if (blockedat(toohighknee, toohighreach)) {
        float rise = toohighknee + toohighprobe;
        const float topmost = jumptopmost(hero);
        while (rise <= topmost + toohighprobe && blockedat(rise, toohighreach))
            rise += toohighprobe;
        if (rise > topmost + toohighprobe) {
            const char* hold = toohighholdwords(hero, w);
            return *hold != '\0' ? hold : toohighwords;
        }
    }
    // Where a walk on stops him at a lower face, the words are the walk's own stop (steepbefore).
    return "";
}

// His front jump from where he stands as the jump itself flies it, on the scratch body `flier`
// over the world gathered round him: kept while he stands where it was asked, as he faced; none
// till it has ended, a record stepped each frame flying `flightframes` frames of it a frame.
const AskedFlight* frontjump(const CAnimModel& hero, const HintWorld& w)
{
    const CMoveHints& near = w.near;
    CMoveHints::JumpAsked& asked = near.jumpasked;
    // The flight only reads the scene; the frame names it as the movement does.
    CScene& scene = const_cast<CScene&>(w.scene);
    if (!near.remembersways) {
        startaskedjump(hero, ST_FRONT_NORMALJUMP, near.flier, asked.flight);
        flyasked(scene, near.nodes, near.flier, asked.flight, kMaxAskedFlightFrames);
        asked.set = false;
        return &asked.flight;
    }
    const CMoveHints::Stand stand = standof(hero, w);
    const auto close = [](const CVector3f& a, const CVector3f& b) {
        return std::fabs(a.x - b.x) <= jumpaskedstill && std::fabs(a.y - b.y) <= jumpaskedstill &&
               std::fabs(a.z - b.z) <= jumpaskedstill;
    };
    if (!asked.set || !close(asked.stand.at, stand.at) || !close(asked.stand.centreoffset, stand.centreoffset) ||
        std::fabs(asked.stand.heading - stand.heading) > jumpaskedturn || asked.stand.doors != stand.doors) {
        asked = {stand, near.wayframe - 1, true, {}};
        startaskedjump(hero, ST_FRONT_NORMALJUMP, near.flier, asked.flight);
    }
    // Flown once a frame however many words ask it.
    if (asked.flight.end == FlightEnd::flying && asked.flownframe != near.wayframe) {
        asked.flownframe = near.wayframe;
        flyasked(scene, near.nodes, near.flier, asked.flight, near.flightframes > 0 ? near.flightframes : kMaxAskedFlightFrames);
    }
    return asked.flight.end == FlightEnd::flying ? nullptr : &asked.flight;
}

// Whether that jump costs health; false till it is answered.
bool frontjumphurts(const CAnimModel& hero, const HintWorld& w)
{
    const AskedFlight* jump = frontjump(hero, w);
    return jump != nullptr && jumphurts(*jump);
}

// The words at an edge: the hang-down over a rim of his top, or the jump down where a walk
// stopped him. With both, the words are for the edge he faces: told to turn his back to "the
// edge" while he faces another, he would turn from the one before him.
bool edgewords(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    const HangDown down = hangdownbeside(hero, w);
    if (*down.words != '\0' && down.ahead)
        return say(out, down.words);
    if (const char* edge = walkstoppedatedge(hero, w); *edge != '\0')
        return say(out, edge);
    if (*down.words != '\0')
        return say(out, down.words);
    return false;
}

// Where a walk on stops him right here and no words before these name a way on: his front jump
// as the jump itself flies it, where it lands him unhurt on a top higher than a walk steps up.
// The jump words look for a rim his jump lands on; the jump itself also finds the tops they
// miss, where nothing else would say that only the jump moves him.
bool jumpfromstop(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    if (hero.legsmotion != ST_STAND || hero.posture != posture_standing ||
        !walkstopsalong(hero, w, flatforward(hero), walkframe(hero, true)))
        return false;
    const AskedFlight* jump = frontjump(hero, w);
    if (jump == nullptr || jump->end != FlightEnd::landed || jump->cost > 0.0f ||
        !(jump->at.y - hero.position.y >= jumphintlowest))
        return false;
    return say(out, "Up+Space: jump up");
}

} // namespace movehint
