/* Preloaded into another OpenGL viewer: before each buffer swap it waits for
 * the GPU (glFinish) and notes the time, the same frame-to-frame measure the
 * 3D view's benchmark takes, and how many triangles the frame drew: what its
 * draw calls of triangle lists, strips and fans ask for, directly or through
 * the display lists they were compiled into. The times (milliseconds) and
 * counts, one frame a line, go to the file named by KORVELLE_FRAME_STAMPS
 * when the program ends; with KORVELLE_RUN_MS set, it ends the program at
 * the first swap that many milliseconds after the first. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { MaxFrames = 100000, MaxLists = 1 << 20 };
static double stamps[MaxFrames];
static long long drawn[MaxFrames];
static long long drawing; /* triangles of the frame being drawn */
static int frames;
static long long listTriangles[MaxLists];
static unsigned compiling;  /* the display list being compiled, 0 for none */
static int compileOnly;     /* GL_COMPILE: the calls are kept, not drawn */

static double nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void count(unsigned mode, long long vertices)
{
    long long triangles = 0;
    if (mode == 0x0004) /* GL_TRIANGLES */
        triangles = vertices / 3;
    else if ((mode == 0x0005 || mode == 0x0006) && vertices > 2) /* GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN */
        triangles = vertices - 2;
    if (compiling && compiling < MaxLists)
        listTriangles[compiling] += triangles;
    if (!compiling || !compileOnly)
        drawing += triangles;
}

void glNewList(unsigned list, unsigned mode)
{
    static void (*real)(unsigned, unsigned);
    if (!real)
        real = (void (*)(unsigned, unsigned))dlsym(RTLD_NEXT, "glNewList");
    compiling = list;
    compileOnly = mode == 0x1300; /* GL_COMPILE */
    if (list < MaxLists)
        listTriangles[list] = 0;
    real(list, mode);
}

void glEndList(void)
{
    static void (*real)(void);
    if (!real)
        real = (void (*)(void))dlsym(RTLD_NEXT, "glEndList");
    compiling = 0;
    real();
}

void glCallList(unsigned list)
{
    static void (*real)(unsigned);
    if (!real)
        real = (void (*)(unsigned))dlsym(RTLD_NEXT, "glCallList");
    if (list < MaxLists)
        drawing += listTriangles[list];
    real(list);
}

void glDrawArrays(unsigned mode, int first, int vertices)
{
    static void (*real)(unsigned, int, int);
    if (!real)
        real = (void (*)(unsigned, int, int))dlsym(RTLD_NEXT, "glDrawArrays");
    count(mode, vertices);
    real(mode, first, vertices);
}

void glDrawElements(unsigned mode, int vertices, unsigned type, const void* indices)
{
    static void (*real)(unsigned, int, unsigned, const void*);
    if (!real)
        real = (void (*)(unsigned, int, unsigned, const void*))dlsym(RTLD_NEXT, "glDrawElements");
    count(mode, vertices);
    real(mode, vertices, type, indices);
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
    if (frames < MaxFrames) {
        drawn[frames] = drawing;
        stamps[frames++] = nowMs();
    }
    drawing = 0;
    realSwap(display, drawable);
    const char* runMs = getenv("KORVELLE_RUN_MS");
    if (runMs && frames > 1 && stamps[frames - 1] - stamps[0] >= atof(runMs))
        exit(0);
}

__attribute__((destructor)) static void writeStamps(void)
{
    const char* path = getenv("KORVELLE_FRAME_STAMPS");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out)
        return;
    for (int i = 0; i < frames; ++i)
        fprintf(out, "%.4f %lld\n", stamps[i], drawn[i]);
    fclose(out);
}
