#include "gui/letterreader.h"

#include <GL/gl.h>

#include <array>

#include "anim/animmodelaccess.h"
#include "platform/platform.h"
#include "render/maps.h"
#include "render/texturetable.h"
#include "scene/scene.h"
#include "shell/ogl.h"
#include "shell/oncebox.h"

namespace {

using CReader = CAnimModelAccess::CLetterDisplayEngine;

const char* const buttontag = "READ_LETTERS_BUTTON";

// The three buttons share one row along the bottom edge; left and right edges as
// fractions of the screen width, in the order previous, next, close. In front of the
// page (z 0) so both pass the depth test.
constexpr std::array<float, 3> buttonleft = {0.2125f, 0.3625f, 0.5125f};
constexpr std::array<float, 3> buttonright = {0.3375f, 0.4875f, 0.6375f};
constexpr float buttontop = 0.08333f;
constexpr float buttonz = 0.5f;

bool validletter(std::int32_t index, const std::vector<CAnimModelAccess::CLetter>& letters)
{
    return index >= 0 && static_cast<std::size_t>(index) < letters.size();
}

} // namespace

void CReader::initbuttons(std::vector<CMaps>& maps, const std::string& prevpath, const std::string& nextpath,
                          const std::string& closepath)
{
    const std::array<CGuiQuad*, 3> buttons = {&prevletter_quad, &nextletter_quad, &closereader_quad};
    const std::array<const std::string*, 3> paths = {&prevpath, &nextpath, &closepath};
    const float top = buttontop * fscreenheight;
    // The reader is set up once per level load, so a lookup of its own costs one pass.
    TextureLookup lookup;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CGuiQuad& button = *buttons[i];
        button.unique_textid_vec.push_back(findorloadtexture(maps, lookup, *paths[i], buttontag));
        const float left = buttonleft[i] * fscreenwidth;
        const float right = buttonright[i] * fscreenwidth;
        button.corners = {CVector3f{right, top, buttonz}, CVector3f{left, top, buttonz},
                          CVector3f{left, 0.0f, buttonz}, CVector3f{right, 0.0f, buttonz}};
        button.quadcolour = {1.0f, 1.0f, 1.0f, 0.8f};
    }
}

void CReader::update(std::uint32_t tick, std::int32_t& currletter, const std::vector<CLetter>& letters)
{
    int x = 0;
    int row = 0;
    // Without a window the cursor is nowhere: below the screen, over no button.
    if (!platform::cursorpos(x, row))
        row = screenheight + 1;
    const int y = screenheight - row;

    prevletter_quad.update(tick, prevletter_quad.contains(x, y));
    nextletter_quad.update(tick, nextletter_quad.contains(x, y));
    closereader_quad.update(tick, closereader_quad.contains(x, y));

    // A held button acts on every frame, so holding next pages on until the last letter.
    if (!platform::keydown(platform::key_mouseleft))
        return;
    const std::int64_t last = static_cast<std::int64_t>(letters.size()) - 1;
    if (prevletter_quad.contains(x, y)) {
        if (currletter > 0)
            --currletter;
    } else if (nextletter_quad.contains(x, y)) {
        if (currletter < last)
            ++currletter;
    } else if (closereader_quad.contains(x, y)) {
        readerstate = 2;
    }
}

void CReader::render(std::int32_t currletter, const std::vector<CLetter>& letters) const
{
    const float W = fscreenwidth;
    const float H = fscreenheight;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Without a page to show the buttons still stand, so the player can always close.
    if (validletter(currletter, letters)) {
        glBindTexture(GL_TEXTURE_2D, letters[static_cast<std::size_t>(currletter)].contenttextid);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(W, H, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(0.0f, H, 0.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(W, 0.0f, 0.0f);
        glEnd();
    }
    for (const CGuiQuad* button : {&prevletter_quad, &nextletter_quad, &closereader_quad}) {
        // A button shaded per corner has no colours set up here: it stays hidden.
        if (button->singlecolour)
            button->drawlit();
    }
    glDisable(GL_BLEND);

    reportglerror();
    glFlush();
    platform::swapbuffers();
}

std::uint32_t CReader::close(std::uint32_t tick)
{
    readeropen = 0;
    return tick - readeropentick;
}

bool openletterreader(CScene& scene, std::int32_t letter, std::uint32_t tick)
{
    CAnimModelAccess& carried = scene.hero.animmodelaccess;
    if (!validletter(letter, carried.letters_vec))
        return false;
    carried.curletter_index = letter;
    CReader& reader = carried.letterdisplayengine;
    reader.readeropen = 1;
    if (scene.atmosphere.fog.enabled)
        glDisable(GL_FOG);
    platform::showcursor(true);
    reader.readerstate = -1;
    reader.readeropentick = tick;
    return true;
}
