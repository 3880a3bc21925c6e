#include "shell/ogl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "player/playerinput.h"
#include "scene/installation.h"
#include "scene/levelload.h"
#include "scene/levelunload.h"
#include "shell/fontengine.h"
#include "shell/gameupdate.h"
#include "shell/pauseshift.h"
#include "shell/renderscene.h"

namespace {

const char* const defaultlevel = "Tolvan2";

// Menu modes and the actions their drawing raises.
constexpr std::int32_t titlemenu = 0;
constexpr std::int32_t ingamemenu = 1;
constexpr std::int32_t action_begin = 0;
constexpr std::int32_t action_titleload = 1;
constexpr std::int32_t action_resume = 1;
constexpr std::int32_t action_ingameload = 2;

std::uint32_t lastframetick = 0;
// The reader's screen projection is loaded once per stay in the reader.
bool readerprojectionset = false;

using CReader = CAnimModelAccess::CLetterDisplayEngine;

CReader& letterreader(COGL& app) { return app.gameworld.hero.animmodelaccess.letterdisplayengine; }

// Frames per second of the last frame in the title; empty when no time passed.
void showframerate(std::uint32_t tick)
{
    const std::uint32_t elapsed = tick - lastframetick;
    lastframetick = tick;
    platform::settitle(elapsed != 0 ? std::to_string(1000u / elapsed) : std::string());
}

// Pixels of the screen, origin bottom left: the menus and the reader draw in it.
void screenprojection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, fscreenwidth, 0.0, fscreenheight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void hidecursor()
{
    while (platform::showcursor(false) >= 0) {
    }
}

void openingamemenu(COGL& app, std::uint32_t tick)
{
    platform::showcursor(true);
    CGuiEngine& gui = app.guiengine;
    gui.menuopentime = tick;
    gui.menushown = 1;
    gui.menumode = ingamemenu;
    gui.titlepanelstate = 0;
    gui.titlepanelid = -1;
    gui.menuaction = -1;
    gui.highlight_y = -1;
    gui.levellistscroll = 0;
    gui.optionsscroll = 0;
    gui.aboutscroll = 0;
    gui.chosenlevel.clear();
    gui.curtain_quad.quadcolour.w = 1.0f;
    gui.curtain_quad.fadeout = 0;
    gui.ingamepanelstate = 0;
    gui.ingamepanelid = -1;
    if (app.gameworld.atmosphere.fog.enabled)
        glDisable(GL_FOG);
    screenprojection();
    app.gameworld.menurequest = 0;
}

// The mouse look turns by the cursor's offset from the middle of the screen.
void centrecursor() { platform::warpcursor(screenwidth >> 1, screenheight >> 1); }

// The cursor the player moved about the menu or the reader goes back to the middle, so
// the first game frame after a pause turns nothing.
void returntogameview(const CScene& scene)
{
    centrecursor();
    if (scene.atmosphere.fog.enabled)
        glEnable(GL_FOG);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setgameprojection();
}

// The buttons stand where the closing slide would have left them.
template <std::size_t N>
void slidebuttonsback(std::array<CGuiQuad, N>& buttons)
{
    for (CGuiQuad& button : buttons) {
        for (CVector3f& corner : button.corners)
            corner += button.closemotion;
    }
}

// Loads the chosen level under the busy cursor, after unloading the running one when
// asked. True when the level runs.
bool loadchosenlevel(COGL& app, bool unloadfirst, bool begin)
{
    CGuiEngine& gui = app.guiengine;
    platform::setcursor(busycursor);
    if (unloadfirst) {
        unloadlevel(app);
        app.runninglevel.clear();
    }
    if (begin)
        gui.chosenlevel = defaultlevel;
    const bool loaded = loadlevel(app, gui.chosenlevel, levelmode_binary);
    platform::setcursor(staticcursor);
    if (loaded)
        app.runninglevel = gui.chosenlevel;
    return loaded;
}

// A level that did not load leaves none running (the load reported why). The title menu
// comes back with its panel closed: the in-game menu's Resume would start a frame on the
// empty scene, and the open panel would raise the same failing load on every frame.
void backtotitlemenu(CGuiEngine& gui)
{
    gui.menumode = titlemenu;
    gui.titlepanelstate = 0;
    gui.titlepanelid = -1;
    gui.ingamepanelstate = 0;
    gui.ingamepanelid = -1;
    gui.menuaction = -1;
    gui.chosenlevel.clear();
    gui.curtain_quad.fadeout = 0;
}

// Carries out the action the menus' drawing raised, now that the frame showing "Loading..."
// is on screen. True when the menus close and the game view returns.
bool carryoutmenuaction(COGL& app, std::uint32_t tick)
{
    CGuiEngine& gui = app.guiengine;
    const std::int32_t action = gui.menuaction;
    bool loaded = false;
    if (gui.menumode == titlemenu) {
        if (action != action_begin && action != action_titleload)
            return false;
        slidebuttonsback(gui.titlebutton_quads);
        // Only reachable before any level ran: Begin has nothing to unload.
        loaded = loadchosenlevel(app, action == action_titleload, action == action_begin);
    } else if (gui.menumode == ingamemenu) {
        if (action == action_resume) {
            hidecursor();
            pauseshift(app.gameworld, tick - gui.menuopentime);
            slidebuttonsback(gui.ingamebutton_quads);
            gui.menuaction = -1;
            gui.menushown = 0;
            return true;
        }
        if (action != action_begin && action != action_ingameload)
            return false;
        slidebuttonsback(gui.ingamebutton_quads);
        loaded = loadchosenlevel(app, true, action == action_begin);
    } else {
        return false;
    }
    if (!loaded) {
        backtotitlemenu(gui);
        return false;
    }
    hidecursor();
    gui.menuaction = -1;
    gui.menushown = 0;
    return true;
}

void menuframe(COGL& app, std::uint32_t tick)
{
    readerprojectionset = false;
    spendheldmousebuttons();
    app.guiengine.updatemenus(tick);
    app.guiengine.rendermenus(fontengine);
    // Once the title menu is on screen: the start does not wait for the sound device, and
    // it is open before a level's first shot.
    platform::opensound();
    if (carryoutmenuaction(app, tick))
        returntogameview(app.gameworld);
}

void readerframe(COGL& app, std::uint32_t tick)
{
    if (!readerprojectionset) {
        screenprojection();
        readerprojectionset = true;
    }
    CAnimModelAccess& carried = app.gameworld.hero.animmodelaccess;
    CReader& reader = carried.letterdisplayengine;
    spendheldmousebuttons();
    reader.update(tick, carried.curletter_index, carried.letters_vec);
    reader.render(carried.curletter_index, carried.letters_vec);
    if (!reader.closerequested())
        return;
    hidecursor();
    pauseshift(app.gameworld, reader.close(tick));
    returntogameview(app.gameworld);
}

CVector2i readcursor()
{
    CVector2i cursor;
    platform::cursorpos(cursor.x, cursor.y);
    return cursor;
}

void gameframe(COGL& app, std::uint32_t tick)
{
    readerprojectionset = false;
    CScene& scene = app.gameworld;
    CVector2i cursor = readcursor();
    const CVector3f& look = scene.camera.look;
    // A level's first frame starts the mouse look from the middle of the screen.
    if (look.x == 0.0f && look.y == 0.0f && look.z == 0.0f) {
        centrecursor();
        cursor = readcursor();
    }

    std::vector<std::uint32_t> nodes;
    updategameworld(scene, tick, cursor, nodes);

    // Alpha 0.5 and above drawn opaque, the rest blended over it.
    rendergamepasses(app, tick);
    glFlush();
    platform::swapbuffers();

    // The next frame's render lists start every model's index list afresh.
    for (std::int32_t m : scene.visiblemodels_vec)
        scene.models_vec[static_cast<std::size_t>(m)].model.indexcount = 0;
}

} // namespace

void setgameprojection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(static_cast<float>(screenwidth) / static_cast<float>(screenheight)),
                   nearplane, farplane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void COGL::updateframe()
{
    const std::uint32_t tick = platform::tickcount();
    showframerate(tick);

    // A request raised behind the menus or the reader waits until it can be served.
    const bool readeropen = letterreader(*this).readeropen != 0;
    if ((platform::keydown(platform::key_escape) || gameworld.menurequest) && !guiengine.menushown && !readeropen)
        openingamemenu(*this, tick);

    ::makeworldgbn(*this);

    if (guiengine.menushown)
        menuframe(*this, tick);
    else if (letterreader(*this).readeropen)
        readerframe(*this, tick);
    else
        gameframe(*this, tick);
}
