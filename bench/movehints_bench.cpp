// The movement and item hints' cost in one game frame, each frame timed as play brings it: from
// what the hints kept as the frame before left them, not a warm rerun of the same question.
// Reported per case: the frames (or spots), the mean, median, 99th percentile and greatest time
// of one frame's hints, and the heap allocations (operator new calls) one frame's hints make,
// mean and greatest.
//
// Play's own frames, brought about by the keys and the mouse through the real frame driver:
// turning on the spot in the dearest corner (a new heading every frame, as a mouse turn gives),
// walking into a wall at a slant, hanging from rims, a walk stopped at an edge (the jump down's
// flight followed to where it lands) and a door held on him (its swing tried from each tap back).
// And the first frame at each spot of a grid over every walkable surface of the default level
// and the town (on each upward face, a point every `step` units of the ground plan, the hero
// standing there facing each of eight headings), the terrace's steps, and the grid's dearest
// spots, where he is stood with no frame run.
//
// The level comes up by the real load in a written sample game folder, and a few frames of the
// update chain run so the visible lists and the hero's pose are as in play.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "anim/animotions.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "player/movehints.h"
#include "render/door.h"
#include "scene/installation.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/gameupdate.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "tests/common/allocationcount.h"
#include "tests/common/edgewalks.h"
#include "tests/common/freshhints.h"
#include "tools/samplehero.h"

#include "samplefolder.h"

namespace {

constexpr std::uint32_t kFrameTicks = 38;
constexpr int kFramesASecond = 26;
constexpr float kPi = 3.14159265f;
constexpr platform::Key kKeysUsed[] = {platform::key_up,    platform::key_down, platform::key_left,
                                       platform::key_right, platform::key_shift, platform::key_control,
                                       platform::key_d,     platform::key_space};

void enterbenchfolder()
{
    static const bool written = [] {
        benchsupport::entersamplefolder("movehints_bench");
        return true;
    }();
    (void)written;
}

// One level loaded as Begin loads it, a few frames run.
class Level {
public:
    explicit Level(const std::string& name)
    {
        enterbenchfolder();
        platform::headless::reset();
        screenwidth = 800;
        screenheight = 600;
        fscreenwidth = 800.0f;
        fscreenheight = 600.0f;
        ok_ = platform::createwindow("hints", 800, 600, 24);
        // The frame driver draws too: the capabilities it draws with, as at a start.
        GlCapabilities caps = queryglcapabilities();
        caps.doublebuffer = true;
        ok_ = ok_ && checkoglextensions(caps, std::filesystem::temp_directory_path().string());
        setfirstviewport(800, 600);
        setfixedglstate();
        app_ = std::make_unique<COGL>();
        ::makeworldgbn(*app_);
        ok_ = ok_ && loadlevel(*app_, name, levelmode_binary);
        app_->guiengine.menushown = 0;
        setgameprojection();
        tick_ = platform::tickcount();
        for (int i = 0; i < 3; ++i)
            update();
    }
    ~Level()
    {
        letgo();
        unloadlevel(*app_);
        app_.reset();
        platform::destroywindow();
    }
    bool ok() const { return ok_; }
    CScene& scene() { return app_->gameworld; }
    void update()
    {
        tick_ += kFrameTicks;
        platform::headless::settick(tick_);
        nodes_.clear();
        updategameworld(app_->gameworld, tick_, {400, 300}, nodes_);
    }
    // The hero standing with his soles at `feet`, facing `angle` (0 faces +z).
    void place(const CVector3f& feet, float angle)
    {
        CAnimModel& hero = scene().hero;
        hero.position = feet + CVector3f{0.0f, samplehero::pelvisheight, 0.0f};
        hero.globalrot.setangle(angle);
        hero.refreshrootpose(tick_);
    }

    // What a player does, through the real frame driver (the render pass with it, where doors
    // swing): keys held down or let go as the next frames read them, and frames run.
    void hold(std::initializer_list<platform::Key> keys)
    {
        for (const platform::Key key : keys)
            platform::headless::setkey(key, true);
    }
    void letgo()
    {
        for (const platform::Key key : kKeysUsed)
            platform::headless::setkey(key, false);
    }
    void frame()
    {
        tick_ += kFrameTicks;
        platform::headless::settick(tick_);
        app_->updateframe();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // Frames until `done` holds after one; false when `count` frames pass first.
    bool until(int count, const std::function<bool()>& done)
    {
        for (int i = 0; i < count; ++i) {
            frame();
            if (done())
                return true;
        }
        return false;
    }
    // Stood at `feet` facing `angle`, the camera settled behind him.
    void standat(const CVector3f& feet, float angle)
    {
        place(feet, angle);
        frames(10);
    }
    // `keys` held until a face or an edge stops him, then let go till he stands.
    void walkuntilstopped(std::initializer_list<platform::Key> keys)
    {
        hold(keys);
        CVector3f last = scene().hero.position;
        int still = 0;
        until(6 * kFramesASecond, [&] {
            const CVector3f now = scene().hero.position;
            still = std::hypot(now.x - last.x, now.z - last.z) < 0.5f ? still + 1 : 0;
            last = now;
            return still >= 4;
        });
        letgo();
        standing();
    }
    // Frames till he stands; false when two seconds pass first.
    bool standing()
    {
        return until(2 * kFramesASecond, [&] { return scene().hero.legsmotion == ST_STAND; });
    }

private:
    std::unique_ptr<COGL> app_;
    std::vector<std::uint32_t> nodes_;
    std::uint32_t tick_ = 0;
    bool ok_ = false;
};

// Points of the ground plan every `step` units on each face that a hero stands on (within 30
// degrees of level), at the face's height there.
std::vector<CVector3f> walkablespots(const CScene& scene, float step)
{
    std::vector<CVector3f> spots;
    for (const CModelEx& object : scene.models_vec)
        for (const CTriangle& tri : object.model.trifaces_vec) {
            const CVector3f n = tri.plane.unitnormal();
            if (n.y < 0.8660254f)
                continue;
            const auto& c = tri.cornerpoints;
            const float x0 = std::min({c[0].x, c[1].x, c[2].x}), x1 = std::max({c[0].x, c[1].x, c[2].x});
            const float z0 = std::min({c[0].z, c[1].z, c[2].z}), z1 = std::max({c[0].z, c[1].z, c[2].z});
            for (float x = std::ceil(x0 / step) * step; x <= x1; x += step)
                for (float z = std::ceil(z0 / step) * step; z <= z1; z += step) {
                    // Inside the triangle's ground plan: the same side of all three edges.
                    float sign = 0.0f;
                    bool inside = true;
                    for (int e = 0; e < 3 && inside; ++e) {
                        const CVector3f& a = c[static_cast<std::size_t>(e)];
                        const CVector3f& b = c[static_cast<std::size_t>((e + 1) % 3)];
                        const float cross = (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
                        if (cross != 0.0f) {
                            inside = sign == 0.0f || (cross > 0.0f) == (sign > 0.0f);
                            sign = cross;
                        }
                    }
                    if (!inside)
                        continue;
                    const float y = c[0].y - (n.x * (x - c[0].x) + n.z * (z - c[0].z)) / n.y;
                    spots.push_back({x, y, z});
                }
        }
    return spots;
}

// One game frame's hints where the hero stands.
void hintframe(CScene& scene) { updatemovehints(scene); }

// Where he is stood and the way he faces.
struct Stand {
    CVector3f feet;
    float heading;
};

struct Costs {
    std::vector<double> ms;
    std::uint64_t allocs = 0, mostallocs = 0;
    // The spot and heading of the dearest frame.
    CVector3f worstfeet;
    float worstangle = 0.0f;
    double worstms = -1.0;
    std::string worstwords;  // the move words there

    // The frames of `other` after these.
    void add(const Costs& other)
    {
        ms.insert(ms.end(), other.ms.begin(), other.ms.end());
        allocs += other.allocs;
        mostallocs = std::max(mostallocs, other.mostallocs);
        if (other.worstms > worstms) {
            worstms = other.worstms;
            worstfeet = other.worstfeet;
            worstangle = other.worstangle;
            worstwords = other.worstwords;
        }
    }
};

// A frame's hints are timed this many times and the least kept: the machine is shared, and a
// run the scheduler cut into is not what the hints cost. Each run starts from what the hints
// kept as the frame before left it, so every run is the frame as play brings it.
constexpr int kRuns = 3;

// The hints' record back to `kept`, as a frame before left it. The scratch bodies the walk and
// the jump are asked of, and the list of the moves asked, keep the room they grew (a copy of a
// character is built afresh, a copied list only as long as it is), as the record a game keeps
// does.
void keptbefore(CScene& scene, const CMoveHints& kept)
{
    CMoveHints& hints = scene.movehints;
    CAnimModel walker = std::move(hints.walker);
    CAnimModel flier = std::move(hints.flier);
    CAnimModel stepper = std::move(hints.stepper);
    std::vector<CMoveHints::MoveAsked> moves = std::move(hints.movesasked);
    hints = kept;
    hints.walker = std::move(walker);
    hints.flier = std::move(flier);
    hints.stepper = std::move(stepper);
    moves.assign(kept.movesasked.begin(), kept.movesasked.end());
    hints.movesasked = std::move(moves);
}

// The hints of the frame `bring` brings about (a frame of the driver, or the hero placed),
// timed as that frame runs them: from what the hints kept before it. The driver's frame runs
// them once itself; they are then run again from the memory it started with.
void timeframe(Level& level, Costs& costs, const std::function<void()>& bring)
{
    CScene& scene = level.scene();
    const CMoveHints before = scene.movehints;
    bring();
    const CAnimModel& hero = scene.hero;
    const CVector3f feet = hero.position - CVector3f{0.0f, samplehero::pelvisheight, 0.0f};
    const float angle = hero.globalrot.angle;
    double least = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        keptbefore(scene, before);
        testsupport::resetallocationpeak();
        const auto start = std::chrono::steady_clock::now();
        hintframe(scene);
        const auto end = std::chrono::steady_clock::now();
        const std::uint64_t allocations = testsupport::allocationsmade();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        least = run == 0 ? ms : std::min(least, ms);
        costs.allocs += allocations;
        costs.mostallocs = std::max<std::uint64_t>(costs.mostallocs, allocations);
    }
    if (least > costs.worstms) {
        costs.worstms = least;
        costs.worstfeet = feet;
        costs.worstangle = angle;
        costs.worstwords = scene.movehints.move;
    }
    costs.ms.push_back(least);
}

// The first frame with him stood at `feet` facing `angle`.
void measure(Level& level, const CVector3f& feet, float angle, Costs& costs)
{
    timeframe(level, costs, [&] { level.place(feet, angle); });
}

// `counted` names what each time is of: a spot and heading of a grid, or a frame of a state.
void report(benchmark::State& state, Costs& costs, const char* counted = "spots")
{
    if (costs.ms.empty())
        return;
    std::vector<double> sorted = costs.ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double v : sorted)
        sum += v;
    state.counters[counted] = static_cast<double>(sorted.size());
    state.counters["mean_ms"] = sum / static_cast<double>(sorted.size());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["max_ms"] = sorted.back();
    state.counters["allocs_per_frame"] =
        static_cast<double>(costs.allocs) / static_cast<double>(sorted.size() * static_cast<std::size_t>(kRuns));
    state.counters["max_allocs"] = static_cast<double>(costs.mostallocs);
    char worst[96];
    std::snprintf(worst, sizeof worst, "dearest at feet (%.0f, %.0f, %.0f) facing %.2f rad", costs.worstfeet.x,
                  costs.worstfeet.y, costs.worstfeet.z, costs.worstangle);
    state.SetLabel(costs.worstwords.empty() ? std::string(worst) : worst + (": \"" + costs.worstwords + "\""));
}

void levelgrid(benchmark::State& state, const std::string& name, float step)
{
    Level level(name);
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    const std::vector<CVector3f> spots = walkablespots(level.scene(), step);
    Costs costs;
    for (auto _ : state) {
        costs = {};
        for (const CVector3f& spot : spots)
            for (int h = 0; h < 8; ++h)
                measure(level, spot, static_cast<float>(h) * kPi / 4.0f, costs);
    }
    report(state, costs);
}

// The argument is the grid's spacing in units.
void BM_HintsTolvan2Grid(benchmark::State& state) { levelgrid(state, "Tolvan2", static_cast<float>(state.range(0))); }
void BM_HintsTownGrid(benchmark::State& state) { levelgrid(state, "Town", static_cast<float>(state.range(0))); }

// One spot of Tolvan2, the hero's soles at `feet` facing `angle`: the frames of a second stood
// there, from his arrival from where the level put him; again and again.
void levelspot(benchmark::State& state, const CVector3f& feet, float angle)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    CScene& scene = level.scene();
    const CMoveHints arriving = scene.movehints;
    Costs costs;
    for (auto _ : state) {
        keptbefore(scene, arriving);
        for (int f = 0; f < kFramesASecond; ++f)
            measure(level, feet, angle, costs);
    }
    report(state, costs, "frames");
}

// The terrace's steps, facing -z: the spot where a frame once took three and a half times as
// long with the hints as without.
void BM_HintsTerraceSteps(benchmark::State& state) { levelspot(state, {-1300.0f, 166.0f, -921.0f}, kPi); }

// Feet (-1150, 0, -1100) facing +x: the grid's dearest spot once the hints asked the
// movement's own catch and jump questions.
void BM_HintsDearestGridSpot(benchmark::State& state) { levelspot(state, {-1150.0f, 0.0f, -1100.0f}, 0.5f * kPi); }

// Feet (-1100, 0, 100) turned 45 degrees into the corner of two walls, placed there each frame
// (a frame of play pushes him out onto the stair): the words ask the walk's own move, which
// slides him from one wall to the other till its passes run out.
void BM_HintsBlockedInACorner(benchmark::State& state) { levelspot(state, {-1100.0f, 0.0f, 100.0f}, 0.25f * kPi); }

// The cursor's leave from the screen's middle a frame, in pixels, for the turns timed: a slow
// hand, a steady one and a quick one (some 100 pixels turn him a quarter of a right angle).
constexpr int kTurnPixels[] = {2, 10, 40};

// How far a pixel of the cursor's leave turns him.
constexpr float kRadiansPerPixel = kPi / 800.0f;

// Where he turns on the spot: the dearest corner, turned 45 degrees into it; before the brick
// block's east face, too high to jump, where the words count the taps along it to where D holds;
// on the block's top, where the hang-down words count the taps of Left or Right to a rim; and on
// its top over its steps down to the gold, where the item words ask the walk down them a frame at
// a time.
constexpr Stand kTurnSpots[] = {{{-1100.0f, 0.0f, 100.0f}, 0.25f * kPi},
                                {{-804.0f, 0.0f, -10.0f}, -0.5f * kPi},
                                {{-910.0f, 250.0f, -95.0f}, 0.0f},
                                {{-850.0f, 250.0f, -60.0f}, 0.0f}};

// Turning on the spot at one of those, as a mouse turn brings it: the cursor moved the first
// argument's pixels from the screen's middle each frame, a new heading every frame, till he has
// turned once round; every frame's hints timed. With the second argument 0 the frames are the
// driver's, which first stands him where the faces there push him (in the corner, on the stair's
// foot beside it); with 1 he is stood at the spot's feet each frame, turned as far as the mouse
// turns him. The third argument says which spot.
void BM_HintsTurningInACorner(benchmark::State& state)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    const CAnimModel& hero = level.scene().hero;
    const Stand& spot = kTurnSpots[static_cast<std::size_t>(state.range(2))];
    const CVector3f corner = spot.feet;
    const int pixels = static_cast<int>(state.range(0));
    const bool placed = state.range(1) != 0;
    Costs costs;
    for (auto _ : state) {
        level.standat(corner, spot.heading);
        // Once round untimed, then once round timed: the first turn grows the hints' lists to
        // what this corner asks, the second must allocate nothing.
        for (int round = 0; round < 2; ++round) {
            costs = {};
            float turned = 0.0f;
            for (int f = 0; f < 1000 && turned < 2.0f * kPi; ++f) {
                const float before = hero.globalrot.angle;
                const auto turn = [&] {
                    if (placed) {
                        level.place(corner, before + static_cast<float>(pixels) * kRadiansPerPixel);
                    } else {
                        platform::headless::setcursorpos(400 - pixels, 300);
                        level.frame();
                    }
                };
                if (round == 0) {
                    turn();
                    if (placed)
                        hintframe(level.scene());
                } else {
                    timeframe(level, costs, turn);
                }
                turned += std::fabs(std::remainder(hero.globalrot.angle - before, 2.0f * kPi));
            }
            if (turned < 2.0f * kPi) {
                state.SkipWithError("the mouse did not turn him round");
                return;
            }
        }
    }
    report(state, costs, "frames");
    if (costs.mostallocs > 0)
        state.SkipWithError("a frame's hints allocated while he turned");
}

// Walks into a wall at a slant, where the walk slides him along it (the yard's west wall, either
// way along it) or into a corner where the slide ends: a place stood at and the heading he walks.
constexpr Stand kSlantWalks[] = {{{-1400.0f, 0.0f, 100.0f}, -0.5f * kPi + 0.9f},
                                 {{-1400.0f, 0.0f, 100.0f}, -0.5f * kPi - 0.9f},
                                 {{-1100.0f, 0.0f, 100.0f}, 0.0f},
                                 {{-1100.0f, 0.0f, 100.0f}, 0.25f * kPi}};

// Up and Shift held two seconds from each place, every frame's hints timed: he walks up to the
// wall, then slides along it or stands pressed into the corner. The argument is how many of the
// walks.
void BM_HintsWalkIntoAWallAslant(benchmark::State& state)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    Costs costs;
    for (auto _ : state) {
        costs = {};
        for (std::int64_t k = 0; k < state.range(0); ++k) {
            const Stand& walk = kSlantWalks[k];
            level.standat(walk.feet, walk.heading);
            level.hold({platform::key_up, platform::key_shift});
            for (int f = 0; f < 2 * kFramesASecond; ++f)
                timeframe(level, costs, [&] { level.frame(); });
            level.letgo();
            level.standing();
        }
    }
    report(state, costs, "frames");
}

// Against the brick block's east face by the low wall's end, square and turned: the words count
// the taps along it to where D takes the rim (each the walk's own move), or the turn first.
void BM_HintsTooHighBesideTheBrickBlock(benchmark::State& state) { levelspot(state, {-804.0f, 0.0f, -10.0f}, -0.5f * kPi); }
void BM_HintsTooHighTurnedAtTheBrickBlock(benchmark::State& state) { levelspot(state, {-800.4f, 0.0f, 31.3f}, -0.971f); }
// On the brick block's top by its steps, where the crawl takes a rim only after taps along it.
void BM_HintsHangDownTapsOnTheBrickBlock(benchmark::State& state) { levelspot(state, {-985.0f, 250.0f, -55.0f}, 0.0f); }
// On the brick block's top facing its steps down to the gold on the low wall: the item words ask
// the walk down them, a frame's walk at a time.
void BM_HintsGoldDownTheBrickSteps(benchmark::State& state) { levelspot(state, {-850.0f, 250.0f, -60.0f}, 0.0f); }

// Stopped by a walk at the high crate tier's south rim, turned towards the middle tier's far
// rim: the edge words follow the jump's flight down to where his body comes down. The walk's
// stop is set by hand (the grid's spots stand where no walk stopped them), and the words are
// worked out afresh as the tests ask them, the world near him gathered with them.
void BM_HintsEdgeWordsAtTheCrates(benchmark::State& state)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    level.place({-672.5f, 171.0f, 600.9f}, 2.75f);
    level.scene().movehints.edgestop = true;
    std::string words;
    for (auto _ : state) {
        words = movehintlabel(level.scene());
        benchmark::DoNotOptimize(words.data());
    }
    state.SetLabel(words);
}

// The states the grid never enters. Each place is reached by the keys, then the state is kept
// for `kStateFrames` frames, the hints timed after each of those in which he is in it; a place
// where the keys did not bring it about fails the benchmark, since it would measure nothing.
constexpr int kStateFrames = 12;

// `kStateFrames` frames with the keys as they are held, each frame's hints timed while `in`
// holds; false when it held in none.
bool keepandmeasure(Level& level, const std::function<bool()>& in, Costs& costs)
{
    const std::size_t before = costs.ms.size();
    for (int f = 0; f < kStateFrames; ++f) {
        Costs frame;
        timeframe(level, frame, [&] { level.frame(); });
        if (in())
            costs.add(frame);
    }
    return costs.ms.size() > before;
}

// The rims a player walks up to and hangs from: a point of the face's foot and the heading that
// faces it (the brick block's north face, the shed's ends and long walls).
constexpr Stand kHangFaces[] = {{{-910.0f, 0.0f, -160.0f}, 0.0f},
                                {{480.0f, 0.0f, 600.0f}, 0.5f * kPi},
                                {{1020.0f, 0.0f, 600.0f}, -0.5f * kPi},
                                {{580.0f, 0.0f, 380.0f}, 0.0f},
                                {{920.0f, 0.0f, 820.0f}, kPi}};

bool onledge(const CAnimModel& hero) { return hero.posture == posture_hanging && hero.flags[CAnimModel::flag_onledge]; }

// Hanging: walked up to each face and D held till he hangs from its rim, then D kept held, and
// for as many frames again Shift+Left with it, which moves him along the rim. The argument is how
// many of the faces.
void BM_HintsHanging(benchmark::State& state)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    const CAnimModel& hero = level.scene().hero;
    Costs costs;
    const auto hanging = [&] { return onledge(hero); };
    for (auto _ : state) {
        costs = {};
        for (std::int64_t k = 0; k < state.range(0); ++k) {
            const Stand& face = kHangFaces[k];
            const CVector3f out{-std::sin(face.heading), 0.0f, -std::cos(face.heading)};
            level.standat(face.feet + out * 80.0f, face.heading);
            level.walkuntilstopped({platform::key_up, platform::key_shift});
            level.hold({platform::key_d});
            if (!level.until(3 * kFramesASecond, hanging) || !keepandmeasure(level, hanging, costs)) {
                state.SkipWithError("he did not hang from a rim");
                return;
            }
            level.hold({platform::key_shift, platform::key_left});
            keepandmeasure(level, hanging, costs);
            level.letgo();
            level.until(4 * kFramesASecond, [&] { return hero.legsmotion == ST_STAND && !onledge(hero); });
        }
    }
    report(state, costs, "frames");
}

using testsupport::kEdgeWalks;

// Stopped by a walk at an edge: Up and Shift held till the walk's pull-back stops him there,
// then he stands, and each frame the edge words follow the front jump's flight down to where he
// lands, testing the ways of every frame of it. The argument is how many of the walks.
void BM_HintsEdgeStop(benchmark::State& state)
{
    Level level("Tolvan2");
    if (!level.ok()) {
        state.SkipWithError("level did not load");
        return;
    }
    CScene& scene = level.scene();
    Costs costs;
    int edgewords = 0;
    const auto stopped = [&] {
        edgewords += scene.movehints.edgestop && scene.movehints.move.rfind("edge:", 0) == 0 ? 1 : 0;
        return scene.movehints.edgestop;
    };
    for (auto _ : state) {
        costs = {};
        edgewords = 0;
        for (std::int64_t k = 0; k < state.range(0); ++k) {
            const testsupport::EdgeWalk& walk = kEdgeWalks[k];
            level.standat(walk.feet, walk.heading);
            level.walkuntilstopped({platform::key_up, platform::key_shift});
            if (!keepandmeasure(level, stopped, costs)) {
                state.SkipWithError("a walk did not stop at an edge");
                return;
            }
        }
    }
    report(state, costs, "frames");
    // The frames whose words were the edge's own (elsewhere an earlier hint, such as hanging
    // down, speaks first).
    state.counters["edge_word_frames"] = edgewords;
}

// The shed's south door, which swings in towards him.
CPhyscAnimModel_Door& southdoor(CScene& scene)
{
    for (CPhyscAnimModel_Door& door : scene.scenedoors)
        if (door.modelex.model.nodeposition.z > 700.0f)
            return door;
    return scene.scenedoors.front();
}

// Where he stands inside the shed against the shut south door, and the frames Shift+Down is held
// once the door has stopped on him.
struct DoorHold {
    float x;
    int backframes;
};
constexpr DoorHold kDoorHolds[] = {{750.0f, 0}, {720.0f, 0}, {780.0f, 0}, {750.0f, 12}, {750.0f, 26}, {720.0f, 30}, {780.0f, 40}};

// A door held on him: inside the shed he walks against the shut south door and presses Ctrl; it
// swings into him and stops; he steps back some way or none. Each frame the door words try its
// swing from every tap back. The first argument is how many of the places, the second how many
// times slower than the sample door it swings: a slow door tries more steps of its swing, and at
// 8 times slower as many as the swing test ever asks.
void BM_HintsDoorHeld(benchmark::State& state)
{
    Level level("Tolvan2");
    if (!level.ok() || level.scene().scenedoors.empty()) {
        state.SkipWithError("level did not load");
        return;
    }
    CScene& scene = level.scene();
    CPhyscAnimModel_Door& door = southdoor(scene);
    door.angspeed /= static_cast<float>(state.range(1));
    Costs costs;
    const auto held = [&] { return door.heldbyhero(); };
    for (auto _ : state) {
        costs = {};
        for (std::int64_t k = 0; k < state.range(0); ++k) {
            const DoorHold& at = kDoorHolds[k];
            level.standat({at.x, 0.0f, 650.0f}, 0.0f);
            level.walkuntilstopped({platform::key_up, platform::key_shift});
            level.hold({platform::key_control});
            level.frames(3);
            level.letgo();
            if (!level.until(3 * kFramesASecond * static_cast<int>(state.range(1)), held)) {
                state.SkipWithError("the door did not stop on him");
                return;
            }
            if (at.backframes > 0) {
                level.hold({platform::key_down, platform::key_shift});
                level.frames(at.backframes);
                level.letgo();
                level.standing();
            }
            if (!keepandmeasure(level, held, costs)) {
                state.SkipWithError("the door did not stay held on him");
                return;
            }
            // Shut again for the next place, from a step inside its swing clear of it: a press
            // sends the held door on open, the next shuts it.
            level.standat({790.0f, 0.0f, 620.0f}, std::atan2(door.modelex.model.nodeposition.x - 790.0f,
                                                              door.modelex.model.nodeposition.z - 620.0f));
            for (int press = 0; press < 3 && door.state != 0; ++press) {
                level.hold({platform::key_control});
                level.frames(3);
                level.letgo();
                level.until(6 * kFramesASecond * static_cast<int>(state.range(1)),
                            [&] { return door.state == 0 || door.state == 2; });
            }
            if (door.state != 0) {
                state.SkipWithError("the door did not shut again");
                return;
            }
        }
    }
    report(state, costs, "frames");
}

BENCHMARK(BM_HintsHanging)->ArgName("rims")->Arg(1)->Arg(std::size(kHangFaces))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsEdgeStop)->ArgName("edges")->Arg(1)->Arg(std::size(kEdgeWalks))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsDoorHeld)
    ->ArgNames({"places", "slower"})
    ->Args({1, 1})
    ->Args({std::size(kDoorHolds), 1})
    ->Args({std::size(kDoorHolds), 8})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsTurningInACorner)
    ->ArgNames({"pixels", "placed", "spot"})
    ->ArgsProduct({{std::begin(kTurnPixels), std::end(kTurnPixels)}, {0, 1}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsWalkIntoAWallAslant)->ArgName("walks")->Arg(1)->Arg(std::size(kSlantWalks))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsEdgeWordsAtTheCrates)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsDearestGridSpot)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsBlockedInACorner)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsTooHighBesideTheBrickBlock)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsTooHighTurnedAtTheBrickBlock)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsHangDownTapsOnTheBrickBlock)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsGoldDownTheBrickSteps)->Iterations(20)->Unit(benchmark::kMillisecond);
// The coarse grids are the test build's quick run of the same code.
BENCHMARK(BM_HintsTolvan2Grid)->Arg(50)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsTownGrid)->Arg(150)->Arg(1200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintsTerraceSteps)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
