#pragma once
// The heads-up display: the overlay drawn last in every game frame, and the level
// completion with its record in the finished-levels file.

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

class COGL;
class CGuiEngine;
class CScene;

// Tick of the last accepted HOME press. Process-wide: a level change does not reset it.
inline std::uint32_t lasthomepress = 0;

// Least time between two accepted HOME presses, ms.
inline constexpr std::uint32_t homerepeatms = 500;

// Least time between two steps of the death and completion fades, ms (a step needs more).
inline constexpr std::uint32_t fadestepms = 50;

// Time from "Level Finished" to the in-game menu, ms.
inline constexpr std::uint32_t levelfinishedmenums = 10000;

// The overlay of one render pass: gauges, the valuables and items left, pickup notices, the
// item and move hints the frame's update left in the scene (player/movehints.h), weapon panel,
// the HOME/RETURN quick selection, crosshair, death fade, level completion and the heads-up
// flash.
// The render pass calls it twice per frame with the same tick; every change it makes is
// guarded by a time stamp, so the second call repeats none. `runninglevel` is the folder
// name of the running level as it was loaded: the completion records that name.
void renderhud(COGL& app, std::uint32_t tick, const std::string& runninglevel);

// Where the use key's hint stands in a screen of `width` x `height`: pixels from the top left,
// `right` and `bottom` past the last.
struct HudRect {
    int left, top, right, bottom;
};
HudRect reachhintrect(int width, int height);

// How much of the hints' `words` one line holds within `room` pixels of the screen: all of them
// when they fit, else up to the last comma that still fits (at least the first): the rest goes
// on a line of its own under it, after the comma's space.
std::size_t hintlinelength(std::string_view words, float room);

// True when the finished-levels file holds a record whose whole name is `levelname`
// (cut to the record's 256 bytes); false when it does not or cannot be read.
bool levelrecorded(const std::string& levelname);

// The completion's record: appended once, with its menu row marked, unless the file
// already has it. A nameless level is not recorded. A failed append shows
// "unable to open ldata.lbn".
void recordlevelcompletion(CGuiEngine& gui, const std::string& levelname);
