#include "player/movehints.h"
#include "player/movehintsteps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "anim/motionswitch.h"
#include "base/framerate.h"
#include "geometry/box.h"
#include "geometry/collgather.h"
#include "geometry/octreequery.h"
#include "geometry/sightline.h"
#include "geometry/triangle.h"
#include "geometry/trireach.h"
#include "player/airbornephysics.h"
#include "player/itemkinds.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "player/locomotionframe.h"
#include "player/pickups.h"
#include "player/playercontrol.h"
#include "player/usekey.h"
#include "scene/scene.h"

namespace {

// The world the hints look at in one frame: the scene, and the leaves and rims near him
// gathered from its octree.
struct HintWorld {
    const CScene& scene;
    const CMoveHints& near;
};

// The entries of the table of ways asked in a frame (a power of two; the dearest frames ask some
// three hundred different ways), and how many are looked at for one way before it is asked afresh.
constexpr std::size_t waysremembered = 2048;
constexpr std::size_t waysprobed = 8;


// An item this far above his pelvis lies "up high"; this far below his feet (two steps),
// "below".
constexpr float wayupordown = 100.0f;
constexpr float belowhisfeet = 30.0f;
// The world's units in a metre, for distances the HUD names.
constexpr float unitspermetre = 100.0f;
// How far before his middle the climb and hang hints look for a wall or a rim (a walk up to it
// is hinted beyond the grab's reach).
constexpr float climbhintreach = 60.0f;
// The room over a top a jump would land him on, looked for this high, this far in from the rim
// and this far either side. The flight's landing asks for no room (it stands him on whatever
// top it meets); these are the hint's own look, so that it never sends him up onto a top with a
// face low over it.
constexpr float hanghintclear = 150.0f;
constexpr float roominward = 30.0f;
constexpr float roomhalfwidth = 35.0f;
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
// Turned less than this from square (the sine of 15 degrees), he is not asked to turn.
constexpr float squaretolerance = 0.26f;
// A top too high for the jump and too low for D is told of only this near its face.
constexpr float toohighreach = 60.0f;
// How high over his feet the probe for a face too high first looks, and its steps upwards.
constexpr float toohighknee = 30.0f;
constexpr float toohighprobe = 15.0f;
constexpr const char* toohighwords = "too high to jump onto";
// Where a face too high stands before him, how far along it from where his way meets it a rim
// for D is named (with the words to step along the wall to it).
constexpr float hangrimnear = 50.0f;
// Just over the walk's step: a face this high over his feet stops a walk.
constexpr float blockedrise = kStepRise + 1.0f;
// The lowest a walk's stop on a face too steep to walk on is looked for over his feet: clear of
// the floor he stands on.
constexpr float slopehintlow = 3.0f;
constexpr float slopehintback = 2.0f;
// A shut door is named when his middle stands this near its middle's plane.
constexpr float doorhintreach = 60.0f;
// How many taps on the door words count out at most after a step back too far; the taps back
// end where the door leaves the use key's reach, within this many in any case.
constexpr int doortapson = 4;
constexpr int doortapsback = 12;
// The edge hint looks this far ahead of his middle for a floor no lower than this below his feet.
constexpr float edgehintahead = 40.0f;
constexpr float edgehintdrop = 20.0f;
// How precisely the hints find where the jump's path meets a top: halvings of a frame's flight.
constexpr int edgehinthalvings = 9;
// An item a step or two away is hinted at only if the way to it this high over it is clear.
constexpr float itemhintsight = 15.0f;
// How finely the item words look along a walk for the spots from which the use key reaches an
// item: a stretch found is at worst this much shorter than it is.
constexpr float itemhintsample = 2.0f;
// How far in from each side of his standing box an item must lie for the words to send him
// walking or stepping onto it: the use key asks his box as his pose stands each frame, and a
// stride's box does not reach as far round his feet as a standing one.
constexpr float itemhintstride = 10.0f;
// How far at a time the look for a face across the way to an item follows the floor up: shorter
// than a stair's tread, so each riser is met from the top of the one below it.
constexpr float itemhintstair = 10.0f;
// The hang-down hint looks for a rim of the top he stands on this near him.
constexpr float hangdownreach = 70.0f;
// A rim within 45 degrees of straight ahead of him lies "ahead" (the words name it first).
constexpr float hangdownsquare = 0.7f;


// The height of his feet: the lowest corner of his box.
float feetof(const CAnimModel& hero)
{
    float feet = hero.mainbox.corners[0].y;
    for (const CVector3f& c : hero.mainbox.corners)
        feet = std::min(feet, c.y);
    return feet;
}

// The least and the greatest corner of the box aligned with the world's axes around `box`.
std::pair<CVector3f, CVector3f> boxextent(const CBox& box)
{
    CVector3f lo = box.corners[0], hi = lo;
    for (const CVector3f& c : box.corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return {lo, hi};
}

// Whether the way from `a` to `b` passes through a face the game collides with: the game's own
// line test (a model it does not collide with lets the way through, a shut door blocks it, an
// open one does not), over the faces near him gathered once a frame.
bool wayblocked(const HintWorld& w, const CVector3f& a, const CVector3f& b)
{
    const CMoveHints& near = w.near;
    const auto ask = [&] { return near.faces.blocked(w.scene, CSightLine(a, b)); };
    if (!near.remembersways || near.ways.empty())
        return ask();
    // The ends' bits pick the entry, and must match it bit for bit: the same question, not a near one.
    const auto same = [](const CVector3f& p, const CVector3f& q) {
        return std::bit_cast<std::uint32_t>(p.x) == std::bit_cast<std::uint32_t>(q.x) &&
               std::bit_cast<std::uint32_t>(p.y) == std::bit_cast<std::uint32_t>(q.y) &&
               std::bit_cast<std::uint32_t>(p.z) == std::bit_cast<std::uint32_t>(q.z);
    };
    // Round numbers leave a float's low bits nought: each is stirred into all of the hash's.
    std::uint32_t hash = 0x9e3779b9u;
    for (const float v : {a.x, a.y, a.z, b.x, b.y, b.z}) {
        hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 0x85ebca6bu;
        hash ^= hash >> 15;
    }
    hash = (hash ^ (hash >> 16)) * 0xc2b2ae35u;
    hash ^= hash >> 16;
    const std::size_t mask = near.ways.size() - 1;
    for (std::size_t probe = 0; probe < waysprobed; ++probe) {
        CMoveHints::Way& way = near.ways[(hash + probe) & mask];
        if (way.frame != near.wayframe) {
            way = {a, b, near.wayframe, ask()};
            return way.blocked;
        }
        if (same(way.a, a) && same(way.b, b))
            return way.blocked;
    }
    return ask();
}

// The words into `out`; true.
bool say(std::string& out, const char* words)
{
    out.assign(words);
    return true;
}

// Asked before they are defined, beside the hints they belong to: the hang jump's band, the
// short taps' lengths, the jump words' look ahead, the walk's stop and the room behind him.
// The heights over his feet between which the hang jump's catch takes a rim.
struct HangBand {
    float lowest = 0.0f, highest = 0.0f;
};
HangBand hangjumpband(const CAnimModel& hero);
float backtap(const CAnimModel& hero);
float sidetap(const CAnimModel& hero);
float forwardtap(const CAnimModel& hero);
float jumprimreach(const CAnimModel& hero);
bool walkstopsalong(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel);
bool roombehind(const CAnimModel& hero, const HintWorld& w, float back);

// The highest over his feet a top may lie that his front jump comes down on: his feet at the
// arc's top, a step under the rim.
float jumptopmost(const CAnimModel& hero) { return arctop(jumparc(hero, ST_FRONT_NORMALJUMP)) + kStepRise; }

// How far below where his front jump turns into a fall the edge words follow it: past the floor
// probe and the fall's safe height, a landing costs health whatever lies lower.
float falldepthfollowed(const CScene& scene) { return std::max(length(scene.floorprobe), kSafeFall) + 1.0f; }

// How far round his pelvis the hints gather the world, on the ground plan, up and down: out to
// where the edge words follow his front jump down (his body round its path) or the jump words
// look for a rim and the room on it, whichever is farther; down as deep as the edge words follow
// it, with the floor probe under that, or the hang-down asks for room below a rim at his feet;
// up to the room the hints look for over the highest rim they take.
CVector3f gatherreach(const CScene& scene)
{
    const CAnimModel& hero = scene.hero;
    const JumpArc arc = jumparc(hero, ST_FRONT_NORMALJUMP);
    const float depth = arcfallstart(arc) + falldepthfollowed(scene);
    const std::array<CVector3f, 3>& semi = hero.collsphere.semiaxes;
    const float across = std::max(arcfallreach(arc, depth) + length(semi[2]) + length(semi[0]),
                                  jumprimreach(hero) + roominward + roomhalfwidth);
    const float pelvis = hero.position.y - feetof(hero);
    const float below = pelvis + std::max(depth + length(scene.floorprobe), kRoomHeight - kRoomAbove);
    const float above = std::max(hangjumpband(hero).highest, jumptopmost(hero)) + hanghintclear - pelvis;
    return {across, std::max(below, above), across};
}

// A new frame of the table of ways: every entry of the ways asked before it is free.
void startwayframe(CMoveHints& near)
{
    near.ways.resize(waysremembered);
    if (++near.wayframe == 0) {
        std::fill(near.ways.begin(), near.ways.end(), CMoveHints::Way{});
        near.takeoffs.fill(CMoveHints::Takeoff{});
        near.wayframe = 1;
    }
}

// The box round his pelvis, aligned with the world's axes, out to `gatherreach` each way.
CBox gatherbox(const CScene& scene)
{
    const CVector3f reach = gatherreach(scene);
    CBox box;
    box.axes = {CVector3f(2.0f * reach.x, 0.0f, 0.0f), CVector3f(0.0f, 2.0f * reach.y, 0.0f), CVector3f(0.0f, 0.0f, 2.0f * reach.z)};
    box.centre = scene.hero.position;
    box.computecorners();
    box.setupfaces();
    box.computeplanes();
    return box;
}

// The hang edges of the faces the movement collides with in `near.nodes` within `box`, which
// the hang catch reads its ledges from (doors carry none), from under his feet to the top of the
// hang jump's reach (or of the jump's where that is higher), into `near.rims` in model, triangle
// and edge order, each once.
void gatherrims(const CScene& scene, const CBox& box, CMoveHints& near)
{
    const CAnimModel& hero = scene.hero;
    const float feet = feetof(hero);
    const float lowest = feet - 5.0f, highest = feet + std::max(hangjumpband(hero).highest, jumptopmost(hero));
    const CModelEx* boxed = nullptr;
    std::pair<CVector3f, CVector3f> modelbox;
    forcollisiontriangles(scene, box, near.nodes, [&](const CModelEx& object, std::int32_t model, bool isdoor,
                                                      std::uint32_t face) {
        const CModel& mesh = object.model;
        const std::vector<CTriangle::CNeighHangTri>& edges = mesh.trifaces_vec[face].neighhangtris_vec;
        for (std::uint32_t e = 0; !isdoor && e < edges.size(); ++e) {
            const CTriangle::CNeighHangTri& edge = edges[e];
            if (edge.vertindex0 >= mesh.verts_vec.size() || edge.vertindex1 >= mesh.verts_vec.size())
                continue;
            const CVector3f& a = mesh.verts_vec[edge.vertindex0];
            const CVector3f& b = mesh.verts_vec[edge.vertindex1];
            if (std::min(a.y, b.y) < lowest || std::max(a.y, b.y) > highest)
                continue;
            // Asked of every rim by `rimwithin`, many times a frame: worked out once a model here.
            if (boxed != &object) {
                boxed = &object;
                modelbox = boxextent(object.modelbox);
            }
            near.rims.push_back({model, face, e, a, b, modelbox.first, modelbox.second});
        }
    });
    // A face in two leaves gives its edges twice; the order is the models', faces' and edges'.
    const auto key = [](const CMoveHints::Rim& r) { return std::tuple(r.model, r.triangle, r.edge); };
    std::sort(near.rims.begin(), near.rims.end(),
              [&](const CMoveHints::Rim& x, const CMoveHints::Rim& y) { return key(x) < key(y); });
    near.rims.erase(std::unique(near.rims.begin(), near.rims.end(),
                                [&](const CMoveHints::Rim& x, const CMoveHints::Rim& y) { return key(x) == key(y); }),
                    near.rims.end());
}

// The octree leaves round him, the faces the movement collides with there, and the hang edges
// of those faces that any hint may take, into `near`, with a new frame of its table of ways.
void gatherworld(const CScene& scene, CMoveHints& near)
{
    near.nodes.clear();
    near.rims.clear();
    startwayframe(near);
    const CBox box = gatherbox(scene);
    collectoctreenodesinbox(scene, box, near.nodes, 0);
    gatherrims(scene, box, near);
    near.faces.gather(scene, near.nodes, box);
}

// His facing on the ground plan, and his left.
CVector3f flatforward(const CAnimModel& hero)
{
    return unit(CVector3f{hero.mainbox.axes[2].x, 0.0f, hero.mainbox.axes[2].z});
}
CVector3f flatleft(const CAnimModel& hero)
{
    return unit(CVector3f{hero.mainbox.axes[0].x, 0.0f, hero.mainbox.axes[0].z});
}

// How far `item` lies to his left and ahead of his middle on the ground plan.
std::pair<float, float> leftandahead(const CAnimModel& hero, const CVector3f& item)
{
    const CVector3f to = item - hero.position;
    return {dot(to, flatleft(hero)), dot(to, flatforward(hero))};
}

// Which way from him an item lies, by his body's axes: across to his left, and forward.
const char* sideof(const CAnimModel& hero, const CVector3f& item)
{
    const auto [left, ahead] = leftandahead(hero, item);
    if (std::fabs(ahead) >= std::fabs(left))
        return ahead >= 0.0f ? "ahead" : "behind";
    return left >= 0.0f ? "left" : "right";
}

// Whether the use key reaches the item with him moved by `by` (`box`, his box, moved with him):
// the use key's own test, the item moved the other way.
bool reachesafter(const CAnimModel& hero, const CBox& box, const CVector3f& by, const CVector3f& item)
{
    return reachesitem(hero, hero.position, box, item - by);
}

// His box as a stride may leave it: `in` nearer his middle on every side round him (its axes
// across and along him; his feet stay where they are).
CBox strideboxof(const CBox& box, float in)
{
    CBox out = box;
    for (const std::size_t a : {std::size_t{0}, std::size_t{2}}) {
        const float size = length(out.axes[a]);
        if (size > 2.0f * in)
            out.axes[a] = out.axes[a] * ((size - 2.0f * in) / size);
    }
    out.computecorners();
    out.setupfaces();
    out.computeplanes();
    return out;
}

// The farthest one game frame of `motion` may carry him along `axis` of his own (2 ahead, 1 up,
// 0 to his left): its root's fastest stretch between two keys over a frame's time.
float longestframe(const CAnimModel& hero, std::int32_t motion, int axis)
{
    if (hero.bones_vec.empty())
        return 0.0f;
    const CBone& root = hero.bones_vec[CAnimModel::bone_root];
    const std::int32_t index = findmotion(root, motion);
    if (index < 0)
        return 0.0f;
    const std::vector<CPosKey>& keys =
        root.animotions_vec[static_cast<std::size_t>(index)].transforms.animpos.poskeys.get();
    float fastest = 0.0f;  // units a millisecond
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const CVector3f by = keys[k].pos - keys[k - 1].pos;
        const float span = static_cast<float>(keys[k].time - keys[k - 1].time);
        if (span > 0.0f)
            fastest = std::max(fastest, std::fabs(axis == 0 ? by.x : axis == 1 ? by.y : by.z) / span);
    }
    return fastest * 1000.0f / static_cast<float>(kFramesPerSecond);
}

// The farthest a frame of a walk on (or back) carries him: its start's and its stride's.
float walkframe(const CAnimModel& hero, bool ahead)
{
    return ahead ? std::max(longestframe(hero, ST_FW_RIGHTFOOT_WALK_START, 2),
                            longestframe(hero, ST_FW_RIGHTFOOT_WALK_CONTINUE, 2))
                 : std::max(longestframe(hero, ST_BW_RIGHTFOOT_WALK_START, 2),
                            longestframe(hero, ST_BW_RIGHTFOOT_WALK_CONTINUE, 2));
}

// The middle of the stretch of his line from `from` to `to` (ahead positive) in place of `best`
// where it is at least a frame's walk long (`onward` ahead, `back` behind: a shorter one a walk
// may step over between two frames) and nearer him; else `best`.
std::optional<float> nearerstretch(std::optional<float> best, float from, float to, float onward, float back)
{
    const float middle = 0.5f * (from + to);
    if (to - from >= (middle >= 0.0f ? onward : back) && (!best || std::fabs(middle) < std::fabs(*best)))
        return middle;
    return best;
}

// Where along a walk straight on or back, `aside` to his left of where he stands, the use key
// held takes the item: the middle of the nearest stretch of spots within its reach at least a
// frame's walk long (a shorter one a walk may step over between two frames), ahead positive;
// none within the reach of the item words.
std::optional<float> walkreachesat(const CAnimModel& hero, const CVector3f& item, float aside)
{
    const CVector3f forward = flatforward(hero), side = flatleft(hero) * aside;
    const float onward = walkframe(hero, true), back = walkframe(hero, false);
    const CBox stride = strideboxof(hero.mainbox, itemhintstride);
    std::optional<float> best;
    std::optional<float> from;
    float last = 0.0f;
    for (float d = -nearbyreach; d <= nearbyreach; d += itemhintsample) {
        if (reachesafter(hero, stride, side + forward * d, item)) {
            if (!from)
                from = d;
            last = d;
        } else if (from) {
            best = nearerstretch(best, *from, last, onward, back);
            from.reset();
        }
    }
    if (from)
        best = nearerstretch(best, *from, last, onward, back);
    return best;
}

// The way the step words name: ahead or behind where a walk along his line with the use key held
// takes it; else the side it lies to, left or right.
const char* stepway(const CAnimModel& hero, const CVector3f& item)
{
    if (const std::optional<float> along = walkreachesat(hero, item, 0.0f))
        return *along >= 0.0f ? "ahead" : "behind";
    return leftandahead(hero, item).first > 0.0f ? "left" : "right";
}

// The words under an item's faint icon: the step that brings it in reach, each asked of the use
// key's own reach where the step ends. On his line ahead, a walk on with the use key held, which
// takes it the moment it comes in reach, however far he goes on. On his line behind, a turn
// round to it: the use key takes only what the camera sees, and walking back the camera swings
// round before him, which may leave the item out of its view. Off his line, a tap aside:
// with the use key held where the tap ends in reach (held till he stands, it takes what the
// step comes to), else a plain tap where taps aside bring him onto a line a walk takes it
// from. None where no step does: the words never send him a way that does not take it.
const char* stepto(const CAnimModel& hero, const CVector3f& item)
{
    const std::string_view way = stepway(hero, item);
    if (way == "ahead")
        return "ahead: walk on with Ctrl held";
    if (way == "behind")
        return "behind: turn round to it";
    const bool toleft = way == "left";
    const float tap = sidetap(hero);
    if (reachesafter(hero, strideboxof(hero.mainbox, itemhintstride), flatleft(hero) * (toleft ? tap : -tap), item))
        return toleft ? "left: tap Shift+Left with Ctrl held" : "right: tap Shift+Right with Ctrl held";
    for (float aside = tap; aside <= nearbyreach + tap; aside += tap)
        if (walkreachesat(hero, item, toleft ? aside : -aside))
            return toleft ? "left: tap Shift+Left to step to it" : "right: tap Shift+Right to step to it";
    return nullptr;
}


// Whether the walk's floor probe finds a floor under him moved `by` on the ground plan: with none
// within its reach below his feet, a walk stops at the edge (or drops him off it). A top up to a
// step over his feet is a floor too: the walk steps up onto it.
bool floorunder(const HintWorld& w, const CVector3f& by)
{
    const CAnimModel& hero = w.scene.hero;
    const CVector3f p = hero.position + by;
    const float feet = feetof(hero);
    return wayblocked(w, {p.x, feet + blockedrise, p.z}, {p.x, feet + w.scene.floorprobe.y, p.z});
}

CCollResult nearestcrossing(const HintWorld& w, const CVector3f& from, const CVector3f& along, bool climbableonly);

// Whether a face higher than a walk's step stands in the way `to` (on the ground plan) of the line
// `side` off his middle: asked a stretch at a time, each just over a step above the floor the walk
// stands that line on where the stretch starts, since a walk steps up a riser no higher than a step
// and goes on from its top (stairs up beside him do not block a step aside onto them).
bool riseralong(const HintWorld& w, const CVector3f& side, const CVector3f& to)
{
    const CAnimModel& hero = w.scene.hero;
    const float way = length(to);
    if (!(way > 0.0f))
        return false;
    const CVector3f along = to * (1.0f / way);
    float floor = feetof(hero);
    for (float d = 0.0f; d < way; d += itemhintstair) {
        const CVector3f at = hero.position + side + along * d;
        const CVector3f knee{at.x, floor + blockedrise, at.z};
        // The top it stands on there: within a step above the floor before, or below it within
        // the walk's floor probe; none found, the floor before (the floor checks judge a drop).
        const CCollResult top = nearestcrossing(w, knee, CVector3f{0.0f, -blockedrise, 0.0f} + w.scene.floorprobe, false);
        if (top.hit != 0)
            floor = top.point.y;
        const CVector3f from{at.x, floor + blockedrise, at.z};
        if (wayblocked(w, from, from + along * std::min(itemhintstair, way - d)))
            return true;
    }
    return false;
}

// Whether the step the item words name, onto `item`, does not take him where the words say: the
// walk's own stop rule on the way (as far as a tap aside, or to where a walk on or back reaches
// it), no floor where it goes, or a face higher than a walk's step in its way across his body:
// aside, across to its line, at his front, middle and back; on or back, along his line to it (an
// item at a wall's foot is taken before he meets the wall), at his sides and middle.
bool stepblocked(const HintWorld& w, const CVector3f& item)
{
    const CAnimModel& hero = w.scene.hero;
    const auto [left, ahead] = leftandahead(hero, item);
    const std::string_view way = stepway(hero, item);
    // Turned round on the spot, he takes no step.
    if (way == "behind")
        return false;
    const bool aside = way == "left" || way == "right";
    const CVector3f across = aside ? flatforward(hero) : flatleft(hero);
    const CVector3f to = aside ? flatleft(hero) * left : flatforward(hero) * ahead;
    if (!(lengthsq(to) > 0.0f))
        return false;
    const CVector3f along = unit(to);
    const float tap = aside ? sidetap(hero) : forwardtap(hero);
    const float travel = aside ? tap : std::fabs(walkreachesat(hero, item, 0.0f).value_or(0.0f));
    if (walkstopsalong(hero, w, along, travel))
        return true;
    for (float d = std::min(tap, travel); d <= travel + 0.5f * tap; d += tap)
        if (!floorunder(w, along * std::min(d, travel)))
            return true;
    const float half = 0.5f * length(aside ? hero.mainbox.axes[2] : hero.mainbox.axes[0]);
    for (const float side : {0.0f, -half, half})
        if (riseralong(w, across * side, to))
            return true;
    return false;
}

// Where the items other than valuables lie that a press would take, into `spots`: a spare he
// cannot carry is no item left to find.
void otheritemslying(const CScene& scene, std::vector<CVector3f>& spots)
{
    spots.clear();
    for (std::int32_t kind = itemkind_weapon; kind < itemkind_valuable; ++kind) {
        CVector3f at;
        std::int32_t templateindex = 0;
        for (std::int32_t i = 0; placementof(scene, kind, i, at, templateindex); ++i)
            if (itemwouldbetaken(scene, kind, i))
                spots.push_back(at);
    }
}

// Whether any item other than a valuable lies that a press would take.
bool otheritemlying(const CScene& scene)
{
    for (std::int32_t kind = itemkind_weapon; kind < itemkind_valuable; ++kind) {
        CVector3f at;
        std::int32_t templateindex = 0;
        for (std::int32_t i = 0; placementof(scene, kind, i, at, templateindex); ++i)
            if (itemwouldbetaken(scene, kind, i))
                return true;
    }
    return false;
}

// Whether taking this valuable ends the level with other items still lying: the last valuable
// ends the level whatever else lies, so its words say so before the press.
bool lastvaluablebeforeitems(const CScene& scene)
{
    return scene.worldaccess.valuables_vec.size() == 1 && otheritemlying(scene);
}

// The item the hint shows, the label under it and whether it is only near (drawn faint).
struct Hint {
    ItemInReach item;
    const char* label;
    bool near;
};

// The item the use key would take now, over "Ctrl": from the view behind and above him an item
// at his feet cannot be judged within his reach or not. Short of that, the nearest item a step
// or two away, faint, over the step that brings it in reach.
std::optional<Hint> hintof(const HintWorld& w)
{
    const CScene& scene = w.scene;
    if (scene.hero.flags[CAnimModel::flag_isdead])
        return std::nullopt;
    // Bending down for the item he pressed the use key for: the press worked, though the item is
    // not his for another second. Step words shown meanwhile would send him off it.
    if (scene.hero.legsmotion == ST_SQUOTING_TOPICK) {
        const CScene::CSt_Squoting_ToPick_Keeper& keeper = scene.squotingtopick;
        ItemInReach item{keeper.kind, keeper.placementindex, -1, keeper.templateindex, {}};
        if (keeper.kind != -1 && placementof(scene, item.kind, item.placement, item.position, item.templateindex))
            return Hint{item, "taking it", false};
        return std::nullopt;
    }
    if (const std::optional<ItemInReach> item = itemtotake(scene, scene.hero)) {
        if (item->kind == itemkind_valuable && lastvaluablebeforeitems(scene))
            return Hint{*item, "Ctrl: the last one, it ends the level", false};
        return Hint{*item, "Ctrl", false};
    }
    // Not one behind a wall: the steps it names would walk him into the wall.
    if (const std::optional<ItemInReach> near = itemnearby(scene, scene.hero)) {
        const CVector3f item = near->position + CVector3f{0.0f, itemhintsight, 0.0f};
        const char* words = nullptr;
        if (!wayblocked(w, {scene.hero.position.x, item.y, scene.hero.position.z}, item) &&
            !stepblocked(w, near->position))
            words = stepto(scene.hero, near->position);
        if (words != nullptr)
            return Hint{*near, words, true};
    }
    return std::nullopt;
}

// A whole number's digits appended to `out`.
void appendnumber(std::string& out, long n)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%ld", n);
    out.append(digits, static_cast<std::size_t>(std::max(0, length)));
}

// Appends " (nearest: <way>, <n> m[, up high | , below])" for the nearest of `spots`, by his own
// axes; nothing when he is dead or has no axes yet. Nearest in a straight line, not on the
// ground plan: one on a top right over his head is farther to go than one a few steps off at
// his feet.
// `hinted` is the item the item hint shows a step or two away, if any: when it is the nearest,
// its way is the one the step words name, so the two lines never send him two ways to it.
void nearestway(const CAnimModel& hero, const std::vector<CVector3f>& spots, const CVector3f* hinted,
                std::string& out)
{
    if (spots.empty() || hero.flags[CAnimModel::flag_isdead] || lengthsq(hero.mainbox.axes[2]) <= 0.0f ||
        lengthsq(hero.mainbox.axes[0]) <= 0.0f)
        return;
    const CVector3f nearest = *std::min_element(spots.begin(), spots.end(), [&](const auto& a, const auto& b) {
        return lengthsq(a - hero.position) < lengthsq(b - hero.position);
    });
    // One well above him is not to be looked for on the ground; standing on a top, one on the
    // ground beside it is not on that top. Below is counted from his feet: from his pelvis, one
    // at the foot of a low step would read "below".
    const char* height = nearest.y - hero.position.y > wayupordown ? ", up high"
                         : nearest.y - feetof(hero) < -belowhisfeet ? ", below"
                                                                    : "";
    // The way alone does not tell one close by from one far off: how far, over the ground, in
    // metres of his height (he stands some 190 tall).
    const long metres = std::max(1L, std::lround(std::sqrt(flatdistancesq(nearest, hero.position)) / unitspermetre));
    const bool stepped = hinted && lengthsq(*hinted - nearest) < 1.0f;
    out.append(" (nearest: ").append(stepped ? stepway(hero, nearest) : sideof(hero, nearest)).append(", ");
    appendnumber(out, metres);
    out.append(" m").append(height).append(")");
}

// A count line into `out`: `before`, how many `spots` there are, `after`, then the way to the
// nearest of them (`hinted` as for `nearestway`); empty with none.
void leftline(const CAnimModel& hero, const std::vector<CVector3f>& spots, const char* before, const char* after,
              const CVector3f* hinted, std::string& out)
{
    out.clear();
    if (spots.empty())
        return;
    out.append(before);
    appendnumber(out, static_cast<long>(spots.size()));
    out.append(after);
    nearestway(hero, spots, hinted, out);
}

// The valuables' count line into `out` (`spots` is scratch; `hinted` as for `nearestway`). Which
// way the nearest one lies tells him where to look next once every one in view is taken.
void valuablesleftinto(const CScene& scene, std::vector<CVector3f>& spots, const CVector3f* hinted, std::string& out)
{
    spots.clear();
    for (const CScene::CWorldAccess::CValuable& v : scene.worldaccess.valuables_vec)
        spots.push_back(v.position);
    leftline(scene.hero, spots, "", lastvaluablebeforeitems(scene) ? " left, it ends the level" : " left", hinted, out);
}

// The other items' line into `out` (`spots` is scratch; `hinted` as for `nearestway`).
void itemsleftinto(const CScene& scene, std::vector<CVector3f>& spots, const CVector3f* hinted, std::string& out)
{
    otheritemslying(scene, spots);
    leftline(scene.hero, spots, "items: ", " left", hinted, out);
}

// "tap `keys`", counted ("twice", "3 times") as one tap moved him too little to tell that the
// words meant more, ", then `then`", into `out`.
void tapsthen(std::string& out, const char* keys, int taps, const char* then)
{
    out.assign("tap ").append(keys);
    if (taps == 2)
        out.append(" twice");
    else if (taps > 2) {
        out.append(" ");
        appendnumber(out, taps);
        out.append(" times");
    }
    out.append(", then ").append(then);
}

// Whether the use key, from `box` round `at`, would set `door` going to its end: the door in the
// key's reach, and its swing from there clear of him step by game frame (the door's own rules).
bool doorgoesfrom(const CPhyscAnimModel_Door& door, const CVector3f& at, const CBox& box)
{
    return door.inusereach(at, box) && door.swingsclearof(box, 1.0f / static_cast<float>(kFramesPerSecond));
}

// `box` moved by `by`, its planes with it (the door's tests read them).
CBox shiftedbox(const CBox& box, const CVector3f& by)
{
    CBox out = box;
    out.centre = out.centre + by;
    out.computecorners();
    out.setupfaces();
    out.computeplanes();
    return out;
}

// The words that set `door` going from where he stands: "Ctrl" and `what` where a press now
// would; else the taps back that put its hinge before him and him out of its swing while it
// stays in the key's reach (counted, as a step back of his own choosing easily takes him out
// of reach, where Ctrl does nothing); stepped too far, the taps forward. Where no few taps
// would do and the door is in reach, to step out of its way; false where it is out of reach
// and no few taps would do.
bool dooruseword(const HintWorld& w, const CPhyscAnimModel_Door& door, const char* what, std::string& out)
{
    const CAnimModel& hero = w.scene.hero;
    if (doorgoesfrom(door, hero.position, hero.mainbox))
        return say(out, what);
    const CVector3f forward = flatforward(hero);
    const bool inreach = door.inusereach(hero.position, hero.mainbox);
    // Back: from against the door, or turned from its hinge, the taps back bring the hinge
    // before him; they end where the door leaves the key's reach again.
    bool reached = inreach;
    for (int taps = 1; taps <= doortapsback; ++taps) {
        const float back = backtap(hero) * static_cast<float>(taps);
        const CVector3f by = forward * -back;
        const CBox there = shiftedbox(hero.mainbox, by);
        const bool reaches = door.inusereach(hero.position + by, there);
        if ((reached && !reaches) || !roombehind(hero, w, back))
            break;
        reached = reached || reaches;
        if (doorgoesfrom(door, hero.position + by, there)) {
            tapsthen(out, "Shift+Down", taps, "Ctrl");
            return true;
        }
    }
    if (inreach)
        return say(out, "step out of the door's way, then Ctrl");
    for (int taps = 1; taps <= doortapson; ++taps) {
        const CVector3f by = forward * (forwardtap(hero) * static_cast<float>(taps));
        if (doorgoesfrom(door, hero.position + by, shiftedbox(hero.mainbox, by))) {
            tapsthen(out, "Shift+Up", taps, "Ctrl");
            return true;
        }
    }
    return false;
}

// The words at a door he used that stopped short because he stands in its swing: nothing else
// on screen says why it will not move.
bool doorheldwords(const HintWorld& w, std::string& out)
{
    for (const CPhyscAnimModel_Door& door : w.scene.scenedoors)
        if (door.heldbyhero() &&
            dooruseword(w, door, door.nextdir == 0 ? "Ctrl: open the door" : "Ctrl: shut the door", out))
            return true;
    return false;
}

// Whether `door` stands shut across his way within a stride before him or in the use key's
// reach, which the words for a blocked way would not tell from a wall.
bool shutdoorahead(const CAnimModel& hero, const CPhyscAnimModel_Door& door)
{
    const std::vector<CVector3f>& corners = door.modelex.model.verts_vec;
    if (door.angle > 0.0f || door.state == 1 || corners.empty())
        return false;
    // One a press would set going now, so that the words the counted taps led to stay.
    if (doorgoesfrom(door, hero.position, hero.mainbox))
        return true;
    // Across his way: its corners lie on both sides of his line ahead.
    const CVector3f forward = flatforward(hero), left = flatleft(hero);
    CVector3f middle{0.0f, 0.0f, 0.0f}, along{0.0f, 0.0f, 0.0f};
    float mostleft = -std::numeric_limits<float>::max(), mostright = std::numeric_limits<float>::max();
    for (const CVector3f& v : corners) {
        middle = middle + v * (1.0f / static_cast<float>(corners.size()));
        mostleft = std::max(mostleft, dot(v - hero.position, left));
        mostright = std::min(mostright, dot(v - hero.position, left));
        const CVector3f span{v.x - corners[0].x, 0.0f, v.z - corners[0].z};
        if (lengthsq(span) > lengthsq(along))
            along = span;
    }
    if (mostleft < 0.0f || mostright > 0.0f || lengthsq(along) <= 0.0f)
        return false;
    // Near: his middle this close to the door's plane, the door's middle ahead of him.
    const CVector3f across = unit(CVector3f{-along.z, 0.0f, along.x});
    const CVector3f to = middle - hero.position;
    return dot(to, forward) > 0.0f && std::fabs(dot(to, across)) < doorhintreach;
}

// The first door that stands shut across his way; null when there is none.
const CPhyscAnimModel_Door* shutdoorbefore(const CScene& scene)
{
    const auto found = std::find_if(scene.scenedoors.begin(), scene.scenedoors.end(),
                                    [&](const CPhyscAnimModel_Door& door) { return shutdoorahead(scene.hero, door); });
    return found == scene.scenedoors.end() ? nullptr : &*found;
}

// The words before a shut door across his way: how to open it from where he stands.
bool shutdoorwords(const HintWorld& w, std::string& out)
{
    const CPhyscAnimModel_Door* door = shutdoorbefore(w.scene);
    return door != nullptr && dooruseword(w, *door, "Ctrl: open the door", out);
}


// The nearest crossing of the segment from `from` along `along` (0 <= t <= 1) with a face the
// movement collides with near him, of climbable objects only when asked: the movement's own
// segment probe over the faces gathered this frame, which the hints hand the movement code's
// catch questions.
CCollResult nearestcrossing(const HintWorld& w, const CVector3f& from, const CVector3f& along, bool climbableonly)
{
    return w.near.faces.nearest(w.scene, from, along, climbableonly);
}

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

// What the climb and hang hints find before him: a wall or rim D takes hold of, `away` how far
// off it he stands (within catchreach, D takes it from here; beyond, a walk up to it first);
// short of one, `turn` the way a turn would bring one within the grab (above 0 to his left,
// below to his right; 0 for none).
struct HoldBefore {
    std::optional<float> away;
    float turn = 0.0f;
    // Where D takes hold but the climb would not go on from there (the wall's end beside him):
    // the short taps aside that bring him where it does (above 0 to his left), before D.
    int tapsaside = 0;
};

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

CBox movedbox(const CBox& box, const CVector3f& by);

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

// At most this many short taps aside are counted towards where the climb goes on.
constexpr int climbtapsaside = 2;

std::optional<float> floorastep(const CAnimModel& hero, const HintWorld& w, float aside);
float taplength(const CAnimModel& hero, std::int32_t start, std::int32_t stop, int axis);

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

// Whether the pull-up finds room on a top in the squat box `squat`: free of faces and living
// civilians, its four bottom corners on ground of one object (the pull-up's own questions).
bool pullupfits(const HintWorld& w, const CBox& squat)
{
    // The footing first: it reads a few lines, the room every face round the box.
    return pullupstands(squat, probeof(w, false)) && pulluproomfree(w.scene, w.near.nodes, squat);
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

// What `find` finds at the first hangable edge near him (as `rimwithin` takes them, in model,
// triangle and edge order) where it finds anything: a bool or an optional.
template <class Find>
auto firstrim(const CAnimModel& hero, const HintWorld& w, float lowest, float highest, float reach, const Find& find)
    -> decltype(find(CVector3f{}, CVector3f{}))
{
    for (const CMoveHints::Rim& rim : w.near.rims)
        if (rimwithin(hero, rim, lowest, highest, reach))
            if (auto found = find(rim.a, rim.b))
                return found;
    return {};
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

// Whether a top lies at `q`: a face within 2 above or below it.
bool topat(const HintWorld& w, const CVector3f& q)
{
    return wayblocked(w, q + CVector3f{0.0f, 2.0f, 0.0f}, q - CVector3f{0.0f, 2.0f, 0.0f});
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

// How far ahead the jump words look for a rim: the hint's reach, and a tap more, where the taps
// back they count may bring him.
float jumprimreach(const CAnimModel& hero) { return jumphintreach + backtap(hero); }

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

// How far a short tap carries him: the start and the stop of a step, by their root motions
// (`axis` 2 a step back, 0 one aside).
float taplength(const CAnimModel& hero, std::int32_t start, std::int32_t stop, int axis)
{
    const CVector3f travel = roottravel(hero, start) + roottravel(hero, stop);
    return std::max(1.0f, std::fabs(axis == 0 ? travel.x : travel.z));
}
float backtap(const CAnimModel& hero) { return taplength(hero, ST_BW_RIGHTFOOT_WALK_START, ST_BW_RIGHTFOOT_WALK_STOP, 2); }
float sidetap(const CAnimModel& hero) { return taplength(hero, ST_LEFT_STRAFE_START, ST_LEFT_STRAFE_STOP, 0); }
float forwardtap(const CAnimModel& hero) { return taplength(hero, ST_FW_RIGHTFOOT_WALK_START, ST_FW_RIGHTFOOT_WALK_STOP, 2); }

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
// The same from where he stands.
bool roombehind(const CAnimModel& hero, const HintWorld& w, float back)
{
    return roombehindat(hero, w, hero.position, feetof(hero), back);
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
    if (std::fabs(a.y - b.y) > 1.0f)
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
    const CVector3f before = cross.point - line.forward * 5.0f;
    if (topat(w, before))
        return false;
    const CVector3f over{0.0f, 5.0f, 0.0f};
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
    const CVector3f beyond = cross.point + line.forward * 5.0f;
    const float drift = flight * dot(line.forward, cross.along);
    for (const float shift : {0.0f, drift})
        for (const float side : {-bodyhalf, bodyhalf})
            if (!topat(w, cross.point + cross.along * (side + shift) + line.forward * 5.0f))
                return false;
    if (!(flight > 0.0f))
        return true;
    const CVector3f up{0.0f, 5.0f, 0.0f}, landing = cross.point + line.forward * flight;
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
        if (ahead > cross.ahead && std::fabs(under.point.y - rimheight) <= 1.0f)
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
    // The tap's own walk must take him there: a face the walk stops at within it holds him.
    if (walkstopsalong(hero, w, left * side, std::fabs(aside)))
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

// Square to a top but off its middle, his width hangs past its end and the jump would take him
// off its side: a short tap or two aside brings him under it. The words for the first tap that
// does, onto floor within a step of his feet, the jump asked from that floor's height with room
// behind there for the taps back it may want: asked from his own height, a tap a step down would
// name a jump there that is none, and the words would send him back and forth between two spots.
bool stepasidewords(const CAnimModel& hero, const HintWorld& w, float highest, std::string& out)
{
    const float tap = sidetap(hero);
    for (const float aside : {tap, 2.0f * tap})
        for (const float side : {1.0f, -1.0f}) {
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
                out.assign(side > 0.0f ? "tap Shift+Left" : "tap Shift+Right");
                out.append(*taps > 0 ? ", then step back" : ", then Up+Space");
                return true;
            }
        }
    return false;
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

// Whether a rim within the hang jump's reach, with room on top, stands over the face before him
// near where his way meets it, though the catch does not take it from where he stands: a step
// back and along the wall brings him under it, where "too high" would send him away.
bool hangrimover(const CAnimModel& hero, const HintWorld& w)
{
    const float feet = feetof(hero);
    const auto [lowest, highest] = hangjumpband(hero);
    // Where his way meets the face, a knee's height over his feet.
    const CVector3f knee{hero.position.x, feet + toohighknee, hero.position.z};
    const CCollResult met = nearestcrossing(w, knee, flatforward(hero) * toohighreach, false);
    if (met.hit == 0)
        return false;
    const CVector3f face = met.point;
    return firstrim(hero, w, feet + lowest, feet + highest, toohighreach + hangrimnear,
                    [&](const CVector3f& a, const CVector3f& b) {
                        const CVector3f p = nearestonrim(face, a, b);
                        return length(CVector3f{p.x - face.x, 0.0f, p.z - face.z}) <= hangrimnear &&
                               pullupfitsat(w, hero.position, p, a, b);
                    });
}

// The words for a face before him on his feet that no hint before this one names: one too high
// for the jump, whatever its top, within reach. Where no key takes him up the words say so, but
// the jump hint's own "too high" looks only at ledges: a face with no ledge on it (a wall's
// end, a wall under eaves) is told of here, and where a rim for D stands over it near where his
// way meets it, the step back and along the wall that brings him under it.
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
        if (rise > topmost + toohighprobe)
            return hangrimover(hero, w) ? "too high here: step back and along the wall, then hold D" : toohighwords;
    }
    // Where a walk on stops him at a lower face, the words are the walk's own stop (steepbefore).
    return "";
}

// How far his ellipsoid reaches from its middle along `way`.
float bodyreach(const CSphere& body, const CVector3f& way)
{
    float spread = 0.0f;
    for (const CVector3f& e : body.semiaxes)
        spread += dot(e, way) * dot(e, way);
    return std::sqrt(spread);
}

// Whether a walk along `way` (on the ground plan) from where he stands stops within `travel`:
// the walk's own ground move and floor settle, asked of a copy of his collision volumes over the
// faces near him, the hero untouched. A wall met head-on, a face too steep to walk on or a contact
// higher than a step stops the move, as a floor settle onto a face too steep or too high does, or
// one that finds no floor but catches him on an edge (the walk holds him there); a wall met aslant
// slides him along it and a low edge he steps up. Nothing under him at all is a fall, no stop.
bool walkmovestopsafresh(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel)
{
    CAnimModel& body = w.near.walker;
    body.position = hero.position;
    body.centreoffset = hero.centreoffset;
    body.bodyheight = hero.bodyheight;
    body.collsphere = hero.collsphere;
    body.mainbox = hero.mainbox;
    // The ground move and the settle only read the scene; the frame names it as the movement does.
    CLocomotionFrame frame{const_cast<CScene&>(w.scene), body, w.near.nodes, 0, hero.legsmotion, hero.armsmotion, {}};
    CVector3f trial = hero.position, motion = way * travel;
    if (groundmove(frame, trial, motion) == GroundMove::blocked)
        return true;
    std::uint8_t caught = 0;
    const FloorSettle settle = floorsettle(frame, trial, motion, caught);
    return settle == FloorSettle::stopped || settle == FloorSettle::caught;
}

// The doors' poses in one number: a door that turns changes it.
float doorposes(const CScene& scene)
{
    float poses = 0.0f;
    float weight = 1.0f;
    for (const CPhyscAnimModel_Door& door : scene.scenedoors) {
        poses += weight * (door.angle + static_cast<float>(door.state));
        weight += 1.0f;
    }
    return poses;
}

// The walk's own move (walkmovestopsafresh), its answer kept while he stands where it was asked.
bool walkmovestops(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel)
{
    const CMoveHints& near = w.near;
    if (!near.remembersways)
        return walkmovestopsafresh(hero, w, way, travel);
    const float doors = doorposes(w.scene);
    const auto same = [](const CVector3f& a, const CVector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (const CMoveHints::WalkAsked& asked : near.walksasked)
        if (asked.set && same(asked.at, hero.position) && same(asked.centreoffset, hero.centreoffset) &&
            same(asked.way, way) && asked.heading == hero.globalrot.angle && asked.travel == travel &&
            asked.doors == doors)
            return asked.stops;
    const bool stops = walkmovestopsafresh(hero, w, way, travel);
    near.walksasked[near.nextwalkasked] = {hero.position, hero.centreoffset, way, hero.globalrot.angle, travel, doors, stops, true};
    near.nextwalkasked = static_cast<std::uint8_t>((near.nextwalkasked + 1) % near.walksasked.size());
    return stops;
}

// Whether the walk's own stop rule stops him at the face `hit` (its normal `n`), crossed `rise`
// over his feet along `way` within `reach` (his body's reach and a walk of `travel`): asked where
// his ellipsoid first touches the face's plane (its point whose normal is the face's, moved along
// the way). A face higher than a step that this point passes over he meets at its top edge,
// where his body swept a walk's length first touches it; where that sweep meets none of its
// edges, the walk's own move is asked (`ownmove`, asked once for the way). Met head-on, a wall
// higher than a step stops him; met aslant, it slides him along it.
bool facestops(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float reach, float travel, float rise,
               const CCollResult& hit, const CVector3f& n, std::optional<bool>& ownmove)
{
    const float feet = feetof(hero);
    const CSphere& body = hero.collsphere;
    const CVector3f centre = hero.position + hero.centreoffset;
    const float spread = bodyreach(body, n);
    if (!(spread > 0.0f))
        return false;
    CVector3f touch = centre;
    for (const CVector3f& e : body.semiaxes)
        touch = touch - e * (dot(e, n) / spread);
    const CModelEx& model = *collresultmodel(w.scene, hit);
    const CTriangle& face = model.model.trifaces_vec[static_cast<std::size_t>(hit.triangle)];
    CVector3f q;
    float t = 0.0f;
    // From a little behind: he stands a unit off the face the walk last stopped him on.
    if (!segmenttriangle(face, touch - way * slopehintback, way * (reach + slopehintback), q, t) ||
        t < 0.0f || t > 1.0f) {
        if (!(rise > kStepRise))
            return false;
        // His ellipsoid stands where this frame's movement last placed it: swept from there
        // through where he stands on a walk's length, to the face's own edges.
        const CVector3f sweep = centre - transformpoint(body.fromunit, CVector3f{}) + way * travel;
        float bound = 1.0f;
        std::int32_t local = -1, kind = 0;
        if (face.edges_vec.size() == 3 && sweepedgecollision(hero, sweep, q, bound, local, model, hit.triangle, kind)) {
            const CVector3f toward{centre.x - q.x, 0.0f, centre.z - q.z};
            return !isstep(q.y - feet) && (!(lengthsq(toward) > 0.0f) || meetsheadon(way, unit(toward)));
        }
        // Its edges, swept a walk's length, meet nothing (the top edge is another triangle's, or
        // lies beyond): the walk's own move answers, over this walk and one frame of it more, as
        // a walk stopped against a contact a frame beyond leaves him where his stand pushes him
        // back off it.
        if (!ownmove)
            ownmove = walkmovestops(hero, w, way, travel + walkframe(hero, true));
        return *ownmove;
    }
    const CVector3f away{centre.x - q.x, 0.0f, centre.z - q.z};
    return walkstopsat(q.y - feet, &n, w.scene.downvector) &&
           (isstep(q.y - feet) || !(lengthsq(away) > 0.0f) || meetsheadon(way, unit(away)));
}

// Whether a walk along `way` (on the ground plan) from where he stands stops at a face before
// him within `travel`: the faces crossed from just over his feet to just over a step, across his
// ellipsoid's width, each asked of the walk's own stop rule where he meets it. A low riser is met
// at its top edge, which the walk steps up; a kerb's bevel on its face; a wall or a riser higher
// than a step, which stops him met head-on and slides him along it met aslant.
bool walkstopsalong(const CAnimModel& hero, const HintWorld& w, const CVector3f& way, float travel)
{
    const float feet = feetof(hero);
    const CSphere& body = hero.collsphere;
    const float reach = bodyreach(body, way) + travel;
    const CVector3f across{-way.z, 0.0f, way.x};
    const float half = bodyreach(body, across);
    // The walk's own move along the way, asked once whichever face needs it.
    std::optional<bool> ownmove;
    for (const float rise : {slopehintlow, kStepRise, blockedrise})
        for (const float side : {0.0f, -half, half}) {
            const CVector3f from = CVector3f{hero.position.x, feet + rise, hero.position.z} + across * side;
            const CCollResult hit = nearestcrossing(w, from, way * reach, false);
            if (hit.hit == 0)
                continue;
            const CVector3f n = hitnormal(w.scene, hit);
            if (dot(n, way) >= 0.0f)
                continue;
            if (facestops(hero, w, way, reach, travel, rise, hit, n, ownmove))
                return true;
        }
    return false;
}

// The words where the walk's own stop rule stops a walk on right where he stands (a face higher
// than a step, or one too steep to walk on, such as a kerb's bevel) and no hint before this one
// names it: the blocked words when a tap aside or back goes on, empty elsewhere. Pressed on into
// such a face he does not move at all, and nothing else on the screen says why.
const char* steepbefore(const CAnimModel& hero, const HintWorld& w)
{
    if (hero.posture != posture_standing || hero.legsmotion != ST_STAND)
        return "";
    const CVector3f forward = flatforward(hero), left = flatleft(hero);
    // Stopped here: within a frame of his walk, not a stop a stride or a step of a stair away.
    if (!walkstopsalong(hero, w, forward, walkframe(hero, true)))
        return "";
    const float side = sidetap(hero);
    for (const auto& [way, tap] : {std::pair{left, side}, std::pair{-left, side}, std::pair{-forward, backtap(hero)}}) {
        if (!walkstopsalong(hero, w, way, tap))
            return "blocked here: turn or step aside";
    }
    return "";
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

bool frontjumphurts(const CAnimModel& hero, const HintWorld& w);

// The hang-down's words, and whether the rim they are for lies before him.
struct HangDown {
    const char* words = "";
    bool ahead = false;
};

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

// Where a line of the landing probe first meets a top: the fraction of the way along it, and the
// top's height.
struct TopMet {
    float t = 0.0f, height = 0.0f;
};

// Where the way from `a` to `b` first meets a face, nearer than the fraction `before`, as a top
// his feet come down on: none where it meets none that near, or, for a line `sideways` out from
// under his middle, where the face it meets is no top (the flight bumps there, not lands).
std::optional<TopMet> topmet(const HintWorld& w, const CVector3f& a, const CVector3f& b, bool sideways, float before)
{
    if (!wayblocked(w, a, b))
        return std::nullopt;
    const float t = firstblocked(w, a, b);
    const CVector3f q = a + (b - a) * t;
    if (!(t < before) || (sideways && !topat(w, q)))
        return std::nullopt;
    return TopMet{t, q.y};
}

// Where a frame's descent of his feet from `p0` to `p1` first comes down on a top: his ellipsoid
// stands on a rim under any part of it where its lower surface lies within a step of his feet,
// so the top is looked for under his middle and out to that reach before, behind and either
// side of it, each line as high as the surface there. The top's height; none when none is met.
std::optional<float> landsbetween(const CAnimModel& hero, const HintWorld& w, const CVector3f& forward,
                                  const CVector3f& p0, const CVector3f& p1)
{
    const std::array<CVector3f, 3>& semi = hero.collsphere.semiaxes;
    const float half = length(semi[1]), mid = 0.5f * hero.bodyheight;
    // The share of each half-axis out to which the surface lies within a step of his feet.
    const float reach = landingreach(1.0f, half, mid);
    const CVector3f ahead = forward * length(semi[2]), left = CVector3f{-forward.z, 0.0f, forward.x} * length(semi[0]);
    // Under his middle, then round the ellipse his body's lower surface makes, half way out and
    // at its edge: `share` of the way out along `along` ahead and `across` to his left.
    struct Line {
        float along, across, share;
    };
    constexpr float diagonal = 0.70710678f;
    constexpr std::array<std::pair<float, float>, 8> round{
        std::pair{1.0f, 0.0f},          std::pair{-1.0f, 0.0f},         std::pair{0.0f, 1.0f},
        std::pair{0.0f, -1.0f},         std::pair{diagonal, diagonal},  std::pair{diagonal, -diagonal},
        std::pair{-diagonal, diagonal}, std::pair{-diagonal, -diagonal}};
    std::array<Line, 1 + 2 * round.size()> lines{};
    std::size_t n = 1;
    for (const float share : {0.5f, 1.0f})
        for (const auto& [along, across] : round)
            lines[n++] = {along, across, share};
    std::optional<TopMet> first;
    for (const Line& l : lines) {
        const CVector3f off = (ahead * l.along + left * l.across) * (l.share * reach) +
                              CVector3f{0.0f, l.share > 0.0f ? landingrise(l.share * reach, 1.0f, half, mid) : 0.0f, 0.0f};
        if (const std::optional<TopMet> met = topmet(w, p0 + off, p1 + off, l.share > 0.0f, first ? first->t : 2.0f))
            first = met;
    }
    return first ? std::optional<float>(first->height) : std::nullopt;
}

// Whether the fall his front jump turns into at `from`, `seconds` after the take-off, costs
// health: a floor within the probe below stands him; else he falls on, carrying a share of the
// jump's run along `forward` (a face stops the run, never knocks him back), till his feet meet
// a top, and the fall counts from `from`; deeper than a landing could come down unhurt, it hurts.
bool fallhurtsfrom(const JumpArc& arc, const HintWorld& w, const CVector3f& from, float seconds, const CVector3f& forward)
{
    const CVector3f above{0.0f, blockedrise, 0.0f};
    // The probe for a floor sweeps his ellipsoid down as a landing does.
    if (landsbetween(w.scene.hero, w, forward, from, from + w.scene.floorprobe))
        return false;
    const CVector3f carry = forward * (kJumpCarryIntoFall * arc.forward * arc.step);
    float rate = arc.up - arc.gravity * seconds;
    CVector3f q = from;
    // Its first step, in the frame the jump ends, takes no time: the carry alone.
    for (int f = 0; q.y > from.y - falldepthfollowed(w.scene) && f < 1000; ++f) {
        const float dt = f == 0 ? 0.0f : arc.step;
        CVector3f side = q + carry;
        if (wayblocked(w, q + above, side + above))
            side = q;
        const CVector3f to = side + CVector3f{0.0f, (rate - 0.5f * arc.gravity * dt) * dt, 0.0f};
        rate -= arc.gravity * dt;
        if (const std::optional<float> top = landsbetween(w.scene.hero, w, forward, side, to))
            return fallhurts(from.y - *top);
        q = to;
    }
    return true;
}

// Whether his front jump from where he stands costs health, as the game flies it: frame by
// frame along the arc, his front meeting a face higher than a step over his feet (as high as the
// arc has taken them) knocks him back and he falls from there; else his feet come down on the
// first top under their path, and the jump's own rule says whether that hurts. Deeper than a
// landing could come down unhurt, it hurts.
bool frontjumphurts(const CAnimModel& hero, const HintWorld& w)
{
    const JumpArc arc = jumparc(hero, ST_FRONT_NORMALJUMP);
    if (!arc.valid || arc.step <= 0.0f || arc.forward <= 0.0f)
        return false;
    const CVector3f forward = flatforward(hero);
    const float feet = feetof(hero), front = length(hero.collsphere.semiaxes[2]);
    const auto feetat = [&](float seconds) {
        const CVector3f p = hero.position + forward * arcforward(arc, seconds);
        return CVector3f{p.x, feet + archeight(arc, seconds), p.z};
    };
    // As deep as the edge words follow the jump down, all of it within the world gathered.
    const float depth = arcfallstart(arc) + falldepthfollowed(w.scene);
    const CVector3f above{0.0f, blockedrise, 0.0f}, down{0.0f, -falldepthfollowed(w.scene), 0.0f};
    const float probe = length(w.scene.floorprobe);
    for (int k = 1; k < 10000; ++k) {
        const CVector3f p0 = feetat(static_cast<float>(k - 1) * arc.step), p1 = feetat(static_cast<float>(k) * arc.step);
        if (p1.y < feet - depth)
            break;
        if (feet - p0.y > arc.droplimit)
            return fallhurtsfrom(arc, w, p0, static_cast<float>(k - 1) * arc.step, forward);
        // Rising, his front is as high as the frame takes his feet: a step's riser he clears on
        // the way up knocks nothing back.
        const CVector3f ahead{p1.x + forward.x * front, std::max(p0.y, p1.y), p1.z + forward.z * front};
        if (wayblocked(w, p0 + above, ahead + above))
            return fallhurts(-down.y * firstblocked(w, p0, p0 + down));
        if (p1.y >= p0.y)
            continue;
        if (const std::optional<float> top = landsbetween(hero, w, forward, p0, p1))
            return jumpdownhurts(arc, feet - *top, probe);
    }
    return jumpdownhurts(arc, depth, probe);
}

// A walk stops where he would step off an edge (a run goes on over it), a stop that reads as a
// wall he cannot see: facing the drop there, the jump takes him down. Its words, empty
// elsewhere; over a deep drop they say the fall hurts, as it does by the game's fall rule where
// the jump flies past a lower step.
const char* walkstoppedatedge(const CAnimModel& hero, const HintWorld& w)
{
    if (!w.near.edgestop || hero.legsmotion != ST_STAND || hero.posture != posture_standing)
        return "";
    const CVector3f forward = flatforward(hero);
    const float feet = feetof(hero);
    // Whether the floor this far ahead lies deeper than `drop` below his feet.
    const auto deeper = [&](float distance, float drop) {
        const CVector3f q = hero.position + forward * distance;
        return !wayblocked(w, {q.x, feet + 5.0f, q.z}, {q.x, feet - drop, q.z});
    };
    if (!deeper(edgehintahead, edgehintdrop))
        return "";
    // Where the jump comes down, by the game's fall rule: onto a lower step under its arc it
    // is the plain jump.
    return frontjumphurts(hero, w) ? "edge: Up+Space jumps down, a fall that hurts" : "edge: Up+Space jumps down";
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

// The words for a face no key takes him onto: too high for the jump, or where a walk stops him.
bool blockedwords(const CAnimModel& hero, const HintWorld& w, std::string& out)
{
    out.assign(facebefore(hero, w));
    if (out.empty())
        out.assign(steepbefore(hero, w));
    return !out.empty();
}

// The move words into `out`; false, with `out` empty, when there are none. Hanging, the hang's
// own; on his feet, the first of these with words for where he stands: a door he holds, a wall
// to climb, a rim to hang from, a top to jump onto, an edge, a shut door, a face that blocks him.
bool movewords(const HintWorld& w, std::string& out)
{
    out.clear();
    const CAnimModel& hero = w.scene.hero;
    if (hero.flags[CAnimModel::flag_isdead] || lengthsq(hero.mainbox.axes[2]) <= 0.0f)
        return false;
    if (hero.posture == posture_hanging)
        return hangingwords(hero, w, out);
    return doorheldwords(w, out) || holdwords(hero, climbablebefore(hero, w), "hold D: climb", "wall", out) ||
           holdwords(hero, hangablebefore(hero, w), "hold D: hang", "ledge", out) || jumpupbefore(hero, w, out) ||
           edgewords(hero, w, out) || shutdoorwords(w, out) || blockedwords(hero, w, out);
}

// The edge stop from the walk's byte: made when the byte is set, kept while he stands, walks
// or turns on the spot and the byte stays set; a jump, a run, a slide, a squat or a hang ends
// it (the byte itself waits for a walk to find a floor). A level's first frame only reads the
// byte, which may be left over from the last level.
void stepedgestop(const CAnimModel& hero, CMoveHints& hints)
{
    const bool caught = edgecaught();
    if (hints.edgeprimed && caught && !hints.edgecaughtbefore)
        hints.edgestop = true;
    const Family family = locomotionfamily(hero.legsmotion, false, false);
    const bool onthespot = family == Family::standing || family == Family::walking || family == Family::none;
    if (!caught || hero.posture != posture_standing || !onthespot)
        hints.edgestop = false;
    hints.edgecaughtbefore = caught;
    hints.edgeprimed = true;
}

} // namespace

void gathermoveworld(const CScene& scene, CMoveHints& hints) { gatherworld(scene, hints); }

void workoutmovewords(const CScene& scene, CMoveHints& hints) { movewords({scene, hints}, hints.move); }

void workoutitemhint(const CScene& scene, CMoveHints& hints)
{
    const std::optional<Hint> hint = hintof({scene, hints});
    hints.hasitem = hint.has_value();
    hints.item = hint ? hint->item : ItemInReach{};
    hints.itemnear = hint && hint->near;
    hints.reach.assign(hint ? hint->label : "");
}

void workoutitemsleft(const CScene& scene, CMoveHints& hints)
{
    const CVector3f* hinted = hints.hasitem && hints.itemnear ? &hints.item.position : nullptr;
    valuablesleftinto(scene, hints.spots, hinted, hints.valuables);
    itemsleftinto(scene, hints.spots, hinted, hints.items);
}

void updatemovehints(CScene& scene)
{
    CMoveHints& hints = scene.movehints;
    stepedgestop(scene.hero, hints);
    gathermoveworld(scene, hints);
    workoutmovewords(scene, hints);
    workoutitemhint(scene, hints);
    workoutitemsleft(scene, hints);
}
