/*
 * Holds the fixed text of the controls and about panels and copies it into the engine's line
 * vectors. The two loaders are independent of each other and need neither a file nor a GL context.
 * Both append without clearing, so each should run once per engine; a second call would show its
 * text twice.
 */
#include "gui/guiengine.h"

namespace {

// A star marks the movements the footnote of the controls panel speaks of.
constexpr const char* controlslines[] = {
    "Pause -  'Esc'",
    "Loop through picked items(Letters and healthpacks) -  'Home'",
    "Use/read picked items -  'Enter'",
    "*Front walk -  'Up arrow'+'Shift'",
    "*Back walk - 'Down arrow'+'Shift'",
    "Right turn -  'Right arrow'",
    "Left turn -  'Left arrow'",
    "*Slow run -  'Up arrow'",
    "*Fast run -  'Up arrow'+'F'",
    "Front jump -  'Up arrow'+'Space bar'",
    "Upward jump -  'Space bar'",
    "Backward jump -  'Down arrow'+'Space bar'",
    "Right jump -  'Right arrow'+'Space bar'",
    "Left jump -  'Left arrow'+'Space bar'",
    "Move right -  'Right arrow'+'Shift'",
    "Move left -  'Left arrow'+'Shift'",
    "Pick, Open, Close, ... -  'Ctrl'",
    "Hang -  'D'",
    "*Front hang motion -  'Up arrow'+'D'",
    "Right hang turn -  'Right arrow'+'D'",
    "Left hang turn -  'Left arrow'+'D'",
    "Hang move right -  'Right arrow'+'D'+'Shift'",
    "Hang move left -  'Left arrow'+'D'+'Shift'",
    "Front hang jump -  'Up arrow'+'D'",
    "Upward hang jump -  'D'",
    "Climb -  'D'",
    "Upward climb -  'Up arrow'+'D'",
    "Downward climb -  'Down arrow'+'D'",
    "Right climb motion -  'Right arrow'+'D'+'Shift'",
    "Left climb motion -  'Left arrow'+'D'+'Shift'",
    "Climb back jump -  'D'+'Space bar'",
    "Squat -  'S'",
    "Squat and hang-  'S'+'D'+'Down Arrow'(Release 'S' to avoid falling)",
    "*Front crawl -  'Up arrow'+'S'",
    "*Back crawl -  'Down arrow'+'S'",
    "Crawl right turn -  'Right arrow'+'S'",
    "Crawl left turn -  'Left arrow'+'S'",
    "Crawl right move -  'Right arrow'+'S'+'Shift'",
    "Crawl left move -  'Left arrow'+'S'+'Shift'",
    "Control head -  'Right mouse button'+'Move mouse'",
    "Zoom/Adjust camera distance -  '+/-' or 'Mouse wheel'",
    "Unholster weapon, Fire weapon, ... -  'Left mouse button'",
    "Aim weapon, Turn body -  'Move mouse'",
    "Holster weapon -  'Right mouse button'",
    "Beretta (Holster your current weapon then choose.) -  '1'",
    "Desert eagle (Holster your current weapon then choose.) -  '2'",
    "Shotgun (Holster your current weapon then choose.) -  '3'",
    "Uzi (Holster your current weapon then choose.) -  '4'",
    "AK (Holster your current weapon then choose.) -  '5'",
    // The same said plainly for what a new player looks for and does not find above.
    "Turn, armed or not -  move the mouse left or right",
    "Camera nearer/farther -  keypad '+' and '-', or the mouse wheel; it starts farthest",
    "Take an item -  walk onto it with 'Ctrl' held, or 'Ctrl' once its icon is solid",
    "Hang from a ledge -  'D' against its face, or 'Up arrow'+'D' a step off; keep 'D' held",
    "Climb onto the ledge -  'Up arrow'+'D' while hanging; let go of 'D' to drop, on top to stand",
    "Off an edge a walk stops at -  'Up arrow'+'Space bar'",
};

// Room for one more line without growing the list.
constexpr std::size_t controlsreserve = 55;

// One block of the about text, repeated as a whole. A line added here appears once in every
// repeat.
constexpr const char* creditgroup[] = {
    "[TOLVAN2]",
    "Game design and code",
    "Contact: see the README",
};
// Twelve blocks of three lines give 36 lines, and the closing line makes 37.
constexpr int creditgroups = 12;

} // namespace

// Turns the static table into strings owned by the engine, keeping the table's order, which is the
// order of the rows.
void CGuiEngine::loadhelplines()
{
    // This sets capacity only, not size. If the table outgrows the number, the insert below
    // reallocates and no line is lost.
    controlslines_vec.reserve(controlsreserve);
    // The end comes from the array itself, so a line added to the table is picked up without
    // changing a count here.
    controlslines_vec.insert(controlslines_vec.end(), std::begin(controlslines), std::end(controlslines));
}

void CGuiEngine::loadaboutlines()
{
    // The source is a static array, not the vector itself, so growth during these inserts cannot
    // invalidate what is being copied.
    for (int k = 0; k < creditgroups; ++k)
        aboutlines_vec.insert(aboutlines_vec.end(), std::begin(creditgroup), std::end(creditgroup));
    // Added after the loop so that it stands once, below the last block, whatever the number of
    // repeats.
    aboutlines_vec.emplace_back("END");
}
