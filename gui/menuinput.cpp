#include <algorithm>

#include "gui/guiengine.h"
#include "gui/menulayout.h"
#include "platform/platform.h"
#include "shell/ogl.h"

using namespace menulayout;

namespace {

// What the panels see of one frame: the cursor (y up) and whether they may act, which
// is while the left button is down and the panel is open.
struct Frame {
    std::uint32_t tick;
    int x;
    int y;
    bool acting;
};

// Hover of every quad, then the index of the first one a click acts on (-1 none).
int hoverandpick(std::span<CGuiQuad> quads, const Frame& f)
{
    for (CGuiQuad& q : quads)
        q.update(f.tick, q.contains(f.x, f.y));
    if (!f.acting)
        return -1;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (quads[i].contains(f.x, f.y))
            return static_cast<int>(i);
    }
    return -1;
}

// Moves every main button along its slide; true once all have arrived. The first
// button starts at once, each other one after its delay; a slide lasts the screen
// width in milliseconds. Tick differences are unsigned, so a wrap keeps the pace.
bool slidebuttons(std::span<CGuiQuad> buttons, std::uint32_t tick, bool opening)
{
    const float duration = static_cast<float>(std::max(screenwidth, 1));
    bool arrived = true;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CGuiQuad& b = buttons[i];
        const std::uint32_t elapsed = tick - b.motionstarttick;
        float t = 0.0f;
        if (i == 0 || elapsed > b.motiondelay) {
            const std::uint32_t moving = i == 0 ? elapsed : elapsed - b.motiondelay;
            t = std::min(static_cast<float>(moving) / duration, 1.0f);
            const CVector3f& motion = opening ? b.openmotion : b.closemotion;
            for (std::size_t k = 0; k < b.corners.size(); ++k)
                b.corners[k] = b.startcorners[k] + t * motion;
        }
        if (t != 1.0f)
            arrived = false;
    }
    return arrived;
}

// Scrolls a list of `rows` rows one row up or down; it moves only while rows lie
// beyond the visible ones.
void scroll(std::int32_t& offset, std::int64_t rows, bool down)
{
    if (!down) {
        if (offset < 0)
            ++offset;
    } else if (rows > visiblerows && rows + offset > visiblerows) {
        --offset;
    }
}

// Cancel (1), up (2) and down (3) of the Load and Options panels.
void cancelorscroll(CGuiEngine& g, int picked, std::int32_t& offset, std::int64_t rows, std::uint32_t tick)
{
    if (picked == 1)
        g.closepanel(tick);
    else if (picked == 2 || picked == 3)
        scroll(offset, rows, picked == 3);
}

void loadpanel(CGuiEngine& g, std::span<CGuiQuad> quads, const Frame& f)
{
    const int picked = hoverandpick(quads, f);
    if (!f.acting)
        return;
    const float W = fscreenwidth;
    const float H = fscreenheight;
    const int top = px(toprow, H);
    const int step = std::max(px(rowstep, H), 1);
    const auto rows = static_cast<std::int64_t>(g.levelnames_vec.size());
    if (picked == 0) {
        // OK: the row under the highlight, as the list is scrolled now.
        if (g.highlight_y >= 0) {
            const std::int64_t row = (top - g.highlight_y) / step - static_cast<std::int64_t>(g.levellistscroll);
            if (row >= 0 && row < rows)
                g.chosenlevel = g.levelnames_vec[static_cast<std::size_t>(row)];
        }
    } else {
        cancelorscroll(g, picked, g.levellistscroll, rows, f.tick);
    }
    // The highlight is a screen row: scrolling moves the list under it.
    if (px(panelleft, W) < f.x && f.x < px(panelright, W) && px(panelbottom, H) < f.y && f.y < px(paneltop, H)) {
        const int row = (px(panelheight, H) + px(panelbottom, H) - f.y) / step;
        g.highlight_y = top - step * row;
    }
}

void optionspanel(CGuiEngine& g, std::span<CGuiQuad> quads, const Frame& f, bool ingame)
{
    const float W = fscreenwidth;
    const float H = fscreenheight;
    const int scrolled = px(rowstep, H) * g.optionsscroll;
    auto inside = [&](const Arrow& a) {
        return (g.*a.quad).contains(f.x, f.y, px(a.column, W), px(a.row, H) - scrolled);
    };

    const int picked = hoverandpick(quads, f);
    for (const Arrow& a : arrows)
        (g.*a.quad).update(f.tick, inside(a));
    if (!f.acting)
        return;
    if (picked == 0) {
        g.applyoptions();
        // The in-game panel stays open after OK; only its Cancel closes it.
        if (!ingame)
            g.closepanel(f.tick);
    } else {
        const auto rows = static_cast<std::int64_t>(g.controlslines_vec.size()) + optionrows;
        cancelorscroll(g, picked, g.optionsscroll, rows, f.tick);
    }
    // A held arrow steps its value once per frame.
    const Arrow& resolutiondown = arrows[0];
    const Arrow& resolutionup = arrows[1];
    const Arrow& volumedown = arrows[4];
    const Arrow& volumeup = arrows[5];
    if (inside(resolutiondown)) {
        if (g.resolution_chosen > 0)
            --g.resolution_chosen;
    } else if (inside(resolutionup)) {
        if (g.resolution_chosen < 2)
            ++g.resolution_chosen;
    }
    if (inside(volumedown)) {
        if (g.volume_chosen > 0)
            --g.volume_chosen;
    } else if (inside(volumeup)) {
        if (g.volume_chosen < 100)
            ++g.volume_chosen;
    }
}

// True when the program is to end.
bool exitpanel(CGuiEngine& g, std::span<CGuiQuad> quads, const Frame& f)
{
    switch (hoverandpick(quads, f)) {
    case 0:
        quitflag = 1;
        return true;
    case 1:
        g.closepanel(f.tick);
        break;
    default:
        break;
    }
    return false;
}

void aboutpanel(CGuiEngine& g, std::span<CGuiQuad> quads, const Frame& f)
{
    const int picked = hoverandpick(quads, f);
    if (picked == 0)
        g.closepanel(f.tick);
    else if (picked == 1 || picked == 2)
        scroll(g.aboutscroll, static_cast<std::int64_t>(g.aboutlines_vec.size()), picked == 2);
}

} // namespace

void CGuiEngine::closepanel(std::uint32_t tick)
{
    ActiveMenu menu = activemenu(*this);
    menu.state = 3;
    curtain_quad.fadeout = 0;
    for (CGuiQuad& b : menu.buttons)
        b.beginslide(tick);
}

void CGuiEngine::updatemenus(std::uint32_t tick)
{
    int column = -1;
    int row = -1;
    // Without a window the cursor is nowhere: below the screen, over no quad.
    if (!platform::cursorpos(column, row))
        row = screenheight + 1;
    stepmenus(tick, column, row, platform::keydown(platform::key_mouseleft));
}

void CGuiEngine::stepmenus(std::uint32_t tick, int cursorx, int cursorrow, bool leftdown)
{
    background_quad.update(tick, false);
    curtain_quad.update(tick, false);

    const int x = cursorx;
    const int y = screenheight - cursorrow;
    ActiveMenu menu = activemenu(*this);

    // While a panel is up the main buttons stand still, flip-book and shading alike.
    if (menu.id == -1) {
        for (CGuiQuad& b : menu.buttons)
            b.update(tick, b.contains(x, y));
    }

    if (leftdown && menu.state == 0) {
        for (std::size_t i = 0; i < menu.buttons.size(); ++i) {
            if (!menu.buttons[i].contains(x, y))
                continue;
            menu.id = static_cast<std::int32_t>(i);
            menu.state = 1;
            const Panel panel = menu.panel();
            if (panel != Panel::begin && panel != Panel::resume)
                curtain_quad.fadeout = 1;
            for (CGuiQuad& b : menu.buttons)
                b.beginslide(tick);
            break;
        }
    }

    if (menu.state == 1 && slidebuttons(menu.buttons, tick, true))
        menu.state = 2;

    // Panel quads answer the cursor while they slide in and out, but act only when open.
    const Frame frame{tick, x, y, leftdown && menu.state == 2};
    const std::span<CGuiQuad> quads = panelquads(*this, menu.panel(), menu.ingame);
    switch (menu.panel()) {
    case Panel::load:
        loadpanel(*this, quads, frame);
        break;
    case Panel::options:
        optionspanel(*this, quads, frame, menu.ingame);
        break;
    case Panel::exit:
        // The frame's drawing still follows; the message loop ends before the next one.
        if (exitpanel(*this, quads, frame))
            return;
        break;
    case Panel::about:
        aboutpanel(*this, quads, frame);
        break;
    default:
        break;
    }

    if (menu.state == 3 && slidebuttons(menu.buttons, tick, false)) {
        menu.state = 0;
        menu.id = -1;
    }
}
