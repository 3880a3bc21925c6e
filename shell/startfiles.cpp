#include "shell/startfiles.h"

#include <system_error>
#include <utility>

namespace {

// On a thread of its own; where none can be had, deferred to the first take.
template <typename Work>
auto startreading(Work work)
{
    try {
        return std::async(std::launch::async, std::move(work));
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

} // namespace

CStartFiles::CStartFiles(std::vector<std::string> imagepaths, std::string gamefolder)
{
    // Two threads: the font is needed first, and its set-up mostly reads configuration files.
    font_ = startreading([folder = std::move(gamefolder)] { return CFontEngine::readoutlines(folder); });
    images_ = startreading([paths = std::move(imagepaths)] {
        CGuiEngine::ImagesRead read;
        read.reserve(paths.size());
        for (const std::string& path : paths)
            read.emplace_back(path, readimage(path));
        return read;
    });
}

CFontEngine::CFontOutlines CStartFiles::takefont() { return font_.valid() ? font_.get() : CFontEngine::CFontOutlines{}; }

CGuiEngine::ImagesRead CStartFiles::takeimages() { return images_.valid() ? images_.get() : CGuiEngine::ImagesRead{}; }
