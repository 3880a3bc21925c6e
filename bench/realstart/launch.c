// Stamps the monotonic clock into REALSTART_NS and executes the given program.
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%lld", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    setenv("REALSTART_NS", stamp, 1);
    execv(argv[1], argv + 1);
    perror("exec");
    return 127;
}
