#pragma once
// The only door to the machine. Game code includes this and nothing of SDL, FreeType,
// fontconfig, OSMesa or POSIX. Two backends implement it (sdl/ for the game, headless/
// for tests); a program links exactly one. Everything runs on the game's one thread, but
// for the start: while the main thread makes the window, its context and the display mode,
// a second thread may read files (resolvepath and the file calls) and the outline font,
// which nothing else uses until it is done.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------
// Time

// Milliseconds since the machine booted, truncated to 32 bits (wraps after ~49.7 days).
std::uint32_t tickcount();

// ---------------------------------------------------------------------------------
// Message boxes

enum class BoxIcon { error, information };

// Modal box over the game with one OK button; returns when it is closed. The SDL
// backend also writes it to standard error as one line "CAPTION: text" (newlines in
// the text written as the two characters \n).
void messagebox(const std::string& caption, const std::string& text, BoxIcon icon);
// Writes "CAPTION: text" as one line to standard error, newlines shown as "\n".
void logmessage(const std::string& caption, const std::string& text);

// ---------------------------------------------------------------------------------
// Files (paths are relative to the working directory, the game folder)

// A path taken from data: `\` read as `/`; when that file is missing, each component
// is matched case-insensitively in its folder; when nothing matches, the converted path.
std::string resolvepath(const std::string& path);

struct DirEntry {
    std::string name;
    bool isdirectory = false;
};

// Entries of a folder sorted by name (byte order), without "." and ".."; empty when
// the folder cannot be read. A symbolic link counts as what it points to.
std::vector<DirEntry> listdirectory(const std::string& path);
// The same into `entries`; false when the folder cannot be opened (missing, not a
// folder, or not readable), which an empty folder is not.
bool listdirectory(const std::string& path, std::vector<DirEntry>& entries);

// Free bytes available to this user on the file system that holds `path`; false
// when it cannot be queried.
bool freebytes(const std::string& path, std::uint64_t& bytes);

// ---------------------------------------------------------------------------------
// Keyboard and mouse buttons

// Our own key codes. Digits and letters are their ASCII capitals, so game code may
// write platform::Key('W') or compare an event's key with '1'.
enum Key : int {
    key_none = 0,
    key_mouseleft = 1,
    key_mouseright = 2,
    key_return = 13,
    key_shift = 16,   // either shift key
    key_control = 17, // either control key
    key_escape = 27,
    key_space = 32,
    key_home = 36,
    key_left = 37,
    key_up = 38,
    key_right = 39,
    key_down = 40,
    key_0 = '0', key_1, key_2, key_3, key_4, key_5, key_6, key_7, key_8, key_9,
    key_a = 'A', key_b, key_c, key_d, key_e, key_f, key_g, key_h, key_i, key_j, key_k,
    key_l, key_m, key_n, key_o, key_p, key_q, key_r, key_s, key_t, key_u, key_v, key_w,
    key_x, key_y, key_z,
    key_keypadplus = 107,
    key_keypadminus = 109,
    key_f7 = 118,
    key_leftshift = 160,
    key_rightshift = 161,
    key_leftcontrol = 162,
    key_rightcontrol = 163,
};

// Held as of the last pollevent() pump, or pressed since the last swapbuffers() (a quick tap).
bool keydown(Key key);

// ---------------------------------------------------------------------------------
// Messages

enum class EventType { keydown, keyup, wheel, soundfinished, quit };

struct Event {
    EventType type = EventType::quit;
    int key = key_none; // keydown/keyup: a Key (shift and control as the "either" codes)
    int wheel = 0;      // wheel: +1 away from the user, -1 towards
    int soundid = 0;    // soundfinished: the id playwave returned
};

// Takes the next pending record without waiting; false when none is waiting. Pumps
// the system's queue first, which also refreshes keydown() and cursorpos(). A held
// key's auto-repeat arrives as further keydown records. Closing the window gives quit.
bool pollevent(Event& event);

// Queues a quit record behind the pending ones.
void postquit();

// ---------------------------------------------------------------------------------
// Cursor

// Cursor position in window pixels, origin top left, as of the last pump or warp.
// False when there is no window.
bool cursorpos(int& x, int& y);

// Moves the cursor to window pixel (x, y); the next cursorpos() read sees it.
void warpcursor(int x, int y);

// The classic display counter: show adds 1, hide subtracts 1, the cursor is visible
// while the counter is >= 0 (it starts at 0). Returns the new counter.
int showcursor(bool show);

struct CursorData; // opaque: the decoded frames of a cursor file
using CursorHandle = const CursorData*;

// Loads a .cur or an animated .ani file (path as taken from data). Null when the file
// is missing or malformed, never a crash. May be called before the window exists;
// the handle lives until freecursor or the end of the process.
CursorHandle loadcursor(const std::string& path);

// Makes the cursor the one shown over the window (an .ani animates by its own rates).
// Null keeps the system's default arrow.
void setcursor(CursorHandle cursor);

// Releases a loaded cursor; it must not be the current one any more.
void freecursor(CursorHandle cursor);

// ---------------------------------------------------------------------------------
// Window and GL context

// Opens the one window, borderless at the top left of the screen with the given client
// size (the display mode is not touched yet), with a current, double-buffered RGBA
// 8-8-8-8 GL context asking for `depthbits` depth bits (the closest the driver gives is
// accepted) and no stencil. False on failure, with the reason in lasterror().
bool createwindow(const std::string& title, int width, int height, int depthbits);

// What the last failing window or context call of the backend reported, saying which
// step failed and, on the SDL backend, with SDL's own text.
std::string lasterror();

enum class DisplayModeChange {
    done,          // the display runs the window full screen at its size
    nocurrentmode, // the display's mode cannot be read; nothing changed
    refused,       // the display has no mode of the window's size; the window stays as it was
};

// Switches the display to a mode of the window's size, keeping the current mode's
// colour depth and rate as far as the display offers them, and the window to full
// screen over it. destroywindow puts the display mode back.
DisplayModeChange setfullscreen();

// True while the window exists (created and neither destroyed nor closed by the user).
bool windowexists();

// True when the display runs the window full screen at the window's size.
bool isfullscreen();

// Depth buffer bits the context actually got (0 without a context).
int contextdepthbits();

// Size of the window's drawable in pixels; false without a window.
bool drawablesize(int& width, int& height);

// Sets the window title.
void settitle(const std::string& title);

// Shows the window and raises it over others.
void showwindow();

// Presents the back buffer.
void swapbuffers();

// Makes the window's GL context current on this thread; false on failure.
bool makecurrent();

// Releases the context, closes the window and restores the display mode. Harmless twice.
void destroywindow();

// Address of a GL entry point by name (extension entry points included); null when unknown.
void* glprocaddress(const char* name);

// ---------------------------------------------------------------------------------
// Sound

struct VolumeCaps {
    bool volume = false;    // the volume can be set
    bool leftright = false; // left and right are separate
};

// Opens the sound device, loading the sound library, unless an earlier call or sound did.
// Until then nothing of it is loaded: the first playwave opens it too. When the library
// or the device is missing, every sound plays silently; nothing is reported.
void opensound();

// The application's wave volume in percent (0..100) and what can be set. Before the
// device is opened the volume is kept for it and can be set; once no device could be
// opened: true with the volume kept and no capabilities. False when the device exists
// but cannot be asked.
bool wavevolume(int& percent, VolumeCaps& caps);

// Sets the application's wave volume for every sound, percent clamped to 0..100; a
// device opened later starts at it. False when it cannot be set (no device is not a
// failure).
bool setwavevolume(int percent);

// Starts playing a .wav file (path as taken from data) without waiting. Returns its id
// (> 0), after which one soundfinished record with that id arrives through pollevent
// when the play ends (none when closesound came first); or 0 and the reason in `error`
// when the file cannot be played. Without a sound device it plays silently (id given,
// finished at once).
int playwave(const std::string& path, std::string& error);

// Stops a sound if it still plays and releases it. Unknown or finished ids are ignored.
void closesound(int id);

// Stops and releases every sound.
void closeallsounds();

// ---------------------------------------------------------------------------------
// Outline font

// One glyph: closed polygons (Bezier curves flattened, the closing point not repeated)
// in em units, 1.0 = one em, origin on the baseline at the pen position, y up; winding
// as stored in the font (fill with the non-zero or odd rule). `advance` is the pen
// advance along x in em units.
struct GlyphOutline {
    std::vector<std::vector<std::array<double, 2>>> contours;
    double advance = 0.0;
};

// Opens the outline font: `fontfileingamefolder` when that file exists (path as taken
// from data), else fontconfig's match for `family` when its family name is that family,
// else fontconfig's generic "cursive". False when none of them gives an outline font.
bool openoutlinefont(const std::string& family, const std::string& fontfileingamefolder);

// Family name of the open font (empty when none is open).
std::string outlinefontfamily();

// The outline of character code 0..255 (128..255 read as Windows-1252); a code the
// font lacks gives its missing-glyph shape. False without an open font or out of range.
bool glyphoutline(int code, GlyphOutline& out);

// Closes the outline font.
void closeoutlinefont();

} // namespace platform
