#pragma once
#ifdef __EMSCRIPTEN__
// The browser's WebGL 2, which is OpenGL ES 3.0: the calls the view makes are the ones both have.
#include <GLES3/gl3.h>
#else
// OpenGL 3.3 core through the system's libGL, which resolves every entry point for the
// current context (GLX or EGL).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glcorearb.h>
#endif
