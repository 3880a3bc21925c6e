// The game's backend: SDL2 window, GL context, input and message boxes.

#include <time.h>

#include <array>
#include <cstdio>
#include <map>

#include "platform/common/internal.h"
#include "platform/sdl/sdl_internal.h"

namespace platform {

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool closedbyuser = false;
std::string lastfailure;
int cursorx = 0;
int cursory = 0;
ShowCounter counter;
CursorHandle current = nullptr;
std::size_t shownframe = 0;
// Presses since the last frame was shown. A tap that comes and goes between two frames'
// looks at the keyboard (a slow frame, a busy machine) still reads as held for one frame.
std::array<bool, SDL_NUM_SCANCODES> tappedkeys{};
Uint32 tappedbuttons = 0;
// SDL cursors built from our decoded cursors, one per frame; they need the video
// subsystem, so they are made when a cursor is set on a window and dropped with it.
std::map<CursorHandle, std::vector<SDL_Cursor*>> built;

void dropbuilt(CursorHandle cursor)
{
    auto it = built.find(cursor);
    if (it == built.end())
        return;
    for (SDL_Cursor* c : it->second)
        if (c)
            SDL_FreeCursor(c);
    built.erase(it);
}

SDL_Cursor* sdlcursor(CursorHandle cursor, std::size_t frame)
{
    auto it = built.find(cursor);
    if (it == built.end()) {
        std::vector<SDL_Cursor*> list;
        for (const CursorImage& image : cursor->frames) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
                SDL_PIXELFORMAT_RGBA32);
            list.push_back(surface ? SDL_CreateColorCursor(surface, image.hotx, image.hoty) : nullptr);
            SDL_FreeSurface(surface);
        }
        it = built.emplace(cursor, std::move(list)).first;
    }
    return frame < it->second.size() ? it->second[frame] : nullptr;
}

void applycursor()
{
    if (!window)
        return;
    SDL_Cursor* c = nullptr;
    if (current) {
        shownframe = current->frameat(tickcount());
        c = sdlcursor(current, shownframe);
    }
    SDL_SetCursor(c ? c : SDL_GetDefaultCursor());
}

void animatecursor()
{
    if (window && current && !current->steps.empty() && current->frameat(tickcount()) != shownframe)
        applycursor();
}

int keyfromsdl(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + (sym - SDLK_0);
    switch (sym) {
    case SDLK_RETURN: return key_return;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return key_shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return key_control;
    case SDLK_ESCAPE: return key_escape;
    case SDLK_SPACE: return key_space;
    case SDLK_HOME: return key_home;
    case SDLK_LEFT: return key_left;
    case SDLK_UP: return key_up;
    case SDLK_RIGHT: return key_right;
    case SDLK_DOWN: return key_down;
    case SDLK_KP_PLUS: return key_keypadplus;
    case SDLK_KP_MINUS: return key_keypadminus;
    case SDLK_F7: return key_f7;
    default: return key_none;
    }
}

bool scancodedown(SDL_Scancode code)
{
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (code <= 0 || code >= SDL_NUM_SCANCODES)
        return false;
    return tappedkeys[code] || (state && code < count && state[code]);
}

bool buttondown(int button)
{
    const Uint32 mask = SDL_BUTTON(button);
    return ((SDL_GetMouseState(nullptr, nullptr) | tappedbuttons) & mask) != 0;
}

bool translate(const SDL_Event& e, Event& out)
{
    out = Event{};
    switch (e.type) {
    case SDL_QUIT:
        out.type = EventType::quit;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            closedbyuser = true;
        return false;
    case SDL_MOUSEBUTTONDOWN:
        tappedbuttons |= SDL_BUTTON(e.button.button);
        return false;
    case SDL_KEYDOWN:
        if (e.key.keysym.scancode > 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
            tappedkeys[e.key.keysym.scancode] = true;
        [[fallthrough]];
    case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? EventType::keydown : EventType::keyup;
        out.key = keyfromsdl(e.key.keysym.sym);
        return out.key != key_none;
    case SDL_MOUSEWHEEL: {
        int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (y == 0)
            return false;
        out.type = EventType::wheel;
        out.wheel = y > 0 ? 1 : -1;
        return true;
    }
    case SDL_MOUSEMOTION:
        cursorx = e.motion.x;
        cursory = e.motion.y;
        return false;
    default:
        return sdl::soundevent(e, out);
    }
}

// SDL's stand-in video drivers, which show nothing on any screen.
bool screenless(const std::string& driver)
{
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Keeps what failed with SDL's text for the caller's report; false for the caller to return.
bool failed(const std::string& what)
{
    lastfailure = what + ": " + SDL_GetError();
    return false;
}

} // namespace

std::deque<Event>& sdl::pendingevents()
{
    static std::deque<Event> events;
    return events;
}

bool sdl::ensureevents()
{
    return SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

// ---- time and boxes

std::uint32_t tickcount()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void messagebox(const std::string& caption, const std::string& text, BoxIcon icon)
{
    logmessage(caption, text);
    // A box needs a display SDL can reach. Left to itself SDL tries every video driver it
    // knows for the box, and has been seen to crash in them with no display; where none
    // answers, or only a stand-in that shows nothing, the line on standard error is the box
    // and the caller goes on as after one.
    const bool hadvideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!hadvideo && (!sdl::ensureevents() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0))
        return;
    Uint32 flags = icon == BoxIcon::error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Parented to the game window so it stays above it, as a top-most box would.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !screenless(driver))
        SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), window);
    if (!hadvideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- input

bool keydown(Key key)
{
    switch (key) {
    case key_none:
        return false;
    case key_mouseleft:
        return buttondown(SDL_BUTTON_LEFT);
    case key_mouseright:
        return buttondown(SDL_BUTTON_RIGHT);
    case key_shift:
        return scancodedown(SDL_SCANCODE_LSHIFT) || scancodedown(SDL_SCANCODE_RSHIFT);
    case key_control:
        return scancodedown(SDL_SCANCODE_LCTRL) || scancodedown(SDL_SCANCODE_RCTRL);
    case key_leftshift: return scancodedown(SDL_SCANCODE_LSHIFT);
    case key_rightshift: return scancodedown(SDL_SCANCODE_RSHIFT);
    case key_leftcontrol: return scancodedown(SDL_SCANCODE_LCTRL);
    case key_rightcontrol: return scancodedown(SDL_SCANCODE_RCTRL);
    case key_return: return scancodedown(SDL_SCANCODE_RETURN);
    case key_escape: return scancodedown(SDL_SCANCODE_ESCAPE);
    case key_space: return scancodedown(SDL_SCANCODE_SPACE);
    case key_home: return scancodedown(SDL_SCANCODE_HOME);
    case key_left: return scancodedown(SDL_SCANCODE_LEFT);
    case key_up: return scancodedown(SDL_SCANCODE_UP);
    case key_right: return scancodedown(SDL_SCANCODE_RIGHT);
    case key_down: return scancodedown(SDL_SCANCODE_DOWN);
    case key_keypadplus: return scancodedown(SDL_SCANCODE_KP_PLUS);
    case key_keypadminus: return scancodedown(SDL_SCANCODE_KP_MINUS);
    case key_f7: return scancodedown(SDL_SCANCODE_F7);
    default:
        break;
    }
    // Letters and digits follow the keyboard layout, as the key that types them.
    if (key >= key_a && key <= key_z)
        return scancodedown(SDL_GetScancodeFromKey(SDLK_a + (key - key_a)));
    if (key >= key_0 && key <= key_9)
        return scancodedown(SDL_GetScancodeFromKey(SDLK_0 + (key - key_0)));
    return false;
}

bool pollevent(Event& event)
{
    std::deque<Event>& pending = sdl::pendingevents();
    if (!pending.empty()) {
        event = pending.front();
        pending.pop_front();
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    animatecursor();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (translate(e, event))
            return true;
    }
    return false;
}

void postquit()
{
    if (sdl::ensureevents()) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        if (SDL_PushEvent(&e) == 1)
            return;
    }
    Event quit;
    quit.type = EventType::quit;
    sdl::pendingevents().push_back(quit);
}

// ---- cursor

bool cursorpos(int& x, int& y)
{
    if (!window)
        return false;
    x = cursorx;
    y = cursory;
    return true;
}

void warpcursor(int x, int y)
{
    if (!window)
        return;
    SDL_WarpMouseInWindow(window, x, y);
    // Motion queued before the warp is older than it; the next read must see the warp.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    cursorx = x;
    cursory = y;
}

int showcursor(bool show)
{
    int count = counter.step(show);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(counter.visible() ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

void setcursor(CursorHandle cursor)
{
    current = cursor;
    applycursor();
}

void backendforgetcursor(CursorHandle cursor)
{
    if (current == cursor) {
        current = nullptr;
        applycursor();
    }
    dropbuilt(cursor);
}

// ---- window and GL

bool createwindow(const std::string& title, int width, int height, int depthbits)
{
    if (window) {
        lastfailure = "The game window is already open";
        return false;
    }
    if (width <= 0 || height <= 0) {
        lastfailure = "No window can be " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    // A message box takes the focus from the game; the game must stay full screen under it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!sdl::ensureevents() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return failed("No video");
    // When no display answers, SDL settles on a driver that draws nowhere: the game would run
    // unseen, with a context that has no front and back buffers.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || screenless(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        lastfailure = "No display to open the game window on";
        return false;
    }
    // Ask for the depth wanted, then for less: the driver's closest is accepted.
    std::vector<int> tries{depthbits};
    for (int fallback : {24, 16})
        if (fallback < depthbits)
            tries.push_back(fallback);
    for (int depth : tries) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        // Full screen comes later, from the window's own size: a display without that mode
        // would otherwise hand the window its closest one.
        window = SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
        if (!window) {
            failed("No game window of " + std::to_string(width) + " x " + std::to_string(height));
            continue;
        }
        context = SDL_GL_CreateContext(window);
        if (context && SDL_GL_MakeCurrent(window, context) == 0)
            break;
        failed("No GL context with " + std::to_string(depth) + " depth bits");
        if (context)
            SDL_GL_DeleteContext(context);
        context = nullptr;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The game paces its own frames.
    SDL_GL_SetSwapInterval(0);
    closedbyuser = false;
    SDL_GetMouseState(&cursorx, &cursory);
    SDL_ShowCursor(counter.visible() ? SDL_ENABLE : SDL_DISABLE);
    applycursor();
    return true;
}

std::string lasterror() { return lastfailure; }

DisplayModeChange setfullscreen()
{
    if (!window)
        return DisplayModeChange::refused;
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode current;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &current) != 0)
        return DisplayModeChange::nocurrentmode;
    SDL_DisplayMode wanted = current;
    SDL_GetWindowSize(window, &wanted.w, &wanted.h);
    SDL_DisplayMode closest;
    // The closest mode may be larger; only the window's own size will do.
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest) || closest.w != wanted.w || closest.h != wanted.h)
        return DisplayModeChange::refused;
    if (SDL_SetWindowDisplayMode(window, &closest) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0 ||
        !isfullscreen()) {
        SDL_SetWindowFullscreen(window, 0);
        return DisplayModeChange::refused;
    }
    return DisplayModeChange::done;
}

bool windowexists() { return window && !closedbyuser; }

bool isfullscreen()
{
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
        return false;
    SDL_DisplayMode mode;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    int display = SDL_GetWindowDisplayIndex(window);
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.w == w && mode.h == h;
}

int contextdepthbits()
{
    int bits = 0;
    if (!context || SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits) != 0)
        return 0;
    return bits;
}

bool drawablesize(int& width, int& height)
{
    if (!window)
        return false;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return true;
}

void settitle(const std::string& title)
{
    if (window)
        SDL_SetWindowTitle(window, title.c_str());
}

void showwindow()
{
    if (!window)
        return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void swapbuffers()
{
    if (window)
        SDL_GL_SwapWindow(window);
    tappedkeys.fill(false);
    tappedbuttons = 0;
}

bool makecurrent()
{
    if (!window || !context) {
        lastfailure = "No GL context";
        return false;
    }
    return SDL_GL_MakeCurrent(window, context) == 0 || failed("The GL context cannot be made current");
}

void destroywindow()
{
    if (!window)
        return;
    std::vector<CursorHandle> cursors;
    for (auto& entry : built)
        cursors.push_back(entry.first);
    for (CursorHandle c : cursors)
        dropbuilt(c);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
    // Destroying a full-screen window puts the display mode back.
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* glprocaddress(const char* name)
{
    if (!context || !name)
        return nullptr;
    return SDL_GL_GetProcAddress(name);
}

} // namespace platform
