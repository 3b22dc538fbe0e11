/*
 * Plays mono wave files on a fixed set of channels and passes 3D settings on to the voices and the
 * listener that SoundManager makes. PlaySound checks the file, takes a channel and starts a voice;
 * a voice that stops sets m_pStopNotify, and the event thread then frees the channel or rewinds a
 * looping one. m_lock keeps callers and that thread apart, and the private helpers that touch
 * channels expect it to be held already. No sound plays before a successful Initialize. Messages
 * go through m_ReportFace, which drops them until a report is open.
 */
#include "plugins/sonarix/ek3DSound.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "base/ekClock.h"
#include "base/ekDebugReport.h"
#include "base/ekFile.h"
#include "base/ekLock.h"
#include "base/ekRegistry.h"
#include "plugins/sonarix/WaveFile.h"

namespace {

// Keeps to the range MixerSound::SetVolume accepts, so a clamped volume is not refused there: 500
// becomes 0 and -20000 becomes -10000.
int ClampVolume(int volume) {
    if (volume > 0)
        return 0;
    if (volume < -10000)
        return -10000;
    return volume;
}

// Cut down to an unsigned because %x takes one. On a 64-bit platform the upper half of the address
// is lost, so the value serves for messages only.
unsigned HandleText(const void* window) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)); }

}  // namespace

IEngineObject* ek3DSoundFactory(int) { return new (std::nothrow) ek3DSound; }

// The seed decides which channel AllocChannel gives up when all are busy.
ek3DSound::ek3DSound() : m_random(ekGetTime()) {}

ek3DSound::~ek3DSound() {
    {
        CriticalSectionLock lock(m_lock);
        // The manager owns the listener, so this pointer is dropped well before the manager goes.
        m_pListener = nullptr;
        for (int i = 0; i < k3DAudioChannels; ++i)
            CloseLocked(i);
    }
    // The thread takes the lock for its scan: wait for it outside.
    if (m_pEventThread) {
        m_pQuit->set();
        m_pEventThread->join();
    }
    // The thread object goes before the events it waited on. The voices that signal m_pStopNotify
    // were closed above, so nothing sets it any more.
    m_pEventThread.reset();
    m_pQuit.reset();
    m_pStopNotify.reset();
    m_pManager.reset();
    // Released last, because CloseLocked still writes to the report.
    if (m_pReport)
        m_pReport->Release();
}

// Hands out the object itself or its report face. Both answers add a reference to this object, so
// the caller owes a Release for either.
IEngineObject* ek3DSound::QueryInterface(int id, int version) {
    static int s_audioId = -1;
    static int s_reportId = -1;
    // Each id is looked up on first use and kept; -1 means not looked up yet.
    if (s_audioId == -1)
        s_audioId = ekInterfaceId("I3DAudio");
    if (s_reportId == -1)
        s_reportId = ekInterfaceId("IDebugReport");
    // Without the test for -1, such an id would match a static that still holds -1.
    if (version != 1 || id == -1)
        return nullptr;
    if (id == s_audioId) {
        AddRef();
        return this;
    }
    if (id == s_reportId) {
        AddRef();
        return &m_ReportFace;
    }
    return nullptr;
}

int ek3DSound::Initialize(platform::Window* window) {
    // A second Initialize starts afresh: the old event thread ends first,
    // and no sound outlives the manager that made it.
    if (m_pEventThread) {
        m_pQuit->set();
        // Joined before the lock is taken: the thread may be waiting for that lock in its scan,
        // and holding it here would block both for good.
        m_pEventThread->join();
        m_pEventThread.reset();
    }
    CriticalSectionLock lock(m_lock);
    // Each sound takes itself off its manager's list when destroyed, so the channels are emptied
    // while the old manager still exists.
    for (int i = 0; i < k3DAudioChannels; ++i)
        CloseLocked(i);
    m_pListener = nullptr;
    m_pManager = std::make_unique<SoundManager>();
    if (!m_pManager->Initialize()) {
        m_pManager.reset();
        m_ReportFace.Printf(100, "ek3DSound::Initialize(HWND =0x%x) failed!", HandleText(window));
        return 0;
    }
    // Borrowed from the manager; it must be cleared whenever the manager is.
    m_pListener = m_pManager->Listener();
    m_pStopNotify = std::make_unique<platform::Event>(false);
    m_pQuit = std::make_unique<platform::Event>(false);
    m_pEventThread = std::make_unique<platform::Thread>();
    // Tested in this order, so the thread starts only with two valid events. The lock is still
    // held, which keeps its first scan waiting until Initialize returns.
    if (!m_pStopNotify->valid() || !m_pQuit->valid() || !m_pEventThread->start([this] { HandEventThread(); })) {
        // A thread that did not start must not stay in m_pEventThread, or the next Initialize or
        // the destructor would try to join it.
        m_pEventThread.reset();
        m_pListener = nullptr;
        m_pManager.reset();
        m_pStopNotify.reset();
        m_pQuit.reset();
        m_ReportFace.Printf(100, "ek3DSound::Initialize(HWND = 0x%x) create event thread failed!", HandleText(window));
        return 0;
    }
    return 1;
}

// Runs on the event thread until m_pQuit is set. It waits without the lock and takes it only for
// each scan, so callers are not held up while nothing stops.
void ek3DSound::HandEventThread() {
    // The result of the wait is an index into this array: 0 ends the thread, 1 means that some
    // voice stopped.
    platform::Event* events[2] = {m_pQuit.get(), m_pStopNotify.get()};
    for (;;) {
        const int which = platform::waitForAny(events, 2, platform::kWaitInfinite);
        if (which == 0)
            return;
        if (which != 1) {
            CriticalSectionLock lock(m_lock);
            m_ReportFace.Printf(100, "ek3DSound::HandEventThread() Quit with -1");
            return;
        }
        // The event does not tell which voice stopped, and several may have done so since the last
        // scan, so all channels are looked at.
        CriticalSectionLock lock(m_lock);
        for (int i = 0; i < k3DAudioChannels; ++i) {
            SoundVoice* voice = m_Channels[i].sound.get();
            // A voice halted through Stop is not playing either: a one-shot channel is then freed
            // here, and a later Resume finds nothing to start. A looping channel keeps its voice.
            if (!voice || voice->IsPlaying())
                continue;
            if (m_Channels[i].loop) {
                m_ReportFace.Printf(0, "ek3DSound::Reset() call to channel %d", i);
                voice->Rewind();
            } else {
                CloseLocked(i);
            }
        }
    }
}

void ek3DSound::SetSearchPath(const char* path) {
    CriticalSectionLock lock(m_lock);
    ekSetSearchPath(path);
}

// Returns the lowest free channel, or empties a busy one and returns that, so it has no failure
// result. The lock must be held until the caller has put a sound in, or another call could take
// the same channel.
int ek3DSound::AllocChannel() {
    for (int i = 0; i < k3DAudioChannels; ++i)
        if (!m_Channels[i].sound)
            return i;
    // All busy: a one-shot sound gives way, a looping one only when every
    // channel loops. Its owner may still Close a looping channel's number
    // when its effect ends, which would then cut the newcomer short.
    int oneShots[k3DAudioChannels];
    int count = 0;
    for (int i = 0; i < k3DAudioChannels; ++i)
        if (!m_Channels[i].loop)
            oneShots[count++] = i;
    // With one-shots on channels 2, 9 and 40, a random 7 gives 7 % 3 = 1 and picks channel 9.
    const int channel = count ? oneShots[m_random() % unsigned(count)] : int(m_random() % k3DAudioChannels);
    // Also puts loop, volume, frequency and pan back to their defaults, the state a free channel
    // is in.
    CloseLocked(channel);
    return channel;
}

// Returns the channel number, or -1 after reporting why. The file is looked at before a channel is
// taken, because AllocChannel may cut off a running sound and a bad file should not cost one.
int ek3DSound::PlaySound(const char* fileName, int loop) {
    CriticalSectionLock lock(m_lock);
    const char* name = fileName ? fileName : "";
    if (!m_pManager) {
        m_ReportFace.Printf(100, "ek3DSound::PlaySound(\"%s\") failed: Sound interface init failed!!!", name);
        return -1;
    }
    char fullName[kMaxPath] = {};
    {
        // Opened just for the full name and the size. The braces close it again before WaveFile
        // opens the file by that full name, as WaveFile itself uses no search path.
        ekFile file;
        if (!file.OpenRead(name)) {
            m_ReportFace.Printf(100, "ek3DSound::PlaySound(\"%s\") failed: file not found!", name);
            return -1;
        }
        file.GetFileName(fullName, kMaxPath);
        const uint32_t size = static_cast<uint32_t>(file.GetSize());
        // The limit is in bytes; the shift by 20 turns it into megabytes for the message.
        if (size > kMaxSoundFileSize) {
            m_ReportFace.Printf(100,
                                "ek3DSound::PlaySound(\"%s\") failed: too large file size(sizs = %d must be less than "
                                "%d MB!)",
                                name, static_cast<int>(size), kMaxSoundFileSize >> 20);
            return -1;
        }
    }
    {
        WaveFile wave;
        // The result can be ignored, as GetFormat answers null after a failed Open.
        wave.Open(fullName);
        const WaveFormat* format = wave.GetFormat();
        if (!format) {
            m_ReportFace.Printf(100, "ek3DSound::PlaySound(\"%s\") failed:Invalid wave file format.", name);
            return -1;
        }
        // LoadWaveSound refuses these files too, but with a bare false; testing them here gives
        // each reason its own message.
        if (format->channels >= 2) {
            m_ReportFace.Printf(100, "ek3DSound::PlaySound(\"%s\") failed:Wave file must be mono for 3D control.",
                                name);
            return -1;
        }
        if (format->formatTag != 1) {
            m_ReportFace.Printf(100, "ek3DSound::PlaySound(\"%s\") failed:Wave file must be PCM for 3D control.",
                                name);
            return -1;
        }
    }
    const int channel = AllocChannel();
    SoundChannel& c = m_Channels[channel];
    // Loads the file again, this time with its samples. On failure the pointer stays null, which
    // leaves the channel free.
    c.sound = m_pManager->Create(fullName, m_pStopNotify.get());
    if (!c.sound) {
        m_ReportFace.Printf(100, "ek3DSound::PlaySound(\"%s\") failed:Could not create sound buffer.", name);
        return -1;
    }
    c.loop = loop ? 1 : 0;
    // Needs c.sound in place, since it finds the voice through the channel. It also fills
    // c.volume, which Play takes just below; the voice is not playing yet, so nothing is
    // restarted.
    SetVolumeLocked(channel, m_nMasterVolume);
    if (!c.sound->Play(c.loop != 0, c.volume, c.frequency, c.pan)) {
        CloseLocked(channel);
        m_ReportFace.Printf(100, "ek3DSound::PlaySound(\"%s\") failed:Return HRESULT:(0x%x).", name, 0x80004005u);
        return -1;
    }
    m_ReportFace.Printf(0, "ek3DSound::PlaySound(name = %s,channel = %d) called on time:0x%x", name, channel,
                        ekGetTime());
    return channel;
}

int ek3DSound::PlayMp3(const char*, int) {
    m_ReportFace.Printf(100, "ek3DSound::PlayMp3(): uncompleted function!");
    return -1;
}

// Null for a number out of range as well as for a free channel, so callers may pass on the -1 of a
// failed PlaySound. The pointer is good only while the lock is held, because the event thread may
// free the channel afterwards.
SoundVoice* ek3DSound::Voice(int channel) {
    if (channel < 0 || channel >= k3DAudioChannels)
        return nullptr;
    return m_Channels[channel].sound.get();
}

int ek3DSound::IsLooping(int channel) {
    CriticalSectionLock lock(m_lock);
    // The loop flag counts only while a sound is there; a free channel answers 0.
    return Voice(channel) ? m_Channels[channel].loop : 0;
}

void ek3DSound::Stop(int channel) {
    CriticalSectionLock lock(m_lock);
    if (SoundVoice* voice = Voice(channel))
        voice->Stop();
}

void ek3DSound::Resume(int channel) {
    CriticalSectionLock lock(m_lock);
    if (SoundVoice* voice = Voice(channel)) {
        const SoundChannel& c = m_Channels[channel];
        // Play sets volume and rate again, so it is given the values stored in the channel.
        voice->Play(c.loop != 0, c.volume, c.frequency, c.pan);
    }
}

int ek3DSound::IsPlaying(int channel) {
    CriticalSectionLock lock(m_lock);
    SoundVoice* voice = Voice(channel);
    return voice && voice->IsPlaying() ? 1 : 0;
}

// Does nothing for a free channel or a bad number, which lets the loops over all channels call it
// without a test. The lock must be held.
void ek3DSound::CloseLocked(int channel) {
    SoundVoice* voice = Voice(channel);
    if (!voice)
        return;
    voice->Stop();
    voice->Rewind();
    SoundChannel& c = m_Channels[channel];
    // Destroys the voice, so the local pointer must not be used from here on.
    c.sound.reset();
    // AllocChannel counts a channel without this flag as a one-shot, and PlaySound starts the next
    // sound with the frequency and pan left here.
    c.loop = 0;
    c.volume = 0;
    c.frequency = -1;
    c.pan = 0;
    m_ReportFace.Printf(0, "ek3DSound::Close(%d) called on time:0x%x", channel, ekGetTime());
}

void ek3DSound::Close(int channel) {
    CriticalSectionLock lock(m_lock);
    CloseLocked(channel);
}

// A free channel answers 0, the same number as full volume, so the result does not show whether a
// sound exists.
int ek3DSound::GetVolume(int channel) {
    CriticalSectionLock lock(m_lock);
    int volume = 0;
    SoundVoice* voice = Voice(channel);
    if (!voice || !voice->GetVolume(&volume))
        return 0;
    return volume;
}

// The body of SetVolume for callers that already hold the lock. A number out of range is ignored
// silently, while a free channel is reported as an error.
void ek3DSound::SetVolumeLocked(int channel, int volume) {
    if (channel < 0 || channel >= k3DAudioChannels)
        return;
    SoundVoice* voice = Voice(channel);
    if (!voice) {
        m_ReportFace.Printf(100, "ek3DSound::SetVolume(channel = %d,iVolume = %d) failed!", channel, volume);
        return;
    }
    // Stopping signals the event thread, but the lock keeps its scan out until Play has run again,
    // so a one-shot channel is not freed in between.
    const bool wasPlaying = voice->IsPlaying();
    if (wasPlaying)
        voice->Stop();
    if (!voice->SetVolume(volume))
        m_ReportFace.Printf(100, "ek3DSound::SetVolume(channel = %d,iVolume = %d) failed.Return hr = (0x%x)!", channel,
                            volume, 0x80004005u);
    SoundChannel& c = m_Channels[channel];
    if (wasPlaying)
        voice->Play(c.loop != 0, volume, c.frequency, c.pan);
    c.volume = volume;
}

void ek3DSound::SetVolume(int channel, int volume) {
    CriticalSectionLock lock(m_lock);
    SetVolumeLocked(channel, volume);
}

int ek3DSound::GetMasterVolume() {
    CriticalSectionLock lock(m_lock);
    return m_nMasterVolume;
}

// Overwrites the volume of each sounding channel rather than scaling it, so levels set one by one
// through SetVolume are lost. Later sounds start at this volume through PlaySound.
void ek3DSound::SetMasterVolume(int volume) {
    CriticalSectionLock lock(m_lock);
    m_nMasterVolume = ClampVolume(volume);
    // Free channels are skipped, or SetVolumeLocked would report an error for each.
    for (int i = 0; i < k3DAudioChannels; ++i)
        if (m_Channels[i].sound)
            SetVolumeLocked(i, m_nMasterVolume);
}

// Shared body of the three vector setters: set names the SoundVoice method to call on the
// channel's voice. A value the voice refuses, such as NaN, changes nothing and is not reported.
void ek3DSound::SetVoiceVector(int channel, bool (SoundVoice::*set)(float, float, float), float x, float y,
                               float z) {
    CriticalSectionLock lock(m_lock);
    if (SoundVoice* voice = Voice(channel))
        (voice->*set)(x, y, z);
}

void ek3DSound::GetVoiceVector(int channel, bool (SoundVoice::*get)(float*, float*, float*), float* x, float* y,
                               float* z) {
    CriticalSectionLock lock(m_lock);
    // Read into locals first, so the caller's variables change only when the voice answered. The
    // callers have checked the pointers for null.
    float px, py, pz;
    if (SoundVoice* voice = Voice(channel); voice && (voice->*get)(&px, &py, &pz)) {
        *x = px;
        *y = py;
        *z = pz;
    }
}

void ek3DSound::SetPosition(int channel, float x, float y, float z) {
    SetVoiceVector(channel, &SoundVoice::SetPosition, x, y, z);
}

void ek3DSound::GetPosition(int channel, float* x, float* y, float* z) {
    // All three pointers are needed; with one missing, none is written. The zeros that follow are
    // what a free channel answers.
    if (!x || !y || !z)
        return;
    *x = *y = *z = 0.0f;
    GetVoiceVector(channel, &SoundVoice::GetPosition, x, y, z);
}

void ek3DSound::SetConeOrientation(int channel, float x, float y, float z) {
    SetVoiceVector(channel, &SoundVoice::SetConeOrientation, x, y, z);
}

void ek3DSound::GetConeOrientation(int channel, float* x, float* y, float* z) {
    // Unlike GetPosition, nothing is zeroed here: for a free channel the caller's values stay as
    // they were.
    if (x && y && z)
        GetVoiceVector(channel, &SoundVoice::GetConeOrientation, x, y, z);
}

void ek3DSound::SetMinMaxDistance(int channel, float minimum, float maximum) {
    CriticalSectionLock lock(m_lock);
    if (SoundVoice* voice = Voice(channel)) {
        // Each distance is judged on its own: a minimum of 0 is refused while a maximum of 50
        // beside it still takes effect.
        voice->SetMinDistance(minimum);
        voice->SetMaxDistance(maximum);
    }
}

void ek3DSound::GetMinMaxDistance(int channel, float* minimum, float* maximum) {
    CriticalSectionLock lock(m_lock);
    SoundVoice* voice = Voice(channel);
    if (!voice)
        return;
    float d;
    // Either pointer may be null to ask for one distance only.
    if (minimum && voice->GetMinDistance(&d))
        *minimum = d;
    if (maximum && voice->GetMaxDistance(&d))
        *maximum = d;
}

void ek3DSound::SetVelocity(int channel, float x, float y, float z) {
    SetVoiceVector(channel, &SoundVoice::SetVelocity, x, y, z);
}

void ek3DSound::GetVelocity(int channel, float* x, float* y, float* z) {
    if (x && y && z)
        GetVoiceVector(channel, &SoundVoice::GetVelocity, x, y, z);
}

// Ignored until Initialize has made a listener. A move recalculates the gains of every sound.
void ek3DSound::SetListenerPosition(float x, float y, float z) {
    CriticalSectionLock lock(m_lock);
    if (m_pListener)
        m_pListener->SetPosition(x, y, z);
}

void ek3DSound::GetListenerPosition(float* x, float* y, float* z) {
    if (!x || !y || !z)
        return;
    CriticalSectionLock lock(m_lock);
    if (m_pListener)
        m_pListener->GetPosition(x, y, z);
}

void ek3DSound::SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                       float topZ) {
    CriticalSectionLock lock(m_lock);
    if (!m_pListener)
        return;
    // Passed together, so the listener accepts or refuses front and top as a pair.
    const float front[3] = {frontX, frontY, frontZ};
    const float top[3] = {topX, topY, topZ};
    m_pListener->SetOrientation(front, top);
}

void ek3DSound::GetListenerOrientation(float* frontX, float* frontY, float* frontZ, float* topX, float* topY,
                                       float* topZ) {
    if (!frontX || !frontY || !frontZ || !topX || !topY || !topZ)
        return;
    CriticalSectionLock lock(m_lock);
    // Locals again: without a listener the six outputs keep what the caller had in them.
    float front[3], top[3];
    if (m_pListener && m_pListener->GetOrientation(front, top)) {
        *frontX = front[0];
        *frontY = front[1];
        *frontZ = front[2];
        *topX = top[0];
        *topY = top[1];
        *topZ = top[2];
    }
}

void ek3DSound::SetListenerVelocity(float x, float y, float z) {
    CriticalSectionLock lock(m_lock);
    if (m_pListener)
        m_pListener->SetVelocity(x, y, z);
}

void ek3DSound::GetListenerVelocity(float* x, float* y, float* z) {
    if (!x || !y || !z)
        return;
    CriticalSectionLock lock(m_lock);
    if (m_pListener)
        m_pListener->GetVelocity(x, y, z);
}

// The second interface: the object's own report.

int ek3DSound::ReportFace::Open(const char* fileName, int destinations) {
    // The old report goes first, so a failed Open leaves none and later messages are dropped.
    if (m_pOwner->m_pReport) {
        m_pOwner->m_pReport->Release();
        m_pOwner->m_pReport = nullptr;
    }
    auto* report = new (std::nothrow) ekDebugReport;
    if (!report)
        return 0;
    // The file is added to the destinations whatever the caller asked for.
    if (!report->Open(fileName, destinations | kReportToFile)) {
        report->Release();
        return 0;
    }
    m_pOwner->m_pReport = report;
    return 1;
}

void ek3DSound::ReportFace::SetDestination(int destinations) {
    // SetDestination, SetLevel and Write do nothing while no report is open.
    if (m_pOwner->m_pReport)
        m_pOwner->m_pReport->SetDestination(destinations);
}

void ek3DSound::ReportFace::SetLevel(int minimumLevel) {
    if (m_pOwner->m_pReport)
        m_pOwner->m_pReport->SetLevel(minimumLevel);
}

void ek3DSound::ReportFace::Write(int level, const char* text) {
    if (m_pOwner->m_pReport)
        m_pOwner->m_pReport->Write(level, text);
}

void ek3DSound::ReportFace::Printf(int level, const char* format, ...) {
    IDebugReport* report = m_pOwner->m_pReport;
    if (!report || !format)
        return;
    // Levels 0 to 49 read as information, 50 to 99 as warnings and 100 upwards as errors; this
    // object itself uses 0 and 100.
    const char* prefix = level < 50 ? "Information: " : level < 100 ? "Warning: " : "Error: ";
    char text[1024];
    // The longest prefix has 13 characters, which leaves 1011 bytes for the message and its end
    // mark. Longer text is cut, not overrun.
    int used = std::snprintf(text, sizeof(text), "%s", prefix);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, sizeof(text) - static_cast<size_t>(used), format, args);
    va_end(args);
    report->Write(level, text);
}
