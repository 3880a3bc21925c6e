#include "tests/common/freshhints.h"

#include <cstdlib>

#include "player/movehints.h"
#include "player/movehintsteps.h"
#include "scene/scene.h"

namespace {

// A record with the scene's edge stop and the world near him gathered afresh.
CMoveHints gathered(const CScene& scene)
{
    CMoveHints hints;
    hints.edgestop = scene.movehints.edgestop;
    gathermoveworld(scene, hints);
    return hints;
}

// A record with the item hint and the count lines worked out afresh (the count lines name the
// hinted item's way as its step words do).
CMoveHints counted(const CScene& scene)
{
    CMoveHints hints = gathered(scene);
    workoutitemhint(scene, hints);
    workoutitemsleft(scene, hints);
    return hints;
}

} // namespace

std::string movehintlabel(const CScene& scene)
{
    CMoveHints hints = gathered(scene);
    workoutmovewords(scene, hints);
    return hints.move;
}

std::string reachhintlabel(const CScene& scene)
{
    CMoveHints hints = gathered(scene);
    workoutitemhint(scene, hints);
    return hints.reach;
}

std::string valuablesleftlabel(const CScene& scene) { return counted(scene).valuables; }

std::string itemsleftlabel(const CScene& scene) { return counted(scene).items; }

int tapscounted(const std::string& words)
{
    if (words.find(" twice") != std::string::npos)
        return 2;
    const std::size_t times = words.find(" times");
    if (times == std::string::npos || times < 2)
        return 1;
    return std::atoi(words.c_str() + words.rfind(' ', times - 1) + 1);
}
