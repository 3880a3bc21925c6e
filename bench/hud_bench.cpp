// The heads-up display of a game frame as the render pass draws it: its two runs, under the opaque
// pass's alpha test and then the translucent pass's with blending on, on the offscreen context
// at 800 x 600. The level is the default sample level loaded as Begin loads it, the hero where
// it puts him, with the overlay's usual labels: the gauges' counts, the valuables and items left,
// two pickup notices and the drawn weapon's two counts, and the hint words when his place shows
// any. The labels the hints make are worked out before each draw, as the frame's update does,
// and not timed (bench/movehints_bench times them); hint_labels counts those drawn.
//
// BM_Hud/1 draws it with the outline font built, as the game does; BM_Hud/0 without a font, so
// that every label is left out and only the gauges and icons remain. The difference is what the
// words cost. Counters per frame: hud_ms (wall time up to glFinish, the renderer's threads
// included), main_cpu_ms (the main thread's processor time: the vertex work of the software
// renderer is done there), and their share of the 38.5 ms frame of the 26 frames a second
// throttle.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "player/movehints.h"
#include "render/alphapass.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/gameupdate.h"
#include "shell/fontengine.h"
#include "shell/glcaps.h"
#include "shell/hud.h"
#include "shell/ogl.h"
#include "samplefolder.h"
#include "scene/installation.h"

namespace {

constexpr double kFrameMs = 1000.0 / 26.0;
constexpr std::uint32_t kFrameTicks = 38;

void enterbenchfolder()
{
    static const bool written = [] {
        benchsupport::entersamplefolder("hud_bench");
        return true;
    }();
    (void)written;
}

using benchsupport::threadcpums;

// The window, the font (or none) and the level at Begin, with a notice row and a drawn weapon.
class HudFrame {
public:
    explicit HudFrame(bool font)
    {
        enterbenchfolder();
        platform::headless::reset();
        screenwidth = 800;
        screenheight = 600;
        fscreenwidth = 800.0f;
        fscreenheight = 600.0f;
        ok_ = platform::createwindow("hud", 800, 600, 24);
        setfirstviewport(800, 600);
        setfixedglstate();
        if (font)
            ok_ = ok_ && fontengine.buildfont(std::string{});
        app_ = std::make_unique<COGL>();
        ::makeworldgbn(*app_);
        ok_ = ok_ && loadlevel(*app_, "Tolvan2", levelmode_binary);
        app_->guiengine.menushown = 0;
        setgameprojection();
        tick_ = platform::tickcount();
        CScene& scene = app_->gameworld;
        // A few frames of the update chain: his pose, boxes and the hints' words as in play.
        std::vector<std::uint32_t> nodes;
        for (int i = 0; i < 3; ++i) {
            tick_ += kFrameTicks;
            platform::headless::settick(tick_);
            nodes.clear();
            updategameworld(scene, tick_, {400, 300}, nodes);
        }
        for (std::int32_t code : {3, 7}) {
            CScene::CItemPicked notice;
            notice.itemcode = code;
            notice.count = 12 * code;
            notice.starttime = tick_;
            scene.itemspicked_vec.push_back(notice);
        }
        CAnimModelAccess& carried = scene.hero.animmodelaccess;
        if (carried.weapons_vec.empty())
            carried.weapons_vec.resize(1);
        carried.curweapon_index = 0;
        CAnimModelAccess::CWeapon& weapon = carried.weapons_vec[0];
        weapon.state = 2;
        weapon.ammunition = 17;
        weapon.ammunitionpacks_vec.resize(3);
        for (auto& pack : weapon.ammunitionpacks_vec)
            pack.ammunition = 30;
    }
    ~HudFrame()
    {
        unloadlevel(*app_);
        app_.reset();
        fontengine.releasefont();
        platform::destroywindow();
    }
    bool ok() const { return ok_; }

    // The hint labels the overlay draws: the move words, the item's, the valuables and the
    // other items left.
    int hintlabels() const
    {
        const CMoveHints& hints = app_->gameworld.movehints;
        int n = 0;
        for (const std::string* label : {&hints.move, &hints.reach, &hints.valuables, &hints.items})
            n += label->empty() ? 0 : 1;
        return n;
    }

    // Both runs of the overlay as the render pass makes them; the hints before (as the frame's
    // update works them out) and the clear are not timed.
    void draw(double& wallms, double& cpums)
    {
        updatemovehints(app_->gameworld);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        const double cpustart = threadcpums();
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
        setalphapass(AlphaPass::opaque);
        renderhud(*app_, tick_, "Tolvan2");
        glAlphaFunc(GL_LESS, 0.5f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        setalphapass(AlphaPass::translucent);
        renderhud(*app_, tick_, "Tolvan2");
        setalphapass(AlphaPass::all);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glFinish();
        cpums += threadcpums() - cpustart;
        wallms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    bool ok_ = false;
    std::unique_ptr<COGL> app_;
    std::uint32_t tick_ = 0;
};

void BM_Hud(benchmark::State& state)
{
    HudFrame hud(state.range(0) != 0);
    if (!hud.ok()) {
        state.SkipWithError("the window, the font or the level did not come up");
        return;
    }
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    double wallms = 0.0, cpums = 0.0;
    for (auto _ : state)
        hud.draw(wallms, cpums);
    const double frames = static_cast<double>(state.iterations());
    state.counters["hud_ms"] = wallms / frames;
    state.counters["main_cpu_ms"] = cpums / frames;
    state.counters["share_of_frame"] = wallms / frames / kFrameMs;
    state.counters["hint_labels"] = hud.hintlabels();
}

} // namespace

BENCHMARK(BM_Hud)->ArgName("font")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
