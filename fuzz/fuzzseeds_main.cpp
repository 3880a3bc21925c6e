// fuzzseeds <folder>: writes each fuzz target's seed corpus, made by the game's own writers
// and the sample game folder's generators, to <folder>/seeds/<target>, and leaves an empty
// <folder>/corpus/<target> for what a run finds.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "fuzz/fuzzsupport.h"
#include "gui/guiengine.h"
#include "import/animmodelloader.h"
#include "import/leveltext.h"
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

void levelseeds(Corpora& corpora, std::vector<gamefolder::SampleLevel> levels)
{
    levels.push_back({"minimal", samplelevel::makeminimallevel()});
    levels.push_back({"floor", samplelevel::makefloorlevel()});
    for (const gamefolder::SampleLevel& level : levels) {
        corpora.add("level", level.name + ".lbn", writelevel(level.level));
        CScene scene = level.level.scene;
        if (buildworldgrid(scene))
            corpora.add("worldgrid", level.name + ".gbn", encodeworldgrid(scene.worldgrid));
    }
}

// The authoring text of the sample game folder, by path.
class AuthoringText {
public:
    explicit AuthoringText(const std::vector<gamefolder::SampleLevel>& levels)
    {
        for (const gamefolder::GameFile& file : gamefolder::authoringfiles(levels))
            text_[file.path] = std::string(file.bytes.begin(), file.bytes.end());
    }

    bool has(const std::string& path) const { return text_.count(path) != 0; }
    const std::string& text(const std::string& path) const { return text_.at(path); }

    // The file at `path` and, one step on, the files it names, those that `take` accepts.
    template <class Take>
    void addwithnamed(std::vector<fuzzsupport::BundleFile>& files, const std::string path, Take take) const
    {
        if (!has(path))
            return;
        const auto listed = [&](const std::string& p) {
            return std::any_of(files.begin(), files.end(), [&](const fuzzsupport::BundleFile& f) { return f.path == p; });
        };
        if (!listed(path))
            files.push_back({path, text(path)});
        const std::string& body = text(path);
        for (const auto& entry : text_) {
            const std::string& other = entry.first;
            if (!listed(other) && other != path && body.find(other) != std::string::npos && take(other))
                files.push_back({other, entry.second});
        }
    }

    const std::map<std::string, std::string>& all() const { return text_; }

private:
    std::map<std::string, std::string> text_;
};

bool any(const std::string&) { return true; }
bool endswith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void authoringseeds(Corpora& corpora, const std::vector<gamefolder::SampleLevel>& levels)
{
    using fuzzsupport::BundleFile;
    const AuthoringText authoring(levels);
    const auto add = [&](const std::string& target, const std::string& name, const std::vector<BundleFile>& files) {
        const std::string text = fuzzsupport::bundle(files);
        corpora.add(target, name, Bytes(text.begin(), text.end()));
    };

    // A mesh block with its material files, read as the valuable's property file.
    const ItemFileNames& items = itemfilenames();
    for (const std::vector<std::string>* kind : {&items.valuables, &items.smallhealthpacks, &items.letters}) {
        std::vector<BundleFile> files;
        authoring.addwithnamed(files, kind->front(), any);
        if (files.empty())
            continue;
        files.front().path = "valuable.env";
        add("meshblock", fs::path(kind->front()).stem().string(), files);
    }

    // The hero: a few motions, the skin, weights and helpers; the rules in a seed of their own.
    std::vector<BundleFile> hero;
    for (const char* name : {"POSITION0.ano", "skinmesh.msh", "vertweightdata.wei", "STAND.hel", "HANG.hel",
                             "SQUOTE.hel"})
        authoring.addwithnamed(hero, name, any);
    const std::vector<std::string> motions = heromotionfiles();
    for (std::size_t i = 0; i < 3 && i < motions.size(); ++i)
        authoring.addwithnamed(hero, motions[i], any);
    add("character", "hero", hero);
    if (authoring.has("animofile.rtf"))
        hero.push_back({"animofile.rtf", authoring.text("animofile.rtf")});
    add("character", "herorules", hero);

    // Every item file the level build reads, with the material, light and emitter files each names.
    std::vector<BundleFile> itemfiles;
    for (const std::vector<std::string>* kind : {&items.weapons, &items.ammunitionpacks, &items.smallhealthpacks,
                                                  &items.letters, &items.valuables, &items.placements,
                                                  &items.attachments})
        for (const std::string& path : *kind)
            authoring.addwithnamed(itemfiles, path, any);
    add("items", "items", itemfiles);

    // Each civilian template with its character files, a few of its motions.
    for (const std::string& path : npctemplatefiles()) {
        std::vector<BundleFile> files;
        int motionfiles = 0;
        authoring.addwithnamed(files, path, [&](const std::string& named) {
            return !endswith(named, ".ano") || endswith(named, "POSITION0.ano") || motionfiles++ < 3;
        });
        for (std::size_t i = 1; i < files.size(); ++i)
            if (endswith(files[i].path, ".msh"))
                authoring.addwithnamed(files, files[i].path, any);
        add("civilians", fs::path(path).stem().string(), files);
    }

    // A level of each sample level's first light, first model and first door.
    for (const gamefolder::SampleLevel& level : levels) {
        const std::string folder = "levels/" + level.name + "/";
        std::string light, model, door;
        if (!authoring.has(folder + "cfg.txt"))
            continue;
        // The files its own list names, in order: lights first, then models and doors.
        std::istringstream listed(authoring.text(folder + "cfg.txt"));
        for (std::string word; listed >> word;) {
            if (!authoring.has(word))
                continue;
            std::string& slot = word.find("/lights/") != std::string::npos          ? light
                                : word.find("PhyscAnimModel_Door") != std::string::npos ? door
                                                                                        : model;
            if (slot.empty())
                slot = word;
        }
        std::vector<BundleFile> files;
        std::string cfg = "*LIGHTS_COUNT " + std::to_string(light.empty() ? 0 : 1) + "\n" + light + "\n";
        const int models = (model.empty() ? 0 : 1) + (door.empty() ? 0 : 1);
        cfg += "*MODELS_COUNT " + std::to_string(models) + "\n" + model + "\n" + door + "\n*SKYBOX 0\n";
        files.push_back({"levels/L/cfg.txt", cfg});
        for (const std::string& path : {light, model, door})
            if (!path.empty())
                authoring.addwithnamed(files, path, any);
        for (std::size_t i = 1; i < files.size(); ++i)   // billboard and emitter files name their images only
            if (files[i].path.find("_material") == std::string::npos)
                authoring.addwithnamed(files, files[i].path, any);
        if (authoring.has("levelfogdata.txt"))
            files.push_back({"levelfogdata.txt", authoring.text("levelfogdata.txt")});
        add("leveltext", level.name, files);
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
    const std::vector<gamefolder::SampleLevel> samples = gamefolder::samplelevels();
    levelseeds(corpora, samples);
    authoringseeds(corpora, samples);
    fileseeds(corpora);
    gamefileseeds(corpora, fuzzsupport::enterscratchfolder("seeds", &argc, &argv));
    return 0;
}
