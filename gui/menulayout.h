#pragma once
// What the menu input and the menu drawing share: the panels of both menus, the quads
// that belong to them and the layout values that both place and hit-test.

#include <cstdint>
#include <span>

#include "gui/guiengine.h"

namespace menulayout {

// Whole pixels of a screen fraction. The exact product is cut, not its float rounding:
// 0.175 x 600 is 104.99999 and must stay row 104, where a float would give 105.
inline int px(float fraction, float size) { return static_cast<int>(static_cast<double>(fraction) * size); }

// Layout fractions of the open panels.
constexpr float rowstep = 0.05333f;      // one text row, of H
constexpr float toprow = 0.93833f;       // baseline of the first row, of H
constexpr float volumerow = 0.83166f;    // baseline of the volume row, of H
constexpr float sparerow = 0.885f;       // the third option row (arrows hover only)
constexpr float panelleft = 0.2f;        // the backdrop and its scissor box
constexpr float panelright = 0.99375f;
constexpr float panelbottom = 0.175f;
constexpr float paneltop = 0.99166f;
constexpr float panelwidth = 0.79375f;
constexpr float panelheight = 0.81666f;
constexpr float textleft = 0.20625f;     // left edge of the level list and the labels
constexpr float valuecolumn = 0.53125f;  // centre of the option values
constexpr float decreasecolumn = 0.375f;
constexpr float increasecolumn = 0.625f;
constexpr float sparedecreasecolumn = 0.4375f;

// Rows a scrolling panel shows at once.
constexpr int visiblerows = 15;
// Option rows counted before the controls lines when scrolling.
constexpr int optionrows = 6;

enum class Panel { none, begin, resume, load, options, exit, about };

// What a panel id of the given menu opens.
inline Panel panelof(std::int32_t menumode, std::int32_t id)
{
    constexpr Panel title[] = {Panel::begin, Panel::load, Panel::options, Panel::exit, Panel::about};
    constexpr Panel ingame[] = {Panel::begin, Panel::resume, Panel::load, Panel::options, Panel::exit, Panel::about};
    const std::span<const Panel> panels = menumode == 0 ? std::span<const Panel>(title) : std::span<const Panel>(ingame);
    return id >= 0 && static_cast<std::size_t>(id) < panels.size() ? panels[static_cast<std::size_t>(id)] : Panel::none;
}

// The active menu (by menumode) and its panel.
struct ActiveMenu {
    std::span<CGuiQuad> buttons;
    std::int32_t& state;
    std::int32_t& id;
    bool ingame;
    Panel panel() const { return panelof(ingame ? 1 : 0, id); }
};

inline ActiveMenu activemenu(CGuiEngine& g)
{
    if (g.menumode == 0)
        return {g.titlebutton_quads, g.titlepanelstate, g.titlepanelid, false};
    return {g.ingamebutton_quads, g.ingamepanelstate, g.ingamepanelid, true};
}

// The panel's own buttons in the active menu; empty for Begin, Resume and none.
inline std::span<CGuiQuad> panelquads(CGuiEngine& g, Panel panel, bool ingame)
{
    switch (panel) {
    case Panel::load:
        return ingame ? std::span<CGuiQuad>(g.ingameloadbutton_quads) : std::span<CGuiQuad>(g.loadbutton_quads);
    case Panel::options:
        return ingame ? std::span<CGuiQuad>(g.ingameoptionsbutton_quads) : std::span<CGuiQuad>(g.optionsbutton_quads);
    case Panel::exit:
        return ingame ? std::span<CGuiQuad>(g.ingameexitbutton_quads) : std::span<CGuiQuad>(g.exitbutton_quads);
    case Panel::about:
        return ingame ? std::span<CGuiQuad>(g.ingameaboutbutton_quads) : std::span<CGuiQuad>(g.aboutbutton_quads);
    default:
        return {};
    }
}

// The option arrows with the fractions of the row point their corners are relative to.
struct Arrow {
    CGuiQuad CGuiEngine::*quad;
    float column;
    float row;
};
constexpr Arrow arrows[] = {
    {&CGuiEngine::resolutionleft_quad, decreasecolumn, toprow},
    {&CGuiEngine::resolutionright_quad, increasecolumn, toprow},
    {&CGuiEngine::spareleft_quad, sparedecreasecolumn, sparerow},
    {&CGuiEngine::spareright_quad, increasecolumn, sparerow},
    {&CGuiEngine::volumeleft_quad, decreasecolumn, volumerow},
    {&CGuiEngine::volumeright_quad, increasecolumn, volumerow},
};

} // namespace menulayout
