// A whole game frame of the default sample level, loaded by the real level load in a written
// game folder and run by the real frame driver on the offscreen context: the update chain and
// both render passes, at 800 x 600 and 1024 x 768, the hero walking down the path with 0, 12 or
// 50 civilians ahead of him (with the hero's own skinned body, walking); and the update chain
// alone. Each is also reported as a share of the 38.5 ms frame of the 26 frames a second
// throttle. Every 52 frames the level goes back to its state after loading, so the hero keeps
// walking the same open stretch.
//
// BM_Passes1024x768 draws each frame's two passes twice, leaving out the draws neither pass's
// alpha test can let through and then drawing everything, and reports both as shares of the
// frame and their ratio. The software renderer's threads come from LP_NUM_THREADS (2 unless
// the environment says otherwise). Beside the time taken, each reports the processor time of
// all the process's threads per frame (cpu_ms, skipped_cpu_ms, full_cpu_ms): on a machine
// other work loads, the time taken swings with it, the work done much less.
//
// BM_OwnWork1024x768 splits the game's own work on the main thread: the update chain and the
// draw submission (issuing both passes' GL calls, up to the flush; the renderer's threads
// rasterise after it), each as the main thread's processor time and as a share of the frame,
// and the two together as the game's own share.
//
// BM_SharedLists1024x768 runs the crowd twice side by side, a frame each in turn: as the game
// makes it, every civilian reading his template's keys, bind pose and triangles, and with each
// civilian given copies of his own. It reports both ways' update chain and own work and the
// shared way's ratio to the own way.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "npc/npc.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "render/alphapass.h"
#include "scene/installation.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/gameupdate.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "shell/renderscene.h"
#include "tools/gamefolder.h"
#include "tools/gamefolder_images.h"
#include "tools/levelwriter_level.h"
#include "tools/samplehero.h"

#include "bench/samplefolder.h"

namespace {

constexpr double kFrameMs = 1000.0 / 26.0;
constexpr std::uint32_t kFrameTicks = 38;
constexpr int kStretch = 52;

// The sample game folder written once into a temporary folder, which becomes the working
// folder; the first start's installation bakes its grids there.
void enterbenchfolder()
{
    static const bool written = [] {
        writesamplefolder("gameframe_bench");
        // Read when the first context is made: a two-core player's renderer.
        setenv("LP_NUM_THREADS", "2", 0);
        return true;
    }();
    (void)written;
}

// The processor time of every thread of the process, the renderer's included, in
// milliseconds: the work a frame costs, whatever else the machine runs meanwhile.
double processcpums()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The processor time of the calling thread alone: the game's own work, without the
// renderer's threads.
double threadcpums()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

struct PassTimes {
    std::chrono::steady_clock::duration wall{};
    double cpums = 0.0;
};

// The civilians on the grass either side of the path ahead of the hero's start, nearest
// rows first, facing and walking the way he walks; each made from one template, as the game
// spawns them.
void addcivilians(CScene& scene, int count, std::uint32_t tick)
{
    const CVector3f start = scene.hero.position;
    std::uint32_t cloth = 0;
    for (const CMaps& map : scene.maps_vec)
        if (map.path == gamefolder::imagepath::herocloth)
            cloth = map.texid;
    CNPC_Template templ;
    templ.animmodel = samplehero::makehero({}, cloth);
    templ.animmodel.legsmotion = ST_FW_RIGHTFOOT_WALK_CONTINUE;
    templ.properties.iswalker = 1;
    for (int i = 0; i < count; ++i) {
        const int row = i / 10, column = i % 10;
        const float side = column < 5 ? -1.0f : 1.0f;
        const float x = side * (120.0f + 90.0f * static_cast<float>(column % 5));
        const float z = start.z + 500.0f + 150.0f * static_cast<float>(row);
        templ.animmodel.position = {x, start.y, z};
        CNPC& npc = scene.NPCs_vec.emplace_back(templ);
        // Fitted and just seen, as a civilian spawned in view is.
        npc.animmodel.refreshrootpose(tick);
        npc.lastseentime = tick;
    }
}

// The game window at the size, the level loaded as Begin loads it, the civilians added,
// a few frames run so every cache is warm; the state then kept to go back to.
class Game {
public:
    Game(int width, int height, int civilians)
    {
        enterbenchfolder();
        platform::headless::reset();
        screenwidth = width;
        screenheight = height;
        fscreenwidth = static_cast<float>(width);
        fscreenheight = static_cast<float>(height);
        ok_ = platform::createwindow("frames", width, height, 24);
        GlCapabilities caps = queryglcapabilities();
        caps.doublebuffer = true;
        ok_ = ok_ && checkoglextensions(caps, std::filesystem::temp_directory_path().string());
        setfirstviewport(width, height);
        setfixedglstate();
        app_ = std::make_unique<COGL>();
        ::makeworldgbn(*app_);
        ok_ = ok_ && loadlevel(*app_, "Tolvan2", levelmode_binary);
        app_->guiengine.menushown = 0;
        setgameprojection();
        tick_ = platform::tickcount();
        addcivilians(app_->gameworld, civilians, tick_);
        platform::headless::setkey(platform::key_up, true);
        for (int i = 0; i < 3; ++i)
            frame();
        saved_ = app_->gameworld;
        savedtick_ = tick_;
    }
    ~Game()
    {
        platform::headless::setkey(platform::key_up, false);
        unloadlevel(*app_);
        app_.reset();
        platform::destroywindow();
    }

    bool ok() const { return ok_; }
    CScene& scene() { return app_->gameworld; }

    void frame()
    {
        tick_ += kFrameTicks;
        platform::headless::settick(tick_);
        app_->updateframe();
        ++frames_;
    }

    // The update chain, then `draw` when given (nothing: the update chain alone), and the
    // reset of the index lists the frame driver makes after drawing.
    void update(const std::function<void()>& draw = {})
    {
        tick_ += kFrameTicks;
        platform::headless::settick(tick_);
        CVector2i cursor;
        platform::cursorpos(cursor.x, cursor.y);
        nodes_.clear();
        updategameworld(app_->gameworld, tick_, cursor, nodes_);
        if (draw)
            draw();
        for (std::int32_t m : app_->gameworld.visiblemodels_vec)
            app_->gameworld.models_vec[static_cast<std::size_t>(m)].model.indexcount = 0;
        ++frames_;
    }

    // The update chain, then both passes drawn leaving draws out and drawing everything, each
    // timed; which goes first alternates, since the first finds the pass's own updates due.
    void passesbothways(PassTimes& skipped, PassTimes& full)
    {
        const bool skipfirst = frames_ % 2 == 0;
        update([&] {
            using clock = std::chrono::steady_clock;
            for (const bool skip : {skipfirst, !skipfirst}) {
                setskipdraws(skip);
                const clock::time_point start = clock::now();
                const double cpustart = processcpums();
                rendergamepasses(*app_, tick_);
                glFinish();
                PassTimes& times = skip ? skipped : full;
                times.wall += clock::now() - start;
                times.cpums += processcpums() - cpustart;
            }
            setskipdraws(true);
        });
    }

    // A frame as the frame driver runs it, with the main thread's processor time of the update
    // chain and of the draw submission added up; the renderer's work waits at the end of the
    // frame, outside both.
    void ownwork(double& updatems, double& submitms)
    {
        tick_ += kFrameTicks;
        platform::headless::settick(tick_);
        CVector2i cursor;
        platform::cursorpos(cursor.x, cursor.y);
        nodes_.clear();
        const double start = threadcpums();
        updategameworld(app_->gameworld, tick_, cursor, nodes_);
        const double updated = threadcpums();
        rendergamepasses(*app_, tick_);
        glFlush();
        const double submitted = threadcpums();
        glFinish();
        platform::swapbuffers();
        for (std::int32_t m : app_->gameworld.visiblemodels_vec)
            app_->gameworld.models_vec[static_cast<std::size_t>(m)].model.indexcount = 0;
        updatems += updated - start;
        submitms += submitted - updated;
        ++frames_;
    }

    // A second crowd beside the first, its civilians with lists of their own; swapscenes puts
    // it in play and back.
    void addowncrowd()
    {
        // Both crowds in copies made alike: left as loaded, the first one's drawing measured
        // a quarter of a millisecond slower than its copy's, sharing or not.
        CScene fresh = app_->gameworld;
        app_->gameworld = std::move(fresh);
        other_ = app_->gameworld;
        for (CNPC& npc : other_.NPCs_vec)
            npc.animmodel.unsharelists();
        othersaved_ = other_;
        hasother_ = true;
    }
    void swapscenes() { std::swap(app_->gameworld, other_); }

    // True when the stretch is walked and the level was put back (outside the timing).
    bool stretchdone() const { return frames_ % kStretch == 0; }
    void rewind()
    {
        app_->gameworld = saved_;
        if (hasother_)
            other_ = othersaved_;
        tick_ = savedtick_;
    }

private:
    bool ok_ = false;
    std::unique_ptr<COGL> app_;
    CScene saved_;
    CScene other_;
    CScene othersaved_;
    bool hasother_ = false;
    std::uint32_t tick_ = 0;
    std::uint32_t savedtick_ = 0;
    std::int64_t frames_ = 0;
    std::vector<std::uint32_t> nodes_;
};

// Back to the start of the stretch when it is walked, outside the timing.
void keepwalking(benchmark::State& state, Game& game)
{
    if (game.stretchdone()) {
        state.PauseTiming();
        game.rewind();
        state.ResumeTiming();
    }
}

template <bool Draw>
void runframes(benchmark::State& state, int width, int height)
{
    Game game(width, height, static_cast<int>(state.range(0)));
    if (!game.ok()) {
        state.SkipWithError("the game window or the level did not come up");
        return;
    }
    // Which software renderer drew it.
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    using clock = std::chrono::steady_clock;
    clock::duration spent{};
    double seen = 0.0;
    double cpums = 0.0;
    for (auto _ : state) {
        const clock::time_point start = clock::now();
        const double cpustart = processcpums();
        if (Draw)
            game.frame();
        else
            game.update();
        spent += clock::now() - start;
        cpums += processcpums() - cpustart;
        seen += static_cast<double>(game.scene().visiblenpcs_vec.size());
        keepwalking(state, game);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["civilians_seen"] = seen / frames;
    state.counters["share_of_frame"] = std::chrono::duration<double, std::milli>(spent).count() / frames / kFrameMs;
    state.counters["cpu_ms"] = cpums / frames;
}

void BM_Frame800x600(benchmark::State& state) { runframes<true>(state, 800, 600); }
void BM_Frame1024x768(benchmark::State& state) { runframes<true>(state, 1024, 768); }
void BM_UpdateChain(benchmark::State& state) { runframes<false>(state, 1024, 768); }

void BM_Passes1024x768(benchmark::State& state)
{
    Game game(1024, 768, static_cast<int>(state.range(0)));
    if (!game.ok()) {
        state.SkipWithError("the game window or the level did not come up");
        return;
    }
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    PassTimes skipped, full;
    const std::uint64_t leftout = drawsleftout();
    for (auto _ : state) {
        game.passesbothways(skipped, full);
        keepwalking(state, game);
    }
    const double frames = static_cast<double>(state.iterations());
    const double skippedms = std::chrono::duration<double, std::milli>(skipped.wall).count() / frames;
    const double fullms = std::chrono::duration<double, std::milli>(full.wall).count() / frames;
    state.counters["skipped_share"] = skippedms / kFrameMs;
    state.counters["full_share"] = fullms / kFrameMs;
    state.counters["skipped_vs_full"] = fullms > 0.0 ? skippedms / fullms : 0.0;
    // The processor time both ways, less swayed by a loaded machine than the time taken.
    state.counters["skipped_cpu_ms"] = skipped.cpums / frames;
    state.counters["full_cpu_ms"] = full.cpums / frames;
    state.counters["draws_left_out"] = static_cast<double>(drawsleftout() - leftout) / frames;
}

void BM_OwnWork1024x768(benchmark::State& state)
{
    Game game(1024, 768, static_cast<int>(state.range(0)));
    if (!game.ok()) {
        state.SkipWithError("the game window or the level did not come up");
        return;
    }
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    double updatems = 0.0, submitms = 0.0;
    for (auto _ : state) {
        game.ownwork(updatems, submitms);
        keepwalking(state, game);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["update_ms"] = updatems / frames;
    state.counters["submission_ms"] = submitms / frames;
    state.counters["update_share"] = updatems / frames / kFrameMs;
    state.counters["submission_share"] = submitms / frames / kFrameMs;
    state.counters["own_work_share"] = (updatems + submitms) / frames / kFrameMs;
}

void BM_SharedLists1024x768(benchmark::State& state)
{
    Game game(1024, 768, static_cast<int>(state.range(0)));
    if (!game.ok()) {
        state.SkipWithError("the game window or the level did not come up");
        return;
    }
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    game.addowncrowd();
    double shared[2] = {0.0, 0.0}, own[2] = {0.0, 0.0};
    for (auto _ : state) {
        // Each crowd walks the same frames; the stretch's rewind comes between pairs.
        game.swapscenes();
        game.ownwork(own[0], own[1]);
        game.swapscenes();
        game.ownwork(shared[0], shared[1]);
        keepwalking(state, game);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["shared_update_ms"] = shared[0] / frames;
    state.counters["own_update_ms"] = own[0] / frames;
    state.counters["update_shared_vs_own"] = own[0] > 0.0 ? shared[0] / own[0] : 0.0;
    state.counters["shared_own_work_share"] = (shared[0] + shared[1]) / frames / kFrameMs;
    state.counters["own_own_work_share"] = (own[0] + own[1]) / frames / kFrameMs;
    state.counters["own_work_shared_vs_own"] = own[0] + own[1] > 0.0 ? (shared[0] + shared[1]) / (own[0] + own[1]) : 0.0;
}

BENCHMARK(BM_Frame800x600)->ArgName("civilians")->Arg(0)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame1024x768)->ArgName("civilians")->Arg(0)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateChain)->ArgName("civilians")->Arg(0)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Passes1024x768)->ArgName("civilians")->Arg(0)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnWork1024x768)->ArgName("civilians")->Arg(0)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedLists1024x768)->ArgName("civilians")->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
