// Preloaded into the game by scripts/framecompare.sh. A frame starts where the message loop's
// pump comes back empty (the last SDL_PollEvent that returned 0 before the frame) and ends when
// its buffer swap returns. Counting starts on SIGUSR1 (the script sends it once the level is in
// view); after FRAMETIMES_FRAMES frames it writes one line per frame to FRAMETIMES_OUT,
// "work_ms frame_ms" (work: frame start to the swap call), then the peak memory as
// "VmHWM kB", and ends the process at once.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t counting;
static long long lastidle;
static int wanted;
static int taken;
static float* works;
static float* frames;

static long long nowns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void start(int sig)
{
    (void)sig;
    counting = 1;
}

__attribute__((constructor)) static void setup(void)
{
    const char* n = getenv("FRAMETIMES_FRAMES");
    wanted = n ? atoi(n) : 0;
    if (wanted <= 0)
        return;
    works = calloc((size_t)wanted, sizeof *works);
    frames = calloc((size_t)wanted, sizeof *frames);
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = start;
    sigaction(SIGUSR1, &sa, NULL);
}

int SDL_PollEvent(void* event)
{
    static int (*poll)(void*);
    if (!poll)
        poll = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    const int got = poll(event);
    if (!got)
        lastidle = nowns();
    return got;
}

static void finish(void)
{
    const char* out = getenv("FRAMETIMES_OUT");
    FILE* f = out ? fopen(out, "w") : stderr;
    if (!f)
        _exit(3);
    for (int i = 0; i < taken; ++i)
        fprintf(f, "%.3f %.3f\n", works[i], frames[i]);
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    while (status && fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0)
            fprintf(f, "VmHWM %ld\n", atol(line + 6));
    }
    if (status)
        fclose(status);
    fclose(f);
    _exit(0);
}

void SDL_GL_SwapWindow(void* window)
{
    static void (*swap)(void*);
    if (!swap)
        swap = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const long long call = nowns();
    swap(window);
    const long long done = nowns();
    if (!counting || wanted <= 0 || lastidle == 0)
        return;
    works[taken] = (float)((call - lastidle) / 1e6);
    frames[taken] = (float)((done - lastidle) / 1e6);
    if (++taken == wanted)
        finish();
}
