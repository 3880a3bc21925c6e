#include "player/playerinput.h"

#include <cmath>

#include "anim/animmodel.h"
#include "anim/keyrules.h"
#include "platform/platform.h"
#include "player/playercontrol.h"
#include "scene/scene.h"
#include "shell/ogl.h"

namespace {

bool held(platform::Key key) { return platform::keydown(key); }

// The legs' motions that lock the weapon out: the squat pick, the bump, the drop to a hang
// and every crawl.
bool weaponlocked(std::int32_t legs)
{
    return legs == ST_SQUOTING_TOPICK || legs == ST_BUMPONJUMP || legs == HA_SQ_TOHANG ||
           (legs >= SQ_FC_RIGHTFOOT_CRAWL_START && legs <= SQ_LEFT_CRAWLSTRAFE_STOP);
}

// The legs' motions during which the mouse turns the hero: standing, walks and runs, the
// three steps, backward walks, hanging and its moves, squatting and the plain crawls.
bool mouselookmotion(std::int32_t legs)
{
    return legs == ST_STAND || (legs >= 3 && legs <= 18) || legs == 35 || legs == 36 || (legs >= 39 && legs <= 44) ||
           legs == HA_HANG || (legs >= 50 && legs <= 55) || legs == SQ_SQUOTED || (legs >= 92 && legs <= 103);
}

// Bit 1 the left button, bit 2 the right: held when a menu or the reader took them.
std::uint8_t spentbuttons = 0;

std::uint8_t buttonbit(platform::Key button) { return button == platform::key_mouseleft ? 1 : 2; }

std::int32_t buttonstate(platform::Key button)
{
    return held(button) && (spentbuttons & buttonbit(button)) == 0 ? 32768 : 0;
}

// The mouse buttons held now, as bits.
std::uint8_t heldbuttons()
{
    std::uint8_t bits = 0;
    for (const platform::Key button : {platform::key_mouseleft, platform::key_mouseright})
        if (held(button))
            bits |= buttonbit(button);
    return bits;
}

// A spent button counts again once let go, whatever the hero was doing meanwhile.
void freereleasedbuttons() { spentbuttons &= heldbuttons(); }

const CAnimModelAccess::CWeapon* currentweapon(const CAnimModelAccess& access)
{
    const std::int32_t index = access.curweapon_index;
    if (index < 0 || static_cast<std::size_t>(index) >= access.weapons_vec.size())
        return nullptr;
    return &access.weapons_vec[static_cast<std::size_t>(index)];
}

void mouselook(CAnimModel& hero, const CVector2i& cursor)
{
    const std::int32_t cx = screenwidth >> 1;
    const std::int32_t cy = screenheight >> 1;
    if (cursor.x == cx)
        return;
    // A drag across the whole width is half a turn; a drag of a quarter width or more in
    // one frame is taken for a jump of the cursor, not a turn.
    const float d = static_cast<float>(cx - cursor.x) / fscreenwidth * 3.1415927f;
    if (-0.7853981f < d && d < 0.7853981f) {
        CAnimModel::CGlobalRot& heading = hero.globalrot;
        heading.angle += d;
        const double half = static_cast<double>(heading.angle) / 2.0;
        heading.rotation = {static_cast<float>(std::cos(half)), 0.0f, static_cast<float>(std::sin(half)), 0.0f};
    }
    platform::warpcursor(cx, cy);
}

}  // namespace

void readpressedkeys(bool exhausted, std::vector<std::string>& names, std::uint8_t& turnright,
                     std::uint8_t& turnleft)
{
    using namespace platform;
    names.clear();
    turnright = 0;
    turnleft = 0;
    const auto arrows = [&] {
        turnright = held(key_right) ? 1 : 0;
        turnleft = held(key_left) ? 1 : 0;
    };
    // Sideways blocks: the action key, with Shift after S or D.
    const auto sideways = [&](const char* arrow) {
        names.push_back(arrow);
        if (held(key_s) || held(key_d)) {
            names.push_back(held(key_s) ? "QUOTE" : "COMMA");
            if (held(key_shift))
                names.push_back("RSHIFT");
        } else if (held(key_space)) {
            names.push_back("RALT");
        } else if (arrow[0] == 'R' && held(key_down)) {
            names.assign({"DOWN", "RSHIFT"});
            turnright = 1;
        } else if (held(key_shift)) {
            names.push_back("RSHIFT");
        }
    };

    if (held(key_up)) {
        names.push_back("UP");
        if (held(key_s)) {
            names.push_back("QUOTE");
            arrows();
        } else if (held(key_d)) {
            names.push_back("COMMA");
            arrows();
        } else if (held(key_space)) {
            names.push_back("RALT");
        } else if (held(key_f)) {
            if (!exhausted)
                names.push_back("SLASH");
            arrows();
        } else {
            if (held(key_shift))
                names.push_back("RSHIFT");
            arrows();
        }
    } else if (held(key_right)) {
        sideways("RIGHT");
    } else if (held(key_down)) {
        names.push_back("DOWN");
        if (held(key_s)) {
            names.push_back("QUOTE");
        } else if (held(key_d)) {
            names.push_back("COMMA");
        } else if (held(key_space)) {
            names.push_back("RALT");
        } else {
            // Going backwards is always reported with Shift.
            names.push_back("RSHIFT");
            turnleft = held(key_left) ? 1 : 0;
        }
    } else if (held(key_left)) {
        sideways("LEFT");
    } else if (held(key_s)) {
        names.push_back("QUOTE");
    } else if (held(key_d)) {
        names.push_back("COMMA");
        if (held(key_space))
            names.push_back("RALT");
    } else if (held(key_space)) {
        names.push_back("RALT");
    } else {
        names.push_back("NONE");
    }
}

void updatepressedkeys(CScene& scene, std::uint32_t tick, const CVector2i& cursor)
{
    freereleasedbuttons();
    CAnimModel& hero = scene.hero;
    if (hero.legbonesids_vec.empty())
        return;
    const std::int32_t legs = hero.bones_vec[hero.legbonesids_vec.front()].currid;

    std::uint8_t turnright = 0;
    std::uint8_t turnleft = 0;
    readpressedkeys(hero.flags[CAnimModel::flag_isexhausted] != 0, hero.pressedkeynames_vec, turnright, turnleft);
    ombrelkeyboardupdate(hero, hero.pressedkeynames_vec, turnright, turnleft, tick);

    // Posture, death and camera mode as the key rules left them.
    CAnimModelAccess& access = hero.animmodelaccess;
    if (access.curweapon_index >= 0 && static_cast<std::size_t>(access.curweapon_index) < access.weapons_vec.size() &&
        !weaponlocked(legs) && hero.posture != posture_hanging && hero.flags[CAnimModel::flag_isdead] == 0 &&
        scene.camera.mode != 1) {
        const std::int32_t right = buttonstate(platform::key_mouseright);
        const std::int32_t left = buttonstate(platform::key_mouseleft);
        access.weapons_vec[static_cast<std::size_t>(access.curweapon_index)].updateplayerhandling(
            left, right, cursor, hero, tick, hero.alpha, scene.camera.mode);
    }

    // An aimed weapon turns the hero itself. Elsewhere the cursor is left where the hand put it:
    // the move turns him once his motion lets the mouse look again, unless it has grown to
    // an eighth of a turn or more by then.
    const CAnimModelAccess::CWeapon* weapon = currentweapon(access);
    const bool aiming = weapon != nullptr && weapon->owned != 0 && weapon->state == 4;
    if (!aiming && hero.headmousecontrol.active == 0 && mouselookmotion(legs))
        mouselook(hero, cursor);
}

void spendheldmousebuttons() { spentbuttons |= heldbuttons(); }
