/*
 * Plays media on a fixed set of channels. A music channel is decoded by a thread of its own into a
 * wave-out stream; a graph channel holds a MediaGraph and a video renderer, which one monitor
 * thread fades, loops and closes. Callers mostly leave requests in the channel record: the decode
 * thread reads them once per block, the monitor on its 200 ms scans. The object lock guards what
 * each channel holds, a music channel's own lock the settings shared with its thread. Where both
 * are needed the object lock comes first, so the two threads cannot block each other.
 */
#include "plugins/cinevox/DSMediaPlay.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "base/ekFile.h"
#include "base/ekLock.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "platform/Time.h"
#include "platform/audio/AudioOutput.h"
#include "plugins/cinevox/AudioStart.h"
#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/MpegAudioDecoder.h"
#include "plugins/cinevox/WaveOutStream.h"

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
// The most one turn of the decode loop reads. As 16-bit stereo this is 1152 sample frames, about
// 26 ms at 44100 Hz, which is also how often a running channel looks at its settings.
constexpr int kBlockBytes = 4608;
// How often a writer that finds every wave-out block queued looks again.
constexpr uint32_t kWriteWaitMs = 20;

// The full name of a file found as the path or below the search path.
bool ResolveFile(const char* name, char* full) {
    // Opened only to learn the full name; the decoder or graph opens the file again by that name.
    // full must have room for kMaxPath characters.
    ekFile file;
    if (!name || !file.OpenRead(name))
        return false;
    file.GetFileName(full, kMaxPath);
    file.Close();
    return full[0] != '\0';
}

}  // namespace

IEngineObject* DSMediaPlayFactory(int) { return new (std::nothrow) DSMediaPlay; }

DSMediaPlay::DSMediaPlay() {
    // Each decode thread gets a pointer to its record here. The records live in the object, and
    // the destructor joins the threads before they go.
    for (int i = 0; i < kAudioChannels; ++i)
        m_starts[i] = {this, i};
}

DSMediaPlay::~DSMediaPlay() {
    // The monitor goes first, so that no scan works on channels while they are being closed.
    StopMonitor();
    CloseAll();
}

IEngineObject* DSMediaPlay::QueryInterface(int id, int version) {
    // The host's ids, asked once: the registry hands the same id for a name.
    static int s_playId = -1;
    static int s_audioId = -1;
    if (s_playId == -1)
        s_playId = ekInterfaceId("IPlay");
    if (s_audioId == -1)
        s_audioId = ekInterfaceId("IAudio");
    // The test for -1 keeps a caller's unresolved id from matching an interface name that is
    // itself still unresolved. A match adds a reference, which the caller has to release.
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
        // Setting the event ends the monitor's wait early. The event may go only after the join,
        // because the thread waits on it until then.
        m_pMonitorStop->set();
        m_pMonitor->join();
        m_pMonitor.reset();
        m_pMonitorStop.reset();
    }
}

void DSMediaPlay::CloseAll() {
    for (int i = 0; i < kAudioChannels; ++i)
        CloseChannel(i);
    // A thread that ended by itself has parked its handle in m_ended, where CloseChannel does not
    // look, so these are joined separately.
    for (int i = 0; i < kAudioChannels; ++i) {
        std::unique_ptr<platform::Thread> ended;
        {
            CriticalSectionLock lock(m_lock);
            ended = std::move(m_ended[i]);
        }
        if (ended)
            ended->join();
    }
}

int DSMediaPlay::Initialize(platform::Window*) {
    StopMonitor();
    CloseAll();
    CriticalSectionLock lock(m_lock);
    // The event must exist before the thread starts, since waiting on it is the first thing the
    // thread does.
    m_pMonitorStop = std::make_unique<platform::Event>(false);
    m_pMonitor = std::make_unique<platform::Thread>();
    m_pMonitor->start([this] { GraphMonitorThread(); });
    return 1;
}

void DSMediaPlay::SetSearchPath(const char* path) { ekSetSearchPath(path); }

// Prefers a channel that holds nothing, then closes and reuses one that is not playing. A paused
// graph can therefore lose its channel, while paused music keeps its own because its thread still
// counts as playing. Call it without the object lock: CloseChannel may have to join a decode
// thread that needs that lock to finish.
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

// Takes the contents out under the object lock and disposes of them after letting it go. For music
// with a running thread this means asking it to stop, joining it, and only then tearing the
// channel down; music whose thread never started is torn down at once. An empty channel passes
// through without effect.
void DSMediaPlay::CloseChannel(int channel) {
    if (!ValidChannel(channel))
        return;
    std::unique_ptr<platform::Thread> thread;
    std::unique_ptr<MediaGraph> graph;
    std::unique_ptr<ekVideoRenderer> renderer;
    {
        CriticalSectionLock lock(m_lock);
        MediaChannel& c = m_Channels[channel];
        if (!c.IsMusic()) {
            c.graphOpen = 0;
            c.closeAfterFade = 0;
            c.fadeState = kFadeNone;
            if (c.graph)
                c.graph->Stop();
            graph = std::move(c.graph);
            renderer = std::move(c.renderer);
        } else if (c.closing) {
            return;  // another closer waits for its thread
        } else if (c.flags & kMusicThreadOn) {
            thread = StopMusicChannel(channel);
        } else {
            TearDownMusic(channel);
        }
    }
    // The graph's output stops calling it before it goes; the decode
    // thread is waited for without the object lock, which it takes last.
    graph.reset();
    renderer.reset();
    if (!thread)
        return;
    thread->join();
    CriticalSectionLock lock(m_lock);
    TearDownMusic(channel);
}

// Needs the object lock held. Setting closing here tells EndDecodeThread to leave the teardown to
// the caller, which must join the returned thread and then call TearDownMusic. Until then the
// channel stays marked as music, so InitMusicChannel refuses it.
std::unique_ptr<platform::Thread> DSMediaPlay::StopMusicChannel(int channel) {
    MediaChannel& c = m_Channels[channel];
    {
        CriticalSectionLock lock(*c.lock);
        c.command = kCommandStop;
    }
    c.closing = true;
    c.flags &= ~kMusicThreadOn;
    return std::move(c.thread);
}

// Needs the object lock held and a decode thread that no longer uses the channel lock, which is
// destroyed here. The gain and file name stay in the record until the next Reset.
void DSMediaPlay::TearDownMusic(int channel) {
    MediaChannel& c = m_Channels[channel];
    c.lock.reset();
    c.flags = 0;
    c.closing = false;
    c.output = nullptr;
    c.thread.reset();
}

void DSMediaPlay::ReleaseMusicChannel(int channel) { CloseChannel(channel); }

// Needs the object lock held. Returns -1 when the channel is still a music channel, as when
// another thread is in the middle of closing it.
int DSMediaPlay::InitMusicChannel(int channel) {
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic())
        return -1;
    // A thread that released this channel itself has ended by now, or
    // is about to return.
    if (m_ended[channel])
        m_ended[channel]->join();
    m_ended[channel].reset();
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

// Returns the channel, or -1. The channel is allocated before the object lock is taken because
// AllocChannel may join a thread; the rest runs under the lock, which SetVolume then takes a
// second time on the same thread.
int DSMediaPlay::play_mp3(int loop, const char* fileName) {
    const char* name = fileName ? fileName : "";
    const int channel = AllocChannel();
    if (channel < 0) {
        ekReport(100, "DSMediaPlay::play_mp3(\"%s\") failed: Not enough channel!", name);
        return -1;
    }
    CriticalSectionLock lock(m_lock);
    if (InitMusicChannel(channel) < 0)
        return -1;
    MediaChannel& c = m_Channels[channel];
    {
        CriticalSectionLock channelLock(*c.lock);
        c.Reset();
        // Must follow Reset, which puts the record back to its defaults.
        c.musicLoop = loop;
    }
    // Turns the master volume into a gain and marks it changed, so the decode thread hands it to
    // the decoder before the first block.
    SetVolume(channel, m_nMasterVolume);
    char full[kMaxPath] = {};
    if (!ResolveFile(fileName, full)) {
        // The channel stays a music channel without a thread, which
        // AllocChannel takes back because it does not play.
        ekReport(100, "DSMediaPlay::play_mp3(\"%s\") failed: file not found!", name);
        return -1;
    }
    {
        CriticalSectionLock channelLock(*c.lock);
        std::snprintf(c.fileName, sizeof c.fileName, "%s", full);
    }
    // Started under the object lock: the thread releases its channel under
    // it too, so it finds the thread stored even when it fails at once.
    auto thread = std::make_unique<platform::Thread>();
    ThreadStart* start = &m_starts[channel];
    if (!thread->start([start] { start->owner->DecodeThread(start->channel); }))
        return -1;
    c.thread = std::move(thread);
    c.flags |= kMusicThreadOn;
    return channel;
}

// Plays the file once from its start and returns whether DecodeThread should call again. A stop
// also returns true; the next call sees the command at the top and returns false. A failure to
// open anything returns false, so a looping file that has gone missing ends instead of being
// retried forever.
bool DSMediaPlay::DecodePass(int channel, const char* path) {
    MediaChannel& c = m_Channels[channel];
    int downsampling, request, buffers;
    float a, b, cc, d;
    {
        CriticalSectionLock lock(*c.lock);
        if (c.command == kCommandStop)
            return false;
        // Copied once per pass, so a change to these settings takes effect when the file starts
        // over, unlike gain and pause, which are read for each block.
        downsampling = c.downsampling;
        request = c.channelRequest;
        buffers = c.waveOutBuffers;
        a = c.matrixA;
        b = c.matrixB;
        cc = c.matrixC;
        d = c.matrixD;
    }
    FileStream file;
    if (file.Open(path, kFileReadSeek) != 0) {
        ekReport(100, "open file %s error", path);
        return false;
    }
    AudioStart start;
    if (!FindAudioStart(&file, &start)) {
        ekReport(100, "%s", start.error ? start.error : "mpeg stream does not contain audio data");
        return false;
    }
    MpegAudioDecoder decoder;
    int rate = 0, stereo = 0;
    if (decoder.Open(start.input, &rate, &stereo, 1, downsampling, request) != 0) {
        ekReport(100, "Could not open audio mpeg");
        return false;
    }
    WaveOutStream out;
    if (out.Open(rate, stereo, 1, stereo ? 4608 : 2304, buffers) != 0) {
        ekReport(100, "Could not create output stream");
        return false;
    }
    // The writer waits itself, so that a stop is seen even when the device
    // stalls.
    out.Control(kCtlSetBlocking, nullptr, 0);
    {
        CriticalSectionLock lock(*c.lock);
        // From here PullOutput and MusicQueued can reach the stream. It is a local of this
        // function, so the pointer has to be cleared under the same lock before the function
        // returns.
        c.output = &out;
    }
    platform::setCurrentThreadPriority(platform::ThreadPriority::Highest);
    // Two inputs are mixed by three rows, and the third entry of each row is the sum of its first
    // two. With a, b and cc at 0 and d at 1 every row is 0.5, 0.5, 1; with cc at 1 the first row
    // becomes 1, 0, 1 and the second 0, 1, 1, which keeps the inputs apart.
    const float matrix[9] = {(1 - a) * (1 - b + cc) / 2, (1 - a) * (1 + b - cc) / 2, 1 - a,
                             (1 + a) * (1 - b - cc) * d / 2, (1 + a) * (1 + b + cc) * d / 2, (1 + a) * d,
                             (1 - b) / 2, (1 + b) / 2, 1};
    decoder.Control(kCtlDecoderMatrix, const_cast<float*>(matrix));
    std::vector<uint8_t> block(kBlockBytes);
    int command = kCommandRun, loop = 0;
    bool stopped = false;
    while (!decoder.Control(kCtlAtEnd) && !stopped) {
        float gain, exponent, reference;
        int paused, volumeChanged, eqChanged;
        {
            // Values and change flags are taken in one locked step. A change made after it sets
            // its flag again and is picked up with the next block, so none is lost, and decoding
            // runs without the lock.
            CriticalSectionLock lock(*c.lock);
            gain = c.musicGain;
            exponent = c.eqExponent;
            command = c.command;
            loop = c.musicLoop;
            reference = c.eqReference;
            paused = c.paused;
            volumeChanged = c.volumeChanged;
            eqChanged = c.eqChanged;
            c.volumeChanged = 0;
            c.eqChanged = 0;
        }
        if (command != kCommandRun) {
            out.Control(kCtlSetDrain, nullptr, 0);
            break;
        }
        if (volumeChanged)
            decoder.Control(kCtlDecoderGain, &gain);
        if (eqChanged) {
            float gains[576];
            for (int i = 0; i < 576; ++i)
                gains[i] = float(std::pow((i + 0.5) * rate / (double(reference) * 1152.0), double(exponent)));
            decoder.Control(kCtlDecoderLines, gains);
        }
        int64_t n = kBlockBytes;
        // A pause feeds whole blocks of silence without reading the decoder. The music resumes
        // where it left off, and the loop goes on seeing commands.
        if (paused)
            std::memset(block.data(), 0, block.size());
        else if ((n = decoder.Read(block.data(), kBlockBytes)) <= 0)
            break;
        // Write may take only part of the block, or nothing while the queue is full. The rest is
        // offered again after each wait, and the command is checked in between.
        for (int64_t written = 0; written < n;) {
            written += out.Write(block.data() + written, n - written);
            if (written >= n)
                break;
            platform::sleepMs(kWriteWaitMs);
            CriticalSectionLock lock(*c.lock);
            if (c.command != kCommandRun) {
                // Carried out of the loop because the return value below depends on it.
                command = c.command;
                out.Control(kCtlSetDrain, nullptr, 0);
                stopped = true;
                break;
            }
        }
    }
    // Taken down from the reader to what it reads: the decoder uses the container, and the
    // container uses the file.
    decoder.Close();
    start = AudioStart();
    file.Close();
    // What is queued plays out (unless told not to) while the output can
    // still be reached; then it closes.
    if (out.Control(41) < 0)
        out.Drain();
    {
        CriticalSectionLock lock(*c.lock);
        c.output = nullptr;
    }
    out.Close();
    CriticalSectionLock lock(*c.lock);
    // The next pass opens a new decoder, which has to be given the gain again.
    c.volumeChanged = 1;
    return command == kCommandStop || loop != 0;
}

void DSMediaPlay::DecodeThread(int channel) {
    MediaChannel& c = m_Channels[channel];
    char path[kMaxPath];
    {
        CriticalSectionLock lock(*c.lock);
        c.playing = 1;
        std::memcpy(path, c.fileName, sizeof path);
    }
    // A looping file plays again from its start; a stop ends it at the
    // start of the next pass.
    while (DecodePass(channel, path)) {
    }
    platform::ReleaseAudioThreadState();
    EndDecodeThread(channel);
}

// Runs on the decode thread as its last step. A thread cannot join itself, so it parks its handle
// in m_ended for InitMusicChannel or CloseAll to join, and frees the channel. The channel lock is
// released before the object lock is taken, which keeps to the order the callers use.
void DSMediaPlay::EndDecodeThread(int channel) {
    MediaChannel& c = m_Channels[channel];
    {
        CriticalSectionLock lock(*c.lock);
        c.playing = 0;
    }
    CriticalSectionLock lock(m_lock);
    if (c.closing)
        return;  // the closer waits for this thread and tears down
    m_ended[channel] = std::move(c.thread);
    TearDownMusic(channel);
}

// Returns the channel, or -1. The file is looked up first, so a missing one costs no other medium
// its channel.
int DSMediaPlay::OpenMedia(const char* fileName, int loop) {
    const char* name = fileName ? fileName : "";
    char full[kMaxPath] = {};
    if (!ResolveFile(fileName, full)) {
        ekReport(100, "DSMediaPlay::OpenMedia(\"%s\") failed: file not found!", name);
        return -1;
    }
    const int channel = AllocChannel();
    if (channel < 0) {
        ekReport(100, "DSMediaPlay::OpenMedia(\"%s\") failed: Not enough channel!", name);
        return -1;
    }
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    c.graph.reset(new (std::nothrow) MediaGraph);
    if (!c.graph)
        return -1;
    // Each failure text is used as a format and must take the name as a string and then the result
    // as a hexadecimal number.
    const char* failure = nullptr;
    int result = kResultOk;
    c.renderer.reset(new (std::nothrow) ekVideoRenderer);
    if (!c.renderer) {
        failure = "DSMediaPlay::OpenMedia(%s):Could not create video renderer object!  hr=0x%x";
        result = kResultFail;
    } else if ((result = c.graph->OpenSource(full)) == kResultUnknownType) {
        failure = "DSMediaPlay::OpenMedia(%s):Could not add source filter to graph!  hr=0x%x";
    } else if (result != kResultOk) {
        failure = "DSMediaPlay::OpenMedia(%s):Could not render source output pin!  hr=0x%x";
    } else {
        // The graph starts silent and the monitor fades it in.
        c.graph->SetVolume(kVolumeSilent);
        c.fadeState = kFadeIn;
        if ((result = c.graph->Run()) != kResultOk)
            failure = "DSMediaPlay::OpenMedia(%s):Could not run the DirectShow graph!  hr=0x%x";
    }
    if (failure) {
        // Released first so that CloseChannel can destroy the graph without the object lock held.
        lock.Unlock();
        CloseChannel(channel);
        ekReport(100, failure, name, unsigned(result));
        return -1;
    }
    // The monitor passes over the channel until this is set.
    c.graphOpen = 1;
    c.graphLoop = loop;
    return channel;
}

// Goes back to the start by seeking, or by stopping and running a graph that cannot seek. Either
// way it starts silent and is faded in again.
void DSMediaPlay::RestartGraph(MediaChannel& c) {
    if (!c.graph->SetPosition(0.0)) {
        c.graph->Stop();
        c.graph->Run();
    }
    c.graph->SetVolume(kVolumeSilent);
    c.fadeState = kFadeIn;
}

// One scan of a graph channel, with the object lock held: first the end of the medium, then one
// step of a running fade. The end is noticed by the completion event or, without one, by the
// position reaching the duration.
void DSMediaPlay::MonitorChannel(int channel) {
    MediaChannel& c = m_Channels[channel];
    bool handled = false;
    for (int code; c.graph->TakeEvent(&code);) {
        if (code != kGraphComplete)
            continue;
        if (c.graphLoop)
            RestartGraph(c);
        else
            c.graph->Stop();
        handled = true;
    }
    if (!handled) {
        double duration = 0, position = 0;
        if (c.graph->Duration(&duration) && c.graph->Position(&position)) {
            // A fade-out from full volume takes about five scans of 200 ms, so it starts one
            // second before the end.
            if (c.fadeState == kFadeNone && duration - position < 1.0)
                c.fadeState = kFadeOut;
            if (duration - position < 1e-11) {
                if (c.graphLoop)
                    RestartGraph(c);
                else
                    c.graph->Stop();
            }
        }
    }
    const int g = m_nMasterVolume;
    const int v = c.graph->Volume();
    if (c.fadeState == kFadeIn) {
        // Fades move in equal steps of the square root of the volume. With the master at 0 the
        // step is 20: from -10000 the root goes 100, 80, 60, 40, 20, so the volumes are -6400,
        // -3600, -1600 and -400, and the fifth scan sets the master volume itself.
        const int h = int(std::sqrt(double(g + 10000)) * 0.2 - std::sqrt(double(-v)));
        if (-std::sqrt(double(-g)) > h) {
            c.graph->SetVolume(-h * h);
        } else {
            c.graph->SetVolume(g);
            c.fadeState = kFadeNone;
        }
    } else if (c.fadeState == kFadeOut) {
        // The same steps downwards: 0, -400, -1600, -3600, -6400. When the root would reach 100
        // the fade is over.
        const int k = int(std::sqrt(double(g + 10000)) * -0.2 - std::sqrt(double(-v)));
        if (k > -100) {
            c.graph->SetVolume(-k * k);
        } else if (c.closeAfterFade) {
            // The monitor holds the object lock here, which is all right because a graph channel
            // has no thread to join. The graph is gone afterwards, so nothing after this may use
            // it.
            CloseChannel(channel);
        } else {
            c.fadeState = kFadeNone;
        }
    }
}

void DSMediaPlay::GraphMonitorThread() {
    while (!m_pMonitorStop->wait(200)) {
        for (int i = 0; i < kAudioChannels; ++i) {
            // Taken anew for each channel, so other callers get their turn during a scan.
            CriticalSectionLock lock(m_lock);
            MediaChannel& c = m_Channels[i];
            if (c.graphOpen && !c.IsMusic() && c.graph)
                MonitorChannel(i);
        }
    }
}

int DSMediaPlay::IsLooping(int channel) {
    if (!ValidChannel(channel))
        return 0;
    CriticalSectionLock lock(m_lock);
    const MediaChannel& c = m_Channels[channel];
    if (c.IsMusic()) {
        CriticalSectionLock channelLock(*c.lock);
        return c.musicLoop;
    }
    if (c.graphOpen)
        return c.graphLoop;
    return 0;
}

void DSMediaPlay::Pause(int channel) {
    if (!ValidChannel(channel))
        return;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic()) {
        CriticalSectionLock channelLock(*c.lock);
        c.paused = 1;
    } else if (c.graph) {
        c.graph->Pause();
    }
}

void DSMediaPlay::Resume(int channel) {
    if (!ValidChannel(channel))
        return;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic()) {
        CriticalSectionLock channelLock(*c.lock);
        c.paused = 0;
    } else if (c.graph) {
        c.graph->Run();
    }
}

// Needs a valid channel and the object lock held. A channel being closed answers 0 at once, since
// StopMusicChannel clears the thread flag.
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
    const MediaChannel& c = m_Channels[channel];
    if (c.IsMusic())
        return IsMusicPlaying(channel);
    // A paused graph counts as not playing.
    return c.graph && c.graph->State() == kGraphRunning ? 1 : 0;
}

// Only asks for the stop and returns. The decode thread sees the command, drops what is queued and
// frees its channel; a graph is faded out by the monitor, which then closes it.
void DSMediaPlay::Stop(int channel) {
    if (!ValidChannel(channel))
        return;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic()) {
        CriticalSectionLock channelLock(*c.lock);
        c.command = kCommandStop;
    } else if (c.graph) {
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
    // Two curves that meet at level 0.8, where both give 0.0859. A volume of -1000 is level 0.9
    // and gives 0.9^11, about 0.314; -5000 is level 0.5 and gives 0.625^2 x 0.0859, about 0.0336.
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
        return c.graph ? c.graph->Volume() : 0;
    double gain;
    {
        CriticalSectionLock channelLock(*c.lock);
        gain = c.musicGain;
    }
    double d;
    // Undoes the curves of SetMusicVolume: a gain of 0.0336 leads back to 0.8 x 0.625 = 0.5 and so
    // to -5000. Rounding and the cut to a whole number can return a value one nearer to 0 than the
    // one set.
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
    MediaChannel& c = m_Channels[channel];
    if (c.IsMusic())
        SetMusicVolume(channel, volume);
    else if (c.graph)
        c.graph->SetVolume(volume);
}

int DSMediaPlay::GetMasterVolume() {
    CriticalSectionLock lock(m_lock);
    return m_nMasterVolume;
}

// Replaces whatever volume a channel in use had of its own. The stored value is what new music
// starts with and what fade-ins aim for.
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
    // Held while drawing, so that CloseChannel cannot take the renderer away meanwhile.
    CriticalSectionLock lock(m_lock);
    if (m_Channels[channel].renderer)
        m_Channels[channel].renderer->DrawTo(target);
}

float DSMediaPlay::GetMusicGain(int channel) {
    if (!ValidChannel(channel))
        return 0.0f;
    CriticalSectionLock lock(m_lock);
    const MediaChannel& c = m_Channels[channel];
    // Without a channel lock there is no decode thread to share the gain with, and the last value
    // set is returned.
    if (!c.lock)
        return c.musicGain;
    CriticalSectionLock channelLock(*c.lock);
    return c.musicGain;
}

bool DSMediaPlay::PullOutput(int channel, int16_t* out, int frames) {
    if (!ValidChannel(channel))
        return false;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (c.graph && c.graph->Output())
        return c.graph->Output()->Pull(out, frames);
    if (!c.IsMusic())
        return false;
    // Both locks stay held during the pull: the stream belongs to DecodePass, which must get the
    // channel lock to withdraw it before closing it.
    CriticalSectionLock channelLock(*c.lock);
    return c.output && c.output->Output() && c.output->Output()->Pull(out, frames);
}

bool DSMediaPlay::MusicQueued(int channel) {
    if (!ValidChannel(channel))
        return false;
    CriticalSectionLock lock(m_lock);
    MediaChannel& c = m_Channels[channel];
    if (!c.IsMusic())
        return false;
    CriticalSectionLock channelLock(*c.lock);
    return c.output && c.output->Queued();
}

// The channel keeps ownership; the pointer is good only until the channel is closed.
ekVideoRenderer* DSMediaPlay::Renderer(int channel) {
    if (!ValidChannel(channel))
        return nullptr;
    CriticalSectionLock lock(m_lock);
    return m_Channels[channel].renderer.get();
}

// Matches the first choice of AllocChannel. A paused or finished graph is not free by this test,
// although AllocChannel may still reuse its channel.
bool DSMediaPlay::IsFree(int channel) {
    if (!ValidChannel(channel))
        return false;
    CriticalSectionLock lock(m_lock);
    return !m_Channels[channel].IsMusic() && !m_Channels[channel].graphOpen;
}
