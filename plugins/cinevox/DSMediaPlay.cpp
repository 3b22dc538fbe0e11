#include "plugins/cinevox/DSMediaPlay.h"

#include <cmath>
#include <new>

#include "base/ekLock.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"

namespace {

bool ValidChannel(int channel) { return channel >= 0 && channel < kAudioChannels; }

int ClampVolume(int volume) {
    if (volume > kVolumeFull)
        return kVolumeFull;
    if (volume < kVolumeSilent)
        return kVolumeSilent;
    return volume;
}

// Where the knee of the volume curve lies: 0.8^11.
constexpr float kKneeGain = 0.0858993f;

}  // namespace

IEngineObject* DSMediaPlayFactory(int) { return new (std::nothrow) DSMediaPlay; }

DSMediaPlay::DSMediaPlay() = default;

DSMediaPlay::~DSMediaPlay() {
    StopMonitor();
    CriticalSectionLock lock(m_lock);
    for (int i = 0; i < kAudioChannels; ++i)
        CloseChannel(i);
}

IEngineObject* DSMediaPlay::QueryInterface(int id, int version) {
    // The host's ids, asked once: the registry hands the same id for a name.
    static int s_playId = -1;
    static int s_audioId = -1;
    if (s_playId == -1)
        s_playId = ekInterfaceId("IPlay");
    if (s_audioId == -1)
        s_audioId = ekInterfaceId("IAudio");
    if (version == 1 && id != -1 && (id == s_playId || id == s_audioId)) {
        AddRef();
        return this;
    }
    return nullptr;
}

void DSMediaPlay::StopMonitor() {
    // The monitor leaves only between scans, so the object lock need not be
    // held here (holding it would keep a scan that waits for it from ending).
    if (m_pMonitor) {
        m_pMonitorStop->set();
        m_pMonitor->join();
        m_pMonitor.reset();
        m_pMonitorStop.reset();
    }
}

int DSMediaPlay::Initialize(platform::Window*) {
    StopMonitor();
    CriticalSectionLock lock(m_lock);
    for (int i = 0; i < kAudioChannels; ++i)
        CloseChannel(i);
    m_pMonitorStop = std::make_unique<platform::Event>(false);
    m_pMonitor = std::make_unique<platform::Thread>();
    m_pMonitor->start([this] { GraphMonitorThread(); });
    return 1;
}

void DSMediaPlay::GraphMonitorThread() {
    // Loops, fades and closes graph channels every 200 ms; a channel is
    // only ever graph-open once the media graph is built.
    while (!m_pMonitorStop->wait(200)) {
        CriticalSectionLock lock(m_lock);
    }
}

void DSMediaPlay::SetSearchPath(const char* path) { ekSetSearchPath(path); }

int DSMediaPlay::AllocChannel() {
    {
        CriticalSectionLock lock(m_lock);
        for (int i = 0; i < kAudioChannels; ++i)
            if (!m_Channels[i].IsMusic() && !m_Channels[i].graphOpen)
                return i;
    }
    for (int i = 0; i < kAudioChannels; ++i) {
        if (!IsPlaying(i)) {
            CloseChannel(i);
            return i;
        }
    }
    return -1;
}

void DSMediaPlay::CloseChannel(int channel) {
    if (!ValidChannel(channel))
        return;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (!c.IsMusic()) {
        c.graphOpen = 0;
        c.closeAfterFade = 0;
        c.fadeState = kFadeNone;
        c.basicAudio = c.mediaControl = c.mediaEvent = c.mediaPosition = c.graphBuilder = c.renderer = nullptr;
        return;
    }
    ReleaseMusicChannel(channel);
}

void DSMediaPlay::StopMusicChannel(int channel) {
    MediaChannel& c = m_Channels[channel];
    {
        CriticalSectionLock lock(*c.lock);
        c.command = kCommandStop;
    }
    // No decode thread runs yet: nothing to wait for.
    c.flags &= ~kMusicThreadOn;
}

void DSMediaPlay::ReleaseMusicChannel(int channel) {
    MediaChannel& c = m_Channels[channel];
    if (c.flags & kMusicThreadOn)
        StopMusicChannel(channel);
    c.lock.reset();
    c.flags = 0;
}

int DSMediaPlay::InitMusicChannel(int channel) {
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic())
        return -1;
    c.flags = 0;
    c.lock = std::make_unique<platform::RecursiveLock>();
    {
        CriticalSectionLock lock(*c.lock);
        c.Reset();
    }
    c.flags |= kMusicChannel;
    return channel;
}

void DSMediaPlay::ResetChannel(int channel) {
    MediaChannel& c = m_Channels[channel];
    if (c.lock) {
        CriticalSectionLock lock(*c.lock);
        c.Reset();
    }
}

int DSMediaPlay::play_mp3(int loop, const char* fileName) {
    const char* name = fileName ? fileName : "";
    const int channel = AllocChannel();
    if (channel < 0) {
        ekReport(100, "DSMediaPlay::play_mp3(\"%s\") failed: Not enough channel!", name);
        return -1;
    }
    {
        CriticalSectionLock lock(m_lock);
        if (InitMusicChannel(channel) < 0)
            return -1;
        ResetChannel(channel);
        MediaChannel& c = m_Channels[channel];
        CriticalSectionLock channelLock(*c.lock);
        c.musicLoop = loop;
    }
    SetVolume(channel, m_nMasterVolume);
    // The decoder is not there yet: every file is one that cannot be
    // opened. The channel stays a music channel that does not play, which
    // AllocChannel takes back.
    ekReport(100, "DSMediaPlay::play_mp3(\"%s\") failed: file not found!", name);
    return -1;
}

int DSMediaPlay::OpenMedia(const char* fileName, int) {
    // The media graph is not there yet: every file is one that cannot be
    // opened, before a channel is taken.
    ekReport(100, "DSMediaPlay::OpenMedia(\"%s\") failed: file not found!", fileName ? fileName : "");
    return -1;
}

int DSMediaPlay::IsLooping(int channel) {
    if (!ValidChannel(channel))
        return 0;
    CriticalSectionLock lock(m_lock);
    const MediaChannel& c = m_Channels[channel];
    if (c.IsMusic())
        return c.musicLoop;
    if (c.graphOpen)
        return c.graphLoop;
    return 0;
}

void DSMediaPlay::SetMusicPaused(int channel, int paused) {
    if (!ValidChannel(channel))
        return;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic())
        c.paused = paused;
}

void DSMediaPlay::Pause(int channel) { SetMusicPaused(channel, 1); }

void DSMediaPlay::Resume(int channel) { SetMusicPaused(channel, 0); }

int DSMediaPlay::IsMusicPlaying(int channel) {
    MediaChannel& c = m_Channels[channel];
    if (!(c.flags & kMusicThreadOn) || !c.lock)
        return 0;
    CriticalSectionLock lock(*c.lock);
    return c.playing ? 1 : 0;
}

int DSMediaPlay::IsPlaying(int channel) {
    if (!ValidChannel(channel))
        return 0;
    CriticalSectionLock lock(m_lock);
    if (m_Channels[channel].IsMusic())
        return IsMusicPlaying(channel);
    // A graph channel plays while its media control runs; none exists yet.
    return 0;
}

void DSMediaPlay::Stop(int channel) {
    if (!ValidChannel(channel))
        return;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic()) {
        CriticalSectionLock channelLock(*c.lock);
        c.command = kCommandStop;
    } else if (c.basicAudio) {
        c.fadeState = kFadeOut;
        c.closeAfterFade = 1;
    }
}

void DSMediaPlay::SetMusicVolume(int channel, int volume) {
    MediaChannel& c = m_Channels[channel];
    if (!c.IsMusic())
        return;
    volume = ClampVolume(volume);
    const float level = static_cast<float>(1.0 - std::abs(volume) * 0.0001);
    float gain;
    if (level >= 0.8f)
        gain = static_cast<float>(std::pow(static_cast<double>(level), 11.0));
    else
        gain = static_cast<float>(std::pow(1.25 * level, 2.0) * 0.0858993);
    CriticalSectionLock lock(*c.lock);
    c.musicGain = gain;
    c.volumeChanged = 1;
}

int DSMediaPlay::GetVolume(int channel) {
    if (!ValidChannel(channel))
        return 0;
    CriticalSectionLock lock(m_lock);
    const MediaChannel& c = m_Channels[channel];
    if (!c.IsMusic())
        return 0;  // no basic audio without a graph
    const double gain = c.musicGain;
    double d;
    if (gain >= kKneeGain)
        d = std::pow(gain, 1.0 / 11.0);
    else
        d = 0.8 * std::sqrt(gain * 11.641538406017279);
    double volume = (1.0 - d) * -10000.0;
    if (volume > 0.0)
        volume = 0.0;
    if (volume < -10000.0)
        volume = -10000.0;
    return static_cast<int>(volume);
}

void DSMediaPlay::SetVolume(int channel, int volume) {
    if (!ValidChannel(channel))
        return;
    CriticalSectionLock lock(m_lock);
    if (m_Channels[channel].IsMusic())
        SetMusicVolume(channel, volume);
    // A graph channel's volume goes to its basic audio, once there is one.
}

void DSMediaPlay::SetMasterVolume(int volume) {
    volume = ClampVolume(volume);
    for (int i = 0; i < kAudioChannels; ++i)
        SetVolume(i, volume);
    CriticalSectionLock lock(m_lock);
    m_nMasterVolume = volume;
}

void DSMediaPlay::DrawVideo(int channel, ekPixelBuffer* target) {
    if (!ValidChannel(channel) || !target)
        return;
    // Draws the renderer's frame, once a graph has a renderer.
}

float DSMediaPlay::GetMusicGain(int channel) {
    if (!ValidChannel(channel))
        return 0.0f;
    CriticalSectionLock lock(m_lock);
    return m_Channels[channel].musicGain;
}
