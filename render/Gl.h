#pragma once
// OpenGL 3.3 core through the system's libGL, which resolves every entry point for the
// current context (GLX or EGL).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glcorearb.h>
