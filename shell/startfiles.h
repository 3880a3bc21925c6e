#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "gui/guiengine.h"
#include "shell/fontengine.h"

// Runs `work` on a thread of its own through `launch` (called as std::async is); where no
// thread can be had (std::system_error), the same work, whole, is deferred to the first take.
// The work is shared, never moved into an attempt that may fail.
template <typename Work, typename Launch>
auto startreading(Work work, Launch launch)
{
    const auto shared = std::make_shared<Work>(std::move(work));
    const auto run = [shared] { return (*shared)(); };
    try {
        return launch(std::launch::async, run);
    } catch (const std::system_error&) {
        return launch(std::launch::deferred, run);
    }
}

// The files the start reads for its first menu frame (the font's outlines and the menus'
// images), read on other threads while the main thread changes the display mode, which
// mostly waits on the system. Those threads make no GL, window, sound or box call; what
// they read is handed over, and its errors shown, where the start reads it, so the player
// sees the same boxes in the same order.
class CStartFiles {
public:
    // Starts reading, in `gamefolder`, the font and the images at `imagepaths`. Where no
    // thread can be had they are read when taken.
    CStartFiles(std::vector<std::string> imagepaths, std::string gamefolder = "");
    // The same, with the images' reading given (a test holds it to see who waits for it).
    CStartFiles(std::function<CGuiEngine::ImagesRead()> readimages, std::string gamefolder);
    CStartFiles(const CStartFiles&) = delete;
    CStartFiles& operator=(const CStartFiles&) = delete;

    // The font's outlines, once: waits for them.
    CFontEngine::CFontOutlines takefont();
    // The images by path, once: waits for them.
    CGuiEngine::ImagesRead takeimages();
    // Waits until both readings have ended; what they read is still taken later.
    void finish();

private:
    // A future of std::async waits in its destructor for the reading to end, so a start
    // that fails early leaves no thread behind using the font's platform state.
    std::future<CFontEngine::CFontOutlines> font_;
    std::future<CGuiEngine::ImagesRead> images_;
};
