// Preloaded into the game by an end-to-end script that needs the same game every run
// (E2E_GAME_PRELOAD in lib.bash). The game seeds its generator from its tick count, so on the
// real clock its townsfolk come differently each start. Here the game's own reads of the
// monotonic clock (calls from the program itself; its libraries keep the real clock) see a
// clock that moves 40 ms at each shown frame and stands still between frames: every frame is
// due at once and carries the same ticks whatever the machine's speed. The title menu stands
// for as many frames as the script takes to click, so when the game opens a level's record
// file the clock goes on at the next whole step of 2^22 ms (70 minutes): the level's ticks,
// from its load on, are the same however long the menu stood. Frames are paced to at most 25 a second of
// real time, as the game's own throttle would. Should the game read the clock many times
// without showing a frame (nothing is drawn), the clock moves a millisecond a read.
// When E2E_FRAMES names a file, it holds the number of frames shown since the level's record
// file was last opened, rewritten at each frame: a script waits on frames, not on the real clock.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum {
    kFrameMs = 40,
    kStandingReads = 1000,
};
static const uint64_t kLevelStep = 1ull << 22;

static uint64_t virtualms = 1ull << 22;
static unsigned readssinceframe;
static uint64_t lastframens;
static uint64_t levelframes;
static int framesfile = -2;  // -2 not opened yet, -1 none

// The program's own loaded segments: the calls from there are the game's.
static uintptr_t programlo[8], programhi[8];
static int programsegments = -1;

static int firstobject(struct dl_phdr_info* info, size_t size, void* data)
{
    (void)size;
    (void)data;
    programsegments = 0;
    for (int i = 0; i < info->dlpi_phnum && programsegments < 8; ++i) {
        const ElfW(Phdr)* p = &info->dlpi_phdr[i];
        if (p->p_type != PT_LOAD)
            continue;
        programlo[programsegments] = info->dlpi_addr + p->p_vaddr;
        programhi[programsegments] = info->dlpi_addr + p->p_vaddr + p->p_memsz;
        ++programsegments;
    }
    return 1;  // the first object listed is the program
}

static int fromprogram(const void* caller)
{
    if (programsegments < 0)
        dl_iterate_phdr(firstobject, NULL);
    const uintptr_t at = (uintptr_t)caller;
    for (int i = 0; i < programsegments; ++i)
        if (at >= programlo[i] && at < programhi[i])
            return 1;
    return 0;
}

static int realclock(clockid_t clock, struct timespec* ts)
{
    static int (*next)(clockid_t, struct timespec*);
    if (!next)
        next = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    return next(clock, ts);
}

static uint64_t realns(void)
{
    struct timespec ts;
    realclock(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000ull + (uint64_t)ts.tv_nsec;
}

int clock_gettime(clockid_t clock, struct timespec* ts)
{
    if (clock != CLOCK_MONOTONIC || !fromprogram(__builtin_return_address(0)))
        return realclock(clock, ts);
    if (++readssinceframe > kStandingReads)
        virtualms += 1;
    ts->tv_sec = (time_t)(virtualms / 1000);
    ts->tv_nsec = (long)(virtualms % 1000) * 1000000L;
    return 0;
}

// The count written whole at the file's start in a fixed width, so a reader never sees a
// shorter number's leftover digits.
static void noteframes(void)
{
    if (framesfile == -2) {
        const char* path = getenv("E2E_FRAMES");
        framesfile = path && *path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }
    if (framesfile < 0)
        return;
    char line[32];
    const int n = snprintf(line, sizeof line, "%12llu\n", (unsigned long long)levelframes);
    if (n > 0 && pwrite(framesfile, line, (size_t)n, 0) != n)
        framesfile = -1;
}

void SDL_GL_SwapWindow(void* window)
{
    static void (*next)(void*);
    if (!next)
        next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
    const uint64_t due = lastframens + (uint64_t)kFrameMs * 1000000ull;
    uint64_t now = realns();
    if (lastframens != 0 && now < due) {
        const struct timespec rest = {0, (long)(due - now)};
        nanosleep(&rest, NULL);
        now = realns();
    }
    lastframens = now;
    readssinceframe = 0;
    virtualms += kFrameMs;
    ++levelframes;
    noteframes();
}

static void notelevel(const char* path)
{
    static const char record[] = "/level.lbn";
    const size_t n = path ? strlen(path) : 0;
    if (n >= sizeof record - 1 && strcmp(path + n - (sizeof record - 1), record) == 0) {
        virtualms = (virtualms / kLevelStep + 1) * kLevelStep;
        levelframes = 0;
        noteframes();
    }
}

typedef FILE* (*Opener)(const char*, const char*);

static FILE* opennoting(Opener* next, const char* name, const char* path, const char* mode)
{
    if (!*next)
        *next = (Opener)dlsym(RTLD_NEXT, name);
    notelevel(path);
    return (*next)(path, mode);
}

FILE* fopen(const char* path, const char* mode)
{
    static Opener next;
    return opennoting(&next, "fopen", path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static Opener next;
    return opennoting(&next, "fopen64", path, mode);
}
