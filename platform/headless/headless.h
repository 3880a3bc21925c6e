#pragma once
// Test controls of the headless backend: what a test sets (keys, cursor, clock, events)
// and what it reads back (pixels, message boxes, sound calls, title, cursor state).
// Only tests include this; the game code sees platform.h alone.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

// Tick value after reset(): an hour after boot, so "long since the last frame" holds.
constexpr std::uint32_t defaulttick = 3600000;

// Back to the start state: no context, no keys, cursor (0, 0), show counter 0, no
// current cursor, clock at defaulttick without auto-advance, no events, no recorded
// boxes or sounds, volume 100 %, sound device unopened with its library present, title
// empty. Loaded cursors and the font stay valid.
void reset();

// --- GL
// Makes a current offscreen RGBA context of w x h pixels with `depthbits` depth bits
// (what createwindow does here too). False when OSMesa refuses.
bool createcontext(int width, int height, int depthbits = 24);
// Destroys the context (what destroywindow does here too).
void destroycontext();
// Colour at pixel (x, y), origin top left like a screenshot; {0,0,0,0} outside.
// Finishes pending GL work first.
std::array<std::uint8_t, 4> readpixel(int x, int y);

// --- Input
void setkey(Key key, bool down);
void setcursorpos(int x, int y);
// Queues a record for pollevent.
void pushevent(const Event& event);
// Makes closing the window: windowexists() false and a quit record queued.
void closewindow();
// What the display answers setfullscreen() (done after reset()).
void setdisplaymodechange(DisplayModeChange answer);

// --- Clock
void settick(std::uint32_t tick);
void advancetick(std::uint32_t ms);
// Every tickcount() read returns the clock and then advances it by `ms` (0 stops it),
// so a loop that waits for time to pass makes progress.
void setautoadvance(std::uint32_t ms);

// --- Message boxes, in the order shown
struct Box {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::error;
};
const std::vector<Box>& messageboxes();
void clearmessageboxes();

// --- Sound
// The device as the SDL backend has it: unopened until opensound() or the first playwave,
// then open, or missing when the sound library is not there (every sound then silent).
enum class SoundDevice { unopened, open, missing };
struct PlayedSound {
    int id = 0;
    std::string path;    // as given to playwave
    bool closed = false; // closesound or closeallsounds released it
    bool silent = false; // played without a device: its soundfinished record came at once
};
// Every successful playwave, in order.
const std::vector<PlayedSound>& playedsounds();
// Ends a playing sound: queues its soundfinished record.
void finishsound(int id);
// The volume last set (100 after reset).
int wavevolumepercent();
// Whether the sound library can be loaded when the device is opened (true after reset).
void setsoundlibrary(bool present);
SoundDevice sounddevice();

// --- Window and cursor state the game left
const std::string& title();
bool windowshown();
int showcounter();
CursorHandle currentcursor();
int swapcount();

} // namespace platform::headless
