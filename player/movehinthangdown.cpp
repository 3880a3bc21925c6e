// The hang-down words: on a high top, the keys that lower him over a rim at his feet into a hang
// (S, Down, D: the back crawl's own catch), with the turn and the taps along the rim that bring
// him where the crawl takes it; where the drop is too short to hang down over, that.
#include "player/movehintworld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "player/ledgegeometry.h"
#include "player/usekey.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// The hang-down hint looks for a rim of the top he stands on this near him (the crawl back goes
// on as long as Down is held), and counts at most this many short taps along it to where the
// back crawl takes it.
constexpr float hangdownreach = 120.0f;
constexpr int hangdowntaps = 3;
// The keys are named with his back to the rim only where the crawl takes it with him turned this
// much more either way (radians), a frame's turn of the mouse.
constexpr float hangdownspare = 0.05f;
// A tap of Left or Right turns him an eighth of a turn: the turn words count such taps where
// they bring his back within the crawl's catch, at most round.
constexpr float turntap = 0.78539816f;
constexpr int turntapsround = 4;
// A rim within 45 degrees of straight ahead of him lies "ahead" (the words name it first).
constexpr float hangdownsquare = 0.7f;
// A rim whose ends lie no farther apart in height than this is level: the crawl takes it as a
// top's edge, not a slope's.
constexpr float levelrim = 1.0f;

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
    // Where the crawl takes the rim only farther along it: the short taps along it (above 0 to
    // his left, his back to the rim) that bring him there, after the turn where he must turn.
    int tapsalong = 0;
    // His back all but square to it yet not within the crawl's catch: the way a small turn takes
    // it (above 0 to his left); 0 to go by the side it lies on.
    int turnway = 0;
    // The taps of Left (above 0) or Right that turn his back within the crawl's catch, where his
    // back is not to it; 0 where no count of taps does and only the mouse's finer turn will.
    int turntaps = 0;
    // The way the words name to turn his back to it: by the small turn that takes it, else by the
    // side it lies on.
    bool turnsright() const { return turnway != 0 ? turnway < 0 : leftside; }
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

// Whether the back crawl takes the rim a-b from his crawling box as he faces, moved by `by`, and
// turned a little either way too: a player's turn, stopped as the words change, runs on a frame,
// and near its bounds the crawl's own path, not only its catch, decides.
bool crawlcatchesasheturns(const HintWorld& w, const Squat& squat, const CVector3f& by, const CVector3f& a,
                           const CVector3f& b)
{
    for (const float turn : {0.0f, -hangdownspare, hangdownspare})
        if (backcrawlat(w, movedbox(turnedbox(squat.box, turn), by), squat.pelvis + by, a, b) != BackCrawl::catches)
            return false;
    return true;
}

// Where the back crawl takes the rim a-b only farther along it than he stands (his width hangs
// past its end, or a face beside it fills the room to hang): the fewest short taps along it, his
// back to it, that bring him where the crawl takes it, above 0 to his left. With his back to it
// already (`own`, his box as he faces), each tap's own walk along the top is asked too; else
// the taps are asked of his box `turned` square to it, along his left once turned. 0 for none
// within a few taps.
int hangdowntapsalong(const CAnimModel& hero, const HintWorld& w, const Squat* own, const Squat& turned,
                      const CVector3f& a, const CVector3f& b)
{
    const float tap = sidetap(hero);
    const Squat& from = own ? *own : turned;
    const CVector3f left = unit(CVector3f{from.box.axes[0].x, 0.0f, from.box.axes[0].z});
    for (int taps = 1; taps <= hangdowntaps; ++taps)
        for (const int side : {1, -1}) {
            const float aside = static_cast<float>(side * taps) * tap;
            const CVector3f by = left * aside;
            if ((own ? crawlcatchesasheturns(w, *own, by, a, b)
                     : backcrawlat(w, movedbox(from.box, by), from.pelvis + by, a, b) == BackCrawl::catches) &&
                (!own || tapsaside(hero, w, side > 0, taps)))
                return side * taps;
        }
    return 0;
}

// The level rim a-b within the hang-down's reach as the back crawl takes it: asked of his
// crawling box turned with his back square to the rim where he stands, and, for `behind`, of his
// crawling box as he faces. With his back edge past the rim already, a step away then the crawl;
// with `along`, where the crawl takes it only farther along, the taps along it first.
HangDownFind hangdownat(const CAnimModel& hero, const HintWorld& w, const Squat& squat, const CVector3f& a,
                        const CVector3f& b, bool asktoolow, bool along)
{
    if (std::fabs(a.y - b.y) > levelrim)
        return {};
    const CVector3f p = nearestonrim(hero.position, a, b);
    const float distancesq = flatdistancesq(p, hero.position);
    if (distancesq > hangdownreach * hangdownreach || distancesq <= 0.0f)
        return {};
    // His back turned square to the rim, where he stands.
    const float yaw = std::atan2(hero.position.x - p.x, hero.position.z - p.z);
    const Squat turned{squat.pelvis, postureboxat(hero, posture_squatting, yaw, squat.pelvis)};
    HangDownRim rim;
    const BackCrawl crawl = backcrawlat(w, turned.box, squat.pelvis, a, b);
    if (crawl == BackCrawl::past) {
        // Too near: a step away, then the crawl (or the taps along first), would take it.
        const CVector3f away = unit(CVector3f{hero.position.x - p.x, 0.0f, hero.position.z - p.z});
        const float step = 0.5f * length(turned.box.axes[2]) + std::sqrt(kBackReachSq);
        const Squat stepped{squat.pelvis + away * step, movedbox(turned.box, away * step)};
        if (backcrawlat(w, stepped.box, stepped.pelvis, a, b) != BackCrawl::catches) {
            rim.tapsalong = along ? hangdowntapsalong(hero, w, nullptr, stepped, a, b) : 0;
            if (rim.tapsalong == 0)
                return {};
        }
        rim.tooclose = true;
        // His back to it already: a tap on (its own length) and the taps along, as he faces.
        const CVector3f on = flatforward(hero) * forwardtap(hero);
        const float tap = sidetap(hero);
        for (int taps = 0; taps <= (along ? hangdowntaps : 0) && !rim.behind; ++taps)
            for (const int side : {1, -1}) {
                const CVector3f by = on + flatleft(hero) * (static_cast<float>(side * taps) * tap);
                if (crawlcatchesasheturns(w, squat, by, a, b)) {
                    rim.behind = true;
                    rim.tapsalong = side * taps;
                    break;
                }
            }
    } else if (crawl != BackCrawl::catches) {
        if (along) {
            // His back to it already, the taps his own walk takes; else those once turned.
            rim.behind = true;
            rim.tapsalong = hangdowntapsalong(hero, w, &squat, turned, a, b);
            if (rim.tapsalong == 0) {
                rim.behind = false;
                rim.tapsalong = hangdowntapsalong(hero, w, nullptr, turned, a, b);
            }
        }
        if (rim.tapsalong == 0) {
            // His back to it, the crawl reaches it but finds no room to hang beyond.
            const bool toolow = asktoolow && backcrawlat(w, squat.box, squat.pelvis, a, b) == BackCrawl::roomless &&
                                groundunderrim(hero, w, p);
            return {std::nullopt, toolow};
        }
    } else {
        rim.behind = crawlcatchesasheturns(w, squat, {}, a, b);
    }
    const CVector3f to{p.x - hero.position.x, 0.0f, p.z - hero.position.z};
    const float facing = dot(to, flatforward(hero));
    rim.ahead = facing > hangdownsquare * std::sqrt(distancesq);
    rim.backward = facing < -hangdownsquare * std::sqrt(distancesq);
    rim.leftside = dot(to, flatleft(hero)) > 0.0f;
    // Behind him, where the side it lies on says little of the way in: the way a turn of a few
    // frames brings him within the crawl's catch.
    if (!rim.behind && !rim.tooclose && rim.backward && rim.tapsalong == 0)
        for (int frames = 1; frames <= 4 && rim.turnway == 0; ++frames)
            for (const int way : {1, -1})
                if (crawlcatchesasheturns(
                        w, {squat.pelvis, turnedbox(squat.box, static_cast<float>(way * frames) * hangdownspare)}, {}, a,
                        b)) {
                    rim.turnway = way;
                    break;
                }
    return {.rim = rim};
}

// The fewest taps of Left (above 0) or Right that turn his back within the crawl's catch of the
// rim a-b, the way the words would name first tried first; 0 for none. A tap's turn ends on the
// eighth of a turn exactly, so it is asked of his crawling box at that heading.
int turntapsto(const CAnimModel& hero, const HintWorld& w, const Squat& squat, const HangDownRim& rim,
               const CVector3f& a, const CVector3f& b)
{
    const int first = rim.turnsright() ? -1 : 1;
    for (int taps = 1; taps <= turntapsround; ++taps)
        for (const int way : {first, -first}) {
            const float yaw = hero.globalrot.angle + static_cast<float>(way * taps) * turntap;
            if (crawlcatchesasheturns(w, {squat.pelvis, postureboxat(hero, posture_squatting, yaw, squat.pelvis)}, {},
                                      a, b))
                return way * taps;
        }
    return 0;
}

// The keys of the crawl back's catch, named whole: the crawl goes on as long as Down is held,
// and catches the rim once it reaches it with D held too.
constexpr const char* downkeys = "hold S, then Down and D till he hangs";

// The keys that lower him over `rim`, into `out`. The crawl goes straight back: with the rim not
// behind him, square to his back, he must turn first, and the words name the way that brings his
// back to it ("back to the edge" alone reads as "go back to it"): the taps of Left or Right that
// do, as a tap turns an eighth of a turn whole, else the mouse's finer turn, since no count of
// taps from here does then (they reach only the eighths of a turn from where he faces). Squatting
// with his back to it, only the last two keys are left to say. Where the crawl takes the rim only farther along it,
// the taps along it come before S, named by the way they go once his back is to the rim; taps
// are a standing step, so squatting he first stands. Nearer, the crawl back goes over the rim
// before the hands can take it, and a walk stops him right at the edge, where the jump's words
// say only that it hurts: each step is named by its keys, and S is held through the rest, since
// let go he stands up and lowers himself nowhere.
void hangdownwords(const CAnimModel& hero, const HangDownRim& rim, std::string& out)
{
    if (rim.tooclose) {
        if (rim.ahead)
            out.assign("edge: a fall that hurts; tap Shift+Down, then turn round to hang down");
        else if (rim.behind) {
            // His back to it: the step away, the taps along it as he stands, then the keys.
            out.assign("tap Shift+Up, then ");
            if (rim.tapsalong != 0)
                appendtaps(out, rim.tapsalong > 0 ? "Shift+Left" : "Shift+Right", std::abs(rim.tapsalong));
            out.append(downkeys);
        } else if (rim.backward)
            out.assign(rim.leftside ? "tap Shift+Up, then turn right till your back is to the edge"
                                    : "tap Shift+Up, then turn left till your back is to the edge");
        else
            out.assign(rim.leftside ? "tap Shift+Right, then turn right till your back is to the edge"
                                    : "tap Shift+Left, then turn left till your back is to the edge");
        return;
    }
    if (rim.behind && rim.tapsalong == 0) {
        out.assign(hero.posture == posture_squatting ? "keep S held, hold Down and D till he hangs" : downkeys);
        return;
    }
    out.clear();
    const bool turnright = rim.turnsright();
    if (rim.turntaps != 0)
        appendtaps(out, rim.turntaps > 0 ? "Left" : "Right", std::abs(rim.turntaps));
    else if (!rim.behind)
        out.assign(rim.ahead   ? "turn round with the mouse till your back is to the edge, then "
                   : turnright ? "turn right with the mouse till your back is to the edge, then "
                               : "turn left with the mouse till your back is to the edge, then ");
    else if (hero.posture == posture_squatting)
        out.assign("let go of S, then ");
    if (rim.tapsalong == 0) {
        out.append("hold S, Down and D");
        return;
    }
    appendtaps(out, rim.tapsalong > 0 ? "Shift+Left" : "Shift+Right", std::abs(rim.tapsalong));
    out.append(downkeys);
}

// How many things the words for `rim` have him do before the keys: a step away, a turn, taps along.
int hangdownpresses(const HangDownRim& rim)
{
    const bool turns = !rim.behind;
    return (rim.tooclose ? 1 : 0) + (turns ? 1 : 0) + (rim.tapsalong != 0 ? 1 : 0);
}


} // namespace

// The rim of the top he stands or squats on that the back crawl would lower him over into a
// hang: S, then Down to crawl back to it, then D with them, whence the drop is shorter than a
// jump down from the top, which may hurt; one the crawl takes from where he stands first, else
// one it takes a few taps along. Where the crawl reaches a rim but the ground lies too near below
// it to hang, the words say so, and whether his front jump hurts.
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
    for (const bool along : {false, true}) {
        // The rim whose words want the fewest presses, of those the one his back is turned
        // least from, then the nearest: as he does what they say, the words stay with the rim
        // they named, and turned towards one he is not sent round to another.
        std::optional<HangDownRim> nearest;
        const CMoveHints::Rim* nearestrim = nullptr;
        std::tuple<int, float, float> best;
        const CVector3f back = flatforward(hero) * -1.0f;
        for (const CMoveHints::Rim& rim : w.near.rims) {
            if (!rimwithin(hero, rim, feet - rimsbelowfeet, feet + rimsbelowfeet, hangdownreach))
                continue;
            const HangDownFind found = hangdownat(hero, w, squat, rim.a, rim.b, !along && !toolow, along);
            toolow = toolow || found.toolow;
            if (!found.rim)
                continue;
            const CVector3f p = nearestonrim(hero.position, rim.a, rim.b);
            const float distancesq = flatdistancesq(p, hero.position);
            const float away = 1.0f - dot(back, CVector3f{p.x - hero.position.x, 0.0f, p.z - hero.position.z}) /
                                          std::sqrt(distancesq);
            const std::tuple<int, float, float> rank{hangdownpresses(*found.rim), away, distancesq};
            if (!nearest || rank < best) {
                nearest = found.rim;
                nearestrim = &rim;
                best = rank;
            }
        }
        if (nearest) {
            if (!nearest->behind && !nearest->tooclose && nearest->tapsalong == 0)
                nearest->turntaps = turntapsto(hero, w, squat, *nearest, nearestrim->a, nearestrim->b);
            hangdownwords(hero, *nearest, w.near.holdwords);
            return {w.near.holdwords.c_str(), nearest->ahead};
        }
    }
    if (!toolow)
        return {};
    // Told he cannot lower himself, a player jumps down instead: where the jump hurts, say so.
    const bool hurts = hero.posture == posture_standing && frontjumphurts(hero, w);
    return {hurts ? "too low here to hang down; Up+Space: a fall that hurts" : "too low here to hang down"};
}

} // namespace movehint
