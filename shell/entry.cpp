#include "shell/entry.h"

#include <iterator>
#include <string>

#include "gui/guitextures.h"
#include "gui/optionspanel.h"
#include "platform/platform.h"
#include "render/texturetable.h"
#include "shell/fontengine.h"
#include "shell/gameconfig.h"
#include "shell/glcaps.h"
#include "shell/messageloop.h"
#include "shell/ogl.h"
#include "shell/startfiles.h"

namespace {

const char* const windowtitle = "Ombrel_Saga";
// The menus' images are the ".gtx" files.
constexpr int menuimageflag = 1;

void errorbox(const std::string& text) { platform::messagebox("ERROR", text, platform::BoxIcon::error); }

// The menus show and edit what the configuration holds. A width the Options panel does
// not offer leaves its resolution choice as it was.
void applyconfiguration(CGuiEngine& gui)
{
    for (std::size_t i = 0; i < std::size(resolutions); ++i) {
        if (resolutions[i].width == gameconfig.screenwidth)
            gui.resolution_inuse = static_cast<std::int32_t>(i);
    }
    gui.resolution_chosen = static_cast<std::uint32_t>(gui.resolution_inuse);
    gui.volume_inuse = gameconfig.volume;
    gui.volume_chosen = static_cast<std::uint32_t>(gameconfig.volume);
}

// The volume found is kept for the exit, then the configured one is set.
void setupwavevolume(const CGuiEngine& gui)
{
    int percent = 0;
    platform::VolumeCaps caps;
    if (!platform::wavevolume(percent, caps)) {
        errorbox("Cannot query the wave volume.");
        return;
    }
    mcisoundsettings.caps = caps;
    if (!caps.volume)
        return;
    mcisoundsettings.savedvolume = percent;
    mcisoundsettings.volumesaved = true;
    if (!platform::setwavevolume(gui.volume_inuse))
        errorbox("Cannot set the wave volume.");
}

std::string sizetext(std::int32_t width, std::int32_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// A size the display refuses would end every later start the same way, before any menu
// could change it: the configuration goes back to the default size for the next start,
// and standard error says so, or says which file to remove when it cannot be rewritten.
void falltodefaultsize()
{
    const std::string refused = sizetext(gameconfig.screenwidth, gameconfig.screenheight);
    const std::string fallback = sizetext(CGameConfig::defaultwidth, CGameConfig::defaultheight);
    if (gameconfig.screenwidth == CGameConfig::defaultwidth && gameconfig.screenheight == CGameConfig::defaultheight) {
        platform::logmessage("INFORMATION", "The display refused " + refused +
                                                ", the default screen size; choose a display that offers it.");
        return;
    }
    CGameConfig next = gameconfig;
    next.screenwidth = CGameConfig::defaultwidth;
    next.screenheight = CGameConfig::defaultheight;
    if (next.save())
        platform::logmessage("INFORMATION", "The display refused " + refused + "; " + gameconfigpath("") +
                                                " now holds " + fallback + " for the next start.");
    else
        platform::logmessage("INFORMATION", "The display refused " + refused + "; remove " + gameconfigpath("") +
                                                " from the game folder to start at " + fallback + ".");
}

// The display takes the window's size, which is the configured one. A display without
// that mode ends the run before the first frame, through the normal shutdown. A box may be
// shown from a forked copy of the process (SDL's X11 boxes are), which hangs before the box
// opens when another thread held a lock at the fork: the start's readings end first.
void setfullscreenmode(CStartFiles& files)
{
    const platform::DisplayModeChange change = platform::setfullscreen();
    if (change != platform::DisplayModeChange::done)
        files.finish();
    switch (change) {
    case platform::DisplayModeChange::done:
        return;
    case platform::DisplayModeChange::nocurrentmode:
        errorbox("Could Not Enum Display Settings");
        return;
    case platform::DisplayModeChange::refused:
        errorbox("Display Mode Not Compatible");
        falltodefaultsize();
        platform::postquit();
        return;
    }
}

// A start-up that cannot go on shows no box; one line on standard error says why.
bool startfailed(const std::string& what)
{
    platform::logmessage("ERROR", what);
    platform::destroywindow();
    return false;
}

} // namespace

void initgraphics(COGL& app, CStartFiles& files)
{
    CFontEngine::CFontOutlines font = files.takefont();
    // The font's and the capability check's boxes, like the display mode's, wait for the
    // start's readings to end.
    if (!font.opened || !glcapabilitiessuffice(queryglcapabilities()))
        files.finish();
    // Its failures have set the quit flag.
    app.initgl(std::move(font));
}

bool startapplication(COGL& app, const std::function<void(StartStage)>& reached)
{
    const auto stage = [&reached](StartStage done) {
        if (reached)
            reached(done);
    };
    platform::setcursor(staticcursor);

    if (gameconfig.loadorcreate()) {
        applyconfiguration(app.guiengine);
    } else {
        // The run ends before its first frame; the window still opens at the default
        // size, since no window can have a size of 0 x 0.
        quitflag = 1;
    }
    screenwidth = gameconfig.screenwidth;
    screenheight = gameconfig.screenheight;
    fscreenwidth = static_cast<float>(screenwidth);
    fscreenheight = static_cast<float>(screenheight);

    if (!platform::createwindow(windowtitle, screenwidth, screenheight, depthbits))
        return startfailed(platform::lasterror());
    // Going full screen mostly waits on the system: the files of the first menu frame are
    // read meanwhile. Not earlier: making the window keeps a processor busy itself.
    // The volume's boxes come before the readings start, for the same reason as the display's.
    setupwavevolume(app.guiengine);
    CStartFiles files(guiimagepaths(guiimagelists(menuimageflag)));
    int width = 0;
    int height = 0;
    if (!platform::drawablesize(width, height) || width != screenwidth || height != screenheight)
        return startfailed("The game window's drawable is " + std::to_string(width) + " x " + std::to_string(height) +
                           ", not the configured " + std::to_string(screenwidth) + " x " +
                           std::to_string(screenheight));
    setfullscreenmode(files);
    if (!app.createglwindow())
        return startfailed(platform::lasterror());
    stage(StartStage::window);
    initgraphics(app, files);
    platform::showwindow();
    stage(StartStage::graphics);
    // Missing menu images are reported by the loader; the start goes on.
    loadguitextures(app.guiengine, menuimageflag, files.takeimages());
    stage(StartStage::menus);
    return true;
}

void shutdownapplication(COGL& app)
{
    deletetextures(app.gameworld.maps_vec);
    deletetextures(app.guiengine.guimaps_vec);
    if (mcisoundsettings.caps.volume && mcisoundsettings.volumesaved &&
        !platform::setwavevolume(mcisoundsettings.savedvolume))
        errorbox("Cannot set the wave volume.");
    platform::closeallsounds();
    // Display lists can only be deleted while their context is current.
    fontengine.releasefont();
    platform::destroywindow();
}

int runapplication(COGL& app)
{
    if (!startapplication(app))
        return 1;
    CFrameThrottle throttle;
    runmessageloop(app, throttle, [&app] { app.updateframe(); });
    shutdownapplication(app);
    return 0;
}

int gamemain()
{
    initglobalobjects();
    initfontglobals();
    const int code = runapplication(application());
    destroyfontglobals();
    destroyglobalobjects();
    return code;
}
