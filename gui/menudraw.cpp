/*
 * Draws one menu frame and, as a side effect, raises the menu's action. rendermenus paints the
 * background, the active menu's buttons, the open panel's own buttons and the curtain; once the
 * panel state is 2 it adds the panel's contents, clipped by a scissor box. Positions come from the
 * same layout fractions the input code hit-tests, so a change on one side must be matched on the
 * other. The helpers share OpenGL's global state: they expect blending and texturing to be on, and
 * put back what they switch.
 */
#include <GL/gl.h>

#include <algorithm>
#include <string>

#include "gui/guiengine.h"
#include "gui/menulayout.h"
#include "gui/optionspanel.h"
#include "platform/platform.h"
#include "shell/fontengine.h"
#include "shell/ogl.h"
#include "shell/oncebox.h"

using namespace menulayout;

namespace {

// Same corner order as CGuiQuad::corners: right-top, left-top, left-bottom, right-bottom. Changing
// one order alone would turn or mirror the textures.
constexpr std::array<std::array<float, 2>, 4> cornertexcoords = {{{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};

struct TextStyle {
    float scale;
    CVector4f colour;
    bool centre;
};
const TextStyle listrow{2.0f, {0.0f, 1.0f, 0.0f, 1.0f}, false};
const TextStyle optionlabel{2.0f, {0.0f, 0.0f, 0.0f, 1.0f}, false};
const TextStyle optionvalue{2.0f, {1.0f, 0.5f, 0.0f, 0.9f}, true};
const TextStyle controlsheading{1.7f, {0.0f, 0.0f, 0.0f, 1.0f}, true};
const TextStyle controlsnote{1.5f, {0.0f, 0.0f, 0.0f, 1.0f}, false};
const TextStyle controlsline{1.5f, {0.0f, 1.0f, 0.0f, 1.0f}, false};
const TextStyle exitprompt{4.0f, {1.0f, 0.0f, 0.0f, 1.0f}, true};
const TextStyle creditline{1.5f, {1.0f, 1.0f, 0.0f, 1.0f}, false};
const TextStyle loadingnotice{4.0f, {0.0f, 0.0f, 0.0f, 1.0f}, true};

// Text in its own matrix, untextured, at a point of its baseline.
template <class... Args>
void text(CFontEngine& font, float x, float y, float z, const TextStyle& style, const char* format, Args... args)
{
    glPushMatrix();
    // Translating before scaling keeps x and y in screen pixels; the other way round the style's
    // scale would multiply the position too.
    glTranslatef(x, y, z);
    glScalef(style.scale, style.scale, style.scale);
    glColor4f(style.colour.x, style.colour.y, style.colour.z, style.colour.w);
    glDisable(GL_TEXTURE_2D);
    font.print(style.centre, format, args...);
    // Texturing is switched on again without checking how it was before, because the quads drawn
    // after a text rely on it.
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

// Room kept free inside either edge of the panel's backdrop, of W.
constexpr float panelmargin = 0.0125f;

// The style made smaller, if need be, so that `line` drawn with it is no wider than `room`
// pixels: the long lines of the Options panel then stay inside the panel at every size.
TextStyle fitted(const CFontEngine& font, TextStyle style, const char* line, float room)
{
    // The unscaled width times the scale gives pixels: 500 at scale 1.5 is 750, so a room of 600
    // cuts the scale to 1.2. A room of zero or less leaves the style alone, as it would otherwise
    // give a zero or negative scale.
    const float width = font.textwidth(line) * style.scale;
    if (width > room && room > 0.0f)
        style.scale *= room / width;
    return style;
}

void scissor(float left, float bottom, float width, float height)
{
    const float W = fscreenwidth;
    const float H = fscreenheight;
    glScissor(px(left, W), px(bottom, H), px(width, W), px(height, H));
}

// The scroll offset is zero or negative, so scrolling down lifts the rows. At H = 600 the step is
// 31 whole pixels; with an offset of -2, row 2 has its baseline at 563 and row 3 at 532. loadpanel
// divides by the same whole-pixel step to find the clicked row, so an exact fractional step here
// would drift away from it down the list.
void levellist(const CGuiEngine& g, CFontEngine& font)
{
    const float W = fscreenwidth;
    const float H = fscreenheight;
    const float step = static_cast<float>(px(rowstep, H));
    for (std::size_t i = 0; i < g.levelnames_vec.size(); ++i) {
        const float y = toprow * H - static_cast<float>(g.levellistscroll + static_cast<std::int64_t>(i)) * step;
        text(font, textleft * W, y, 0.9f, listrow, "%d. %s", static_cast<int>(i + 1), g.levelrowtext(i).c_str());
    }
    // A negative highlight means no row has been picked yet.
    if (g.highlight_y < 0)
        return;
    const float y = static_cast<float>(g.highlight_y);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.9f, 0.85f, 0.08f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3f(W, y + 0.05f * H, 1.0f);
    glVertex3f(0.0f, y + 0.05f * H, 1.0f);
    glVertex3f(0.0f, y - 0.01666f * H, 1.0f);
    glVertex3f(W, y - 0.01666f * H, 1.0f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// The arrow's corners lie at the origin, so the translation alone places it; optionspanel passes
// the matching offset to contains().
void arrow(const CGuiQuad& q, float x, float y)
{
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    q.drawlit(true);
    glPopMatrix();
}

void options(const CGuiEngine& g, CFontEngine& font)
{
    const float W = fscreenwidth;
    const float H = fscreenheight;
    const float step = static_cast<float>(px(rowstep, H));
    // Zero or negative like the offset itself, so subtracting it moves the rows up. The arrows'
    // hit test subtracts the same whole-pixel amount.
    const float up = static_cast<float>(g.optionsscroll) * step;

    const float resolutiony = toprow * H - up;
    text(font, textleft * W, resolutiony, 0.9f, optionlabel, "%s", "Resolution:");
    arrow(g.resolutionleft_quad, decreasecolumn * W, resolutiony);
    // An index outside the table shows an empty value instead of reading past its end.
    const char* size = g.resolution_chosen < std::size(resolutions) ? resolutions[g.resolution_chosen].name : "";
    text(font, valuecolumn * W, resolutiony, 0.9f, optionvalue, "%s", size);
    arrow(g.resolutionright_quad, increasecolumn * W, resolutiony);

    const float volumey = volumerow * H - up;
    text(font, textleft * W, volumey, 0.9f, optionlabel, "%s", "Volume:");
    arrow(g.volumeleft_quad, decreasecolumn * W, volumey);
    text(font, valuecolumn * W, volumey, 0.9f, optionvalue, "%u%%", static_cast<unsigned>(g.volume_chosen));
    arrow(g.volumeright_quad, increasecolumn * W, volumey);

    // The heading is centred at 0.6 W, the rest starts at its column; each is fitted into
    // the room it has up to the panel's edges.
    const float roomleft = (panelleft + panelmargin) * W;
    const float roomright = (panelright - panelmargin) * W;
    const float headingx = 0.6f * W;
    const char* const heading = "CONTROLS (READ ONLY-MASKING/GHOSTING OF KEYS)";
    // Centred text grows to both sides, so its room is twice the shorter side. At W = 800 there
    // are 310 pixels to the left and 305 to the right, which gives 610.
    const float headingroom = 2.0f * std::min(headingx - roomleft, roomright - headingx);
    text(font, headingx, 0.75f * H - up, 0.9f, fitted(font, controlsheading, heading, headingroom), "%s", heading);
    const float notey = 0.69166f * H;
    const float notex = 0.25f * W;
    const char* const note = "*-You can turn right/left during the movement by pressing the right/left key.";
    text(font, notex, notey - up, 0.9f, fitted(font, controlsnote, note, roomright - notex), "%s", note);
    const float linex = 0.2125f * W;
    for (std::size_t i = 0; i < g.controlslines_vec.size(); ++i) {
        const float y = notey - static_cast<float>(i + 1) * step - up;
        const std::string line = std::to_string(i + 1) + ". " + g.controlslines_vec[i];
        text(font, linex, y, 0.9f, fitted(font, controlsline, line.c_str(), roomright - linex), "%s", line.c_str());
    }
}

void credits(const CGuiEngine& g, CFontEngine& font)
{
    const float W = fscreenwidth;
    const float H = fscreenheight;
    // A box slightly inside the panel's, so that scrolled credits are cut before they reach its
    // edges.
    scissor(textleft, 0.18333f, 0.78125f, 0.8f);
    for (std::size_t i = 0; i < g.aboutlines_vec.size(); ++i) {
        // Credit lines step by the exact row height, not the whole-pixel one.
        const float y = toprow * H - static_cast<float>(g.aboutscroll + static_cast<std::int64_t>(i)) * rowstep * H;
        text(font, 0.2125f * W, y, 1.0f, creditline, "%s", g.aboutlines_vec[i].c_str());
    }
    scissor(panelleft, panelbottom, panelwidth, panelheight);
}

// panel_quad lends only its texture; the rectangle comes from the panel fractions, the same ones
// the scissor box and the highlight's hit test use.
void backdrop(const CGuiEngine& g)
{
    const float W = fscreenwidth;
    const float H = fscreenheight;
    const float left = panelleft * W, right = panelright * W, bottom = panelbottom * H, top = paneltop * H;
    glBindTexture(GL_TEXTURE_2D, g.panel_quad.currenttexture());
    glColor4f(0.7f, 0.7f, 0.7f, 0.8f);
    glBegin(GL_QUADS);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(right, top, 0.8f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(left, top, 0.8f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(left, bottom, 0.8f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(right, bottom, 0.8f);
    glEnd();
}

} // namespace

void CGuiQuad::draw(bool forcequadcolour) const
{
    glBindTexture(GL_TEXTURE_2D, currenttexture());
    const bool one = singlecolour || forcequadcolour;
    if (one)
        glColor4f(quadcolour.x, quadcolour.y, quadcolour.z, quadcolour.w);
    glBegin(GL_QUADS);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        if (!one)
            glColor4f(cornercolours[k].x, cornercolours[k].y, cornercolours[k].z, cornercolours[k].w);
        glTexCoord2f(cornertexcoords[k][0], cornertexcoords[k][1]);
        glVertex3f(corners[k].x, corners[k].y, corners[k].z);
    }
    glEnd();
}

// Hover darkens a quad's colour, and this turns that into a glow: the quad is drawn normally, then
// its texture is added on top in proportion to the darkening. A red component of 1 gives no second
// pass.
void CGuiQuad::drawlit(bool forcequadcolour) const
{
    draw(forcequadcolour);
    // With separate corner colours the first corner stands for the whole quad. Only red is read as
    // brightness, so the shade is taken to be grey.
    const CVector4f& shade = singlecolour || forcequadcolour ? quadcolour : cornercolours[0];
    // The fall from full brightness against the most hover takes away: at the darkest shade
    // the whole texture is added back, and the quad shows 1.4 times as bright as at rest.
    const float lit = std::clamp((1.0f - shade.x) / (1.0f - guiquadhoverdarkest), 0.0f, 1.0f);
    if (lit <= 0.0f)
        return;
    glBindTexture(GL_TEXTURE_2D, currenttexture());
    glColor4f(lit, lit, lit, shade.w);
    // GL_ONE keeps what is already on screen, so this pass can only brighten it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Over the quad just drawn, at its own depth.
    glDepthFunc(GL_LEQUAL);
    glBegin(GL_QUADS);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        glTexCoord2f(cornertexcoords[k][0], cornertexcoords[k][1]);
        glVertex3f(corners[k].x, corners[k].y, corners[k].z);
    }
    glEnd();
    // The second pass has the same depth as the first, which GL_LESS would reject. Both settings
    // must go back here, since later quads and text set neither themselves.
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CGuiEngine::drawloading(CFontEngine& font)
{
    text(font, 0.5f * fscreenwidth, 0.5f * fscreenheight, 1.0f, loadingnotice, "%s", "Loading...");
}

void CGuiEngine::rendermenus(CFontEngine& font)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    background_quad.draw();
    ActiveMenu menu = activemenu(*this);
    for (const CGuiQuad& b : menu.buttons)
        b.drawlit();
    const Panel panel = menu.panel();
    for (const CGuiQuad& q : panelquads(*this, panel, menu.ingame))
        q.drawlit();
    // Drawn after the panel buttons because it covers the same bottom strip and has to blend over
    // them.
    curtain_quad.draw();

    // Contents and actions wait until the panel has opened.
    if (menu.state == 2) {
        scissor(panelleft, panelbottom, panelwidth, panelheight);
        glEnable(GL_SCISSOR_TEST);
        backdrop(*this);
        switch (panel) {
        case Panel::begin:
            // The action is set in the same frame that shows the loading notice, so the notice is
            // drawn before the frame is swapped in.
            menuaction = 0;
            drawloading(font);
            break;
        case Panel::resume:
            menuaction = 1;
            drawloading(font);
            break;
        case Panel::load:
            if (!chosenlevel.empty()) {
                // The number depends on the menu: in game 1 is already taken by Resume, so loading
                // a level is 2 there and 1 in the title menu. chosenlevel stays empty until OK
                // picks a row.
                menuaction = menu.ingame ? 2 : 1;
                drawloading(font);
            } else {
                levellist(*this, font);
            }
            break;
        case Panel::options:
            options(*this, font);
            break;
        case Panel::exit:
            text(font, 0.5625f * fscreenwidth, 0.58333f * fscreenheight, 1.0f, exitprompt, "%s", "Exit?");
            break;
        case Panel::about:
            credits(*this, font);
            break;
        case Panel::none:
            break;
        }
        // The scissor test limits glClear as well, so left on it would keep the next frame from
        // clearing the whole window.
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_BLEND);

    // An error that every frame would raise again gets one box; the rest go to the log.
    reportglerror();
    glFlush();
    platform::swapbuffers();
}
