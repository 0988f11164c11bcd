#pragma once

// Core-profile entry points straight from libGL; the ImGui backend keeps its own loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
