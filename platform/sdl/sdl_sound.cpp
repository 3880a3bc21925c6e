// Wave sounds through SDL2_mixer. The mixer's end-of-play callback runs on the audio
// thread, so it only posts an SDL event; the main thread turns it into a record and
// releases the sound.
//
// The mixer library is loaded when sound is first wanted, not linked: it brings in dozens
// of codec libraries, and the start to the title menu would wait for all of them.

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/common/internal.h"
#include "platform/sdl/sdl_internal.h"

namespace platform {

namespace {

constexpr int maxchannels = 256;
constexpr const char* mixerlibrary = "libSDL2_mixer-2.0.so.0";

// The mixer's functions the backend calls, looked up in the loaded library.
struct Mixer {
    decltype(&Mix_OpenAudio) openaudio = nullptr;
    decltype(&Mix_CloseAudio) closeaudio = nullptr;
    decltype(&Mix_AllocateChannels) allocatechannels = nullptr;
    decltype(&Mix_ChannelFinished) channelfinished = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_LoadWAV_RW) loadwav = nullptr;
    decltype(&Mix_FreeChunk) freechunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playchannel = nullptr;
    decltype(&Mix_HaltChannel) haltchannel = nullptr;
};

struct Playing {
    int id;
    int channel;
    Mix_Chunk* chunk;
    std::uint32_t generation;
};

Mixer mix;
bool audiotried = false;
bool audioopen = false;
Uint32 finishedtype = 0;
int channels = 0;
int volumepercent = 100;
int nextid = 1;
std::vector<Playing> playing;
std::array<bool, maxchannels> busy{};
// Bumped whenever a channel's sound is released, so a late notice for a sound that
// was closed meanwhile is told apart from one for the channel's next sound.
std::array<std::atomic<std::uint32_t>, maxchannels> generation{};

template <typename Function>
bool lookup(void* library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

// Once loaded, the library stays to the end of the process.
bool loadmixer()
{
    void* library = SDL_LoadObject(mixerlibrary);
    if (!library)
        return false;
    if (lookup(library, mix.openaudio, "Mix_OpenAudio") && lookup(library, mix.closeaudio, "Mix_CloseAudio") &&
        lookup(library, mix.allocatechannels, "Mix_AllocateChannels") &&
        lookup(library, mix.channelfinished, "Mix_ChannelFinished") && lookup(library, mix.volume, "Mix_Volume") &&
        lookup(library, mix.loadwav, "Mix_LoadWAV_RW") && lookup(library, mix.freechunk, "Mix_FreeChunk") &&
        lookup(library, mix.playchannel, "Mix_PlayChannelTimed") &&
        lookup(library, mix.haltchannel, "Mix_HaltChannel"))
        return true;
    mix = Mixer{};
    SDL_UnloadObject(library);
    return false;
}

void channelfinished(int channel)
{
    if (channel < 0 || channel >= maxchannels || finishedtype == 0)
        return;
    SDL_Event e{};
    e.type = finishedtype;
    e.user.code = channel;
    e.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(generation[channel].load()));
    SDL_PushEvent(&e);
}

int mixervolume(int percent) { return (std::clamp(percent, 0, 100) * MIX_MAX_VOLUME + 50) / 100; }

void closeaudioatexit()
{
    closeallsounds();
    mix.closeaudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioopen = false;
}

bool ensureaudio()
{
    if (audiotried)
        return audioopen;
    audiotried = true;
    if (!sdl::ensureevents())
        return false;
    finishedtype = SDL_RegisterEvents(1);
    if (finishedtype == static_cast<Uint32>(-1)) {
        finishedtype = 0;
        return false;
    }
    if (!loadmixer())
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (mix.openaudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels = mix.allocatechannels(32);
    mix.channelfinished(channelfinished);
    // The volume set before the device opened.
    mix.volume(-1, mixervolume(volumepercent));
    audioopen = true;
    // Before the statics go: the audio thread must not run past them.
    std::atexit(closeaudioatexit);
    return true;
}

void release(std::vector<Playing>::iterator it)
{
    busy[it->channel] = false;
    ++generation[it->channel];
    mix.freechunk(it->chunk);
    playing.erase(it);
}

int freechannel()
{
    for (int c = 0; c < channels; ++c)
        if (!busy[c])
            return c;
    if (channels >= maxchannels)
        return -1;
    int before = channels;
    channels = mix.allocatechannels(std::min(maxchannels, channels * 2));
    return channels > before ? before : -1;
}

} // namespace

bool sdl::soundevent(const SDL_Event& sdlevent, Event& event)
{
    if (finishedtype == 0 || sdlevent.type != finishedtype)
        return false;
    int channel = sdlevent.user.code;
    auto gen = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(sdlevent.user.data1));
    auto it = std::find_if(playing.begin(), playing.end(),
                           [&](const Playing& p) { return p.channel == channel && p.generation == gen; });
    if (it == playing.end())
        return false;
    event = Event{};
    event.type = EventType::soundfinished;
    event.soundid = it->id;
    release(it);
    return true;
}

void opensound() { ensureaudio(); }

bool wavevolume(int& percent, VolumeCaps& caps)
{
    // Not tried yet: the volume is kept for the device and given to it when it opens.
    const bool settable = !audiotried || audioopen;
    percent = volumepercent;
    caps.volume = settable;
    caps.leftright = settable;
    return true;
}

bool setwavevolume(int percent)
{
    volumepercent = std::clamp(percent, 0, 100);
    if (audioopen)
        mix.volume(-1, mixervolume(volumepercent));
    return true;
}

int playwave(const std::string& path, std::string& error)
{
    int id = nextid;
    nextid = nextid == INT32_MAX ? 1 : nextid + 1;
    if (!ensureaudio()) {
        // No device: the sound "plays" silently and ends at once.
        Event e;
        e.type = EventType::soundfinished;
        e.soundid = id;
        sdl::pendingevents().push_back(e);
        return id;
    }
    std::string file = resolvepath(path);
    Mix_Chunk* chunk = mix.loadwav(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!chunk) {
        error = std::string("Cannot play ") + path + ": " + Mix_GetError();
        return 0;
    }
    int channel = freechannel();
    if (channel < 0) {
        mix.freechunk(chunk);
        error = "Too many sounds are playing.";
        return 0;
    }
    mix.volume(channel, mixervolume(volumepercent));
    busy[channel] = true;
    playing.push_back({id, channel, chunk, generation[channel].load()});
    if (mix.playchannel(channel, chunk, 0, -1) < 0) {
        error = std::string("Failed to play ") + path + ": " + Mix_GetError();
        release(playing.end() - 1);
        return 0;
    }
    return id;
}

void closesound(int id)
{
    auto it = std::find_if(playing.begin(), playing.end(), [&](const Playing& p) { return p.id == id; });
    if (it == playing.end())
        return;
    mix.haltchannel(it->channel);
    release(it);
}

void closeallsounds()
{
    if (!audioopen)
        return;
    mix.haltchannel(-1);
    while (!playing.empty())
        release(playing.end() - 1);
}

} // namespace platform
