// Whole frames of the town on the offscreen context (update and draw, as the game runs
// them) with no townsfolk, with up to 12 and with up to 50; the frames with townsfolk also
// report how many times the frame without them they take. Timing starts once the town holds
// its limit; "civilians" is the mean count over the timed frames, which removal and the
// spawn pass's random target let fall below the limit.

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
#include "shell/gameupdate.h"
#include "shell/glcaps.h"
#include "shell/ogl.h"
#include "tools/gamefolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::uint32_t kFrameMs = 1000 / 26;
// An hour of play: the spawn pass draws a random target each frame, so the last places of a
// large limit fill only when a high target meets a full street.
constexpr int kMostFillFrames = 26 * 3600;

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
    // A frame's update chain without its drawing, for filling the town before timing; the
    // render lists start afresh as after a drawn frame.
    void update()
    {
        tick_ += kFrameMs;
        platform::headless::settick(tick_);
        CScene& scene = app_->gameworld;
        // The game frame's first frame re-centres the cursor; the bench leaves it where it is.
        int x = 0, y = 0;
        platform::cursorpos(x, y);
        std::vector<std::uint32_t> nodes;
        updategameworld(scene, tick_, CVector2i{x, y}, nodes);
        for (std::int32_t m : scene.visiblemodels_vec)
            scene.models_vec[static_cast<std::size_t>(m)].model.indexcount = 0;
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
    // Let the town fill to its limit before timing: the spawn pass adds a few at a time ahead
    // of the camera, up to a target it draws anew each frame, so the last ones take a while.
    // The first frame is drawn as the game draws it; the filling ones only update.
    town.frame();
    int fillframes = 1;
    for (; fillframes < kMostFillFrames && town.civilians() < limit; ++fillframes)
        town.update();
    if (town.civilians() < limit) {
        state.SkipWithError("the town did not fill to its limit");
        return;
    }
    state.counters["civilians_at_start"] = static_cast<double>(town.civilians());
    state.counters["fill_frames"] = fillframes;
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
