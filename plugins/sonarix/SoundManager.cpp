#include "plugins/sonarix/SoundManager.h"

#include <SDL.h>

SoundManager::~SoundManager() {
    if (m_bOpen)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundManager::Initialize() {
    if (!m_bOpen)
        m_bOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return m_bOpen;
}
