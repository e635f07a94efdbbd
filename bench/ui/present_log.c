/* Preloaded into the game by idle.py: notes the moment of every frame shown on screen (both
 * renderers show through SDL_RenderPresent), one line of monotonic seconds each, in the file
 * named by WEEKWISE_PRESENT_LOG. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

static void (*real_present)(SDL_Renderer *);
static int log_fd = -2;

void SDL_RenderPresent(SDL_Renderer *renderer) {
    if (!real_present)
        real_present = (void (*)(SDL_Renderer *))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (log_fd == -2) {
        const char *path = getenv("WEEKWISE_PRESENT_LOG");
        log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log_fd >= 0) {
        struct timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        char line[40];
        const int n = snprintf(line, sizeof line, "%lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
        if (write(log_fd, line, (size_t)n) < 0)
            log_fd = -1;
    }
    real_present(renderer);
}
