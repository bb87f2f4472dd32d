// In sanitizer builds only: the GL driver (Mesa's llvmpipe and LLVM) and SDL keep allocations
// for the life of the process that the leak checker cannot see as reachable. Its libraries are
// pinned so their names stay known at exit, and their allocations are left out of the check.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <dlfcn.h>
#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libglapi\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libGLdispatch\nleak:libEGL.so\n";
}

namespace {
const bool pinned = [] {
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                            "libglapi.so.0", "libLLVM-15.so.1"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
}();
}  // namespace
#endif
#endif
