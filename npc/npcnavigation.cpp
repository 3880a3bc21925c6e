#include "npc/npcnavigation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "anim/animmodel.h"
#include "base/random.h"
#include "npc/npc.h"
#include "npc/npcpath.h"
#include "npc/worldgridbuild.h"
#include "platform/platform.h"
#include "scene/scene.h"

namespace {

constexpr float kTinyLength = 0.00001f;
constexpr float kBlockingDistanceSq = 40000.0f;  // 200 units
constexpr std::size_t kLookAhead = 5;             // cells of a blocker's path a bypass keeps clear of
constexpr std::uint32_t kNearEndWait = 5000;
constexpr std::uint32_t kBypassFailedWait = 1000;
constexpr float kStareReachSq = 4000000.0f;      // 2000 units
constexpr int kStareOdds = 50;
constexpr float kViewCos = 0.2f;                 // about 78 degrees off the facing, across and up

// Staring states.
constexpr std::int32_t kStareDeclined = -1;
constexpr std::int32_t kStareReady = 0;
constexpr std::int32_t kStaring = 1;

// ---- The grid -------------------------------------------------------------------------

// The grid cell holding a path or civilian cell, or null when it lies off the grid.
const CCell* gridcell(const CWorldGrid& grid, const CVector2ui& cell)
{
    if (cell.x >= grid.side || cell.y >= grid.side)
        return nullptr;
    const std::uint64_t index = cell.x + static_cast<std::uint64_t>(cell.y) * grid.side;
    return index < grid.cells_vec.size() ? &grid.cells_vec[index] : nullptr;
}

CVector2ui coordinates(const CCell& cell) { return {cell.x, cell.z}; }

// The cell a world point stands in; false off the grid.
bool pointcell(const CWorldGrid& grid, const CVector3f& p, std::uint32_t& index)
{
    return worldgridcell(grid, p.x, p.z, index);
}

bool near(const CVector3f& a, const CVector3f& b) { return lengthsq(a - b) < kBlockingDistanceSq; }

// ---- Walk start -----------------------------------------------------------------------

void markfinished(CAnimModel& body, const std::vector<std::uint32_t>& bones)
{
    for (std::uint32_t b : bones) {
        CBone& bone = body.bones_vec[b];
        bone.animotions_vec[static_cast<std::size_t>(bone.currindex)].finished = 1;
    }
}

// The walk's gait on every body part at their next bone update.
void startgait(CAnimModel& body, CNPC& npc)
{
    gamesrand(platform::tickcount());
    const bool walk = gamerand() % 2 == 0;
    npc.activity = walk ? NPC_WALK : NPC_SLOWRUN;
    const std::int32_t motion = walk ? ST_FW_RIGHTFOOT_WALK_START : ST_FS_RIGHTFOOT_SLOWRUN_START;
    body.legsmotion = motion;
    body.torsomotion = motion;
    body.armsmotion = motion;
    body.headmotion = motion;
    markfinished(body, body.legbonesids_vec);
    markfinished(body, body.torsobonesids_vec);
    markfinished(body, body.armbonesids_vec);
    markfinished(body, body.headbonesids_vec);
}

void startwalk(const CWorldGrid& grid, CNPC& npc)
{
    CAnimModel& body = npc.animmodel;
    std::uint32_t start = 0;
    // Off the grid there is no cell to walk from: the civilian goes on standing.
    if (!pointcell(grid, body.position, start))
        return;
    const CCell& S = grid.cells_vec[start];
    npc.walkstarted = 1;
    npc.path_vec.clear();
    npc.pathindex = 0;
    npc.path_vec.push_back(coordinates(S));
    npc.currentcell = coordinates(S);

    // A cell without neighbours (a one-cell grid) is a walk toward a blocking cell.
    if (S.neighbours_vec.empty())
        return;
    const std::uint32_t r = static_cast<std::uint32_t>(gamerand());
    const CCell& N = grid.cells_vec[S.neighbours_vec[r % S.neighbours_vec.size()]];
    if (!islanecell(N.type))
        return;

    startgait(body, npc);
    const CVector3f D = unit({N.centre.x - S.centre.x, 0.0f, N.centre.y - S.centre.y});
    buildstraightpath(grid, npc.path_vec, D, PathBridge::fromlast);
    // A cut path makes the next walk wait for nothing.
    if (cutpath(grid, npc.path_vec, true))
        npc.walkwaittime = 0;
}

// ---- Path following -------------------------------------------------------------------

// One step's view of the walker and what may stand in its way.
struct FollowStep {
    CScene& scene;
    CNPC& walker;
    std::size_t i;               // the walker's path index at the step's start
    bool heroongrid;
    std::uint32_t herocell;      // the hero's cell index when on the grid
};

// The cell a civilian is walking through, or false when its path index leaves its path.
bool walkingcell(const CNPC& npc, CVector2ui& cell)
{
    if (npc.pathindex < 0 || static_cast<std::size_t>(npc.pathindex) >= npc.path_vec.size())
        return false;
    cell = npc.path_vec[static_cast<std::size_t>(npc.pathindex)];
    return true;
}

// Another civilian near the walker walks through `cell`, or `blocker` (near as well) will soon.
bool occupied(const FollowStep& step, const CVector2ui& cell, const CNPC* blocker)
{
    const CVector3f& at = step.walker.animmodel.position;
    if (blocker != nullptr && near(blocker->animmodel.position, at) && blocker->pathindex >= 0) {
        const std::vector<CVector2ui>& ahead = blocker->path_vec;
        const std::size_t from = static_cast<std::size_t>(blocker->pathindex);
        const std::size_t to = std::min(ahead.size(), from + kLookAhead);
        for (std::size_t k = from; k < to; ++k)
            if (ahead[k] == cell)
                return true;
    }
    for (const CNPC& other : step.scene.NPCs_vec) {
        CVector2ui through;
        if (&other != &step.walker && walkingcell(other, through) && through == cell &&
            near(other.animmodel.position, at))
            return true;
    }
    return false;
}

enum class RingWalk { reached, stopped, occupied, ended };

// Up to eight neighbours make a ring; a longer list (a hand-made grid file) is not walked past it.
using BypassCells = std::array<CVector2ui, 8>;

// Walks the ring of B's neighbours after position p, forward or backward, collecting the
// cells before X.
RingWalk walkring(const FollowStep& step, const std::vector<std::uint32_t>& ring, std::size_t p, bool forward,
                  const CNPC* blocker, BypassCells& cells, std::size_t& count)
{
    const CWorldGrid& grid = step.scene.worldgrid;
    const CVector2ui X = step.walker.path_vec[step.i + 2];
    const std::size_t n = ring.size();
    count = 0;
    for (std::size_t s = 1; s < n; ++s) {
        const std::uint32_t c = ring[forward ? (p + s) % n : (p + n - s) % n];
        const CCell& C = grid.cells_vec[c];
        if (coordinates(C) == X)
            return RingWalk::reached;
        if (!islanecell(C.type) || (blocker != nullptr && step.heroongrid && c == step.herocell))
            return RingWalk::stopped;
        if (occupied(step, coordinates(C), blocker))
            return RingWalk::occupied;
        if (count == cells.size())
            return RingWalk::ended;
        cells[count++] = coordinates(C);
    }
    return RingWalk::ended;
}

// Reshapes the walker's path around cell B (the hero's, or the one `blocker` walks through)
// from the cell at i into the cell at i + 2; without a way round the path ends at i.
void bypass(FollowStep& step, const CCell& B, const CNPC* blocker)
{
    std::vector<CVector2ui>& path = step.walker.path_vec;
    const std::size_t i = step.i;
    const std::vector<std::uint32_t>& ring = B.neighbours_vec;
    const CWorldGrid& grid = step.scene.worldgrid;

    std::size_t p = ring.size();
    for (std::size_t q = 0; q < ring.size() && p == ring.size(); ++q) {
        const CVector2ui e = coordinates(grid.cells_vec[ring[q]]);
        if (e == path[i] || (i >= 1 && e == path[i - 1]))
            p = q;
    }
    BypassCells cells{};
    std::size_t count = 0;
    RingWalk result = RingWalk::ended;
    if (p < ring.size()) {
        result = walkring(step, ring, p, true, blocker, cells, count);
        if (result == RingWalk::occupied)
            result = walkring(step, ring, p, false, blocker, cells, count);
    }
    if (result != RingWalk::reached) {
        path.resize(i + 1);
        step.walker.walkwaittime = kBypassFailedWait;
        return;
    }
    const auto at = path.begin() + static_cast<std::ptrdiff_t>(i + 1);
    if (path[i + 1] == coordinates(B))
        path.erase(at);
    path.insert(path.begin() + static_cast<std::ptrdiff_t>(i + 1), cells.begin(),
                cells.begin() + static_cast<std::ptrdiff_t>(count));
}

// Turns the heading about +y so that the facing points along d; a direction too short to
// give one leaves the heading alone.
void turntoward(CAnimModel& body, const CVector3f& direction)
{
    if (!(length(direction) > kTinyLength))
        return;
    const CVector3f d = unit(direction);
    const CVector3f f = unit(body.collsphere.semiaxes[2]);
    const float c = std::clamp(dot(f, d), -1.0f, 1.0f);
    const float s = dot(unit(body.collsphere.semiaxes[0]), d) >= 0.0f ? 1.0f : -1.0f;
    const float half = s * std::acos(c) * 0.5f;
    body.globalrot.rotation = body.globalrot.rotation * CQuaternion{std::cos(half), 0.0f, std::sin(half), 0.0f};
}

// While the legs move: the cell under the walker, one path cell of advance, the heading.
void advance(const CWorldGrid& grid, CNPC& npc, std::size_t i, std::uint32_t now)
{
    CAnimModel& body = npc.animmodel;
    std::vector<CVector2ui>& path = npc.path_vec;
    std::uint32_t under = 0;
    if (pointcell(grid, body.position, under))
        npc.currentcell = coordinates(grid.cells_vec[under]);
    if (i + 1 < path.size() && path[i + 1] == npc.currentcell)
        npc.pathindex = static_cast<std::int32_t>(i + 1);
    const std::size_t next = static_cast<std::size_t>(npc.pathindex) + 1;
    if (next >= path.size()) {
        npc.walkwaittime = kNearEndWait;
        return;
    }
    const CCell* N = gridcell(grid, path[next]);
    if (N == nullptr)
        return;
    if (const CCell* here = gridcell(grid, npc.currentcell))
        turntoward(body, {N->centre.x - here->centre.x, 0.0f, N->centre.y - here->centre.y});
    body.refreshrootpose(now);
    turntoward(body, {N->centre.x - body.position.x, 0.0f, N->centre.y - body.position.z});
}

void followpath(CScene& scene, CNPC& npc, std::uint32_t now, bool legsmove)
{
    std::vector<CVector2ui>& path = npc.path_vec;
    if (npc.pathindex < 0 || static_cast<std::size_t>(npc.pathindex) >= path.size())
        return;
    const CWorldGrid& grid = scene.worldgrid;
    const std::size_t L = path.size();
    const std::size_t i = static_cast<std::size_t>(npc.pathindex);
    const CVector2ui current = path[i];
    const CVector2ui next = i + 1 < L ? path[i + 1] : current;
    const CVector3f& at = npc.animmodel.position;

    FollowStep step{scene, npc, i, false, 0};
    step.heroongrid = pointcell(grid, scene.hero.position, step.herocell);
    bool heroblocks = false;
    if (step.heroongrid) {
        const CVector2ui hero = coordinates(grid.cells_vec[step.herocell]);
        heroblocks = (hero == next || hero == current) && near(scene.hero.position, at);
    }
    // The listed civilians: found again by the same test, in list order, when bypassed.
    const auto listed = [&](const CNPC& other) {
        return &other != &npc && (other.currentcell == next || other.currentcell == current) &&
               near(other.animmodel.position, at);
    };
    const bool anylisted = std::any_of(scene.NPCs_vec.begin(), scene.NPCs_vec.end(), listed);

    if (i + 2 >= L) {
        if (heroblocks || anylisted) {
            path.resize(i + 1);
            npc.walkwaittime = kNearEndWait;
        }
    } else if (heroblocks || anylisted) {
        if (heroblocks)
            bypass(step, grid.cells_vec[step.herocell], nullptr);
        for (const CNPC& k : scene.NPCs_vec) {
            CVector2ui through;
            if (!listed(k) || path.size() <= i + 2 || !walkingcell(k, through) || !(through == path[i + 1]))
                continue;
            if (const CCell* B = gridcell(grid, through))
                bypass(step, *B, &k);
        }
    }
    if (legsmove)
        advance(grid, npc, i, now);
}

// ---- Staring --------------------------------------------------------------------------

CVector3f headpoint(const CAnimModel& body) { return body.position + body.bones_vec[body.headbonesids_vec[1]].position; }

// x86 truncation: out of range (or not a number) gives the lowest integer.
std::int32_t truncated(float x)
{
    if (!(x >= -2147483648.0f && x < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

struct HeadTurn {
    float yawcos = 0.0f;
    float pitchcos = 0.0f;
    float yawsign = 1.0f;
    float pitchsign = 1.0f;
    CVector3f side;
};

// Whether the hero's head, D away, lies within the civilian's view, with the turn toward it.
bool inview(const CAnimModel& body, const CVector3f& D, HeadTurn& turn)
{
    const CVector3f s = unit(body.collsphere.semiaxes[0]);
    const CVector3f u = unit(body.collsphere.semiaxes[1]);
    const CVector3f f = unit(body.collsphere.semiaxes[2]);
    const CVector3f h = unit(D - u * dot(u, D));
    turn.yawcos = std::min(dot(h, f), 1.0f);
    turn.yawsign = dot(s, h) >= 0.0f ? 1.0f : -1.0f;
    const CVector3f v = unit(D - s * dot(s, D));
    turn.pitchcos = std::min(dot(v, f), 1.0f);
    turn.pitchsign = dot(-u, v) >= 0.0f ? 1.0f : -1.0f;
    turn.side = s;
    return turn.yawcos >= kViewCos && turn.pitchcos >= kViewCos;
}

void turnhead(CAnimModel& body, const HeadTurn& turn)
{
    const float yaw = turn.yawsign * std::acos(turn.yawcos) * 0.5f;
    const CQuaternion qy{std::cos(yaw), 0.0f, std::sin(yaw), 0.0f};
    const CVector3f a = rotatebyquaternion(qy, turn.side);
    const float pitch = turn.pitchsign * std::acos(turn.pitchcos) * 0.5f;
    const float sp = std::sin(pitch);
    const CQuaternion qp{std::cos(pitch), a.x * sp, a.y * sp, a.z * sp};
    body.bones_vec[body.headbonesids_vec[1]].rotation = qy * qp;
}

void stare(const CScene& scene, CNPC& npc, std::uint32_t now)
{
    CNPC::CStaringControl& control = npc.staringcontrol;
    control.isturned = 0;
    CAnimModel& body = npc.animmodel;
    if (scene.hero.bones_vec.empty())
        return;
    const CVector3f D = headpoint(scene.hero) - headpoint(body);
    const bool inreach = lengthsq(D) < kStareReachSq;
    const bool over = now - control.starttime >= control.duration;
    HeadTurn turn;
    switch (control.state) {
    case kStareDeclined:
        if (!inreach || over)
            control.state = kStareReady;
        return;
    case kStareReady: {
        if (!inreach)
            return;
        bool won = false;
        if (control.isenabled) {
            gamesrand(static_cast<std::uint32_t>(truncated(body.position.x)) + platform::tickcount());
            won = gamerand() % kStareOdds == 0;
        }
        if (!won) {
            control.state = kStareDeclined;
            return;
        }
        if (!inview(body, D, turn))
            return;
        control.state = kStaring;
        control.starttime = now;
        break;
    }
    case kStaring:
        if (!inreach || over) {
            control.state = kStareReady;
            return;
        }
        if (!inview(body, D, turn))
            return;
        break;
    default:
        return;
    }
    control.isturned = 1;
    turnhead(body, turn);
}

}  // namespace

// A walker that has stood longer than its walk wait starts a walk toward a random neighbour
// cell; every walker keeps its path clear of the hero and the civilians within 200 units
// (bypass or cut) and, while its legs move, advances along it facing the next cell. Last, any
// civilian may turn its head toward the hero. The legs are judged once, as the frame found them.
void updatenpcnavigation(CScene& scene, CNPC& npc, std::uint32_t now)
{
    CAnimModel& body = npc.animmodel;
    if (body.flags[CAnimModel::flag_isdead] || body.flags[CAnimModel::flag_isalerted] || body.bones_vec.empty())
        return;
    const std::int32_t legs = body.bones_vec[body.legbonesids_vec[0]].currid;
    if (npc.properties.iswalker) {
        if (legs == ST_STAND && now - npc.waitstarttime > npc.walkwaittime)
            startwalk(scene.worldgrid, npc);
        followpath(scene, npc, now, legs != ST_STAND);
    }
    stare(scene, npc, now);
}
