// Wave sounds through SDL2_mixer. The mixer's end-of-play callback runs on the audio
// thread, so it only posts an SDL event; the main thread turns it into a record and
// releases the sound.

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

struct Playing {
    int id;
    int channel;
    Mix_Chunk* chunk;
    std::uint32_t generation;
};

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
    Mix_CloseAudio();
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels = Mix_AllocateChannels(32);
    Mix_ChannelFinished(channelfinished);
    audioopen = true;
    // Before the statics go: the audio thread must not run past them.
    std::atexit(closeaudioatexit);
    return true;
}

void release(std::vector<Playing>::iterator it)
{
    busy[it->channel] = false;
    ++generation[it->channel];
    Mix_FreeChunk(it->chunk);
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
    channels = Mix_AllocateChannels(std::min(maxchannels, channels * 2));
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

bool wavevolume(int& percent, VolumeCaps& caps)
{
    bool device = ensureaudio();
    percent = volumepercent;
    caps.volume = device;
    caps.leftright = device;
    return true;
}

bool setwavevolume(int percent)
{
    volumepercent = std::clamp(percent, 0, 100);
    if (ensureaudio())
        Mix_Volume(-1, mixervolume(volumepercent));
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
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        error = std::string("Cannot play ") + path + ": " + Mix_GetError();
        return 0;
    }
    int channel = freechannel();
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        error = "Too many sounds are playing.";
        return 0;
    }
    Mix_Volume(channel, mixervolume(volumepercent));
    busy[channel] = true;
    playing.push_back({id, channel, chunk, generation[channel].load()});
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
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
    Mix_HaltChannel(it->channel);
    release(it);
}

void closeallsounds()
{
    if (!audioopen)
        return;
    Mix_HaltChannel(-1);
    while (!playing.empty())
        release(playing.end() - 1);
}

} // namespace platform
