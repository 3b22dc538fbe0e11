// The 3D-sound object behind "I3DAudio": 64 channels of wave files, one
// listener, and an event thread that frees or rewinds channels whose sound
// stopped. The same object answers "IDebugReport" with a second interface,
// the report its own messages go to.
#pragma once
#include <cstdint>
#include <memory>
#include <random>

#include "base/ekObjectImpl.h"
#include "include/I3DAudio.h"
#include "include/IDebugReport.h"
#include "platform/Event.h"
#include "platform/Lock.h"
#include "platform/Thread.h"
#include "plugins/sonarix/SoundChannel.h"
#include "plugins/sonarix/SoundManager.h"

class ek3DSound final : public ekObjectImpl<ek3DSound, I3DAudio> {
public:
    static constexpr const char* kInterfaceName = "I3DAudio";
    static constexpr int kVersion = 1;

    ek3DSound();

    // Also answers "IDebugReport", with the report face.
    IEngineObject* QueryInterface(int id, int version) override;

    int Initialize(platform::Window* window) override;
    void SetSearchPath(const char* path) override;
    int PlaySound(const char* fileName, int loop) override;
    int PlayMp3(const char* fileName, int loop) override;
    int IsLooping(int channel) override;
    void Stop(int channel) override;
    void Resume(int channel) override;
    int IsPlaying(int channel) override;
    void Close(int channel) override;
    int GetVolume(int channel) override;
    void SetVolume(int channel, int volume) override;
    int GetMasterVolume() override;
    void SetMasterVolume(int volume) override;
    void SetPosition(int channel, float x, float y, float z) override;
    void GetPosition(int channel, float* x, float* y, float* z) override;
    void SetConeOrientation(int channel, float x, float y, float z) override;
    void GetConeOrientation(int channel, float* x, float* y, float* z) override;
    void SetMinMaxDistance(int channel, float minimum, float maximum) override;
    void GetMinMaxDistance(int channel, float* minimum, float* maximum) override;
    void SetVelocity(int channel, float x, float y, float z) override;
    void GetVelocity(int channel, float* x, float* y, float* z) override;
    void SetListenerPosition(float x, float y, float z) override;
    void GetListenerPosition(float* x, float* y, float* z) override;
    void SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                float topZ) override;
    void GetListenerOrientation(float* frontX, float* frontY, float* frontZ, float* topX, float* topY,
                                float* topZ) override;
    void SetListenerVelocity(float x, float y, float z) override;
    void GetListenerVelocity(float* x, float* y, float* z) override;

    // The second interface, "IDebugReport".
    IDebugReport* GetReportInterface() { return &m_ReportFace; }
    // The output device (its Pull() under the pull back end); null before
    // a successful Initialize.
    platform::AudioOutput* GetOutput() { return m_pManager ? m_pManager->Output() : nullptr; }

    // The largest wave file played: 5 MB.
    static constexpr uint32_t kMaxSoundFileSize = 5u << 20;

private:
    class ReportFace final : public IDebugReport {
    public:
        explicit ReportFace(ek3DSound* owner) : m_pOwner(owner) {}
        int AddRef() override { return m_pOwner->AddRef(); }
        int Release() override { return m_pOwner->Release(); }
        int GetRefCount() override { return m_pOwner->GetRefCount(); }
        int GetVersion() override { return 1; }
        IEngineObject* QueryInterface(int id, int version) override { return m_pOwner->QueryInterface(id, version); }
        int Open(const char* fileName, int destinations) override;
        void SetDestination(int destinations) override;
        void SetLevel(int minimumLevel) override;
        void Write(int level, const char* text) override;
        void Printf(int level, const char* format, ...) override __attribute__((format(printf, 3, 4)));

    private:
        ek3DSound* m_pOwner;
    };

    friend class ekObjectImpl<ek3DSound, I3DAudio>;
    ~ek3DSound();

    // The channel's sound when the channel is valid and has one.
    SoundVoice* Voice(int channel);
    // A vector of the channel's voice through one of its setters or getters;
    // the outputs keep their values without a voice or when the getter fails.
    void SetVoiceVector(int channel, bool (SoundVoice::*set)(float, float, float), float x, float y, float z);
    void GetVoiceVector(int channel, bool (SoundVoice::*get)(float*, float*, float*), float* x, float* y, float* z);
    // The lowest free channel; when none is free, one taken over.
    int AllocChannel();
    void CloseLocked(int channel);
    void SetVolumeLocked(int channel, int volume);
    void HandEventThread();

    std::unique_ptr<SoundManager> m_pManager;
    SoundListener* m_pListener = nullptr;  // the manager's
    SoundChannel m_Channels[k3DAudioChannels];
    [[maybe_unused]] int m_nChannels = k3DAudioChannels;
    [[maybe_unused]] uint8_t m_Algorithm[16] = {};
    int m_nMasterVolume = 0;
    std::unique_ptr<platform::Event> m_pStopNotify;
    std::unique_ptr<platform::Thread> m_pEventThread;
    std::unique_ptr<platform::Event> m_pQuit;
    platform::RecursiveLock m_lock;
    IDebugReport* m_pReport = nullptr;
    ReportFace m_ReportFace{this};
    std::minstd_rand m_random;  // picks the channel taken over
};

IEngineObject* ek3DSoundFactory(int);
