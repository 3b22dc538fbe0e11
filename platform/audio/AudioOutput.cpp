#include "platform/audio/AudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace platform {

namespace {

std::mutex g_lock;
// SDL's audio set-up and tear-down are not safe from several threads at
// once (decode threads open their devices on their own).
std::mutex g_sdlLock;
std::string g_defaultBackEnd = "sdl";
std::set<std::string> g_diskFiles;  // files the disk driver writes now

class PullOutput final : public AudioOutput {
public:
    PullOutput(int rate, int channels, AudioSource* source) : AudioOutput(rate, channels), m_pSource(source) {}
    bool Pull(int16_t* out, int frames) override {
        if (!out || frames <= 0)
            return false;
        m_pSource->Render(out, frames);
        return true;
    }

private:
    AudioSource* m_pSource;
};

// A name of its own for the disk driver's file: two devices writing one
// file would interleave their frames.
std::string takeDiskFile(const char* name) {
    const char* base = std::getenv("SDL_DISKAUDIOFILE");
    std::string stem = std::string(base && *base ? base : "sdlaudio.raw") + "." + (name && *name ? name : "audio");
    std::lock_guard<std::mutex> guard(g_lock);
    std::string file = stem;
    for (int k = 2; g_diskFiles.count(file); ++k)
        file = stem + "-" + std::to_string(k);
    g_diskFiles.insert(file);
    return file;
}

void giveBackDiskFile(const std::string& file) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_diskFiles.erase(file);
}

// ALSA writes a paragraph to stderr for every device it fails to find; the
// open's failure says the same in one line. The handler is set on the
// library SDL loads, found by its name (nothing when ALSA is not there).
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static bool done = false;
    if (done)
        return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsaError);
    // The library stays loaded, so that SDL's later load finds the handler.
}

// The first failed open of a process tells the player, once, that the game
// goes on without sound. Each plug-in holds a copy of this code, so the
// mark lies in SDL, which they share.
void sayNoSound(const std::string& why) {
    const char* kSaid = "TARNWICK_NO_SOUND_SAID";
    if (SDL_GetHint(kSaid))
        return;
    SDL_SetHint(kSaid, "1");
    std::fprintf(stderr, "no sound device (%s): the game plays without sound\n", why.c_str());
}

// Frames per callback: about 25 ms, a power of two.
Uint16 callbackFrames(int rate) {
    Uint16 frames = 256;
    while (frames < 4096 && frames * 2 <= rate / 40)
        frames = static_cast<Uint16>(frames * 2);
    return frames;
}

class SdlOutput final : public AudioOutput {
public:
    SdlOutput(int rate, int channels, AudioSource* source) : AudioOutput(rate, channels), m_pSource(source) {}
    ~SdlOutput() override {
        std::lock_guard<std::mutex> guard(g_sdlLock);
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        if (!m_diskFile.empty())
            giveBackDiskFile(m_diskFile);
        if (m_bInit)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(const char* name, std::string* error) {
        std::lock_guard<std::mutex> guard(g_sdlLock);
        quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *error = SDL_GetError();
            sayNoSound(*error);
            return false;
        }
        m_bInit = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        const char* device = nullptr;  // the default device
        if (driver && std::strcmp(driver, "disk") == 0) {
            m_diskFile = takeDiskFile(name);
            device = m_diskFile.c_str();
        }
        SDL_AudioSpec want = {};
        want.freq = m_nRate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(m_nChannels);
        want.samples = callbackFrames(m_nRate);
        want.callback = &SdlOutput::callback;
        want.userdata = this;
        SDL_AudioSpec have = {};
        // No changes allowed: SDL converts to what the hardware takes.
        m_device = SDL_OpenAudioDevice(device, 0, &want, &have, 0);
        if (!m_device) {
            *error = SDL_GetError();
            sayNoSound(*error);
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    bool Pull(int16_t*, int) override { return false; }

private:
    static void SDLCALL callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlOutput*>(user);
        const int frames = bytes / (2 * self->m_nChannels);
        self->m_pSource->Render(reinterpret_cast<int16_t*>(stream), frames);
    }

    AudioSource* m_pSource;
    SDL_AudioDeviceID m_device = 0;
    bool m_bInit = false;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(const char* name, int rate, int channels, AudioSource* source,
                                             const char* backEnd, std::string* error) {
    std::string ignored;
    std::string& why = error ? *error : ignored;
    if (!source || rate < 1 || rate > 384000 || (channels != 1 && channels != 2)) {
        why = "bad output format";
        return nullptr;
    }
    std::string chosen = backEnd && *backEnd ? backEnd : DefaultAudioBackEnd();
    if (chosen == "pull")
        return std::make_unique<PullOutput>(rate, channels, source);
    if (chosen != "sdl") {
        why = "unknown audio back end " + chosen;
        return nullptr;
    }
    auto output = std::make_unique<SdlOutput>(rate, channels, source);
    if (!output->Open(name, &why))
        return nullptr;
    return output;
}

void ReleaseAudioThreadState() {
    // SDL keeps its error text per thread; threads it did not make must
    // give it back themselves.
    SDL_TLSCleanup();
}

void SetDefaultAudioBackEnd(const char* backEnd) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_defaultBackEnd = backEnd && *backEnd ? backEnd : "sdl";
}

std::string DefaultAudioBackEnd() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_defaultBackEnd;
}

}  // namespace platform
