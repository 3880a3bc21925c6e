/*
 * Checks the state of a newly made CGuiEngine: the title menu is current, the text and texture
 * lists are empty, and the quads equal a default CGuiQuad.
 */
#include <gtest/gtest.h>

#include <span>

#include "gui/guiengine.h"

namespace GAME_TEST_FILE {

namespace {

TEST(GuiEngine, DefaultIsTheTitleMenuWithNothingOpenAndUnbuiltQuads)
{
    const CGuiEngine g;
    EXPECT_EQ(g.menushown, 1);
    EXPECT_EQ(g.menumode, 0);
    EXPECT_EQ(g.titlepanelstate, 0);
    EXPECT_EQ(g.resolution_inuse, 1);
    EXPECT_EQ(g.volume_inuse, 100);
    // The chosen resolution and volume start equal to the ones in use, so a fresh engine has no
    // pending change.
    EXPECT_EQ(g.resolution_chosen, 1u);
    EXPECT_EQ(g.volume_chosen, 100u);
    EXPECT_EQ(g.ingamepanelstate, 0);
    EXPECT_EQ(g.titlepanelid, -1);
    EXPECT_EQ(g.menuaction, -1);
    EXPECT_EQ(g.levellistscroll, 0);
    EXPECT_EQ(g.optionsscroll, 0);
    EXPECT_EQ(g.highlight_y, -1);
    EXPECT_EQ(g.aboutscroll, 0);
    EXPECT_EQ(g.ingamepanelid, -1);
    EXPECT_TRUE(g.chosenlevel.empty());
    EXPECT_EQ(g.menuopentime, 0u);
    EXPECT_TRUE(g.levelnames_vec.empty());
    EXPECT_TRUE(g.controlslines_vec.empty());
    EXPECT_TRUE(g.aboutlines_vec.empty());
    EXPECT_TRUE(g.guimaps_vec.empty());

    const CGuiQuad fresh;
    // Single quads are wrapped as spans of length one so that they and the button arrays, whatever
    // their lengths, go through the same loop. A quad added to the engine must be added here to be
    // checked.
    const std::span<const CGuiQuad> groups[] = {
        {&g.background_quad, 1},     {&g.curtain_quad, 1},         g.titlebutton_quads,
        g.loadbutton_quads,          g.optionsbutton_quads,        {&g.resolutionleft_quad, 1},
        {&g.resolutionright_quad, 1}, {&g.spareleft_quad, 1},      {&g.spareright_quad, 1},
        {&g.volumeleft_quad, 1},     {&g.volumeright_quad, 1},     g.exitbutton_quads,
        g.aboutbutton_quads,         g.ingamebutton_quads,         g.ingameloadbutton_quads,
        g.ingameoptionsbutton_quads, g.ingameexitbutton_quads,     g.ingameaboutbutton_quads,
        {&g.panel_quad, 1},
    };
    // The index printed on failure counts the entries above from 0: group 2 is titlebutton_quads
    // and group 18 is panel_quad.
    for (std::size_t group = 0; group < std::size(groups); ++group) {
        for (const CGuiQuad& q : groups[group]) {
            EXPECT_EQ(q, fresh) << "group " << group;
        }
    }
}

}  // namespace

} // namespace GAME_TEST_FILE
