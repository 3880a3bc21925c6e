// The jump and edge words: a top his front jump lands him on, the taps back or the step aside
// before it, a face too high, his front jump asked of the jump itself (a fall that hurts, the
// stop at an edge, a top only the jump takes him onto).
#include "player/movehintworld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "anim/animotions.h"
#include "player/airbornephysics.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// The jump hint: a rim at least this far above his feet (a walk takes lower ones), no farther
// ahead than the reach. Which tops the jump lands on, and from how many taps back, the jump
// itself answers (`jumpasked`); after taps back it must land from the spare nearer too, since a
// player's tap may fall a little short. Past the reach it is left to him to walk up.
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
// A top is looked for this far above and below a point; a rim whose ends lie within `rimlevel`
// of one height is level, and a floor that near its height is its top.
constexpr float topnear = 2.0f;
constexpr float rimlevel = 1.0f;
// How far before a rim the jump words look for a top: one there is a seam between two tops of
// one height, none to jump onto.
constexpr float rimlook = 5.0f;

// Whether a top lies at `q`: a face within `topnear` above or below it.
bool topat(const HintWorld& w, const CVector3f& q)
{
    return wayblocked(w, q + CVector3f{0.0f, topnear, 0.0f}, q - CVector3f{0.0f, topnear, 0.0f});
}

// A jump asked that never ends inside the table's room: taken as landing nowhere.
const AskedFlight unanswered = [] {
    AskedFlight flight;
    flight.end = FlightEnd::gaveup;
    return flight;
}();

// Whether a start asked is one asked before: moved and turned as it was, give or take the hair
// his body settles by.
bool samestart(const CMoveHints::JumpAsked& asked, const CVector3f& by, float turn)
{
    return closeby(asked.by, by) && std::fabs(asked.turn - turn) <= standturn;
}

// His front jump from where he stands moved by `by` and turned by `turn` (radians, to his left),
// as the jump itself flies it on the scratch body `flier` over the world gathered round him
// (`CMoveHints::jumps`): kept while he stands as it was asked; none till it has ended, and the
// words that asked it then wait.
const AskedFlight* jumpasked(const CAnimModel& hero, const HintWorld& w, const CVector3f& by, float turn)
{
    const CMoveHints& near = w.near;
    CMoveHints::JumpsAsked& jumps = near.jumps;
    const CMoveHints::Stand stand = standof(hero, w);
    if (!jumps.set || !samestand(jumps.stand, stand) || (!near.remembersways && jumps.budgetframe != near.wayframe)) {
        jumps.stand = stand;
        jumps.set = true;
        jumps.count = 0;
        jumps.inflight = false;
    }
    for (std::size_t k = 0; k < jumps.count; ++k)
        if (samestart(jumps.flown[k], by, turn))
            return &jumps.flown[k].flight;
    if (jumps.count == jumps.flown.size())
        return &unanswered;
    if (jumps.budgetframe != near.wayframe) {
        jumps.budgetframe = near.wayframe;
        jumps.budget = near.remembersways && near.flightframes > 0 ? near.flightframes : std::numeric_limits<int>::max();
    }
    // One flown on this frame keeps the frame's flights; one no longer asked gives way.
    if (jumps.inflight && !samestart(jumps.flying, by, turn)) {
        if (jumps.flyingframe == near.wayframe) {
            near.walkwaiting = true;
            return nullptr;
        }
        jumps.inflight = false;
    }
    if (!jumps.inflight) {
        jumps.flying.by = by;
        jumps.flying.turn = turn;
        startaskedjump(hero, ST_FRONT_NORMALJUMP, near.flier, jumps.flying.flight, by, turn);
        jumps.inflight = true;
    }
    jumps.flyingframe = near.wayframe;
    // The flight only reads the scene; the frame names it as the movement does.
    const int before = jumps.flying.flight.frames;
    if (jumps.budget > 0)
        flyasked(const_cast<CScene&>(w.scene), near.nodes, near.flier, jumps.flying.flight, jumps.budget);
    jumps.budget -= jumps.flying.flight.frames - before;
    if (jumps.flying.flight.end == FlightEnd::flying) {
        near.walkwaiting = true;
        return nullptr;
    }
    jumps.inflight = false;
    jumps.flown[jumps.count] = jumps.flying;
    return &jumps.flown[jumps.count++].flight;
}

// His feet's height with his body stood at height `y`, as it stands over his feet now.
float feetat(const CAnimModel& hero, float y) { return y - (hero.position.y - feetof(hero)); }

// Whether a jump asked landed him unhurt up on a top `top` high, or on one higher still that it
// carried him on to: his feet no lower than a step under it.
bool landsontop(const CAnimModel& hero, const AskedFlight& jump, float top)
{
    return jump.end == FlightEnd::landed && !(jump.cost > 0.0f) && feetat(hero, jump.at.y) >= top - kStepRise;
}

// Half his width: his collision ellipsoid's half-axis across him, which must come down on a top.
float halfwidth(const CAnimModel& hero) { return length(hero.collsphere.semiaxes[0]); }

// A line his front jump would take: from `at`, his feet at `feet` there, along `forward`; `by`
// where it starts as an offset from where he stands (his body moved so, a step up or down with it).
struct JumpLine {
    CVector3f at;
    float feet = 0.0f;
    CVector3f forward;
    CVector3f by;
};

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

// Whether the rim crossed at `cross` is a seam where two tops of one height meet, the top going
// on towards him: none to jump onto.
bool rimisseam(const HintWorld& w, const JumpLine& line, const RimCross& cross)
{
    return topat(w, cross.point - line.forward * rimlook);
}

// Whether a walk along the line takes him up onto the top whose rim it crosses at `cross` (at
// `rimheight`), as the walk's own ground move and floor settle make it (`walkmove`): a walk climbs
// a stair a riser a frame, so a frame's travel at a time, each from where the last left him, from
// where the line starts (where a tap aside leaves him), on past the rim as far as a straight walk
// would get; taken up where it settles past the rim with his feet on the top. Up a stair the walk
// takes him onto a top higher than a step; a face met aslant slides him along it as the walk does.
// Not taken up while a walk asked waits for a later frame's passes: the words wait with it.
bool walkstepsonto(const CAnimModel& hero, const HintWorld& w, const JumpLine& line, const RimCross& cross,
                   float rimheight)
{
    const float stride = walkframe(hero, true);
    if (!(stride > 0.0f))
        return false;
    CVector3f from = line.by;
    const int frames = static_cast<int>(std::ceil(cross.ahead / stride)) + 1;
    for (int frame = 0; frame < frames; ++frame) {
        const WalkMove step = walkmove(hero, w, from, line.forward, stride);
        if (!step.goes)
            return false;
        from = step.end;
        const CVector3f at = hero.position + from;
        if (dot(at - line.at, line.forward) > cross.ahead && std::fabs(feetat(hero, at.y) - rimheight) <= blockedrise)
            return true;
    }
    return false;
}

// A rim ahead for his front jump: how far ahead his line crosses it, and its top's height.
struct JumpRim {
    float ahead = 0.0f, top = 0.0f;
};

// The level rim a-b as the jump words take it: crossed square enough, no farther than `reach`,
// no seam, room on its top and nothing over his head up to where the jump's top lifts it, and no
// walk up to it; none elsewhere. Whether the jump lands on it the jump itself answers.
std::optional<JumpRim> jumprim(const HintWorld& w, const JumpLine& line, const CVector3f& a, const CVector3f& b,
                               float reach)
{
    const CAnimModel& hero = w.scene.hero;
    const std::optional<RimCross> cross = linecrossesrim(line, halfwidth(hero), a, b, reach);
    if (!cross || rimisseam(w, line, *cross))
        return std::nullopt;
    const CVector3f head{line.at.x, line.feet + hanghintclear, line.at.z};
    const float headtop = line.feet + hero.bodyheight + arctop(jumparc(hero, ST_FRONT_NORMALJUMP));
    if (!roomontop(w, line.at, cross->point, a, b) || wayblocked(w, head, CVector3f{head.x, headtop, head.z}))
        return std::nullopt;
    // Where a walk on takes him up there, the way up is the walk, not a jump.
    if (walkstepsonto(hero, w, line, *cross, a.y))
        return std::nullopt;
    return JumpRim{cross->ahead, a.y};
}

// What the jumps asked along a line found of a top: the fewest short taps back whence his front
// jump lands him on it (0 from where the line starts; below 0 for none within the words' look),
// the highest his feet rose in any of them, and whether one has not answered yet.
struct JumpTaps {
    int taps = -1;
    float peak = -1.0e9f;
    bool waiting = false;
};

// The jumps along `line`, turned by `turn` from his heading, before a rim `ahead` along it with
// its top at `top`: from where the line starts, then from one short tap back more each time
// while the start stays within the words' look and the taps would carry him there (backed
// against a face or an edge, they would not move him). After taps back it must also land from
// the spare nearer, as a tap may fall short.
JumpTaps jumptapsback(const CAnimModel& hero, const HintWorld& w, const JumpLine& line, float turn, float ahead, float top)
{
    JumpTaps found;
    const float tap = backtap(hero);
    const CVector3f& from = line.by;
    for (int taps = 0; ahead + static_cast<float>(taps) * tap <= jumprimreach(hero); ++taps) {
        const float back = static_cast<float>(taps) * tap;
        // A face behind him stops the taps, and the walk holds him at an edge: the walk's own
        // move back from where the line starts.
        if (taps > 0) {
            const WalkMove stepped = walkmove(hero, w, from, line.forward * -1.0f, back);
            if (!stepped.answered) {
                found.waiting = true;
                return found;
            }
            if (!stepped.goes)
                break;
        }
        bool lands = true;
        for (const float spare : {0.0f, jumphintspare}) {
            if (taps == 0 && spare > 0.0f)
                break;
            const AskedFlight* jump = jumpasked(hero, w, from - line.forward * (back - spare), turn);
            if (jump == nullptr) {
                found.waiting = true;
                return found;
            }
            found.peak = std::max(found.peak, feetat(hero, jump->peak));
            if (!landsontop(hero, *jump, top)) {
                lands = false;
                break;
            }
        }
        if (lands) {
            found.taps = taps;
            return found;
        }
    }
    return found;
}

// What `judge` finds of the first rim between `lowest` and `highest` over the line's feet that the
// line crosses as `jumprim` takes it, no farther than `reach` ahead.
template <class Judge>
auto firstjumprim(const CAnimModel& hero, const HintWorld& w, const JumpLine& line, float lowest, float highest,
                  float reach, const Judge& judge) -> decltype(judge(JumpRim{}))
{
    return firstrim(hero, w, line.feet + lowest, line.feet + highest, reach + std::hypot(line.by.x, line.by.z),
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
// within `toohighreach` is one no jump rises to. Nothing while a jump asked is still flying.
struct JumpAhead {
    bool fromhere = false;
    std::optional<int> tapsback;
    bool toohigh = false;
    bool waiting = false;
};

// The rims straight ahead between a jump's lowest rise and `highest` over his feet, as his front
// jump from where he stands takes them.
JumpAhead jumpahead(const CAnimModel& hero, const HintWorld& w, float highest)
{
    const JumpLine line{hero.position, feetof(hero), flatforward(hero)};
    const float reach = jumprimreach(hero);
    JumpAhead found;
    for (const CMoveHints::Rim& rim : w.near.rims) {
        if (!rimwithin(hero, rim, line.feet + jumphintlowest, line.feet + highest, reach))
            continue;
        const std::optional<JumpRim> jump = jumprim(w, line, rim.a, rim.b, reach);
        if (!jump)
            continue;
        const JumpTaps taps = jumptapsback(hero, w, line, 0.0f, jump->ahead, jump->top);
        if (taps.waiting)
            return {false, std::nullopt, false, true};
        if (taps.taps == 0)
            return {true, std::nullopt, false, false};
        if (taps.taps > 0)
            found.tapsback = std::min(taps.taps, found.tapsback.value_or(taps.taps));
        else if (jump->ahead <= toohighreach && taps.peak < jump->top - kStepRise)
            found.toohigh = true;
    }
    return found;
}

// A rim he is turned too far from square to jump onto, as the jump squared up to it would land:
// the way to turn (above 0 to his left), and the taps back that jump then wants.
struct SquareUp {
    float turn = 0.0f;
    int tapsback = 0;
    bool waiting = false;
};

// Turned from square to a face, the jump goes along it or drifts off the top's side, and a walk
// into it does nothing: the rim a-b, faced within 60 degrees, where his jump from here squared up
// to it lands him on its top (the jump asked turned so) and he is turned past the tolerance from
// square.
std::optional<SquareUp> squaretorim(const CAnimModel& hero, const HintWorld& w, const CVector3f& a, const CVector3f& b)
{
    const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
    CVector3f toward{-along.z, 0.0f, along.x};
    if (dot(toward, CVector3f{a.x - hero.position.x, 0.0f, a.z - hero.position.z}) < 0.0f)
        toward = toward * -1.0f;
    if (dot(flatforward(hero), toward) < jumphintaskew)
        return std::nullopt;
    const float side = dot(toward, flatleft(hero));
    if (std::fabs(side) < squaretolerance)
        return std::nullopt;
    const JumpLine line{hero.position, feetof(hero), toward};
    const std::optional<JumpRim> jump = jumprim(w, line, a, b, jumphintreach);
    if (!jump)
        return std::nullopt;
    // The turn from his heading (0 faces +z, a quarter turn +x) to square.
    float turn = std::atan2(toward.x, toward.z) - hero.globalrot.angle;
    turn = std::remainder(turn, 2.0f * std::numbers::pi_v<float>);
    const JumpTaps taps = jumptapsback(hero, w, line, turn, jump->ahead, jump->top);
    if (taps.waiting)
        return SquareUp{side, 0, true};
    if (taps.taps < 0)
        return std::nullopt;
    return SquareUp{side, taps.taps, false};
}

// Square to a top but off its middle, his width hangs past its end and the jump would take him
// off its side: a short tap or two aside brings him under it. The words for the first tap that
// does, where the taps' own walk leaves him (`tapsaside`), the jump asked from there with room
// behind there for the taps back it may want: asked from his own height, a tap a step down would
// name a jump there that is none, and the words would send him back and forth between two spots.
bool stepasidewords(const CAnimModel& hero, const HintWorld& w, float highest, std::string& out)
{
    for (const int count : {1, 2})
        for (const float side : {1.0f, -1.0f}) {
            const std::optional<CVector3f> end = tapsaside(hero, w, side > 0.0f, count);
            if (!end)
                continue;
            const JumpLine line{hero.position + CVector3f{end->x, 0.0f, end->z}, feetof(hero) + end->y, flatforward(hero), *end};
            const std::optional<JumpTaps> taps =
                firstjumprim(hero, w, line, jumphintlowest, highest, jumphintreach, [&](const JumpRim& jump) -> std::optional<JumpTaps> {
                    const JumpTaps back = jumptapsback(hero, w, line, 0.0f, jump.ahead, jump.top);
                    return back.waiting || back.taps >= 0 ? std::optional<JumpTaps>(back) : std::nullopt;
                });
            if (taps && taps->waiting)
                return true;
            if (taps) {
                // Each tap counted: told "tap" once, a player taps once and jumps off the top's side.
                tapsthen(out, side > 0.0f ? "Shift+Left" : "Shift+Right", count, taps->taps > 0 ? "step back" : "Up+Space");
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
    if (ahead.waiting)
        return true;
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
        if (square->waiting)
            return true;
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

// His front jump from where he stands as the jump itself flies it (`jumpasked`): none till it
// has ended.
const AskedFlight* frontjump(const CAnimModel& hero, const HintWorld& w) { return jumpasked(hero, w, {}, 0.0f); }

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
    if (hero.legsmotion != ST_STAND || hero.posture != posture_standing || !walkonholds(hero, w))
        return false;
    const AskedFlight* jump = frontjump(hero, w);
    if (jump == nullptr || jump->end != FlightEnd::landed || jump->cost > 0.0f ||
        !(jump->at.y - hero.position.y >= jumphintlowest))
        return false;
    return say(out, "Up+Space: jump up");
}

} // namespace movehint
