/*
 * Turns wave files into mixer voices and sets each voice's left and right gain from where its
 * sound lies to the listener. A MixerSound enters itself in the manager's m_sounds and leaves it
 * when destroyed, so the manager must outlive its sounds. A change to one sound recalculates that
 * sound; a listener that moves or turns recalculates them all through UpdateAll. No lock is taken
 * here, so the caller must keep calls that touch the list or the listener from overlapping.
 */
#include "plugins/sonarix/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "plugins/sonarix/WaveFile.h"

namespace {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Left-handed, as DirectSound: top x front points to the right.
Vec3 Cross(const Vec3& a, const Vec3& b) {
    // For the default listener, (0,1,0) x (0,0,1) gives (1,0,0): +x is to the right.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Guards the setters: one NaN or infinity stored in a vector would spread into the gains computed
// from it.
bool Finite(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

void Put(const Vec3& v, float* x, float* y, float* z) {
    *x = v.x;
    *y = v.y;
    *z = v.z;
}

constexpr float kDefaultMinDistance = 1.0f;
constexpr float kDefaultMaxDistance = 1e9f;

}  // namespace

// Where the mix is heard from. MixerSound::Update reads the public vectors directly, so a setter
// that changes position or orientation must end with UpdateAll.
class MixerListener final : public SoundListener {
public:
    explicit MixerListener(SoundManager* manager) : m_pManager(manager) {}

    bool SetPosition(float x, float y, float z) override {
        if (!Finite(x, y, z))
            return false;
        position = {x, y, z};
        m_pManager->UpdateAll();
        return true;
    }
    bool GetPosition(float* x, float* y, float* z) override {
        Put(position, x, y, z);
        return true;
    }
    bool SetOrientation(const float f[3], const float t[3]) override {
        // Both vectors are checked before either is stored, so a bad top cannot leave a new front
        // behind. They need not have unit length, as Update divides by the length.
        if (!Finite(f[0], f[1], f[2]) || !Finite(t[0], t[1], t[2]))
            return false;
        front = {f[0], f[1], f[2]};
        top = {t[0], t[1], t[2]};
        m_pManager->UpdateAll();
        return true;
    }
    bool GetOrientation(float f[3], float t[3]) override {
        Put(front, &f[0], &f[1], &f[2]);
        Put(top, &t[0], &t[1], &t[2]);
        return true;
    }
    // Velocities are kept and read back; the mix has no Doppler shift.
    bool SetVelocity(float x, float y, float z) override {
        if (!Finite(x, y, z))
            return false;
        velocity = {x, y, z};
        return true;
    }
    bool GetVelocity(float* x, float* y, float* z) override {
        Put(velocity, x, y, z);
        return true;
    }

    Vec3 position;
    Vec3 front{0, 0, 1};
    Vec3 top{0, 1, 0};
    Vec3 velocity;

private:
    SoundManager* m_pManager;
};

// One voice with its place in space. Setters that pass their check store the value and call
// Update, so the gains follow at once, also while the voice plays.
class MixerSound final : public SoundVoice {
public:
    // m_nOwnRate is read through m_pVoice, which works only because m_pVoice is declared before
    // it.
    MixerSound(SoundManager* manager, std::unique_ptr<platform::Voice> voice)
        : m_pManager(manager), m_pVoice(std::move(voice)), m_nOwnRate(m_pVoice->Rate()) {
        m_pManager->m_sounds.push_back(this);
        Update();
    }
    // UpdateAll walks raw pointers, so a destroyed sound must not stay in the list.
    ~MixerSound() override {
        auto& sounds = m_pManager->m_sounds;
        sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
    }

    bool IsPlaying() override { return m_pVoice->IsPlaying(); }
    void Stop() override { m_pVoice->Stop(); }
    void Rewind() override { m_pVoice->SetPosition(0); }
    bool Play(bool loop, int volume, int frequency, int) override {
        // A 3D sound has no pan control: the pan comes from its place.
        SetVolume(volume);
        // -1 selects the rate the voice was made with.
        m_pVoice->SetRate(frequency == -1 ? m_nOwnRate : frequency);
        m_pVoice->Play(loop);
        return true;
    }
    bool GetVolume(int* volume) override {
        *volume = m_nVolume;
        return true;
    }
    bool SetVolume(int volume) override {
        // Hundredths of a decibel: 0 is full volume and -10000 is 100 dB down. A refused value
        // leaves the old volume in force.
        if (volume < -10000 || volume > 0)
            return false;
        m_nVolume = volume;
        Update();
        return true;
    }
    bool SetPosition(float x, float y, float z) override { return Set(&m_position, x, y, z); }
    bool GetPosition(float* x, float* y, float* z) override {
        Put(m_position, x, y, z);
        return true;
    }
    // Kept for reading back; Update has no term for the cone.
    bool SetConeOrientation(float x, float y, float z) override { return Set(&m_cone, x, y, z); }
    bool GetConeOrientation(float* x, float* y, float* z) override {
        Put(m_cone, x, y, z);
        return true;
    }
    bool SetMinDistance(float distance) override { return SetDistance(&m_fMin, distance); }
    bool SetMaxDistance(float distance) override { return SetDistance(&m_fMax, distance); }
    bool GetMinDistance(float* distance) override {
        *distance = m_fMin;
        return true;
    }
    bool GetMaxDistance(float* distance) override {
        *distance = m_fMax;
        return true;
    }
    bool SetVelocity(float x, float y, float z) override { return Set(&m_velocity, x, y, z); }
    bool GetVelocity(float* x, float* y, float* z) override {
        Put(m_velocity, x, y, z);
        return true;
    }

    // Works out both channel gains from volume, distance and side.
    void Update() {
        const MixerListener* listener = m_pManager->m_pListener.get();
        const Vec3 relative = listener ? Sub(m_position, listener->position) : m_position;
        const float distance = std::sqrt(Dot(relative, relative));
        // With a minimum of 1, distance 4 gives a gain of 0.25, while 0.5 is held at 1 and gives
        // 1. Beyond the maximum the gain falls no further.
        const float held = std::min(std::max(distance, m_fMin), m_fMax);
        const float distanceGain = held > m_fMin ? m_fMin / held : 1.0f;
        float pan = 0.0f;
        // A sound at the listener's own place has no direction: it stays centred, and nothing is
        // divided by zero.
        if (listener && distance > 0.0f) {
            // The pan is the cosine of the angle between the sound and the listener's right,
            // clamped against rounding. When top and front are parallel the product has no length
            // and the pan stays 0.
            const Vec3 right = Cross(listener->top, listener->front);
            const float length = std::sqrt(Dot(right, right));
            if (length > 0.0f && std::isfinite(length))
                pan = std::min(1.0f, std::max(-1.0f, Dot(relative, right) / (length * distance)));
        }
        float gain = platform::GainFromVolume(m_nVolume) * distanceGain;
        if (!std::isfinite(gain))
            gain = 0.0f;
        // Only the far side is turned down. A sound at (3,0,4) before the default listener has
        // distance 5 and pan 0.6, so the right keeps the full gain and the left gets 0.4 of it.
        m_pVoice->SetGains(gain * (1.0f - std::max(0.0f, pan)), gain * (1.0f - std::max(0.0f, -pan)));
    }

private:
    bool Set(Vec3* v, float x, float y, float z) {
        if (!Finite(x, y, z))
            return false;
        *v = {x, y, z};
        Update();
        return true;
    }
    bool SetDistance(float* d, float value) {
        // Zero is refused as well, so the distance Update divides by is above zero.
        if (!std::isfinite(value) || value <= 0.0f)
            return false;
        *d = value;
        Update();
        return true;
    }

    SoundManager* m_pManager;
    std::unique_ptr<platform::Voice> m_pVoice;
    const int m_nOwnRate;
    int m_nVolume = 0;
    Vec3 m_position;
    Vec3 m_cone{0, 0, 1};
    Vec3 m_velocity;
    float m_fMin = kDefaultMinDistance;
    float m_fMax = kDefaultMaxDistance;
};

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // The device stops pulling before the mixer and listener go.
    m_pOutput.reset();
}

// May be called again: an output or listener that already exists is kept.
bool SoundManager::Initialize() {
    if (!m_pOutput)
        m_pOutput = platform::OpenAudioOutput("sonarix", kOutputRate, kOutputChannels, &m_mixer);
    if (!m_pOutput)
        return false;
    if (!m_pListener)
        m_pListener = std::make_unique<MixerListener>(this);
    return true;
}

SoundListener* SoundManager::Listener() { return m_pListener.get(); }

std::unique_ptr<SoundVoice> SoundManager::Create(const char* fileName, platform::Event* stopSignal) {
    if (!m_pOutput)
        return nullptr;
    std::vector<int16_t> samples;
    int rate = 0;
    if (!LoadWaveSound(fileName, &samples, &rate))
        return nullptr;
    std::unique_ptr<platform::Voice> voice = m_mixer.CreateVoice(std::move(samples), rate, stopSignal);
    // Needed before the next step, as the MixerSound constructor uses the voice at once.
    if (!voice)
        return nullptr;
    return std::make_unique<MixerSound>(this, std::move(voice));
}

// Update must not add or remove sounds, or this loop's iterators would become invalid.
void SoundManager::UpdateAll() {
    for (MixerSound* sound : m_sounds)
        sound->Update();
}
