/* Counts a program's buffer swaps into a shared file, so a script can read how many frames it
 * has shown at any moment without stopping it. Loaded with LD_PRELOAD; SWAP_COUNTER_FILE names
 * the file (eight bytes, the count as a little-endian integer).
 * SDL 1.2 swaps through SDL_GL_SwapBuffers and looks glXSwapBuffers up in libGL itself, past
 * any preload, so both entry points are counted; a swap is counted once, at the outermost. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counter;
static __thread int depth;

static void Open(void) {
    const char* path = getenv("SWAP_COUNTER_FILE");
    if (!path || counter) return;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, 8) == 0) {
        void* p = mmap(0, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) counter = (volatile uint64_t*)p;
    }
    close(fd);
}

__attribute__((constructor)) static void Start(void) { Open(); }

static void Count(void) {
    if (counter && depth == 0) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

void SDL_GL_SwapBuffers(void) {
    static void (*next)(void);
    if (!next) next = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    Count();
    ++depth;
    if (next) next();
    --depth;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*next)(void*);
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    Count();
    ++depth;
    if (next) next(window);
    --depth;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*next)(void*, unsigned long);
    if (!next) next = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    Count();
    ++depth;
    if (next) next(display, drawable);
    --depth;
}
