/*
 * Steps the hero's weapon through drawing, aiming and holstering, and supplies the flash and sound
 * of a shot. updateplayerhandling stores the input and advances state, mostly once the arms'
 * motion has finished; in state 4 the mouse changes the pitch and the hero's heading. releaseaim
 * starts the way back from aiming, and later updateplayerhandling calls blend the arms and head
 * for a second before leaving state 4. The busy and mouseaim fields carry that phase between the
 * two.
 */
#include "weapons/weaponhandling.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "anim/animmodel.h"
#include "anim/motionswitch.h"
#include "base/oncebox.h"
#include "base/random.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "render/billboard.h"
#include "render/cameraupdate.h"
#include "shell/ogl.h"

namespace {

// Radians, about 60 degrees up or down.
constexpr float kAimLimit = 1.04f;
constexpr float kRadiansPerPixel = 0.002f;
constexpr float kReturnBlendMs = 1000.0f;
constexpr float kAimAlpha = 0.2f;
constexpr std::int32_t kAimCameraMode = 2;
constexpr std::uint32_t kFlashSize = 64;

// The first arm bone stands for the whole upper body, so armbonesids_vec must not be empty.
bool armsfinished(const CAnimModel& hero)
{
    const CBone& arm = hero.bones_vec[hero.armbonesids_vec.front()];
    return arm.animotions_vec[static_cast<std::size_t>(arm.currindex)].finished != 0;
}

// Root motions during which the mouse turns the aiming hero: standing, the walks and runs,
// the backward walks and the squat.
bool turnsbymouse(std::int32_t motion)
{
    return motion == 0 || (motion >= 3 && motion <= 18) || (motion >= 39 && motion <= 44) || motion == 90;
}

// The arm chains and the head carry the aim overlay.
template <class Visit>
void foraimbones(CAnimModel& hero, Visit visit)
{
    for (std::size_t b = 12; b <= 20; ++b)
        visit(hero.bones_vec[b]);
    for (std::size_t b = 22; b <= 30; ++b)
        visit(hero.bones_vec[b]);
    visit(hero.bones_vec[CAnimModel::bone_head]);
}

}  // namespace

void releaseaim(CAnimModelAccess::CWeapon& weapon, const CAnimModel& owner, std::uint32_t tick)
{
    // busy holds back the trigger in CWeapon::update, and clearing mouseaim sends
    // updateplayerhandling to its return blend.
    weapon.busy = 1;
    weapon.mouseaim = 0;
    platform::warpcursor(screenwidth / 2, screenheight / 2);
    // The blend runs between the pitch held at release and no turn at all; pitch itself is reset
    // only when the blend ends.
    weapon.aimrots[0] = axisrotation(cameraunit(owner.collsphere.semiaxes[0]), weapon.pitch);
    weapon.aimrots[1] = CQuaternion{};
    weapon.aimreturnstart = tick;
}

void CAnimModelAccess::CWeapon::updateplayerhandling(std::int32_t left, std::int32_t right, const CVector2i& cursor,
                                                     CAnimModel& owner, std::uint32_t tick, float& alpha,
                                                     std::int32_t& cameramode)
{
    // Stored before any early return because CWeapon::update reads the buttons from these fields.
    leftbutton = left;
    rightbutton = right;
    cursorx = cursor.x;
    cursory = cursor.y;

    if (state == -1) {
        if (leftbutton) {
            state = 0;
            switchupperbodyatonce(owner, animoids[animo_unholster1]);
        }
        return;
    }
    // State 2 is the weapon resting in the hand. Buttons are ignored until its pose motion has
    // finished, and left wins over right.
    if (state == 2) {
        if (!armsfinished(owner))
            return;
        if (leftbutton) {
            state = 3;
            switchupperbodyatonce(owner, animoids[animo_totarget]);
        } else if (rightbutton) {
            state = 6;
            switchupperbodyatonce(owner, animoids[animo_holster1]);
        }
        return;
    }
    if (state == 7) {
        if (armsfinished(owner)) {
            state = -1;
            putupperbodyinstep(owner);
        }
        return;
    }
    if (state != 4) {
        // The steps that only wait for the arms' motion to end.
        struct Step {
            std::int32_t from;
            std::int32_t to;
            EWeaponAnimo motion;
        };
        static constexpr Step kSteps[] = {{0, 1, animo_unholster2},
                                          {1, 2, animo_unholsterpose},
                                          {3, 4, animo_targetpose},
                                          {5, 2, animo_unholsterpose},
                                          {6, 7, animo_holster2}};
        for (const Step& step : kSteps) {
            if (step.from == state && armsfinished(owner)) {
                state = step.to;
                switchupperbodyatonce(owner, animoids[step.motion]);
                // Without this the new state could match a later row in the same call, as the step
                // from 0 to 1 is followed by the row from 1.
                break;
            }
        }
        return;
    }

    if (mouseaim) {
        alpha = kAimAlpha;
        cameramode = kAimCameraMode;
        const std::int32_t cx = screenwidth / 2;
        const std::int32_t cy = screenheight / 2;
        // The distance from the screen centre is the movement: 100 pixels above it adds 0.2
        // radians. Warping back to cy keeps it from being counted again, while cursorx is left for
        // the heading below.
        if (cursory != cy) {
            const float turned = pitch + static_cast<float>(cy - cursory) * kRadiansPerPixel;
            if (turned > kAimLimit)
                pitch = kAimLimit;
            else if (turned < -kAimLimit)
                pitch = -kAimLimit;
            else
                pitch = turned;
            platform::warpcursor(cursorx, cy);
        }
        // During other root motions the sideways movement is dropped by recentring, so it does not
        // turn the hero later.
        if (!turnsbymouse(owner.bones_vec[CAnimModel::bone_root].currid)) {
            platform::warpcursor(cx, cy);
            return;
        }
        if (cursorx != cx) {
            platform::warpcursor(cx, cy);
            const float heading = owner.globalrot.angle + static_cast<float>(cx - cursorx) * kRadiansPerPixel;
            owner.globalrot.angle = heading;
            // A rotation quaternion holds the cosine and sine of half the angle; this one turns
            // about y.
            const double half = static_cast<double>(heading) / 2.0;
            owner.globalrot.rotation = {static_cast<float>(std::cos(half)), 0.0f, static_cast<float>(std::sin(half)),
                                        0.0f};
        }
        return;
    }

    const float elapsed = static_cast<float>(tick - aimreturnstart);
    if (elapsed < kReturnBlendMs) {
        alpha = 1.0f;
        cameramode = 0;
        CQuaternion blend;
        // The factor grows from 0 towards 1 over the second: 250 ms after release it is 0.25.
        nlerp(aimrots[1], aimrots[0], blend, elapsed * 0.001f);
        foraimbones(owner, [&](CBone& bone) { bone.aimrot = blend; });
        return;
    }
    // The blend is over: mouseaim is set again for the next aim, and state 5 leads back to 2
    // through kSteps.
    busy = 0;
    mouseaim = 1;
    state = 5;
    foraimbones(owner, [](CBone& bone) { bone.aimrot = CQuaternion{}; });
    aimrots = {CQuaternion{}, CQuaternion{}};
    pitch = 0.0f;
    switchupperbodyatonce(owner, animoids[animo_fromtarget]);
}

bool muzzleseed(float coordinate, std::uint32_t& seed)
{
    constexpr float kWholeLimit = 9223372036854775808.0f;  // 2^63
    if (!std::isfinite(coordinate) || std::fabs(coordinate) >= kWholeLimit)
        return false;
    // The limit above keeps this cast in range. For example, -12.7 becomes -12, its magnitude 12,
    // and the seed 13.
    const std::int64_t whole = static_cast<std::int64_t>(coordinate);
    const std::uint64_t magnitude = whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
    seed = static_cast<std::uint32_t>(magnitude) + 1u;
    return true;
}

void addgunblast(const CVector3f& muzzle, std::uint32_t tick, std::uint32_t timetolive, std::uint32_t fadetime,
                 CBillBoardsManager& billboards, const std::vector<std::uint32_t>& textures)
{
    std::uint32_t depthseed = 0;
    std::uint32_t textureseed = 0;
    if (textures.empty() || !muzzleseed(muzzle.z, depthseed) || !muzzleseed(muzzle.x, textureseed))
        return;
    // Seeding from the muzzle makes the choice repeatable: the same z gives the same draw, and an
    // even draw shows no flash.
    gamesrand(depthseed);
    if ((gamerand() & 1) == 0)
        return;
    CBillBoard flash;
    flash.fade = 1;
    flash.width = flash.length = static_cast<float>(kFlashSize);
    flash.starttick = tick;
    flash.timetolive = timetolive;
    flash.fadetime = fadetime;
    flash.basepos = muzzle;
    // Seeded afresh so that the muzzle's x decides the texture, independently of the draw above.
    gamesrand(textureseed);
    flash.texture_ids_vec.push_back(textures[static_cast<std::size_t>(gamerand()) % textures.size()]);
    billboards.billboards_vec.push_back(std::move(flash));
}

void playshotsound(const std::string& path)
{
    if (path.empty())
        return;
    std::string error;
    if (platform::playwave(path, error) == 0)
        showboxonce("ERROR", error);
}
