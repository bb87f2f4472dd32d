# The browser build: Debian's emscripten toolchain, with the libraries that scripts/web-setup
# builds into its cache folder (build/web-deps unless TENNIS_WEB_DEPS says otherwise).
if(NOT TENNIS_WEB_DEPS)
  if(DEFINED ENV{TENNIS_WEB_DEPS})
    set(TENNIS_WEB_DEPS "$ENV{TENNIS_WEB_DEPS}")
  else()
    get_filename_component(TENNIS_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps" ABSOLUTE)
  endif()
endif()
set(TENNIS_WEB_DEPS "${TENNIS_WEB_DEPS}" CACHE PATH "the web build's library cache")
if(NOT EXISTS "${TENNIS_WEB_DEPS}/emscripten.config")
  message(FATAL_ERROR "no library cache in ${TENNIS_WEB_DEPS}: run scripts/web-setup first")
endif()

# Debian's emscripten cache under /usr/share is read-only and frozen; scripts/web-setup made a
# writable copy and a config file naming it. Configure-time calls read it from the environment,
# every compile and link from the flag (CMake links with the compile flags; emcc takes the flag
# once only).
set(ENV{EM_CONFIG} "${TENNIS_WEB_DEPS}/emscripten.config")
unset(ENV{EM_CACHE})
set(_tennis_em_config "--em-config \"${TENNIS_WEB_DEPS}/emscripten.config\"")
set(CMAKE_C_FLAGS_INIT "${_tennis_em_config}")
set(CMAKE_CXX_FLAGS_INIT "${_tennis_em_config}")

find_program(TENNIS_EMCC emcc REQUIRED)
get_filename_component(_tennis_emcc_real "${TENNIS_EMCC}" REALPATH)
get_filename_component(_tennis_em_root "${_tennis_emcc_real}" DIRECTORY)
if(NOT EXISTS "${_tennis_em_root}/cmake/Modules/Platform/Emscripten.cmake")
  set(_tennis_em_root /usr/share/emscripten)
endif()
# A test program runs under Node.js without its built-in fetch, which cannot read the wasm
# file from a path; emscripten's runtime then reads it itself.
find_program(TENNIS_NODE node)
if(TENNIS_NODE AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TENNIS_NODE};--no-experimental-fetch" CACHE STRING "runs a test program")
endif()
include("${_tennis_em_root}/cmake/Modules/Platform/Emscripten.cmake")

# Emscripten searches its sysroot only; the cache folder is a root before it, so that
# find_package, find_library and pkg-config see the libraries built there and nothing of the
# host. First, because the sysroot's own SDL2 config file stands for emscripten's SDL2 port,
# which downloads at build time.
list(PREPEND CMAKE_FIND_ROOT_PATH "${TENNIS_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${TENNIS_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
