#include "shell/hud.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "anim/animotions.h"
#include "base/bytes.h"
#include "geometry/box.h"
#include "geometry/triangle.h"
#include "gui/guiengine.h"
#include "gui/letterreader.h"
#include "platform/platform.h"
#include "player/itemkinds.h"
#include "player/ledgegeometry.h"
#include "player/locomotionfamilies.h"
#include "player/pickups.h"
#include "player/playercontrol.h"
#include "player/usekey.h"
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
// An item this far above his pelvis lies "up high"; this far below his feet (two steps),
// "below".
constexpr float wayupordown = 100.0f;
constexpr float belowhisfeet = 30.0f;
// The world's units in a metre, for distances the HUD names.
constexpr float unitspermetre = 100.0f;
// The climb hint: a climbable wall within this reach before him on the ground plan, rising
// at least this far above his pelvis.
constexpr float climbhintreach = 60.0f;
constexpr float climbhintrise = 100.0f;
constexpr float climbhintendmargin = 8.0f;
// The hang hint: a ledge this far above his feet, within the same reach: above his head, below
// the highest rim a hang jump from the ground takes.
constexpr float hanghintlowest = 210.0f;
constexpr float hanghinthighest = 310.0f;
// The face under a rim D catches: met this far below the rim, within this far of its line.
constexpr float hangfaceunder = 30.0f;
constexpr float hangfaceflush = 10.0f;
// The room the hang hint asks for over the rim, and the height of his head above his feet.
constexpr float hanghintclear = 150.0f;
// Where the room on a top is looked for: this far in from the rim, this far either side.
constexpr float roominward = 30.0f;
constexpr float roomhalfwidth = 35.0f;
// The jump hint: a rim this far above his feet. A front jump clears a rise of up to 40 from 35
// back (his pelvis from the rim), and needs a unit farther back for each unit of rise above
// that; the hint asks 10 more. Past the reach it is left to him to walk up: a kerb 80 deep
// before a rise of 85 stops him some 130 back, whence the jump lands well on the top.
constexpr float jumphintlowest = 25.0f;
constexpr float jumphinthighest = 90.0f;
constexpr float jumphintleast = 45.0f;
constexpr float jumphintleastrise = 40.0f;
constexpr float jumphintreach = 150.0f;
// Half his width, which must come down on the top, and how square to its rim he must face
// (30 degrees).
constexpr float jumphintbodyhalf = 25.0f;
// A front jump comes down this far on from where it starts, less this much a unit of rise.
constexpr float jumphintflight = 280.0f;
constexpr float jumphintflightperrise = 0.8f;
constexpr float jumphintsquare = 0.866f;
// Where the jump comes down, a floor no deeper than this under the top it leaves takes him.
constexpr float jumplandingdrop = 20.0f;
// Farther round from a face than this (60 degrees), he is not taken to be facing it.
constexpr float jumphintaskew = 0.5f;
// Turned less than this from square (the sine of 15 degrees), he is not asked to turn.
constexpr float squaretolerance = 0.26f;
// A top too high for the jump and too low for D is told of only this near its face.
constexpr float toohighreach = 60.0f;
// How high over his feet the probe for a face too high first looks, and its steps upwards.
constexpr float toohighknee = 30.0f;
constexpr float toohighprobe = 15.0f;
constexpr const char* toohighwords = "too high to jump onto";
// Where a face too high stops him, a rim for D is looked for this near the face: taken to
// stand this far before his middle (a walk stops some 17 to 25 off a face).
constexpr float hangrimnear = 50.0f;
constexpr float hangrimface = 30.0f;
// A face this high (a walk climbs a step of 15) within this reach of his middle stops a walk.
constexpr float blockedrise = 20.0f;
constexpr float blockedreach = 25.0f;
// A shut door is named when his middle stands this near its middle's plane.
constexpr float doorhintreach = 60.0f;
// How far a short tap of a step, aside or back, carries him.
constexpr float shortsteplength = 26.0f;
// The edge hint looks this far ahead of his middle for a floor no lower than this below his feet.
constexpr float edgehintahead = 40.0f;
constexpr float edgehintdrop = 20.0f;
// A jump down a drop deeper than this takes health: the fall is counted from the jump's top.
constexpr float edgehinthurts = 100.0f;
// The jump comes down this far on from his middle (farther the deeper it falls): over a step
// that is where the fall ends, not under the edge.
constexpr float edgehintlandnear = 300.0f;
constexpr float edgehintlandfar = 360.0f;
// An item a step or two away is hinted at only if the way to it this high over it is clear.
constexpr float itemhintsight = 15.0f;
// How far to his side an item may lie for a walk straight on or back to bring it in reach.
constexpr float itemhintline = 30.0f;
// How far before or behind him an item may lie for a step aside to bring it in reach (he takes
// one some 20 before or behind his middle).
constexpr float itemhintbeside = 15.0f;
// The hang-down hint: a rim of the top he stands on between these distances from him (nearer,
// the crawl back does not set off), and a drop beyond it deep enough for a hanging body,
// looked for this far out from the rim.
constexpr float hangdownleast = 30.0f;
constexpr float hangdownreach = 70.0f;
constexpr float hangdowndrop = 200.0f;
constexpr float hangdownout = 25.0f;
// How square his back must be to the rim for the crawl straight back to meet it (45 degrees).
constexpr float hangdownsquare = 0.7f;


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

// Untextured text in its own matrix at a point of its baseline. Left out of a pass whose alpha
// test lets none of it through: the render pass runs the overlay twice a frame.
template <class... Args>
void text(float x, float y, float z, float scale, const CVector4f& colour, bool centre, const char* format,
          Args... args)
{
    if (!passcanshow({colour.w, colour.w}))
        return;
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(scale, scale, scale);
    glColor4f(colour.x, colour.y, colour.z, colour.w);
    glDisable(GL_TEXTURE_2D);
    fontengine.print(centre, format, args...);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

const CVector4f black{0.0f, 0.0f, 0.0f, 1.0f};
const CVector4f bannerblue{0.0f, 0.0f, 0.8f, 1.0f};

// Light enough under black words over dark brick and wood, and opaque enough for the opaque
// pass, which draws the words right after it: the translucent pass would lay it over them.
const CVector4f backing{1.0f, 1.0f, 0.9f, 0.6f};
constexpr float hudtextscale = 1.2f;
// The backing's margin round the words' ink, in pixels: narrower above and below, where the
// icon a count stands under begins a pixel or two over its ink.
constexpr float backingside = 2.0f;
constexpr float backingrise = 1.0f;

// Black words on a light backing that spans their ink, so that they read over dark brick and
// wood as well as over the sky: one quad and one draw of the words.
template <class... Args>
void hudtext(float x, float y, bool centre, const char* format, Args... args)
{
    if (!passcanshow({std::min(backing.w, black.w), std::max(backing.w, black.w)}))
        return;
    char words[CFontEngine::textcapacity] = {};
    if (std::snprintf(words, sizeof words, format, args...) < 0)
        words[0] = '\0';
    const CFontEngine::CTextExtent ink = fontengine.textextent(words);
    // Without the font's lists no words are drawn, whatever measures it kept.
    if (fontengine.listbase != 0 && ink.right > ink.left) {
        const float s = hudtextscale;
        const float shift = centre ? -0.5f * ink.width : 0.0f;
        plainquad(backing, x + s * (shift + ink.left) - backingside, y + s * ink.bottom - backingrise,
                  x + s * (shift + ink.right) + backingside, y + s * ink.top + backingrise);
    }
    text(x, y, 0.0f, hudtextscale, black, centre, "%s", words);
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
        // "+": each bar reads as what it added, not as a total stuck at one bar's worth.
        hudtext(left + l.icon * 0.5f, bottom - 0.025f * l.H, true, "+%d", n.count);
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

// The height of his feet: the lowest corner of his box.
float feetof(const CAnimModel& hero)
{
    float feet = hero.mainbox.corners[0].y;
    for (const CVector3f& c : hero.mainbox.corners)
        feet = std::min(feet, c.y);
    return feet;
}

// His facing on the ground plan, and his left.
CVector3f flatforward(const CAnimModel& hero)
{
    return unit(CVector3f{hero.mainbox.axes[2].x, 0.0f, hero.mainbox.axes[2].z});
}
CVector3f flatleft(const CAnimModel& hero)
{
    return unit(CVector3f{hero.mainbox.axes[0].x, 0.0f, hero.mainbox.axes[0].z});
}

// How far `item` lies to his left and ahead of his middle on the ground plan.
std::pair<float, float> leftandahead(const CAnimModel& hero, const CVector3f& item)
{
    const CVector3f to = item - hero.position;
    return {dot(to, flatleft(hero)), dot(to, flatforward(hero))};
}

// Which way from him an item lies, by his body's axes: across to his left, and forward.
const char* sideof(const CAnimModel& hero, const CVector3f& item)
{
    const auto [left, ahead] = leftandahead(hero, item);
    if (std::fabs(ahead) >= std::fabs(left))
        return ahead >= 0.0f ? "ahead" : "behind";
    return left >= 0.0f ? "left" : "right";
}

// The words under an item's faint icon: the step that brings it in reach. He takes an item
// within some 25 ahead of his middle and 35 to his side, and a walk past one a stride to his
// side never reaches it, so off his line he is sent sideways; on it, to walk or back onto it
// with the use key held, which takes it the moment it comes in reach, however far he goes on.
// Only a tap is a short step: a hold of half a second or more carries him a stride past it.
// Right beside him, a step aside with the use key held takes it as the step reaches it: each
// step and then a press was a second look at the screen for every item.
const char* stepto(const CAnimModel& hero, const CVector3f& item)
{
    const auto [left, ahead] = leftandahead(hero, item);
    if (std::fabs(left) > itemhintline) {
        if (std::fabs(ahead) <= itemhintbeside)
            return left > 0.0f ? "left: tap Shift+Left with Ctrl held" : "right: tap Shift+Right with Ctrl held";
        return left > 0.0f ? "left: tap Shift+Left to step to it" : "right: tap Shift+Right to step to it";
    }
    return ahead >= 0.0f ? "ahead: walk on with Ctrl held" : "behind: back onto it with Ctrl held";
}

bool wayblocked(const std::vector<CModelEx>& models, const CVector3f& a, const CVector3f& b);

// Where the items other than valuables lie that a press would take: a spare he cannot carry
// is no item left to find.
std::vector<CVector3f> otheritemslying(const CScene& scene)
{
    std::vector<CVector3f> spots;
    for (std::int32_t kind = itemkind_weapon; kind < itemkind_valuable; ++kind) {
        CVector3f at;
        std::int32_t templateindex = 0;
        for (std::int32_t i = 0; placementof(scene, kind, i, at, templateindex); ++i)
            if (itemwouldbetaken(scene, kind, i))
                spots.push_back(at);
    }
    return spots;
}

// Whether taking this valuable ends the level with other items still lying: a player out to
// take everything took the last gold bar first and the level ended under him.
bool lastvaluablebeforeitems(const CScene& scene)
{
    return scene.worldaccess.valuables_vec.size() == 1 && !otheritemslying(scene).empty();
}

// The item the hint shows, the label under it and how solid it is drawn.
struct Hint {
    ItemInReach item;
    const char* label;
    float alpha;
};

// The item the use key would take now, over "Ctrl": from behind and above him a player cannot
// judge whether an item at his feet is within his reach. Short of that, the nearest item a step
// or two away, faint, over the step that brings it in reach.
std::optional<Hint> hintof(const CScene& scene)
{
    if (scene.hero.flags[CAnimModel::flag_isdead])
        return std::nullopt;
    // Bending down for the item he pressed the use key for: the press worked, though the item is
    // not his for another second. The step words shown meanwhile sent players walking off it.
    if (scene.hero.legsmotion == ST_SQUOTING_TOPICK) {
        const CScene::CSt_Squoting_ToPick_Keeper& keeper = scene.squotingtopick;
        ItemInReach item{keeper.kind, keeper.placementindex, -1, keeper.templateindex, {}};
        if (keeper.kind != -1 && placementof(scene, item.kind, item.placement, item.position, item.templateindex))
            return Hint{item, "taking it", solidalpha};
        return std::nullopt;
    }
    if (const std::optional<ItemInReach> item = itemtotake(scene, scene.hero)) {
        if (item->kind == itemkind_valuable && lastvaluablebeforeitems(scene))
            return Hint{*item, "Ctrl: the last one, it ends the level", solidalpha};
        return Hint{*item, "Ctrl", solidalpha};
    }
    // Not one behind a wall: the steps it names would walk him into the wall.
    if (const std::optional<ItemInReach> near = itemnearby(scene, scene.hero)) {
        const CVector3f item = near->position + CVector3f{0.0f, itemhintsight, 0.0f};
        if (!wayblocked(scene.models_vec, {scene.hero.position.x, item.y, scene.hero.position.z}, item))
            return Hint{*near, stepto(scene.hero, near->position), nearbyalpha};
    }
    return std::nullopt;
}

void reachhint(const CScene& scene, const Layout& l)
{
    const std::optional<Hint> hint = hintof(scene);
    const HintSquare q = hintsquare(l);
    float y = q.bottom - 0.025f * l.H;
    if (hint) {
        iconquad(itemicon(scene, hint->item), hint->alpha, q.left, q.bottom, q.left + q.side, q.bottom + q.side);
        hudtext(q.left + 0.5f * q.side, y, true, "%s", hint->label);
        y -= 0.9f * l.gap;
    }
    // Under an item's hint when one stands there: hanging beside an item, "keep D held" matters
    // more than which way the item lies.
    const std::string move = movehintlabel(scene);
    if (!move.empty())
        hudtext(q.left + 0.5f * q.side, y, true, "%s", move.c_str());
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
    hudtext(left + l.gap + l.margin, bottom + 0.1f * l.gap, false, "%s", valuablesleftlabel(scene).c_str());
    // The other items under it, for a player who would take everything.
    const std::string items = itemsleftlabel(scene);
    if (!items.empty())
        hudtext(left + l.gap + l.margin, bottom - 0.9f * l.gap, false, "%s", items.c_str());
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
    text(0.5f * l.W, 0.5f * l.H, 1.0f, 3.0f, bannerblue, true, "%s", "Level Finished");
    if (tick - app.levelfinishedtime > levelfinishedmenums && !app.gameworld.menurequest)
        app.gameworld.menurequest = 1;
}

} // namespace

HudRect reachhintrect(int width, int height)
{
    const float H = static_cast<float>(height);
    const HintSquare q = hintsquare(layoutof(static_cast<float>(width), H));
    return {static_cast<int>(q.left), static_cast<int>(H - q.bottom - q.side), static_cast<int>(q.left + q.side),
            static_cast<int>(H - q.bottom)};
}

namespace {

// " (nearest: <way>[, up high | , below])" for the nearest of `spots`, by his own axes; empty
// when he is dead or has no axes yet. Nearest in a straight line, not on the ground plan: in the
// shed, the health pack on its roof right over him was nearer than the gun at his feet.
std::string nearestway(const CAnimModel& hero, const std::vector<CVector3f>& spots)
{
    if (spots.empty() || hero.flags[CAnimModel::flag_isdead] || lengthsq(hero.mainbox.axes[2]) <= 0.0f ||
        lengthsq(hero.mainbox.axes[0]) <= 0.0f)
        return "";
    const CVector3f nearest = *std::min_element(spots.begin(), spots.end(), [&](const auto& a, const auto& b) {
        return lengthsq(a - hero.position) < lengthsq(b - hero.position);
    });
    // Up on a roof or a tower, it is no use looking for it on the ground; standing on a crate,
    // one on the ground beside it is not on the crate. Below is counted from his feet: from
    // his pelvis, one on a kerb's foot read "below".
    const char* height = nearest.y - hero.position.y > wayupordown ? ", up high"
                         : nearest.y - feetof(hero) < -belowhisfeet ? ", below"
                                                                    : "";
    // The way alone sent players across the yard for one in the pocket they stood in: how far,
    // over the ground, in metres of his height (he stands some 190 tall).
    const long metres = std::max(1L, std::lround(std::sqrt(flatdistancesq(nearest, hero.position)) / unitspermetre));
    return std::string(" (nearest: ") + sideof(hero, nearest) + ", " + std::to_string(metres) + " m" + height + ")";
}

} // namespace

std::string valuablesleftlabel(const CScene& scene)
{
    const std::vector<CScene::CWorldAccess::CValuable>& lying = scene.worldaccess.valuables_vec;
    if (lying.empty())
        return "";
    // The yard is wide and walled into pockets: which way the nearest one lies tells a player
    // who has looked everywhere in view where to look next.
    std::vector<CVector3f> spots;
    for (const CScene::CWorldAccess::CValuable& v : lying)
        spots.push_back(v.position);
    const char* left = lastvaluablebeforeitems(scene) ? " left, it ends the level" : " left";
    return std::to_string(lying.size()) + left + nearestway(scene.hero, spots);
}

std::string itemsleftlabel(const CScene& scene)
{
    const std::vector<CVector3f> spots = otheritemslying(scene);
    if (spots.empty())
        return "";
    return "items: " + std::to_string(spots.size()) + " left" + nearestway(scene.hero, spots);
}

namespace {

// A door he used stopped short because he stands in its swing; the next use goes on once he
// has stepped out of it. Nothing else on screen says why it will not move.
bool doorheldbyhim(const CScene& scene)
{
    const CAnimModel& hero = scene.hero;
    return std::any_of(scene.scenedoors.begin(), scene.scenedoors.end(), [&](const CPhyscAnimModel_Door& door) {
        return door.heldbyhero() && door.inusereach(hero.position, hero.mainbox);
    });
}

// A shut door across his way within a stride before him, near enough for the use key: against
// the shed's shut door a player read only that he was blocked, and walked off round the shed.
bool shutdoorbefore(const CScene& scene)
{
    const CAnimModel& hero = scene.hero;
    const CVector3f forward = flatforward(hero), left = flatleft(hero);
    return std::any_of(scene.scenedoors.begin(), scene.scenedoors.end(), [&](const CPhyscAnimModel_Door& door) {
        const std::vector<CVector3f>& corners = door.modelex.model.verts_vec;
        if (door.angle > 0.0f || door.state == 1 || corners.empty() || !door.inusereach(hero.position, hero.mainbox))
            return false;
        // Across his way: its corners lie on both sides of his line ahead.
        CVector3f middle{0.0f, 0.0f, 0.0f}, along{0.0f, 0.0f, 0.0f};
        float mostleft = -std::numeric_limits<float>::max(), mostright = std::numeric_limits<float>::max();
        for (const CVector3f& v : corners) {
            middle = middle + v * (1.0f / static_cast<float>(corners.size()));
            mostleft = std::max(mostleft, dot(v - hero.position, left));
            mostright = std::min(mostright, dot(v - hero.position, left));
            const CVector3f span{v.x - corners[0].x, 0.0f, v.z - corners[0].z};
            if (lengthsq(span) > lengthsq(along))
                along = span;
        }
        if (mostleft < 0.0f || mostright > 0.0f || lengthsq(along) <= 0.0f)
            return false;
        // Near: his middle this close to the door's plane, the door's middle ahead of him.
        const CVector3f across = unit(CVector3f{-along.z, 0.0f, along.x});
        const CVector3f to = middle - hero.position;
        return dot(to, forward) > 0.0f && std::fabs(dot(to, across)) < doorhintreach;
    });
}

// The least and the greatest corner of the box aligned with the world's axes around `box`.
std::pair<CVector3f, CVector3f> boxextent(const CBox& box)
{
    CVector3f lo = box.corners[0], hi = lo;
    for (const CVector3f& c : box.corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return {lo, hi};
}

// How far off a wall or a rim D takes hold of it: the grab reaches from his box's back a
// little past its front (some 30 from his middle; it takes a rim a unit or so farther). A walk
// into the face stops him nearer; a stride off it he springs up and comes down empty-handed.
float catchreach(const CAnimModel& hero)
{
    return 0.5f * length(hero.mainbox.axes[2]) + length(hero.collsphere.semiaxes[2]);
}

// A climbable wall D would take hold of from where he stands. The grab probes ahead from the
// four corners of his box's back, a little past its front, and each probe must meet the wall:
// facing it askew, the far side's probes fall short and D only springs him up; `turn` says a
// turn would take it, and which way (above 0 to his left, below to his right). `away` is how
// far off the wall he stands.
bool climbablebefore(const CAnimModel& hero, const std::vector<CModelEx>& models, float& turn, float& away)
{
    const CVector3f forward = unit(hero.mainbox.axes[2]);
    turn = 0.0f;
    for (const CModelEx& object : models) {
        if (object.canclimb == 0)
            continue;
        const auto [lo, hi] = boxextent(object.modelbox);
        // A wall he can take hold of from the ground: it comes down past his middle and rises
        // above his head. An overhang is for a hang jump from under it.
        if (lo.y > hero.position.y || hi.y < hero.position.y + climbhintrise)
            continue;
        const CVector3f nearest{std::clamp(hero.position.x, lo.x, hi.x), hero.position.y,
                                std::clamp(hero.position.z, lo.z, hi.z)};
        const CVector3f to = nearest - hero.position;
        const float distance = length(to);
        if (distance > climbhintreach || dot(to, forward) < 0.5f * distance)
            continue;
        // Farther off than the grab reaches, the probes are those from where a walk would bring him.
        const CVector3f probe = hero.mainbox.axes[2] + hero.collsphere.semiaxes[2] +
                                forward * std::max(0.0f, distance - catchreach(hero));
        // The grab turns him square to the wall and probes from his box's sides, and both must
        // meet it: his whole width within the wall's span, a little in from its ends; nearer an
        // end, or off a corner, D only springs him up.
        const float side = 0.5f * length(hero.mainbox.axes[0]) + climbhintendmargin;
        const bool offx = nearest.x != hero.position.x, offz = nearest.z != hero.position.z;
        if (offx && offz)
            continue;
        if (offx && (hero.position.z < lo.z + side || hero.position.z > hi.z - side))
            continue;
        if (offz && (hero.position.x < lo.x + side || hero.position.x > hi.x - side))
            continue;
        // The probes are met on the ground plan: the wall stands from below his feet to above
        // his head, so each is taken at its middle height.
        const auto meets = [&](CVector3f from, const CVector3f& run) {
            from.y = object.modelbox.centre.y;
            return segmentmeetsbox(object.modelbox, from, from + run, 0.0f);
        };
        if (std::all_of(hero.mainbox.corners.begin(), hero.mainbox.corners.begin() + 4,
                        [&](const CVector3f& c) { return meets(c, probe); })) {
            away = distance;
            return true;
        }
        // Turned square to it where he stands, would the probes meet it? Farther off, they
        // fall short whichever way he faces.
        const CVector3f square = unit(to);
        const CVector3f across{-square.z, 0.0f, square.x};
        const float halfwidth = 0.5f * length(hero.mainbox.axes[0]);
        const CVector3f back = hero.position - square * (0.5f * length(hero.mainbox.axes[2]));
        const CVector3f reach = square * length(probe);
        if (turn != 0.0f || !meets(back + across * halfwidth, reach) || !meets(back - across * halfwidth, reach))
            continue;
        // Within a few degrees of square the probes fall short only at the edge of their reach,
        // and a step in takes hold: asked to turn there, a player saw the words swap sides with
        // every nudge of the mouse.
        const float off = dot(square, unit(hero.mainbox.axes[0]));
        if (std::fabs(off) < squaretolerance) {
            away = std::max(distance, catchreach(hero) + 1.0f);
            return true;
        }
        turn = off;
    }
    return false;
}

// Whether the way from `a` to `b` passes through a face of a world model.
bool wayblocked(const std::vector<CModelEx>& models, const CVector3f& a, const CVector3f& b)
{
    const CVector3f middle = (a + b) * 0.5f, half = (b - a) * 0.5f;
    const CVector3f lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const CVector3f hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    for (const CModelEx& object : models) {
        const auto [olo, ohi] = boxextent(object.modelbox);
        if (hi.x < olo.x || lo.x > ohi.x || hi.y < olo.y || lo.y > ohi.y || hi.z < olo.z || lo.z > ohi.z)
            continue;
        for (const CTriangle& tri : object.model.trifaces_vec) {
            CVector3f q;
            float t = 0.0f;
            if (segmenttriangle(tri, middle, half, q, t))
                return true;
        }
    }
    return false;
}

// The point of the rim a-b nearest him on the ground plan, at the rim's height.
CVector3f nearestonrim(const CVector3f& at, const CVector3f& a, const CVector3f& b)
{
    const CVector3f ab{b.x - a.x, 0.0f, b.z - a.z}, ah{at.x - a.x, 0.0f, at.z - a.z};
    const float len = lengthsq(ab);
    const float t = len > 0.0f ? std::clamp(dot(ah, ab) / len, 0.0f, 1.0f) : 0.0f;
    return a + (b - a) * t;
}

// Whether he has room to climb onto the top behind the rim a-b where he meets it at `p`: nothing
// over the top there up to a body's height, nor across his width (a higher face rising from
// the top beside him, a roof over it), where the pull-up would find no room and leave him hanging.
bool roomontop(const std::vector<CModelEx>& models, const CVector3f& from, const CVector3f& p, const CVector3f& a,
               const CVector3f& b)
{
    const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
    CVector3f inward{p.x - from.x, 0.0f, p.z - from.z};
    inward = lengthsq(inward) > 0.0f ? unit(inward) : CVector3f{-along.z, 0.0f, along.x};
    const CVector3f on = p + inward * roominward;
    if (wayblocked(models, on + CVector3f{0.0f, 5.0f, 0.0f}, on + CVector3f{0.0f, hanghintclear, 0.0f}))
        return false;
    for (const float up : {20.0f, 90.0f}) {
        const CVector3f mid = on + CVector3f{0.0f, up, 0.0f};
        if (wayblocked(models, mid - along * roomhalfwidth, mid + along * roomhalfwidth))
            return false;
    }
    return true;
}

// Whether `take` holds for a hangable edge of a world model between the heights `lowest` and
// `highest`, of a model that comes within `reach` of him on the ground plan.
bool anyrim(const CAnimModel& hero, const std::vector<CModelEx>& models, float lowest, float highest, float reach,
            const std::function<bool(const CVector3f&, const CVector3f&)>& take)
{
    for (const CModelEx& object : models) {
        // Whole models out of reach are passed over before their triangles are looked at.
        const auto [lo, hi] = boxextent(object.modelbox);
        if (hero.position.x < lo.x - reach || hero.position.x > hi.x + reach || hero.position.z < lo.z - reach ||
            hero.position.z > hi.z + reach || hi.y < lowest || lo.y > highest)
            continue;
        const CModel& mesh = object.model;
        for (const CTriangle& tri : mesh.trifaces_vec)
            for (const CTriangle::CNeighHangTri& edge : tri.neighhangtris_vec) {
                if (edge.vertindex0 >= mesh.verts_vec.size() || edge.vertindex1 >= mesh.verts_vec.size())
                    continue;
                const CVector3f& a = mesh.verts_vec[edge.vertindex0];
                const CVector3f& b = mesh.verts_vec[edge.vertindex1];
                if (std::min(a.y, b.y) >= lowest && std::max(a.y, b.y) <= highest && take(a, b))
                    return true;
            }
    }
    return false;
}

// A rim D would catch from where he stands: a hangable edge within a step before him, above
// his head and below the top of his reach, with room above it to climb onto and nothing over
// his head on the way up (under the shed's eaves every jump stops). The catch also wants his
// hands along the rim: facing it askew (into an inner corner, say) he catches nothing, and
// `turn` says a turn would take it, and which way (above 0 to his left, below to his right).
// `away` is how far off the nearest such rim he stands.
bool hangablebefore(const CAnimModel& hero, const std::vector<CModelEx>& models, float& turn, float& away)
{
    const CVector3f forward = unit(hero.mainbox.axes[2]);
    const float feet = feetof(hero);
    turn = 0.0f;
    const auto before = [&](const CVector3f& a, const CVector3f& b) {
        const CVector3f p = nearestonrim(hero.position, a, b);
        const CVector3f to{p.x - hero.position.x, 0.0f, p.z - hero.position.z};
        const float distance = length(to);
        if (distance > climbhintreach || dot(to, forward) < 0.5f * distance)
            return false;
        // The catch takes a ledge only with both hands over it: where two ledges meet in one
        // straight rim, a jump under the seam takes hold of neither.
        float d4 = 0.0f, d6 = 0.0f;
        if (!handsoverledge(hero.mainbox, a, b, d4, d6))
            return false;
        // A face must stand right under the rim: under eaves, set back from their rim, the jump
        // straight up meets the eaves or falls short of the rim.
        const CVector3f in = unit(to), under = p + CVector3f{0.0f, -hangfaceunder, 0.0f};
        if (!wayblocked(models, under - in * hangfaceflush, under + in * hangfaceflush))
            return false;
        const CVector3f head{hero.position.x, feet + hanghintclear, hero.position.z};
        if (!roomontop(models, hero.position, p, a, b) ||
            wayblocked(models, head, CVector3f{head.x, std::max(a.y, b.y) + 10.0f, head.z}))
            return false;
        if (std::fabs(ledgehandscos(hero.mainbox, a, b)) >= kLedgeParallel) {
            away = std::min(away, distance);
            return false;
        }
        if (turn == 0.0f)
            turn = dot(in, unit(hero.mainbox.axes[0]));
        return false;
    };
    away = std::numeric_limits<float>::max();
    anyrim(hero, models, feet + hanghintlowest, feet + hanghinthighest, climbhintreach, before);
    return away <= climbhintreach;
}

// The words that turn him square to a wall, ledge or face (`turn` above nought: towards his
// left) before the key that then takes it.
std::string squareup(float turn, const char* what, const char* then)
{
    return std::string(turn > 0.0f ? "turn left" : "turn right") + " till square to the " + what + ", " + then;
}

// Whether a top lies at `q`: a face within 2 above or below it.
bool topat(const std::vector<CModelEx>& models, const CVector3f& q)
{
    return wayblocked(models, q + CVector3f{0.0f, 2.0f, 0.0f}, q - CVector3f{0.0f, 2.0f, 0.0f});
}

// Whether `take` holds for the level rim from `a` to `b` that his line along `forward` from `at`
// (his feet at `feet`) crosses square enough, no farther than `reach`, with the top under his
// whole width there, room on it and nothing over his head; `take` is given how far ahead the
// line crosses it and the rise.
bool jumplandson(const CVector3f& at, float feet, const std::vector<CModelEx>& models, const CVector3f& forward,
                 const CVector3f& a, const CVector3f& b, float reach, const std::function<bool(float, float)>& take)
{
    if (std::fabs(a.y - b.y) > 1.0f)
        return false;
    const CVector3f ab{b.x - a.x, 0.0f, b.z - a.z};
    const float len = length(ab);
    if (len <= 2.0f * jumphintbodyhalf)
        return false;
    const CVector3f along = ab * (1.0f / len), across{-along.z, 0.0f, along.x};
    // Square enough to it that the jump crosses it, not along it.
    const float cosine = dot(forward, across);
    if (std::fabs(cosine) < jumphintsquare)
        return false;
    const CVector3f ah{at.x - a.x, 0.0f, at.z - a.z};
    // How far ahead his line crosses the rim's, and where along the rim.
    const float s = -dot(ah, across) / cosine;
    const float t = dot(ah + forward * s, along);
    if (s <= 0.0f || s > reach || t < 0.0f || t > len)
        return false;
    // His width must come down on the top: a long rim is cut into ledges at the top's
    // tiles, so the top is looked for either side of the crossing, not the ledge's span.
    const CVector3f crossing = a + along * t;
    // Where two tops of one height meet, the top goes on towards him: a seam, no rim.
    if (topat(models, crossing - forward * 5.0f))
        return false;
    // It comes down farther on along his line: crossing the rim askew he drifts along it
    // as far again, and near the top's end that carries him off its side.
    const float rise = a.y - feet;
    const float flight = std::max(0.0f, jumphintflight - jumphintflightperrise * rise - s);
    const float drift = rise <= jumphinthighest ? flight * dot(forward, along) : 0.0f;
    for (const float shift : {0.0f, drift})
        for (const float side : {-jumphintbodyhalf, jumphintbodyhalf}) {
            if (!topat(models, crossing + along * (side + shift) + forward * 5.0f))
                return false;
        }
    // Where it comes down, the top must still be under him, or a face beyond stop him on it:
    // off a top shallower than the flight, a player told to jump up flew over it and fell to
    // the ground beyond.
    if (rise <= jumphinthighest && flight > 0.0f) {
        const CVector3f up{0.0f, 5.0f, 0.0f}, landing = crossing + forward * flight;
        if (!wayblocked(models, crossing + forward * 5.0f + up, landing + up) &&
            !wayblocked(models, landing + up, landing - CVector3f{0.0f, jumplandingdrop, 0.0f}))
            return false;
    }
    const CVector3f head{at.x, feet + hanghintclear, at.z};
    return roomontop(models, at, crossing, a, b) &&
           !wayblocked(models, head, head + CVector3f{0.0f, jumphinthighest + 20.0f, 0.0f}) && take(s, rise);
}

// How far back from a rim `rise` above his feet a front jump must start.
float jumptakeoff(float rise)
{
    return jumphintleast + std::max(0.0f, rise - jumphintleastrise);
}

// The words for a jump that wants him `back` farther from the rim: taps back, each a short step,
// counted, as one tap moved him too little to tell that the words meant more.
std::string stepbackthenjump(float back)
{
    const int taps = std::max(1, static_cast<int>(std::ceil(back / shortsteplength)));
    const std::string count = taps == 1 ? "" : taps == 2 ? " twice" : " " + std::to_string(taps) + " times";
    return "tap Shift+Down" + count + ", then Up+Space";
}

// Whether a front jump from `s` before a rim `rise` above his feet starts too near it: it meets
// the face and knocks him back.
bool tooneartojump(float s, float rise)
{
    return s < jumptakeoff(rise);
}

// Whether `take` holds for a level rim between `lowest` and `highest` above his feet that his
// line straight ahead crosses as `jumplandson` wants, from where he stands or `aside` to his left
// (to his right when below 0).
bool rimahead(const CAnimModel& hero, const std::vector<CModelEx>& models, float lowest, float highest, float reach,
              const std::function<bool(float, float)>& take, float aside = 0.0f)
{
    const CVector3f forward = flatforward(hero);
    const CVector3f at = hero.position + flatleft(hero) * aside;
    const float feet = feetof(hero);
    return anyrim(hero, models, feet + lowest, feet + highest, reach + std::fabs(aside),
                  [&](const CVector3f& a, const CVector3f& b) {
                      return jumplandson(at, feet, models, forward, a, b, reach, take);
                  });
}

// The words for a rim a front jump would take him up onto: a rim this far above his feet (a
// walk takes steps and kerbs below it; one above is for D) that the jump's line straight ahead
// crosses no farther than the reach, with the top under his width, room on it and nothing over
// his head.
// Too near, the jump meets the face and knocks him back: he must step back first. Before a top
// too high for the jump and too low to hang from, neither key takes him up: players jumped and
// sprang at such a crate's face for minutes, where the tier beside it was the way. Whether
// some other way leads up is left for him to find: a tunnel's roof has none.
std::string jumpupbefore(const CAnimModel& hero, const std::vector<CModelEx>& models)
{
    bool near = false, toohigh = false;
    float back = jumphintreach;  // the least step back that takes him far enough from a rim
    const auto far = [&](float s, float rise) {
        if (rise > jumphinthighest) {
            toohigh = toohigh || s <= toohighreach;
            return false;
        }
        if (!tooneartojump(s, rise))
            return true;
        near = true;
        back = std::min(back, jumptakeoff(rise) - s);
        return false;
    };
    if (rimahead(hero, models, jumphintlowest, hanghintlowest, jumphintreach, far))
        return "Up+Space: jump up";
    if (near)
        return stepbackthenjump(back);
    if (toohigh)
        return toohighwords;
    // Turned from square to a face, the jump goes along it or drifts off the top's side, and a
    // walk into it does nothing: players on the platforms stood at such faces, no words shown.
    // Where his jump squared up to it would land, say which way to turn.
    const CVector3f forward = flatforward(hero), left = flatleft(hero);
    const float feet = feetof(hero);
    float turn = 0.0f;
    // A jump from elsewhere than where he stands: whether it lands, and whether it starts too near.
    const auto lands = [&](float s, float rise) {
        near = tooneartojump(s, rise);
        return rise <= jumphinthighest;
    };
    const auto squared = [&](const CVector3f& a, const CVector3f& b) {
        const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z});
        CVector3f toward{-along.z, 0.0f, along.x};
        if (dot(toward, CVector3f{a.x - hero.position.x, 0.0f, a.z - hero.position.z}) < 0.0f)
            toward = toward * -1.0f;
        if (dot(forward, toward) < jumphintaskew)
            return false;
        near = false;
        if (!jumplandson(hero.position, feet, models, toward, a, b, jumphintreach, lands))
            return false;
        turn = dot(toward, left);
        return std::fabs(turn) >= squaretolerance;
    };
    if (anyrim(hero, models, feet + jumphintlowest, feet + hanghintlowest, jumphintreach, squared))
        return squareup(turn, "face", near ? "then step back" : "then Up+Space");
    // Square to a top but off its middle, his width hangs past its end and the jump would take
    // him off its side: a player stopped at the platforms' faces there with no words shown.
    // A short step or two aside (a tap each) brings him under it.
    const CVector3f knee{hero.position.x, feet + toohighknee, hero.position.z};
    for (const float aside : {shortsteplength, 2.0f * shortsteplength})
        for (const float side : {1.0f, -1.0f}) {
            const CVector3f to = left * (side * (aside + jumphintbodyhalf));
            if (wayblocked(models, knee, knee + to))
                continue;
            near = false;
            if (rimahead(hero, models, jumphintlowest, hanghintlowest, jumphintreach, lands, side * aside))
                return std::string(side > 0.0f ? "tap Shift+Left" : "tap Shift+Right") +
                       (near ? ", then step back" : ", then Up+Space");
        }
    return "";
}

// Whether a rim the catch would take, with room on top, stands over the face before him though
// the catch does not take it from here: at the shed's corners, where the cladding slants round
// under the roof's rim, the words were "too high to jump onto" a step from where D takes the
// rim, and a player left the roof's health pack for good.
bool hangrimover(const CAnimModel& hero, const std::vector<CModelEx>& models)
{
    const float feet = feetof(hero);
    const CVector3f face = hero.position + flatforward(hero) * hangrimface;
    return anyrim(hero, models, feet + hanghintlowest, feet + hanghinthighest, hangrimface + hangrimnear,
                  [&](const CVector3f& a, const CVector3f& b) {
                      const CVector3f p = nearestonrim(face, a, b);
                      return length(CVector3f{p.x - face.x, 0.0f, p.z - face.z}) <= hangrimnear &&
                             roomontop(models, hero.position, p, a, b);
                  });
}

// The words for a face before him on his feet that no hint before this one names: one too high
// for the jump, whatever its top, within reach; or, while he stands still against it, one he
// can neither walk nor jump onto. The README promises words where no key takes him up, but the
// jump hint's own "too high" looks only at ledges, and at the low wall's short end or the
// shed's walls under the eaves, which are none, D sprang players into nothing with no words
// shown; a player stood most of a minute pressing on into a stepped block's side, no words.
std::string facebefore(const CAnimModel& hero, const std::vector<CModelEx>& models)
{
    if (hero.posture != posture_standing)
        return "";
    const CVector3f forward = flatforward(hero);
    const float feet = feetof(hero);
    const auto blockedat = [&](float rise, float reach) {
        const CVector3f from{hero.position.x, feet + rise, hero.position.z};
        return wayblocked(models, from, from + forward * reach);
    };
    // Knee high first: most frames he faces no face at all.
    if (blockedat(toohighknee, toohighreach)) {
        float rise = toohighknee + toohighprobe;
        while (rise <= jumphinthighest + toohighprobe && blockedat(rise, toohighreach))
            rise += toohighprobe;
        if (rise > jumphinthighest + toohighprobe)
            return hangrimover(hero, models) ? "too high here: step back and along the wall, then hold D" : toohighwords;
    }
    // Right before any part of his front, above a step's height: a walk stops there (a walk
    // into a face stops him some 17 off it), where the next stair's riser stands farther on.
    if (hero.legsmotion != ST_STAND)
        return "";
    const CVector3f left = flatleft(hero);
    for (const float side : {0.0f, -jumphintbodyhalf, jumphintbodyhalf}) {
        const CVector3f from = CVector3f{hero.position.x, feet + blockedrise, hero.position.z} + left * side;
        if (wayblocked(models, from, from + forward * blockedreach))
            return "blocked here: turn or step aside";
    }
    return "";
}

// The words for a rim of the top he stands or squats on with a drop beyond it a hanging body
// clears: S, then Down to crawl back to it, then D with them, lower him over it into a hang,
// whence the drop is short. Players on the shed's roof and the tower jumped, and each time
// took a tenth of their health or more. The crawl goes straight back: with the rim not behind
// him, he must turn first (a player read "back to the edge" as "go back to it", and crawled
// away from it); squatting with his back to it, only the last two keys are left to say.
// `ahead` says whether the rim lies before him.
std::string hangdownbeside(const CAnimModel& hero, const std::vector<CModelEx>& models, bool& ahead)
{
    if (hero.posture != posture_standing && hero.posture != posture_squatting)
        return "";
    const CVector3f forward = flatforward(hero);
    const float feet = feetof(hero);
    bool behind = false, tooclose = false;
    const auto edge = [&](const CVector3f& a, const CVector3f& b) {
        if (std::fabs(a.y - b.y) > 1.0f)
            return false;
        const CVector3f p = nearestonrim(hero.position, a, b);
        const float distancesq = flatdistancesq(p, hero.position);
        if (distancesq > hangdownreach * hangdownreach)
            return false;
        tooclose = distancesq < hangdownleast * hangdownleast;
        // As with the hang from below, the catch wants his whole width over one ledge: by a seam
        // in a long rim he crawls back over it and catches nothing.
        float d0 = 0.0f, d3 = 0.0f;
        if (!pointsegmentdistsq(hero.mainbox.corners[0], a, b, d0) || !pointsegmentdistsq(hero.mainbox.corners[3], a, b, d3))
            return false;
        const CVector3f along = unit(CVector3f{b.x - a.x, 0.0f, b.z - a.z}), across{-along.z, 0.0f, along.x};
        // Open on one side only: the top he stands on is the other.
        // Out over the rim first, then down: a wall standing against the rim is no drop.
        const auto open = [&](const CVector3f& out) {
            const CVector3f up{0.0f, 5.0f, 0.0f}, q = p + out * hangdownout;
            return !wayblocked(models, p + up, q + up) &&
                   !wayblocked(models, q + up, q - CVector3f{0.0f, hangdowndrop, 0.0f});
        };
        if (open(across) == open(across * -1.0f))
            return false;
        const float facing = dot(CVector3f{p.x - hero.position.x, 0.0f, p.z - hero.position.z}, forward);
        behind = facing < -hangdownsquare * std::sqrt(distancesq);
        ahead = facing > hangdownsquare * std::sqrt(distancesq);
        return true;
    };
    if (!anyrim(hero, models, feet - 5.0f, feet + 5.0f, hangdownreach, edge))
        return "";
    // Nearer, the crawl back goes over the rim before the hands can take it. A walk stops him
    // right at the edge, where players read only that the jump hurts, and took the fall.
    if (tooclose) {
        if (ahead)
            return "edge: a fall that hurts; step back to hang down";
        return behind ? "step forward, then S, Down, D: hang down" : "step away from the edge to hang down";
    }
    if (!behind)
        return "turn your back to the edge to hang down";
    return hero.posture == posture_squatting ? "hold Down, then D too: hang down" : "hold S, then Down, then D: hang down";
}

} // namespace

// A walk stops where he would step off an edge (a run goes on over it), and a player took the
// stop for a wall he could not see: facing the drop there, the jump takes him down. Its words,
// empty elsewhere; over a deep drop they say the fall hurts, which players learnt by losing a
// tenth of their health (on the jump platforms, over a step the jump flies past).
std::string walkstoppedatedge(const CAnimModel& hero, const std::vector<CModelEx>& models)
{
    if (!edgecaught() || hero.legsmotion != ST_STAND || hero.posture != posture_standing)
        return "";
    const CVector3f forward = flatforward(hero);
    const float feet = feetof(hero);
    // Whether the floor this far ahead lies deeper than `drop` below his feet.
    const auto deeper = [&](float distance, float drop) {
        const CVector3f q = hero.position + forward * distance;
        return !wayblocked(models, {q.x, feet + 5.0f, q.z}, {q.x, feet - drop, q.z});
    };
    if (!deeper(edgehintahead, edgehintdrop))
        return "";
    bool hurts = deeper(edgehintahead, edgehinthurts);
    for (float d = edgehintlandnear; d <= edgehintlandfar && !hurts; d += 20.0f)
        hurts = deeper(d, edgehinthurts);
    return hurts ? "edge: Up+Space jumps down, a fall that hurts" : "edge: Up+Space jumps down";
}

std::string movehintlabel(const CScene& scene)
{
    const CAnimModel& hero = scene.hero;
    if (hero.flags[CAnimModel::flag_isdead] || lengthsq(hero.mainbox.axes[2]) <= 0.0f)
        return "";
    // He hangs or climbs only while D is held: a player who lets go between the catch and
    // the climb drops, and takes the catch for a jump that failed.
    if (hero.posture == posture_hanging) {
        if (hero.flags[CAnimModel::flag_onledge]) {
            const CVector3f& a = hero.edgehangdata.edgepoints[0];
            const CVector3f& b = hero.edgehangdata.edgepoints[1];
            if (!roomontop(scene.models_vec, hero.position, nearestonrim(hero.position, a, b), a, b))
                return "no room above: Shift+Left/Right+D moves along";
            return "keep D held, Up+D: climb up";
        }
        // A hang jump in flight, or the fall with his arms up after one, holds nothing: told to
        // climb as he fell, a player pressed Up and took the fall for the climb's.
        const std::int32_t legs = hero.legsmotion;
        if (legs == HA_FRONT_HANGJUMP || legs == HA_UP_HANGJUMP || legs == HA_FRONT_HANGLONGJUMP ||
            legs == HA_HANG_WHENFALLING)
            return "";
        return "keep D held, Up+D: climb";
    }
    if (doorheldbyhim(scene))
        return "step back, then Ctrl";
    float turn = 0.0f, away = 0.0f;
    // A stride off the wall the hint said D and D sprang him up into nothing.
    const char* walkup = "walk up to the wall, then hold D";
    if (climbablebefore(hero, scene.models_vec, turn, away))
        return away <= catchreach(hero) ? "hold D: climb" : walkup;
    if (turn != 0.0f)
        return squareup(turn, "wall", "then hold D");
    if (hangablebefore(hero, scene.models_vec, turn, away))
        return away <= catchreach(hero) ? "hold D: hang" : walkup;
    if (turn != 0.0f)
        return squareup(turn, "ledge", "then hold D");
    if (std::string jump = jumpupbefore(hero, scene.models_vec); !jump.empty())
        return jump;
    // Stopped at one edge with a high one beside him, the words are for the edge he faces: told
    // to turn his back to "the edge", a player turned from the one before him.
    bool ahead = false;
    std::string down = hangdownbeside(hero, scene.models_vec, ahead);
    if (!down.empty() && ahead)
        return down;
    if (std::string edge = walkstoppedatedge(hero, scene.models_vec); !edge.empty())
        return edge;
    if (!down.empty())
        return down;
    if (shutdoorbefore(scene))
        return "Ctrl: open the door";
    return facebefore(hero, scene.models_vec);
}

std::string reachhintlabel(const CScene& scene)
{
    const std::optional<Hint> hint = hintof(scene);
    return hint ? hint->label : "";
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
