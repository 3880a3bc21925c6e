/*
 * Turns a named level into the running level in two stages: a read that depends on the mode, then
 * closing steps shared by both modes. A failed read returns before the closing steps, so they
 * never touch a refused level. The weapon picks index the templates the read has filled in, which
 * fixes the order.
 */
#include "scene/levelload.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/random.h"
#include "import/leveltext.h"
#include "platform/platform.h"
#include "scene/levelfile.h"
#include "shell/oncebox.h"
#include "shell/ogl.h"

namespace {

void errorbox(const std::string& text) { platform::messagebox("ERROR", text, platform::BoxIcon::error); }

// Reseeds on every call, so equal seeds give equal picks; `templates` must not be 0, as it is the
// divisor.
std::uint32_t drawpick(std::uint32_t seed, std::size_t templates)
{
    gamesrand(seed);
    return static_cast<std::uint32_t>(static_cast<std::size_t>(gamerand()) % templates);
}

}  // namespace

bool loadlevel(COGL& app, const std::string& levelname, std::int32_t mode)
{
    if (mode == levelmode_text && !loadleveltext(app, levelname))
        return false;
    if (mode == levelmode_binary) {
        std::string path;
        if (!findleveldirectory(levelname, path))
            return false;
        // A missing level reaches the reader with an empty path, which it reports.
        if (!loadlevelbin(app, path))
            return false;
    }
    finishlevelload(app);
    return true;
}

void finishlevelload(COGL& app)
{
    reservecivilians(app.gameworld, npcmaximum);
    drawweaponpicks(app.gameworld);
    platform::warpcursor(screenwidth / 2, screenheight / 2);
    forgetshownboxes();
}

void reservecivilians(CScene& scene, std::uint32_t limit)
{
    // Only reported: the load goes on, and the cap below still bounds the reservation.
    if (limit > npclimitguard)
        errorbox("Vec too large, -NPCs_vec");
    // Every civilian is several kilobytes: a limit near the guard would ask for gigabytes.
    // The reservation only saves regrowth; nothing relies on the civilians not moving.
    const std::uint64_t cap = npcreservebytes / sizeof(CNPC);
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(limit, cap));
    // A failed reserve leaves the list as it was, so the load continues and the list grows on
    // demand.
    try {
        scene.NPCs_vec.reserve(want);
    } catch (const std::bad_alloc&) {
        errorbox("Memory allocation failure. -NPCs_vec");
    } catch (const std::length_error&) {
        errorbox("Memory allocation failure. -NPCs_vec");
    }
}

void drawweaponpicks(CScene& scene)
{
    const std::size_t templates = scene.worldweapons.size();
    if (templates == 0)
        return;
    const std::uint32_t first = drawpick(platform::tickcount(), templates);
    scene.weaponpicks_vec.insert(scene.weaponpicks_vec.end(), weaponpickcount - 2, first);
    // The offset keeps the seeds apart when the tick has not moved: at tick 1000 throughout, the
    // seeds are 1000, 1001 and 1002.
    for (std::uint32_t k = 0; k < 2; ++k)
        scene.weaponpicks_vec.push_back(drawpick(platform::tickcount() + k + 1, templates));
}
