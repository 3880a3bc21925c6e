// The world the move hints read, gathered once a frame round the hero, and the small questions
// every kind of hint asks of it: his feet, his facing, a way blocked, how far a frame's walk and a
// short tap carry him, and the tapped words.
#include "player/movehintworld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "anim/motionswitch.h"
#include "base/framerate.h"
#include "geometry/collgather.h"
#include "geometry/octreequery.h"
#include "geometry/sightline.h"
#include "player/airbornephysics.h"
#include "player/ledgegeometry.h"
#include "scene/scene.h"

namespace movehint {

namespace {

// The entries of the table of ways asked in a frame (a power of two; the dearest frames ask some
// three hundred different ways), and how many are looked at for one way before it is asked afresh.
constexpr std::size_t waysremembered = 2048;
constexpr std::size_t waysprobed = 8;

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
        near.jumps = {};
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
    const float lowest = feet - rimsbelowfeet, highest = feet + std::max(hangjumpband(hero).highest, jumptopmost(hero));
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

} // namespace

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

// The octree leaves round him, the faces the movement collides with there, and the hang edges
// of those faces that any hint may take, into `near`, with a new frame of its table of ways.
void gatherworld(const CScene& scene, CMoveHints& near)
{
    near.nodes.clear();
    near.rims.clear();
    keeproom(near);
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

// A whole number's digits appended to `out`.
void appendnumber(std::string& out, long n)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%ld", n);
    out.append(digits, static_cast<std::size_t>(std::max(0, length)));
}

// "tap `keys`", counted ("twice", "3 times") as one tap moved him too little to tell that the
// words meant more, and ", then ", after what `out` holds.
void appendtaps(std::string& out, const char* keys, int taps)
{
    out.append("tap ").append(keys);
    if (taps == 2)
        out.append(" twice");
    else if (taps > 2) {
        out.append(" ");
        appendnumber(out, taps);
        out.append(" times");
    }
    out.append(", then ");
}

// The same words afresh into `out`, `then` after them.
void tapsthen(std::string& out, const char* keys, int taps, const char* then)
{
    out.clear();
    appendtaps(out, keys, taps);
    out.append(then);
}

// The nearest crossing of the segment from `from` along `along` (0 <= t <= 1) with a face the
// movement collides with near him, of climbable objects only when asked: the movement's own
// segment probe over the faces gathered this frame, which the hints hand the movement code's
// catch questions.
CCollResult nearestcrossing(const HintWorld& w, const CVector3f& from, const CVector3f& along, bool climbableonly)
{
    return w.near.faces.nearest(w.scene, from, along, climbableonly);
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

} // namespace movehint
