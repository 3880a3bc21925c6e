// Drives the SDL backend for the platform end-to-end test: opens the game's window,
// reports what it got on standard output ("PROBE ..." lines), draws a colour, waits
// for a key, raises a message box and plays a wave. Exit code 0 when all went well.
// With the argument "nomixer" it only plays, without a window, where the sound library
// cannot be loaded.

#include <GL/gl.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

int failures = 0;

void draw()
{
    glClearColor(0.2f, 0.6f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::swapbuffers();
}

void report(const char* what, bool ok)
{
    std::printf("PROBE %s %s\n", what, ok ? "ok" : "FAILED");
    std::fflush(stdout);
    failures += ok ? 0 : 1;
}

// Waits up to `ms` for a record of `type` (and of `key` or `soundid` when given).
bool waitfor(platform::EventType type, int key, int soundid, std::uint32_t ms)
{
    std::uint32_t start = platform::tickcount();
    while (platform::tickcount() - start < ms) {
        platform::Event e;
        while (platform::pollevent(e)) {
            if (e.type == type && (key == 0 || e.key == key) && (soundid == 0 || e.soundid == soundid))
                return true;
        }
        if (platform::windowexists())
            draw(); // keeps the picture up while waiting
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits up to `ms` for the test to create `path`, taking no events meanwhile.
bool waitforfile(const char* path, std::uint32_t ms)
{
    const std::uint32_t start = platform::tickcount();
    while (platform::tickcount() - start < ms) {
        if (std::ifstream(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void put(std::vector<std::uint8_t>& b, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 32 x 32 cursor of one colour with its hot spot in the middle (32-bit, no mask).
std::vector<std::uint8_t> cursorfile(std::uint32_t argb)
{
    std::vector<std::uint8_t> b;
    put(b, 0, 2), put(b, 2, 2), put(b, 1, 2);
    b.insert(b.end(), {32, 32, 0, 0});
    put(b, 16, 2), put(b, 16, 2), put(b, 40 + 32 * 32 * 4, 4), put(b, 22, 4);
    put(b, 40, 4), put(b, 32, 4), put(b, 64, 4), put(b, 1, 2), put(b, 32, 2);
    for (int i = 0; i < 6; ++i)
        put(b, 0, 4);
    for (int i = 0; i < 32 * 32; ++i)
        put(b, argb, 4);
    return b;
}

// An animated cursor of two such frames, 100 ms each.
std::vector<std::uint8_t> anifile()
{
    std::vector<std::uint8_t> a = cursorfile(0xFFFF0000), c = cursorfile(0xFF0000FF), body;
    body.insert(body.end(), {'A', 'C', 'O', 'N', 'a', 'n', 'i', 'h'});
    put(body, 36, 4), put(body, 36, 4), put(body, 2, 4), put(body, 2, 4);
    for (int i = 0; i < 4; ++i)
        put(body, 0, 4);
    put(body, 6, 4), put(body, 1, 4);
    body.insert(body.end(), {'L', 'I', 'S', 'T'});
    put(body, static_cast<std::uint32_t>(4 + 2 * 8 + a.size() + c.size()), 4);
    body.insert(body.end(), {'f', 'r', 'a', 'm'});
    for (const auto* f : {&a, &c}) {
        body.insert(body.end(), {'i', 'c', 'o', 'n'});
        put(body, static_cast<std::uint32_t>(f->size()), 4);
        body.insert(body.end(), f->begin(), f->end());
    }
    std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
    put(b, static_cast<std::uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

void writefile(const char* path, const std::vector<std::uint8_t>& b)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// Half a second of a 440 Hz tone, 8-bit mono PCM at 11025 Hz.
void writewave(const char* path)
{
    const std::uint32_t rate = 11025, count = rate / 2;
    std::vector<std::uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(b, 36 + count, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(b, 16, 4), put(b, 1, 2), put(b, 1, 2), put(b, rate, 4), put(b, rate, 4), put(b, 1, 2), put(b, 8, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(b, count, 4);
    for (std::uint32_t i = 0; i < count; ++i)
        b.push_back(static_cast<std::uint8_t>((i * 440 * 2 / rate) % 2 ? 176 : 80));
    writefile(path, b);
}

// Whether the sound library has been loaded into this process.
bool mixerloaded()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libSDL2_mixer") != std::string::npos)
            return true;
    return false;
}

// The mixer's own volume of channel 0 (0..128), asked of the loaded library; -1 without it.
int mixerchannelvolume()
{
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return -1;
    using Volume = int (*)(int, int);
    auto volume = reinterpret_cast<Volume>(dlsym(library, "Mix_Volume"));
    const int answer = volume ? volume(0, -1) : -1;
    dlclose(library);
    return answer;
}

// The volume is set before anything of the sound library is loaded; the device opens with
// it. Without the library every sound plays silently and ends at once.
void soundchecks(bool mixer)
{
    writewave("probe.wav");
    std::string error;
    int percent = 0;
    platform::VolumeCaps caps;
    report("volume", platform::setwavevolume(50) && platform::wavevolume(percent, caps) && percent == 50);
    report("mixerdeferred", !mixerloaded());
    platform::opensound();
    report("mixerloaded", mixerloaded() == mixer);
    if (mixer)
        report("devicevolume", mixerchannelvolume() == 64);
    else
        report("nocapabilities", platform::wavevolume(percent, caps) && percent == 50 && !caps.volume);
    int id = platform::playwave("PROBE.WAV", error);
    report("play", id > 0);
    report("soundfinished", id > 0 && waitfor(platform::EventType::soundfinished, 0, id, 5000));
    if (mixer)
        report("missingwave", platform::playwave("missing.wav", error) == 0 && !error.empty());
    else
        report("silentmissingwave", platform::playwave("missing.wav", error) > 0);
    platform::closeallsounds();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "nomixer") {
        soundchecks(false);
        return failures == 0 ? 0 : 2;
    }
    if (argc > 1 && std::string(argv[1]) == "noscreen") {
        // No display to show it on: the box is its line on standard error, and the caller goes on.
        platform::messagebox("PROBE", "Nowhere to show me.", platform::BoxIcon::error);
        report("noscreenbox", true);
        // Nor a window: no stand-in driver that draws nowhere is taken for a screen.
        report("noscreenwindow", !platform::createwindow("Ombrel_Saga", 800, 600, 32) &&
                                     platform::lasterror() == "No display to open the game window on");
        return failures == 0 ? 0 : 2;
    }
    // Cursors are loaded before the window exists, as the game's are.
    writefile("static.cur", cursorfile(0xFF00FF00));
    writefile("busy.ani", anifile());
    platform::CursorHandle still = platform::loadcursor("STATIC.cur");
    platform::CursorHandle busy = platform::loadcursor("busy.ani");
    report("cursorsloaded", still && busy);
    if (!platform::createwindow("Ombrel_Saga", 800, 600, 32)) {
        std::printf("PROBE window FAILED\n");
        return 1;
    }
    int w = 0, h = 0;
    report("drawable", platform::drawablesize(w, h) && w == 800 && h == 600);
    report("fullscreen", platform::setfullscreen() == platform::DisplayModeChange::done && platform::isfullscreen());
    report("depth", platform::contextdepthbits() >= 16);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    for (const char* name : {"GL_ARB_multitexture", "GL_ARB_texture_env_combine", "GL_EXT_compiled_vertex_array",
                             "GL_EXT_fog_coord"})
        report(name, extensions && std::strstr(extensions, name));
    bool entries = true;
    for (const char* name : {"glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord2fARB",
                             "glMultiTexCoord2fvARB", "glLockArraysEXT", "glUnlockArraysEXT", "glFogCoordfEXT"})
        entries = entries && platform::glprocaddress(name);
    report("entrypoints", entries);

    platform::setcursor(busy);

    platform::showwindow();
    draw();
    platform::settitle("Ombrel_Saga probe");
    report("drawn", true);

    // The test looks at the screen, then holds space down until told it was seen.
    bool space = waitfor(platform::EventType::keydown, platform::key_space, 0, 20000);
    report("space", space && platform::keydown(platform::key_space));
    bool up = waitfor(platform::EventType::keyup, platform::key_space, 0, 20000);
    draw(); // a press reads as held until a frame has been shown after it
    report("spaceup", up && !platform::keydown(platform::key_space));

    // A click and a tap, both over before the program looks again, as on a slow frame:
    // held until the next frame is shown, then not.
    std::printf("PROBE tap ready\n");
    std::fflush(stdout);
    const bool tapped = waitforfile("tapped", 60000) && waitfor(platform::EventType::keyup, platform::key_space, 0, 20000);
    report("tap", tapped && platform::keydown(platform::key_space) && platform::keydown(platform::key_mouseleft));
    platform::swapbuffers();
    report("tapover", !platform::keydown(platform::key_space) && !platform::keydown(platform::key_mouseleft));

    platform::setcursor(still);
    platform::freecursor(busy);
    platform::warpcursor(123, 45);
    int x = -1, y = -1;
    report("warp", platform::cursorpos(x, y) && x == 123 && y == 45);
    report("showcursor", platform::showcursor(false) == -1 && platform::showcursor(true) == 0);

    platform::messagebox("PROBE", "Close me,\nplease.", platform::BoxIcon::information);
    report("boxclosed", true);

    soundchecks(true);

    platform::destroywindow();
    report("destroyed", !platform::windowexists());
    return failures == 0 ? 0 : 2;
}
