// The start as a player has it, to the title menu's first frame, in the sample game folder
// written by the generator, on the headless backend: static set-up (application object,
// cursors), the window with its GL context, the GL state with the font and the capability
// check, the menus, and the first frame (installation check, menu drawing, swap).
// Arg 1: the grids are baked, as at every start after the first. Arg 0: the first start,
// which bakes the grid of every level before its first menu frame.
// Counters: the milliseconds of each stage per start. The font and the menus' images are
// read on other threads from the window's making on, while the display mode changes, so the
// later stages hold only what is left to wait for them; BM_StartFilesRead times that reading
// by itself.
//
// The offscreen context has no back buffer, so the capability check refuses it and sets the
// quit flag; the bench clears it and runs the first frame as the message loop would.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "platform/headless/headless.h"
#include "shell/entry.h"
#include "shell/fontengine.h"
#include "shell/ogl.h"
#include "shell/startfiles.h"
#include "gui/guitextures.h"
#include "tools/gamefolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msbetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The sample game folder, written once per program into a scratch folder that becomes the
// working directory, as the game folder is the game's.
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& gamefolder()
{
    static const ScratchFolder folder{[] {
        const fs::path dir = fs::temp_directory_path() / ("startup_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        std::string message;
        if (!gamefolder::writegamefolder(dir.string(), message))
            throw std::runtime_error("the sample game folder cannot be written: " + message);
        return dir;
    }()};
    return folder.path;
}

void removegrids()
{
    for (const fs::directory_entry& level : fs::directory_iterator(gamefolder() / "levels"))
        fs::remove(level.path() / "world.gbn");
}

struct Stages {
    double statics = 0, window = 0, graphics = 0, menus = 0, firstframe = 0;
};

// One whole start to the first menu frame and its shutdown; the stage times of the start.
Stages startonce()
{
    platform::headless::reset();
    quitflag = 0;
    Stages s;
    const Clock::time_point begin = Clock::now();
    initglobalobjects();
    initfontglobals();
    Clock::time_point last = Clock::now();
    s.statics = msbetween(begin, last);
    const auto reached = [&](StartStage stage) {
        const Clock::time_point now = Clock::now();
        (stage == StartStage::window ? s.window : stage == StartStage::graphics ? s.graphics : s.menus) =
            msbetween(last, now);
        last = now;
    };
    COGL& app = application();
    if (!startapplication(app, reached))
        throw std::runtime_error("the start failed: " + platform::lasterror());
    quitflag = 0;
    const int swaps = platform::headless::swapcount();
    app.updateframe();
    const Clock::time_point shown = Clock::now();
    s.firstframe = msbetween(last, shown);
    if (!app.guiengine.menushown || platform::headless::swapcount() == swaps || quitflag != 0)
        throw std::runtime_error("the first frame did not show the title menu");

    shutdownapplication(app);
    destroyfontglobals();
    destroyglobalobjects();
    platform::freecursor(staticcursor);
    platform::freecursor(busycursor);
    staticcursor = busycursor = nullptr;
    quitflag = 0;
    return s;
}

void BM_StartToTitleMenu(benchmark::State& state)
{
    const bool baked = state.range(0) != 0;
    const fs::path previous = fs::current_path();
    fs::current_path(gamefolder());
    removegrids();
    if (baked)
        startonce(); // the first start bakes them
    Stages total;
    for (auto _ : state) {
        if (!baked) {
            state.PauseTiming();
            removegrids();
            state.ResumeTiming();
        }
        const Stages s = startonce();
        total.statics += s.statics;
        total.window += s.window;
        total.graphics += s.graphics;
        total.menus += s.menus;
        total.firstframe += s.firstframe;
    }
    fs::current_path(previous);
    const double n = static_cast<double>(state.iterations());
    state.counters["static_ms"] = total.statics / n;
    state.counters["window_ms"] = total.window / n;
    state.counters["glstate_font_check_ms"] = total.graphics / n;
    state.counters["menus_ms"] = total.menus / n;
    state.counters["firstframe_ms"] = total.firstframe / n;
}

// The files the start reads beside its window, read and taken on their own: the font's outlines
// and the menus' images of the sample game folder.
void BM_StartFilesRead(benchmark::State& state)
{
    const fs::path previous = fs::current_path();
    fs::current_path(gamefolder());
    const std::vector<std::string> paths = guiimagepaths(guiimagelists(1));
    double fontms = 0, imagesms = 0;
    std::size_t images = 0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        CStartFiles files(paths);
        const CFontEngine::CFontOutlines font = files.takefont();
        const Clock::time_point fontread = Clock::now();
        const CGuiEngine::ImagesRead read = files.takeimages();
        const Clock::time_point end = Clock::now();
        if (!font.opened)
            state.SkipWithError("no outline font");
        images = 0;
        for (const auto& entry : read)
            images += entry.second.image.has_value();
        fontms += msbetween(begin, fontread);
        imagesms += msbetween(fontread, end);
        benchmark::DoNotOptimize(read.data());
    }
    fs::current_path(previous);
    const double n = static_cast<double>(state.iterations());
    state.counters["font_ms"] = fontms / n;
    state.counters["images_after_font_ms"] = imagesms / n;
    state.counters["images"] = static_cast<double>(images);
    if (images != paths.size())
        state.SkipWithError("a menu image of the sample folder was not read");
}

} // namespace

BENCHMARK(BM_StartFilesRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToTitleMenu)->ArgName("baked")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
