#pragma once
// The heads-up display: the overlay drawn last in every game frame, and the level
// completion with its record in the finished-levels file.

#include <cstdint>
#include <string>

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

// The overlay of one render pass: gauges, pickup notices, weapon panel, the HOME/RETURN
// quick selection, crosshair, death fade, level completion and the heads-up flash.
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

// The words under the use key's hint: "Ctrl" over an item a press takes now; under the faint
// icon of one a step or two away, the way it lies ("ahead", "behind", "left" or "right") and
// the keys that take him onto it, after a colon; empty with no hint.
std::string reachhintlabel(const CScene& scene);

// The count under the gauges: "N left" and the way the nearest of them lies from him
// ("N left (nearest: ahead)", "behind", "left", "right"), with ", up high" or ", below" after
// the way when it lies well above or below him; empty once none is left.
std::string valuablesleftlabel(const CScene& scene);

// The line under it: "items: N left" of the other items a press of the use key would take
// now, with the way to the nearest as above; empty once none is left.
std::string itemsleftlabel(const CScene& scene);

// What the use key's hint place reads, under an item's hint when one stands there: while he
// hangs from a ledge or climbs, that D must stay held and Up with it takes him up; "step back,
// then Ctrl" while a door he used is stopped because he stands in its swing; "hold D: climb"
// while a climbable wall rises before him within a step, "hold D: hang" before a rim D would
// catch; empty otherwise.
std::string movehintlabel(const CScene& scene);

// True when the finished-levels file holds a record whose whole name is `levelname`
// (cut to the record's 256 bytes); false when it does not or cannot be read.
bool levelrecorded(const std::string& levelname);

// The completion's record: appended once, with its menu row marked, unless the file
// already has it. A nameless level is not recorded. A failed append shows
// "unable to open ldata.lbn".
void recordlevelcompletion(CGuiEngine& gui, const std::string& levelname);
