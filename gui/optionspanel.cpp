#include "gui/optionspanel.h"

#include "gui/guiengine.h"
#include "platform/platform.h"
#include "shell/gameconfig.h"

namespace {

// The configuration file keeps mirroring what it holds: a save that fails leaves the
// mirror as it was, so the next OK tries again.
void saveconfig(const CGameConfig& changed)
{
    if (changed.save()) {
        gameconfig = changed;
        return;
    }
    platform::messagebox("ERROR", "Cannot open game configuration file.", platform::BoxIcon::error);
}

} // namespace

std::uint32_t resolutionindex(std::int32_t width)
{
    for (std::uint32_t i = 0; i < std::size(resolutions); ++i) {
        if (resolutions[i].width == width)
            return i;
    }
    return 1;
}

void CGuiEngine::applyoptions()
{
    if (volume_chosen != static_cast<std::uint32_t>(volume_inuse)) {
        volume_inuse = static_cast<std::int32_t>(volume_chosen);
        int current = 0;
        platform::VolumeCaps caps;
        if (platform::wavevolume(current, caps) && caps.volume && !platform::setwavevolume(volume_inuse))
            platform::messagebox("ERROR", "Cannot set the wave volume.", platform::BoxIcon::error);
    }
    if (volume_chosen != static_cast<std::uint32_t>(gameconfig.volume)) {
        CGameConfig changed = gameconfig;
        changed.volume = static_cast<std::int32_t>(volume_chosen);
        saveconfig(changed);
    }
    // Compared with the saved size, not the running one: choosing the running size back
    // after another was saved must be saved too.
    if (resolution_chosen < std::size(resolutions) && resolution_chosen != resolutionindex(gameconfig.screenwidth)) {
        CGameConfig changed = gameconfig;
        changed.screenwidth = resolutions[resolution_chosen].width;
        changed.screenheight = resolutions[resolution_chosen].height;
        platform::messagebox("INFORMATION", "The Resolution Will Be Changed When The Game Is Restart.",
                             platform::BoxIcon::information);
        saveconfig(changed);
    }
}
