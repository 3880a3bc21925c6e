#include "shell/hud.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "base/bytes.h"
#include "gui/guiengine.h"
#include "gui/letterreader.h"
#include "platform/platform.h"
#include "player/itemkinds.h"
#include "player/movehints.h"
#include "player/pickups.h"
#include "player/playercontrol.h"
#include "render/alphapass.h"
#include "render/skybox.h"
#include "scene/scene.h"
#include "shell/fontengine.h"
#include "shell/ogl.h"

namespace {

const char* const finishedlevelsfile = "ldata.lbn";
constexpr std::size_t recordbytes = 256;

constexpr float solidalpha = 0.8f;
// Faint enough to tell from an item in reach at a glance.
constexpr float nearbyalpha = 0.35f;
constexpr float deathfadestep = 0.01f;
constexpr float finishfadestep = 0.05f;
constexpr float fadelimit = 0.7f;

// The overlay's units: screen size and four whole-pixel lengths taken from it.
struct Layout {
    float W;
    float H;
    float margin;
    float icon;
    float base;
    float gap;
};

float wholepixels(float length) { return static_cast<float>(static_cast<int>(length)); }

Layout layoutof(float W, float H)
{
    return {W, H, wholepixels(0.0125f * W), wholepixels(0.0625f * W), wholepixels(0.04166f * H),
            wholepixels(0.03333f * H)};
}

Layout screenlayout() { return layoutof(fscreenwidth, fscreenheight); }

// The whole part of a gauge value for its label; a value no int holds reads 0.
int wholenumber(float v)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return static_cast<int>(v);
}

// Strength of a timed element: 1 for its first `solid` ms, then falling to 0 at `display`.
float fadestrength(std::uint32_t display, std::uint32_t solid, std::uint32_t elapsed)
{
    return std::min(static_cast<float>(display - elapsed) / static_cast<float>(display - solid), 1.0f);
}

// Right top, left top, left bottom, right bottom, with the texture upright.
void quad(float left, float bottom, float right, float top)
{
    glBegin(GL_QUADS);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glEnd();
}

void iconquad(std::uint32_t texid, float alpha, float left, float bottom, float right, float top)
{
    glBindTexture(GL_TEXTURE_2D, texid);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    quad(left, bottom, right, top);
}

void plainquad(const CVector4f& colour, float left, float bottom, float right, float top)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    quad(left, bottom, right, top);
    glEnable(GL_TEXTURE_2D);
}

// Untextured words in their own matrix at a point of its baseline. Left out of a pass whose alpha
// test lets none of it through: the render pass runs the overlay twice a frame. `facesonly`
// draws the glyphs' fronts alone, all that shows of them in the overlay's view along -z.
void text(float x, float y, float z, float scale, const CVector4f& colour, bool centre, const char* words,
          bool facesonly)
{
    if (!passcanshow({colour.w, colour.w}))
        return;
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(scale, scale, scale);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glDisable(GL_TEXTURE_2D);
    if (facesonly)
        fontengine.printfaces(centre, words);
    else
        fontengine.print(centre, "%s", words);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

const CVector4f black{0.0f, 0.0f, 0.0f, 1.0f};
const CVector4f bannerblue{0.0f, 0.0f, 0.8f, 1.0f};

constexpr float hudtextscale = 1.2f;

// The overlay's own counts: black words, nothing under them.
template <class... Args>
void hudtext(float x, float y, bool centre, const char* format, Args... args)
{
    char words[CFontEngine::textcapacity] = {};
    if (std::snprintf(words, sizeof words, format, args...) < 0)
        words[0] = '\0';
    text(x, y, 0.0f, hudtextscale, black, centre, words, true);
}

// Light enough under black words over dark brick and wood, and opaque enough for the opaque
// pass, which draws the words right after it: the translucent pass would lay it over them.
const CVector4f backing{1.0f, 1.0f, 0.9f, 0.6f};
// The backing's margin round the words' ink, in pixels: narrower above and below, where the
// item icon the reach hint stands under begins a pixel or two over its ink.
constexpr float backingside = 2.0f;
constexpr float backingrise = 1.0f;

// One line of the hints' words: black on a light backing that spans their ink, one quad and one
// draw of the words.
void hintline(float x, float y, bool centre, const char* words)
{
    const CFontEngine::CTextExtent ink = fontengine.textextent(words);
    // Without the font's lists no words are drawn, whatever measures it kept.
    if (fontengine.listbase != 0 && ink.right > ink.left) {
        const float s = hudtextscale;
        const float shift = centre ? -0.5f * ink.width : 0.0f;
        plainquad(backing, x + s * (shift + ink.left) - backingside, y + s * ink.bottom - backingrise,
                  x + s * (shift + ink.right) + backingside, y + s * ink.top + backingrise);
    }
    text(x, y, 0.0f, hudtextscale, black, centre, words, true);
}

// The hints' words, which a player reads wherever he stands, over dark brick and wood as over
// the sky; words too wide for the screen from `x` go on in lines under it, `step` apart. The
// baseline of the line under the last one drawn.
float hinttext(float x, float y, bool centre, const std::string& words, float step)
{
    if (!passcanshow({std::min(backing.w, black.w), std::max(backing.w, black.w)}))
        return y - step;
    const Layout l = screenlayout();
    const float room = (centre ? 2.0f : 1.0f) * (l.W - l.margin - x);
    std::string_view rest = words;
    char line[CFontEngine::textcapacity];
    do {
        const std::size_t length = std::min(hintlinelength(rest, room), sizeof line - 1);
        rest.copy(line, length);
        line[length] = '\0';
        hintline(x, y, centre, line);
        y -= step;
        rest.remove_prefix(std::min(rest.size(), length + 1));
    } while (!rest.empty());
    return y;
}

// HUD texture of a template, 0 when the level has no such template.
template <class T>
std::uint32_t hudtexture(const std::vector<T>& templates, std::int64_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= templates.size())
        return 0;
    return templates[static_cast<std::size_t>(index)].hudtexid;
}

void gauges(CAnimModelAccess& carried, const Layout& l)
{
    // A fall can take health below zero; the hero's record keeps 0 from then on.
    if (!(carried.health >= 0.0f))
        carried.health = 0.0f;
    const float health = carried.health;
    const float stamina = carried.stamina;
    const float left = 0.0125f * l.W;
    plainquad({0.0f, 0.0f, (health + 50.0f) * 0.01f, 0.8f}, left, 0.96666f * l.H, (health + 10.0f) * 0.00125f * l.W,
              0.98333f * l.H);
    plainquad({0.0f, (stamina + 50.0f) * 0.01f, 0.0f, 0.8f}, left, 0.93333f * l.H, (stamina + 10.0f) * 0.00125f * l.W,
              0.95f * l.H);
    hudtext(0.15f * l.W, 0.96666f * l.H, false, "%d%%", wholenumber(health));
    hudtext(0.15f * l.W, 0.93333f * l.H, false, "%d%%", wholenumber(stamina));
}

// Notices stand in a row from the left; an expired one leaves and the rest move up.
void notices(std::vector<CScene::CItemPicked>& picked, std::uint32_t tick, const Layout& l)
{
    const float bottom = l.base + l.gap + l.icon;
    std::size_t i = 0;
    while (i < picked.size()) {
        const CScene::CItemPicked& n = picked[i];
        const std::uint32_t elapsed = tick - n.starttime;
        if (elapsed > n.displaytime) {
            picked.erase(picked.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float left = l.margin + static_cast<float>(i) * (l.icon + l.margin);
        iconquad(n.icon_texid, fadestrength(n.displaytime, n.solidtime, elapsed) - 0.2f, left, bottom,
                 left + l.icon, bottom + l.icon);
        hudtext(left + l.icon * 0.5f, bottom - 0.025f * l.H, true, "%d", n.count);
        ++i;
    }
}

// The HUD icon of an item's template.
std::uint32_t itemicon(const CScene& scene, const ItemInReach& item)
{
    switch (item.kind) {
    case itemkind_weapon:
        return hudtexture(scene.worldweapons, item.templateindex);
    case itemkind_backpack:
        return hudtexture(scene.worldbackpacks_vec, item.templateindex);
    case itemkind_ammunitionpack:
        return hudtexture(scene.worldammunitionpacks_vec, item.templateindex);
    case itemkind_smallhealthpack:
        return hudtexture(scene.worldsmallhealthpacks_vec, item.templateindex);
    case itemkind_letter:
        return hudtexture(scene.worldlettersprops_vec, item.templateindex);
    default:
        return hudtexture(scene.worldvaluables_vec, item.templateindex);
    }
}

// The hint's square in the overlay's units, origin bottom left: in the notices' row, right of
// the hero, who stands in the middle of the view.
struct HintSquare {
    float left, bottom, side;
};
HintSquare hintsquare(const Layout& l)
{
    return {wholepixels(0.65f * l.W) - 0.5f * l.icon, l.base + l.gap + l.icon, l.icon};
}

// The frame's item and move hints as the update step left them.
void reachhint(const CScene& scene, const Layout& l)
{
    const CMoveHints& hints = scene.movehints;
    const HintSquare q = hintsquare(l);
    float y = q.bottom - 0.025f * l.H;
    if (hints.hasitem) {
        iconquad(itemicon(scene, hints.item), hints.itemnear ? nearbyalpha : solidalpha, q.left, q.bottom,
                 q.left + q.side, q.bottom + q.side);
        y = hinttext(q.left + 0.5f * q.side, y, true, hints.reach, 0.9f * l.gap);
    }
    // Under an item's hint when one stands there: hanging beside an item, "keep D held" matters
    // more than which way the item lies.
    if (!hints.move.empty())
        hinttext(q.left + 0.5f * q.side, y, true, hints.move, 0.9f * l.gap);
}

// The valuables still lying in the level, under the gauges: collecting them all finishes it.
void valuablesleft(const CScene& scene, const Layout& l)
{
    const std::vector<CScene::CWorldAccess::CValuable>& lying = scene.worldaccess.valuables_vec;
    if (lying.empty())
        return;
    const float left = l.margin;
    const float bottom = 0.88333f * l.H;
    iconquad(hudtexture(scene.worldvaluables_vec, lying.front().propertyindex), solidalpha, left, bottom,
             left + l.gap, bottom + l.gap);
    hinttext(left + l.gap + l.margin, bottom + 0.1f * l.gap, false, scene.movehints.valuables, 0.9f * l.gap);
    // The other items under it, for a player who would take everything.
    const std::string& items = scene.movehints.items;
    if (!items.empty())
        hinttext(left + l.gap + l.margin, bottom - 0.9f * l.gap, false, items, 0.9f * l.gap);
}

// The current weapon while it is drawn, or null.
const CAnimModelAccess::CWeapon* drawnweapon(const CAnimModelAccess& carried)
{
    const std::int32_t index = carried.curweapon_index;
    if (index < 0 || static_cast<std::size_t>(index) >= carried.weapons_vec.size())
        return nullptr;
    return &carried.weapons_vec[static_cast<std::size_t>(index)];
}

void weaponpanel(const CScene& scene, const CAnimModelAccess::CWeapon& weapon, const Layout& l)
{
    const float bottom = 0.9f * l.H;
    const float top = 0.98333f * l.H;
    const float texty = 0.86666f * l.H;
    iconquad(hudtexture(scene.worldweapons, weapon.template_index), solidalpha, 0.925f * l.W, bottom, 0.9875f * l.W,
             top);
    hudtext(0.95625f * l.W, texty, true, "%d", weapon.ammunition);

    const auto& packs = scene.worldammunitionpacks_vec;
    const auto feeds = std::find_if(packs.begin(), packs.end(), [&](const CAmmunitionPackProperties& p) {
        return p.weapontype == weapon.weapontype;
    });
    iconquad(feeds == packs.end() ? 0u : feeds->hudtexid, solidalpha, 0.85f * l.W, bottom, 0.9125f * l.W, top);
    std::int32_t rounds = 0;
    for (const auto& pack : weapon.ammunitionpacks_vec)
        rounds += pack.ammunition;
    hudtext(0.88125f * l.W, texty, true, "%d (%d)", static_cast<int>(weapon.ammunitionpacks_vec.size()), rounds);
}

void hideselection(COGL::CSelectionStuff& sel)
{
    sel.shown = 0;
    sel.kind = 0;
    sel.shownsince = 0;
}

// RETURN on small health packs: one pack restores what the level's first pack template
// gives. Without that template there is nothing to restore, so the pack is kept.
void usehealthpack(COGL& app, std::uint32_t tick)
{
    CScene& scene = app.gameworld;
    CAnimModelAccess& carried = scene.hero.animmodelaccess;
    if (carried.smallhealthpacks.count == 0 || !(carried.health >= 1.0f && carried.health < 99.0f) ||
        scene.worldsmallhealthpacks_vec.empty())
        return;
    carried.health += scene.worldsmallhealthpacks_vec.front().healthrestored;
    --carried.smallhealthpacks.count;
    hideselection(app.selectionstuff);
    if (scene.hudflash.requested == 0) {
        scene.hudflash.requested = 1;
        scene.hudflash.onstart = tick;
        scene.hudflash.texindex = 0;
    }
}

// Steps the HOME/RETURN selection; the alpha to draw it with, none when it is hidden.
std::optional<float> stepselection(COGL& app, std::uint32_t tick)
{
    COGL::CSelectionStuff& sel = app.selectionstuff;
    CScene& scene = app.gameworld;
    const CAnimModelAccess& carried = scene.hero.animmodelaccess;
    const bool packs = carried.smallhealthpacks.count > 0;
    const bool letters = !carried.letters_vec.empty();
    const bool expired = tick - sel.shownsince > sel.displaytime;

    if (platform::keydown(platform::key_home) && tick - lasthomepress > homerepeatms) {
        lasthomepress = tick;
        if (sel.shown) {
            if (expired) {
                hideselection(sel);
                return std::nullopt;
            }
            if (sel.kind == 0 && letters)
                sel.kind = 1;
            else if (sel.kind == 1 && packs)
                sel.kind = 0;
        } else {
            if (!packs && !letters)
                return std::nullopt;
            sel.kind = packs ? 0 : 1;
            sel.shown = 1;
        }
        sel.shownsince = tick;
        return solidalpha;
    }

    if (!sel.shown)
        return std::nullopt;
    if (expired) {
        hideselection(sel);
        return std::nullopt;
    }
    // Taken before a used pack hides the selection: it still shows in this frame.
    const float alpha =
        fadestrength(sel.displaytime, static_cast<std::uint32_t>(sel.solidtime), tick - sel.shownsince) - 0.2f;
    if (platform::keydown(platform::key_return)) {
        if (sel.kind == 0)
            usehealthpack(app, tick);
        else if (sel.kind == 1)
            openletterreader(scene, 0, tick);
    }
    return alpha;
}

void drawselection(const COGL& app, float alpha, const Layout& l)
{
    const CScene& scene = app.gameworld;
    const CAnimModelAccess& carried = scene.hero.animmodelaccess;
    const bool letters = app.selectionstuff.kind == 1;
    const int count = letters ? static_cast<int>(carried.letters_vec.size())
                              : static_cast<int>(carried.smallhealthpacks.count);
    hudtext(l.margin + l.icon * 0.5f, l.base - 0.025f * l.H, true, "%d", count);
    const std::uint32_t texid = letters ? hudtexture(scene.worldlettersprops_vec, 0)
                                        : hudtexture(scene.worldsmallhealthpacks_vec, 0);
    iconquad(texid, alpha, l.margin, l.base, l.margin + l.icon, l.base + l.icon);
}

// One step of a fade towards its limit, at most once per fadestepms.
void stepfade(COGL& app, std::uint32_t tick, float step)
{
    if (tick - app.fadesteptime > fadestepms && app.fadecolor.w < fadelimit) {
        app.fadecolor.w += step;
        app.fadesteptime = tick;
    }
}

void fullscreenfade(const COGL& app, const Layout& l) { plainquad(app.fadecolor, 0.0f, 0.0f, l.W, l.H); }

void levelcompletion(COGL& app, std::uint32_t tick, const std::string& runninglevel, const Layout& l)
{
    if (app.levelfinishedtime == 0) {
        recordlevelcompletion(app.guiengine, runninglevel);
        app.levelfinishedtime = tick;
        app.fadesteptime = tick;
    }
    stepfade(app, tick, finishfadestep);
    fullscreenfade(app, l);
    text(0.5f * l.W, 0.5f * l.H, 1.0f, 3.0f, bannerblue, true, "Level Finished", false);
    if (tick - app.levelfinishedtime > levelfinishedmenums && !app.gameworld.menurequest)
        app.gameworld.menurequest = 1;
}

} // namespace

std::size_t hintlinelength(std::string_view words, float room)
{
    char measured[CFontEngine::textcapacity];
    const auto width = [&](std::size_t length) {
        length = std::min(length, sizeof measured - 1);
        words.copy(measured, length);
        measured[length] = '\0';
        return hudtextscale * fontengine.textextent(measured).width;
    };
    if (width(words.size()) <= room)
        return words.size();
    std::size_t fits = 0;
    for (std::size_t comma = words.find(", "); comma != std::string_view::npos; comma = words.find(", ", comma + 1)) {
        if (fits != 0 && width(comma + 1) > room)
            break;
        fits = comma + 1;
    }
    return fits != 0 ? fits : words.size();
}

HudRect reachhintrect(int width, int height)
{
    const float H = static_cast<float>(height);
    const HintSquare q = hintsquare(layoutof(static_cast<float>(width), H));
    return {static_cast<int>(q.left), static_cast<int>(H - q.bottom - q.side), static_cast<int>(q.left + q.side),
            static_cast<int>(H - q.bottom)};
}

bool levelrecorded(const std::string& levelname)
{
    std::vector<std::uint8_t> file;
    if (!readwholefile(finishedlevelsfile, file))
        return false;
    const std::string key = levelname.substr(0, recordbytes);
    ByteReader reader(file);
    while (reader.remaining() > 0) {
        // A short last record reads as if padded with zeros.
        std::string recorded;
        reader.name(recorded, std::min(recordbytes, reader.remaining()));
        if (recorded == key)
            return true;
    }
    return false;
}

void recordlevelcompletion(CGuiEngine& gui, const std::string& levelname)
{
    if (levelname.empty() || levelrecorded(levelname))
        return;
    gui.recordfinishedlevel(levelname);
}

void renderhud(COGL& app, std::uint32_t tick, const std::string& runninglevel)
{
    const Layout l = screenlayout();
    CScene& scene = app.gameworld;
    CAnimModelAccess& carried = scene.hero.animmodelaccess;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Over everything, in the order drawn: at the scene's mid depth a wall within twice the
    // near plane of the eye hid the gauges, and the translucent pass after this one would
    // draw over them. At depth 0 nothing later in the frame passes in front.
    glDepthFunc(GL_ALWAYS);
    glDepthRange(0.0, 0.0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, l.W, 0.0, l.H, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    gauges(carried, l);
    valuablesleft(scene, l);
    notices(scene.itemspicked_vec, tick, l);
    reachhint(scene, l);

    const CAnimModelAccess::CWeapon* weapon = drawnweapon(carried);
    if (weapon && weapon->state != -1)
        weaponpanel(scene, *weapon, l);

    if (const std::optional<float> alpha = stepselection(app, tick))
        drawselection(app, *alpha, l);

    if (weapon && weapon->state == 4 && weapon->mouseaim)
        iconquad(scene.crosshair_texid, solidalpha, 0.475f * l.W, 0.46666f * l.H, 0.525f * l.W, 0.53333f * l.H);

    if (scene.hero.flags[CAnimModel::flag_isdead]) {
        stepfade(app, tick, deathfadestep);
        fullscreenfade(app, l);
        if (app.fadecolor.w >= fadelimit)
            scene.menurequest = 1;
    }

    if (scene.worldaccess.valuables_vec.empty())
        levelcompletion(app, tick, runninglevel, l);

    drawhudflash(scene.hudflash, tick);

    glDisable(GL_BLEND);
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
