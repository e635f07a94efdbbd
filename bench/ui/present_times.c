/* Preloaded into the game by placechange.py: writes the time of every frame shown (SDL's
 * present) to the file descriptor named by PRESENT_TIMES_FD, one line of nanoseconds each.
 * Written as it goes: the game leaves with _Exit, which runs no handlers at exit. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*Present)(void*);

void SDL_RenderPresent(void* renderer) {
    static Present real;
    static int fd = -2;
    if (!real)
        real = (Present)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (fd == -2) {
        const char* which = getenv("PRESENT_TIMES_FD");
        fd = which ? atoi(which) : -1;
    }
    real(renderer);
    if (fd >= 0) {
        struct timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        char line[32];
        const int n = snprintf(line, sizeof line, "%lld\n", t.tv_sec * 1000000000LL + t.tv_nsec);
        if (write(fd, line, (size_t)n) < 0)
            fd = -1;
    }
}
