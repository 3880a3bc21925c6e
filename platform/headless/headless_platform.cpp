// Headless backend for tests: offscreen OSMesa GL, input and clock driven by the test,
// message boxes and sounds recorded instead of shown or played.

#include <GL/osmesa.h>

#include <algorithm>
#include <deque>

#include "platform/common/internal.h"
#include "platform/headless/headless.h"

namespace platform {

namespace {

// Implements the platform calls for tests on top of one State record, which the game-facing
// functions and the headless controls both read and write. Window creation and teardown go through
// createcontext and destroycontext, which own the OSMesa context and the pixel buffer it draws
// into. Quit, finished-sound and test-pushed records share one queue, which pollevent empties from
// the front, so they arrive in the order they were queued. Sounds and message boxes only leave
// entries in lists for the test to inspect. A test calls reset to drop the context and return all
// of this to its defaults.
struct State {
    OSMesaContext context = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    int depthbits = 0;
    bool windowopen = false;
    bool fullscreen = false;
    DisplayModeChange displayanswer = DisplayModeChange::done;
    std::string lasterror;
    bool shown = false;
    std::string title;
    int swaps = 0;

    bool keys[256] = {};
    int cursorx = 0;
    int cursory = 0;
    ShowCounter counter;
    CursorHandle cursor = nullptr;

    std::uint32_t tick = headless::defaulttick;
    std::uint32_t autoadvance = 0;
    std::deque<Event> events;

    std::vector<headless::Box> boxes;
    std::vector<headless::PlayedSound> sounds;
    int nextsoundid = 1;
    int volume = 100;
    bool soundlibrary = true;
    headless::SoundDevice device = headless::SoundDevice::unopened;
};

// Built on first use and kept to the end of the program. reset() assigns into this same object, so
// references handed out by messageboxes() or playedsounds() stay valid, but their contents change.
State& state()
{
    static State s;
    return s;
}

} // namespace

// ---- time, boxes, input

std::uint32_t tickcount()
{
    State& s = state();
    std::uint32_t now = s.tick;
    // Advances after the value is taken: with the clock at 3600000 and a step of 5, the first read
    // gives 3600000 and the next 3600005. Unsigned arithmetic wraps past 32 bits.
    s.tick += s.autoadvance;
    return now;
}

void messagebox(const std::string& caption, const std::string& text, BoxIcon icon)
{
    state().boxes.push_back({caption, text, icon});
}

bool keydown(Key key)
{
    const bool* k = state().keys;
    // The either-side codes hold when the test set the general code or one of the sides. It does
    // not work backwards: setting key_shift leaves key_leftshift up.
    if (key == key_shift)
        return k[key_shift] || k[key_leftshift] || k[key_rightshift];
    if (key == key_control)
        return k[key_control] || k[key_leftcontrol] || k[key_rightcontrol];
    return key > 0 && key < 256 && k[key];
}

bool pollevent(Event& event)
{
    State& s = state();
    if (s.events.empty())
        return false;
    event = s.events.front();
    s.events.pop_front();
    return true;
}

void postquit()
{
    Event e;
    e.type = EventType::quit;
    state().events.push_back(e);
}

bool cursorpos(int& x, int& y)
{
    const State& s = state();
    if (!s.windowopen)
        return false;
    x = s.cursorx;
    y = s.cursory;
    return true;
}

void warpcursor(int x, int y)
{
    // Needs no window, so a test may place the cursor first; cursorpos() reports it once a window
    // is open.
    state().cursorx = x;
    state().cursory = y;
}

int showcursor(bool show) { return state().counter.step(show); }

void setcursor(CursorHandle cursor) { state().cursor = cursor; }

void backendforgetcursor(CursorHandle cursor)
{
    // The handle is about to become invalid, so it must not remain as the current cursor.
    if (state().cursor == cursor)
        state().cursor = nullptr;
}

// ---- window and GL

bool createwindow(const std::string& title, int width, int height, int depthbits)
{
    // createcontext tears down any earlier context first, so a failure here also leaves no window
    // open.
    if (!headless::createcontext(width, height, depthbits)) {
        state().lasterror = "No offscreen GL context of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    state().title = title;
    state().windowopen = true;
    return true;
}

std::string lasterror() { return state().lasterror; }

DisplayModeChange setfullscreen()
{
    State& s = state();
    if (!s.windowopen)
        return DisplayModeChange::refused;
    // An answer other than done also clears an earlier full-screen state.
    s.fullscreen = s.displayanswer == DisplayModeChange::done;
    return s.displayanswer;
}

bool windowexists() { return state().windowopen; }

// closewindow() leaves the fullscreen flag set, so the window has to be checked as well.
bool isfullscreen() { return state().windowopen && state().fullscreen; }

int contextdepthbits() { return state().context ? state().depthbits : 0; }

bool drawablesize(int& width, int& height)
{
    // Depends on the context, not the window: true after a bare createcontext() and still true
    // after closewindow().
    const State& s = state();
    if (!s.context)
        return false;
    width = s.width;
    height = s.height;
    return true;
}

void settitle(const std::string& title) { state().title = title; }

void showwindow() { state().shown = true; }

void swapbuffers()
{
    if (state().context)
        glFinish();
    ++state().swaps;
}

bool makecurrent()
{
    State& s = state();
    if (s.context && OSMesaMakeCurrent(s.context, s.pixels.data(), GL_UNSIGNED_BYTE, s.width, s.height))
        return true;
    s.lasterror = "The offscreen GL context cannot be made current";
    return false;
}

void destroywindow() { headless::destroycontext(); }

void* glprocaddress(const char* name)
{
    return reinterpret_cast<void*>(OSMesaGetProcAddress(name));
}

// ---- sound

void opensound()
{
    State& s = state();
    // Decided once: a later setsoundlibrary() changes nothing until reset() makes the device
    // unopened again.
    if (s.device == headless::SoundDevice::unopened)
        s.device = s.soundlibrary ? headless::SoundDevice::open : headless::SoundDevice::missing;
}

bool wavevolume(int& percent, VolumeCaps& caps)
{
    // An unopened device counts as settable; only a missing one loses the capabilities, while the
    // stored volume is still reported.
    const bool settable = state().device != headless::SoundDevice::missing;
    percent = state().volume;
    caps.volume = settable;
    caps.leftright = settable;
    return true;
}

bool setwavevolume(int percent)
{
    state().volume = std::clamp(percent, 0, 100);
    return true;
}

int playwave(const std::string& path, std::string& error)
{
    State& s = state();
    opensound();
    if (s.device == headless::SoundDevice::missing) {
        // Silence: the sound ends at once, whatever the file.
        const int id = s.nextsoundid++;
        // Recorded before finishsound(), which looks the id up in this list and would otherwise
        // queue nothing.
        s.sounds.push_back({id, path, false, true});
        headless::finishsound(id);
        return id;
    }
    // A missing file uses up no id and leaves no entry, but the device has been opened by then.
    if (!pathexists(resolvepath(path))) {
        error = "Cannot open the sound file " + path + ".";
        return 0;
    }
    int id = s.nextsoundid++;
    s.sounds.push_back({id, path, false, false});
    return id;
}

void closesound(int id)
{
    // Marked, not erased, so the test still sees the sound in its history; finishsound() skips it
    // from now on.
    for (headless::PlayedSound& p : state().sounds)
        if (p.id == id)
            p.closed = true;
}

void closeallsounds()
{
    for (headless::PlayedSound& p : state().sounds)
        p.closed = true;
}

// ---- test controls

namespace headless {

void reset()
{
    // Must come before the assignment, which would overwrite the only pointer to the context and
    // leak it.
    destroycontext();
    State& s = state();
    s = State{};
}

bool createcontext(int width, int height, int depthbits)
{
    destroycontext();
    if (width <= 0 || height <= 0)
        return false;
    State& s = state();
    s.context = OSMesaCreateContextExt(OSMESA_RGBA, depthbits, 0, 0, nullptr);
    if (!s.context)
        return false;
    // Four bytes per pixel, so 100 x 50 takes 20000. OSMesa keeps drawing into this memory, so the
    // vector must not be resized while the context lives.
    s.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    s.width = width;
    s.height = height;
    if (!OSMesaMakeCurrent(s.context, s.pixels.data(), GL_UNSIGNED_BYTE, width, height)) {
        destroycontext();
        return false;
    }
    GLint bits = 0;
    // Stores the depth the context really has, which may differ from the one requested.
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    s.depthbits = bits;
    return true;
}

void destroycontext()
{
    State& s = state();
    if (s.context) {
        // Mesa can crash tearing down a context with drawing still queued.
        if (OSMesaGetCurrentContext() == s.context)
            glFinish();
        OSMesaDestroyContext(s.context);
        s.context = nullptr;
    }
    // Released only after the context is gone, because the glFinish() above may still write into
    // it.
    s.pixels.clear();
    s.width = s.height = s.depthbits = 0;
    s.windowopen = false;
    s.fullscreen = false;
}

std::array<std::uint8_t, 4> readpixel(int x, int y)
{
    State& s = state();
    if (!s.context || x < 0 || y < 0 || x >= s.width || y >= s.height)
        return {0, 0, 0, 0};
    glFinish();
    // The buffer's first row is the bottom one.
    const std::uint8_t* p = &s.pixels[(static_cast<std::size_t>(s.height - 1 - y) * s.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void setkey(Key key, bool down)
{
    if (key > 0 && key < 256)
        state().keys[key] = down;
}

void setcursorpos(int x, int y) { warpcursor(x, y); }

void pushevent(const Event& event) { state().events.push_back(event); }

void setdisplaymodechange(DisplayModeChange answer) { state().displayanswer = answer; }

void closewindow()
{
    // The context stays alive, as when a user closes the window, until destroywindow() releases
    // it.
    state().windowopen = false;
    postquit();
}

void settick(std::uint32_t tick) { state().tick = tick; }
void advancetick(std::uint32_t ms) { state().tick += ms; }
void setautoadvance(std::uint32_t ms) { state().autoadvance = ms; }

const std::vector<Box>& messageboxes() { return state().boxes; }
void clearmessageboxes() { state().boxes.clear(); }

const std::vector<PlayedSound>& playedsounds() { return state().sounds; }

void finishsound(int id)
{
    for (const PlayedSound& p : state().sounds) {
        // An unknown or closed id queues nothing.
        if (p.id == id && !p.closed) {
            Event e;
            e.type = EventType::soundfinished;
            e.soundid = id;
            state().events.push_back(e);
        }
    }
}

int wavevolumepercent() { return state().volume; }

void setsoundlibrary(bool present) { state().soundlibrary = present; }

SoundDevice sounddevice() { return state().device; }

const std::string& title() { return state().title; }
bool windowshown() { return state().shown; }
int showcounter() { return state().counter.count(); }
CursorHandle currentcursor() { return state().cursor; }
int swapcount() { return state().swaps; }

} // namespace headless

} // namespace platform
