/*
 * Pairs a successful start of SDL's counted video subsystem with one quit.
 */
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

namespace citybus {

SdlVideo::SdlVideo() : m_started(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

SdlVideo::~SdlVideo() {
    if (m_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace citybus
