#include "shell/ogl.h"

#include <optional>
#include <stdexcept>

#include "shell/fontengine.h"
#include "shell/gameconfig.h"
#include "shell/glcaps.h"

namespace {

// Empty until the set-up: constructing it before the entry point runs would make its
// cursors depend on the order in which other files' statics are built.
std::optional<COGL> applicationobject;

} // namespace

void initglobalobjects()
{
    applicationobject.emplace();
    mcisoundsettings = CMCISoundSettings{};
    staticcursor = platform::loadcursor("images/static_cursor.cur");
    busycursor = platform::loadcursor("images/anim_cursor.ani");
}

void destroyglobalobjects() { applicationobject.reset(); }

void initfontglobals()
{
    gameconfig = CGameConfig{};
    fontengine = CFontEngine{};
}

void destroyfontglobals() { fontengine = CFontEngine{}; }

COGL& application()
{
    if (!applicationobject)
        throw std::logic_error("the application object is used outside its lifetime");
    return *applicationobject;
}

bool COGL::createglwindow()
{
    if (!platform::makecurrent())
        return false;
    setfirstviewport(screenwidth, screenheight);
    return true;
}

bool COGL::initgl(CFontEngine::CFontOutlines font)
{
    setfixedglstate();
    // buildfont has shown the advice; the check still runs and the window still shows.
    if (!fontengine.buildfont(std::move(font)))
        quitflag = 1;
    platform::warpcursor(screenwidth >> 1, screenheight >> 1);
    const bool passed = checkoglextensions();
    if (!passed)
        quitflag = 1;
    return passed;
}

bool COGL::checkoglextensions() { return ::checkoglextensions(queryglcapabilities()); }
