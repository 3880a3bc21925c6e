// Preloaded into the game by realstart.sh: at the first buffer swap, prints the milliseconds
// since the launcher's exec (REALSTART_NS, a CLOCK_MONOTONIC stamp) and the process's CPU time,
// then ends the process at once.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static long long nowns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void SDL_GL_SwapWindow(void* window)
{
    void (*swap)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    swap(window);
    const char* start = getenv("REALSTART_NS");
    if (!start)
        return;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    fprintf(stderr, "REALSTART wall_ms=%.1f cpu_ms=%.1f\n", (nowns() - atoll(start)) / 1e6, cpu);
    _exit(0);
}
