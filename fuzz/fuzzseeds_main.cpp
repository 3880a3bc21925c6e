// fuzzseeds <folder>: writes each fuzz target's seed corpus, made by the game's own writers
// and the sample game folder's generators, to <folder>/seeds/<target>, and leaves an empty
// <folder>/corpus/<target> for what a run finds.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "fuzz/fuzzsupport.h"
#include "gui/guiengine.h"
#include "npc/worldgridbuild.h"
#include "scene/worldgridfile.h"
#include "shell/gameconfig.h"
#include "tools/gamefolder.h"
#include "tools/samplelevels.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Images larger than this would slow a short run down more than they add to it.
constexpr std::size_t largestimageseed = 256 * 1024;

class Corpora {
public:
    explicit Corpora(const fs::path& root) : root_(fs::absolute(root)) {}

    void add(const std::string& target, const std::string& name, const Bytes& bytes)
    {
        const fs::path seeds = root_ / "seeds" / target;
        fs::create_directories(seeds);
        fs::create_directories(root_ / "corpus" / target);
        fuzzsupport::writefile(seeds / name, bytes.data(), bytes.size());
    }

private:
    fs::path root_;
};

Bytes readback(const fs::path& path)
{
    Bytes bytes;
    fuzzsupport::require(readwholefile(path.string(), bytes), "a written seed cannot be read back");
    return bytes;
}

void levelseeds(Corpora& corpora)
{
    std::vector<gamefolder::SampleLevel> levels = gamefolder::samplelevels();
    levels.push_back({"minimal", samplelevel::makeminimallevel()});
    levels.push_back({"floor", samplelevel::makefloorlevel()});
    for (const gamefolder::SampleLevel& level : levels) {
        corpora.add("level", level.name + ".lbn", writelevel(level.level));
        CScene scene = level.level.scene;
        if (buildworldgrid(scene))
            corpora.add("worldgrid", level.name + ".gbn", encodeworldgrid(scene.worldgrid));
    }
}

void fileseeds(Corpora& corpora)
{
    for (const gamefolder::GameFile& file : gamefolder::assetfiles()) {
        const fs::path path(file.path);
        const std::string name = path.filename().string();
        const std::string extension = path.extension().string();
        if ((extension == ".tga" || extension == ".gtx") && file.bytes.size() <= largestimageseed) {
            // The fuzz target's first byte names the file as the game does.
            Bytes input{static_cast<std::uint8_t>((extension == ".gtx" ? 1 : 0) |
                                                  (file.path.find("_NMM_") != std::string::npos ? 2 : 0))};
            input.insert(input.end(), file.bytes.begin(), file.bytes.end());
            corpora.add("image", name, input);
        } else if (extension == ".cur" || extension == ".ani") {
            corpora.add("cursor", name, file.bytes);
        }
    }
}

void gamefileseeds(Corpora& corpora, const fs::path& folder)
{
    CGameConfig config;
    fuzzsupport::require(config.save(folder.string()), "the configuration cannot be written");
    corpora.add("config", "default.cfg", readback(gameconfigpath(folder.string())));
    config.screenwidth = 1024;
    config.screenheight = 768;
    config.volume = 80;
    fuzzsupport::require(config.save(folder.string()), "the configuration cannot be written");
    corpora.add("config", "large.cfg", readback(gameconfigpath(folder.string())));

    // The game's own list of finished levels, one level more at each step.
    CGuiEngine engine;
    engine.loadlevellist();
    int finished = 0;
    for (const gamefolder::SampleLevel& level : gamefolder::samplelevels()) {
        fuzzsupport::require(engine.recordfinishedlevel(level.name), "the finished-levels list cannot be written");
        corpora.add("levellist", "finished" + std::to_string(++finished) + ".lbn", readback("ldata.lbn"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds <folder>\n");
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    fs::remove_all(root / "seeds");
    fs::remove_all(root / "corpus");
    Corpora corpora(root);
    levelseeds(corpora);
    fileseeds(corpora);
    gamefileseeds(corpora, fuzzsupport::enterscratchfolder("seeds", &argc, &argv));
    return 0;
}
