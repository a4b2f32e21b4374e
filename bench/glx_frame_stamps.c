/* Preloaded into another OpenGL viewer: before each buffer swap it waits for
 * the GPU (glFinish) and notes the time, the same frame-to-frame measure the
 * 3D view's benchmark takes. The times (milliseconds, one a line) go to the
 * file named by KORVELLE_FRAME_STAMPS when the program ends. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { MaxFrames = 100000 };
static double stamps[MaxFrames];
static int frames;

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

void glXSwapBuffers(void* display, unsigned long drawable)
{
    static void (*realSwap)(void*, unsigned long);
    static void (*finish)(void);
    if (!realSwap) {
        realSwap = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
        finish = (void (*)(void))dlsym(RTLD_DEFAULT, "glFinish");
    }
    if (finish)
        finish();
    if (frames < MaxFrames)
        stamps[frames++] = nowMs();
    realSwap(display, drawable);
}

__attribute__((destructor)) static void writeStamps(void)
{
    const char* path = getenv("KORVELLE_FRAME_STAMPS");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out)
        return;
    for (int i = 0; i < frames; ++i)
        fprintf(out, "%.4f\n", stamps[i]);
    fclose(out);
}
