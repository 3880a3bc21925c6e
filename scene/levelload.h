#pragma once
// The one way a level becomes the running level: find its folder under "levels", read it
// into the running scene, then the closing steps every load ends with.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scene/levelfolders.h"

class COGL;
class CScene;

// How a level is read: from its authoring text files or from its record file "level.lbn".
// Any other value runs the closing steps alone.
inline constexpr std::int32_t levelmode_text = 1;
inline constexpr std::int32_t levelmode_binary = 2;

// Largest civilian limit the level file may ask for; above it the limit is reported.
inline constexpr std::uint32_t npclimitguard = 756156;

// Civilians' room reserved at most at load: a capacity hint, the list grows past it.
inline constexpr std::uint64_t npcreservebytes = 64ull * 1024 * 1024;

// Weapon picks appended to the scene's list by each load: the first eight are one draw.
inline constexpr std::size_t weaponpickcount = 10;

// Reads the level named `levelname` into app.gameworld (empty, as after an unload) in the
// given mode, then runs the closing steps. A level that is missing, cannot be read or
// fails its check shows one message, leaves the scene empty, skips the closing steps and
// gives false; the caller then keeps its menu up.
bool loadlevel(COGL& app, const std::string& levelname, std::int32_t mode);

// The closing steps of a load, in order: the civilian reservation, the random weapon
// picks, the cursor centred on the screen; and message boxes that a frame path showed
// once may show again for the new level.
void finishlevelload(COGL& app);

// Reserves the scene's civilian list for `limit` civilians. A limit above npclimitguard
// shows "Vec too large, -NPCs_vec"; the reservation is capped at npcreservebytes.
void reservecivilians(CScene& scene, std::uint32_t limit);

// Appends weaponpickcount indices into the weapon templates, drawn from the game's
// generator seeded with the tick count; appends nothing when the level has no templates.
void drawweaponpicks(CScene& scene);
