// A generated level of 100 000 triangles built from its authoring text against the same
// level read from the record file the text build wrote (buildlevel), with the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "import/leveltext.h"
#include "platform/headless/headless.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/ogl.h"
#include "tests/import/support/importmeshes.h"
#include "tools/authoringtext.h"
#include "tools/buildlevel.h"
#include "tools/gamefolder.h"
#include "tools/gamefolder_images.h"
#include "tools/levelauthoring.h"

namespace {

namespace fs = std::filesystem;

// A scratch game folder holding the level's text, the files every text build shares (the
// sample folder's hero, items, civilians and fog, which the level build accepts), the sample's
// images and the built level file.
void writefolder(COGL& app, const fs::path& folder)
{
    fs::create_directories(folder);
    fs::current_path(folder);
    for (const authoringtext::TextFile& file : authoringtext::levelfiles("Big", importtest::largelevel()))
        authoringtext::writetext(file.path, file.text);
    std::string error;
    std::vector<gamefolder::GameFile> files = gamefolder::levelimages();
    for (gamefolder::GameFile& file : gamefolder::authoringfiles(gamefolder::samplelevels()))
        files.push_back(std::move(file));
    for (const gamefolder::GameFile& file : files) {
        bool written = false;
        if (!file.path.starts_with("levels/") && !gamefolder::writegamefile(folder, file, written, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
    }
    if (!levelbuild::buildlevel(app, "Big", error)) {
        for (const platform::headless::Box& box : platform::headless::messageboxes())
            std::fprintf(stderr, "%s\n", box.text.c_str());
        std::abort();
    }
}

template <class Load>
double seconds(COGL& app, const Load& load)
{
    const auto start = std::chrono::steady_clock::now();
    if (!load())
        std::abort();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unloadlevel(app);
    return s;
}

void BM_TextBuildAgainstLevelFile(benchmark::State& state)
{
    const fs::path previous = fs::current_path();
    if (!platform::createwindow("bench", 64, 64, 24))
        std::abort();
    screenwidth = 1024;
    screenheight = 768;
    double text = 0.0, binary = 0.0;
    {
        COGL app;
        writefolder(app, fs::temp_directory_path() / "leveltext_bench");
        for (auto _ : state) {
            const double t = seconds(app, [&] { return loadleveltext(app, "Big"); });
            const double b = seconds(app, [&] { return loadlevel(app, "Big", levelmode_binary); });
            state.SetIterationTime(t);
            text += t;
            binary += b;
        }
    }
    platform::destroywindow();
    fs::current_path(previous);
    fs::remove_all(fs::temp_directory_path() / "leveltext_bench");
    const double n = static_cast<double>(state.iterations());
    state.counters["text_ms"] = 1000.0 * text / n;
    state.counters["binary_ms"] = 1000.0 * binary / n;
    state.counters["ratio"] = binary > 0.0 ? text / binary : 0.0;
    state.counters["triangles"] = 100000;
}

} // namespace

BENCHMARK(BM_TextBuildAgainstLevelFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
