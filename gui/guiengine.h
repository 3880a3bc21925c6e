#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/guiquad.h"
#include "render/image.h"
#include "render/maps.h"

class CFontEngine;

// The whole state of the mouse-driven menus; one lives in the application
// object. Panel states: 0 none, 1 opening, 2 open, 3 closing.
// The GL textures of guimaps_vec are deleted by the shell at exit, never here.
class CGuiEngine {
public:
    // The fifteen image inputs of the menu build, in the order it takes them. A group
    // of fixed size uses as many paths as it has quads; the background takes them all
    // as flip-book frames.
    struct CImageLists {
        std::vector<std::string> background;
        std::string curtain;
        std::vector<std::string> titlebuttons;   // Begin, Load, Options, Exit, About
        std::vector<std::string> titleload;      // OK, Cancel, up, down
        std::vector<std::string> titleoptions;   // OK, Cancel, up, down
        std::string decreasearrow;
        std::string increasearrow;
        std::vector<std::string> titleexit;      // OK, Cancel
        std::vector<std::string> titleabout;     // close, up, down
        std::vector<std::string> ingamebuttons;  // Begin, Resume, Load, Options, Exit, About
        std::vector<std::string> ingameload;
        std::vector<std::string> ingameoptions;
        std::vector<std::string> ingameexit;
        std::vector<std::string> ingameabout;
        std::string panel;
    };

    std::uint8_t menushown = 1;        // the menus own the frame
    std::int32_t menumode = 0;         // 0 title menu, 1 in-game menu
    std::int32_t titlepanelstate = 0;
    std::int32_t resolution_inuse = 1;  // 0 640x480, 1 800x600, 2 1024x768
    std::int32_t volume_inuse = 100;    // percent
    // Unsigned: the Options panel compares and steps them as unsigned values.
    std::uint32_t resolution_chosen = 1;
    std::uint32_t volume_chosen = 100;
    std::int32_t ingamepanelstate = 0;
    std::int32_t titlepanelid = -1;    // 0 Begin, 1 Load, 2 Options, 3 Exit, 4 About
    std::int32_t menuaction = -1;      // action for the frame driver, -1 none
    std::int32_t levellistscroll = 0;  // rows, 0 or negative
    std::int32_t optionsscroll = 0;
    std::int32_t highlight_y = -1;     // screen y of the highlighted level row, -1 none
    std::int32_t aboutscroll = 0;
    std::int32_t ingamepanelid = -1;   // 0 Begin, 1 Resume, 2 Load, 3 Options, 4 Exit, 5 About
    std::string chosenlevel;           // level directory to load
    std::uint32_t menuopentime = 0;
    std::vector<std::string> levelnames_vec;
    std::vector<std::string> controlslines_vec;
    std::vector<std::string> aboutlines_vec;
    CGuiQuad background_quad;
    CGuiQuad curtain_quad;
    std::array<CGuiQuad, 5> titlebutton_quads;     // Begin, Load, Options, Exit, About
    std::array<CGuiQuad, 4> loadbutton_quads;      // OK, Cancel, up, down
    std::array<CGuiQuad, 4> optionsbutton_quads;   // OK, Cancel, up, down
    CGuiQuad resolutionleft_quad;
    CGuiQuad resolutionright_quad;
    CGuiQuad spareleft_quad;   // third Options row: hovered only
    CGuiQuad spareright_quad;
    CGuiQuad volumeleft_quad;
    CGuiQuad volumeright_quad;
    std::array<CGuiQuad, 2> exitbutton_quads;      // OK, Cancel
    std::array<CGuiQuad, 3> aboutbutton_quads;     // close, up, down
    std::array<CGuiQuad, 6> ingamebutton_quads;    // Begin, Resume, Load, Options, Exit, About
    std::array<CGuiQuad, 4> ingameloadbutton_quads;
    std::array<CGuiQuad, 4> ingameoptionsbutton_quads;
    std::array<CGuiQuad, 2> ingameexitbutton_quads;
    std::array<CGuiQuad, 3> ingameaboutbutton_quads;
    CGuiQuad panel_quad;  // only its texture is used: the backdrop of an open panel
    std::vector<CMaps> guimaps_vec;  // the menus' texture table
    // One flag per row of levelnames_vec, 1 once the level was finished: the mark is
    // no part of the name, so a directory may carry any name.
    std::vector<std::uint8_t> levelfinished_vec;

    // Images already read, by path: each is taken by the first entry made for its path.
    using ImagesRead = std::vector<std::pair<std::string, ImageRead>>;

    // --- Build, once at start with a current GL context (screen size already set).
    // An image not in `read` is read where its entry is made; either way its boxes
    // come there, in the build's order.
    void loadgui(const CImageLists& images, ImagesRead read = {});
    // Gives the quad the texture of `path`: the table's entry for it, or a new entry
    // filled from `read` or by the image loader (texture 0 when the image cannot be read).
    void addguitexture(CGuiQuad& quad, const std::string& path, const std::string& tag, ImagesRead* read = nullptr);
    // Rows from the folders under "levels", sorted by name, flagged from "ldata.lbn".
    void loadlevellist();
    void loadhelplines();
    void loadaboutlines();

    // Text a level row shows: the name, and "-Finished" after a finished level's.
    std::string levelrowtext(std::size_t row) const;
    // A level was finished: appends its record to "ldata.lbn" and flags its row.
    // False, after an error box, when the file cannot be written (the row is flagged anyway).
    bool recordfinishedlevel(const std::string& levelname);

    // --- Every menu frame: input, then drawing (which raises menuaction).
    void updatemenus(std::uint32_t tick);
    // The input step on a given cursor: column and row in window pixels from the top
    // left, and whether the left button is down.
    void stepmenus(std::uint32_t tick, int cursorx, int cursorrow, bool leftdown);
    // The Options panel's OK: applies and saves what differs from the configuration.
    void applyoptions();
    // The active menu's panel begins to close.
    void closepanel(std::uint32_t tick);
    void rendermenus(CFontEngine& font);
    void drawloading(CFontEngine& font);
};
