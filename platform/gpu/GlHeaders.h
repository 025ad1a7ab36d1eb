#pragma once

// The OpenGL core profile entry points, linked directly (the GL dispatch library forwards them to the
// current context). Included only by the GL device's own sources.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
