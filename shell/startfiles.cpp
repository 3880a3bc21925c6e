/*
 * Starts both readings on construction and keeps each as a future until it is taken. Taking
 * empties the future, so a second take returns an empty result.
 */
#include "shell/startfiles.h"

namespace {

template <typename Work>
auto onthread(Work work)
{
    // startreading chooses the policy and calls this launcher again with deferred if async throws.
    return startreading(std::move(work), [](std::launch policy, auto run) { return std::async(policy, std::move(run)); });
}

} // namespace

CStartFiles::CStartFiles(std::vector<std::string> imagepaths, std::string gamefolder)
    : CStartFiles(
          [paths = std::move(imagepaths)] {
              CGuiEngine::ImagesRead read;
              read.reserve(paths.size());
              for (const std::string& path : paths)
                  read.emplace_back(path, readimage(path));
              return read;
          },
          std::move(gamefolder))
{
}

CStartFiles::CStartFiles(std::function<CGuiEngine::ImagesRead()> readimages, std::string gamefolder)
{
    // Two threads: the font is needed first, and its set-up mostly reads configuration files.
    font_ = onthread([folder = std::move(gamefolder)] { return CFontEngine::readoutlines(folder); });
    images_ = onthread(std::move(readimages));
}

CFontEngine::CFontOutlines CStartFiles::takefont() { return font_.valid() ? font_.get() : CFontEngine::CFontOutlines{}; }

void CStartFiles::finish()
{
    // A future already taken is not valid and must not be waited on. Waiting on a deferred one
    // reads here.
    if (font_.valid())
        font_.wait();
    if (images_.valid())
        images_.wait();
}

CGuiEngine::ImagesRead CStartFiles::takeimages() { return images_.valid() ? images_.get() : CGuiEngine::ImagesRead{}; }
