// Whole frames of the town on the offscreen context (update and draw, as the game runs
// them) with no townsfolk, with up to 12 and with up to 50; the frames with townsfolk also
// report how many times the frame without them they take.

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/bytes.h"
#include "platform/headless/headless.h"
#include "scene/installation.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "tools/gamefolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::uint32_t kFrameMs = 1000 / 26;

// The town's folder, written once: the level, its images and the shot sounds.
const fs::path& townfolder()
{
    static const fs::path folder = [] {
        const fs::path dir = fs::temp_directory_path() / "towncivilians_bench";
        fs::create_directories(dir / "levels" / "Town");
        std::vector<gamefolder::GameFile> files = gamefolder::levelimages();
        for (int type = 0; type < 5; ++type)
            files.push_back(gamefolder::shotsound(type));
        files.push_back({"levels/Town/level.lbn", writelevel(gamefolder::town())});
        for (const gamefolder::GameFile& f : files) {
            fs::create_directories((dir / f.path).parent_path());
            writefileatomic((dir / f.path).string(), f.bytes);
        }
        return dir;
    }();
    return folder;
}

// The town loaded as Begin loads it, in the game's view, its civilian limit `limit`.
class Town {
public:
    explicit Town(std::uint32_t limit) : previous_(fs::current_path())
    {
        const fs::path& folder = townfolder();
        fs::current_path(folder);
        platform::headless::reset();
        screenwidth = kWidth;
        screenheight = kHeight;
        fscreenwidth = static_cast<float>(kWidth);
        fscreenheight = static_cast<float>(kHeight);
        platform::createwindow("town", kWidth, kHeight, 24);
        GlCapabilities caps = queryglcapabilities();
        caps.doublebuffer = true;
        checkoglextensions(caps, folder.string());
        setfirstviewport(kWidth, kHeight);
        setfixedglstate();
        app_ = std::make_unique<COGL>();
        app_->makeworldgbn.busy = 1;
        makeworldgbn(*app_);
        loaded_ = loadlevel(*app_, "Town", levelmode_binary);
        app_->runninglevel = "Town";
        app_->guiengine.menushown = 0;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, static_cast<double>(kWidth) / kHeight, nearplane, farplane);
        glMatrixMode(GL_MODELVIEW);
        npcmaximum = limit;
    }
    ~Town()
    {
        unloadlevel(*app_);
        app_.reset();
        platform::destroywindow();
        fs::current_path(previous_);
    }

    bool loaded() const { return loaded_; }
    void frame()
    {
        tick_ += kFrameMs;
        platform::headless::settick(tick_);
        app_->updateframe();
    }
    std::size_t civilians() const { return app_->gameworld.NPCs_vec.size(); }

private:
    fs::path previous_;
    std::unique_ptr<COGL> app_;
    bool loaded_ = false;
    std::uint32_t tick_ = 1000000;
};

double noneframe = 0.0;  // seconds, from the run without townsfolk

void BM_TownFrame(benchmark::State& state)
{
    const std::uint32_t limit = static_cast<std::uint32_t>(state.range(0));
    Town town(limit);
    if (!town.loaded()) {
        state.SkipWithError("the town did not load");
        return;
    }
    // Let the town fill: the spawn pass adds a few at a time ahead of the camera.
    for (int i = 0; i < 26 * 30 && town.civilians() < limit; ++i)
        town.frame();
    double seconds = 0.0, civilians = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        town.frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        civilians += static_cast<double>(town.civilians());
        ++frames;
    }
    const double mean = frames > 0 ? seconds / static_cast<double>(frames) : 0.0;
    if (limit == 0)
        noneframe = mean;
    state.counters["civilians"] = frames > 0 ? civilians / static_cast<double>(frames) : 0.0;
    if (limit > 0 && noneframe > 0.0)
        state.counters["times_none"] = mean / noneframe;
}

} // namespace

BENCHMARK(BM_TownFrame)->Arg(0)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);
