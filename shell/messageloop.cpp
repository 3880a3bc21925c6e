#include "shell/messageloop.h"

#include <chrono>
#include <thread>

#include "base/framerate.h"
#include "shell/ogl.h"

namespace {

// The zoom offset of the follow camera moves in steps of 10 within +-125; from the
// default of 125 the steps reach -125 exactly.
constexpr float zoomstep = 10.0f;
constexpr float zoomlimit = 125.0f;

void zoomin(CCamera& camera)
{
    const float distance = camera.distance - zoomstep;
    if (distance >= -zoomlimit)
        camera.distance = distance;
}

void zoomout(CCamera& camera)
{
    const float distance = camera.distance + zoomstep;
    if (distance <= zoomlimit)
        camera.distance = distance;
}

// A gun is only swapped in the holster: the current weapon must exist and be holstered.
void selectweapon(CAnimModelAccess& carried, int weapontype)
{
    const std::vector<CAnimModelAccess::CWeapon>& weapons = carried.weapons_vec;
    const std::int32_t current = carried.curweapon_index;
    if (current < 0 || static_cast<std::size_t>(current) >= weapons.size() ||
        weapons[static_cast<std::size_t>(current)].state != -1)
        return;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (weapons[i].owned && weapons[i].weapontype == weapontype) {
            carried.curweapon_index = static_cast<std::int32_t>(i);
            return;
        }
    }
}

} // namespace

bool CFrameThrottle::timetorender(std::uint32_t tick, int n)
{
    // The unsigned 32-bit difference stays right across the wrap of the tick count.
    if (started)
        now += static_cast<std::uint32_t>(tick - lasttick);
    else
        now = tick;
    started = true;
    lasttick = tick;
    // More than 1000/n ms, compared in whole milliseconds without rounding.
    if ((now - lastframe) * static_cast<std::uint64_t>(n) <= 1000u)
        return false;
    lastframe = now;
    return true;
}

bool wndproc(COGL& app, const platform::Event& message)
{
    CScene& scene = app.gameworld;
    switch (message.type) {
    case platform::EventType::keydown:
        if (message.key >= platform::key_1 && message.key <= platform::key_5) {
            selectweapon(scene.hero.animmodelaccess, message.key - platform::key_1);
            return true;
        }
        if (message.key == platform::key_keypadplus) {
            zoomin(scene.camera);
            return true;
        }
        if (message.key == platform::key_keypadminus) {
            zoomout(scene.camera);
            return true;
        }
        return false;
    case platform::EventType::keyup:
        return message.key == platform::key_f7;
    case platform::EventType::wheel:
        // One step per message, whatever the size of the turn.
        if (message.wheel > 0)
            zoomin(scene.camera);
        else if (message.wheel < 0)
            zoomout(scene.camera);
        return false;
    case platform::EventType::soundfinished:
        platform::closesound(message.soundid);
        return false;
    case platform::EventType::quit:
        return false;
    }
    return false;
}

bool dispatchmessages(COGL& app)
{
    platform::Event message;
    while (platform::pollevent(message)) {
        if (message.type == platform::EventType::quit)
            return false;
        wndproc(app, message);
    }
    return true;
}

void runmessageloop(COGL& app, CFrameThrottle& throttle, const std::function<void()>& frame)
{
    while (quitflag == 0) {
        if (!dispatchmessages(app))
            break;
        // Asked on every idle pass, so the throttle keeps time while the installation
        // lets frames through.
        const bool due = throttle.timetorender(platform::tickcount(), kFramesPerSecond);
        if (!due && app.makeworldgbn.busy == 0) {
            // Nothing to do until the next message or frame: give the processor back.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        try {
            frame();
        } catch (...) {
            quitflag = 1;
        }
    }
}
