/*
 * Mixes mono voices into 16-bit output frames. CreateVoice hands the voice to the caller and lists
 * a bare pointer to it in the mixer, which the voice's destructor takes out again. Render clears
 * two float buffers, lets each playing voice add itself through MixInto, then saturates the sums
 * into the output. The mixer's one lock guards the list and the changing state of its voices, so a
 * control call waits for a render in progress and takes effect at the next.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;
constexpr uint64_t kOne = uint64_t(1) << 32;

// Works for negatives too, since the cast truncates a value that is above zero: -1.5 becomes 32767
// and then -1, and 2.5 becomes 32771 and then 3.
int16_t Saturate(float x) {
    x = std::min(32767.0f, std::max(-32768.0f, x));
    // Rounds half up without a library call: the offset keeps it positive.
    return static_cast<int16_t>(static_cast<int>(x + 32768.5f) - 32768);
}

}  // namespace

// For example -2000 gives 0.1 and -600 gives about 0.5.
float GainFromVolume(int volume) {
    if (volume <= -10000)
        return 0.0f;
    if (volume >= 0)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

Voice::Voice(VoiceMixer* mixer, std::vector<int16_t> samples, int rate, Event* stopSignal)
    : m_pMixer(mixer), m_samples(std::move(samples)), m_pStopSignal(stopSignal) {
    // No lock is needed yet, as the voice joins the mixer's list only after construction.
    SetStep(rate);
}

Voice::~Voice() {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    auto& voices = m_pMixer->m_voices;
    voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
}

// The step is how far the voice moves per output frame: 22050 Hz into 44100 Hz gives half of kOne.
// Equal rates get exactly kOne, which MixInto tests for to take its copying path.
void Voice::SetStep(int rate) {
    m_nRate = std::min(kMaxRate, std::max(kMinRate, rate));
    m_nStep = m_nRate == m_pMixer->m_nOutputRate
                  ? kOne
                  : static_cast<uint64_t>(static_cast<double>(m_nRate) / m_pMixer->m_nOutputRate * double(kOne));
}

void Voice::StopLocked() {
    if (!m_bPlaying)
        return;
    m_bPlaying = false;
    if (m_pStopSignal)
        m_pStopSignal->set();
}

void Voice::Play(bool loop) {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    m_bLoop = loop;
    if ((m_nPos >> 32) >= m_samples.size()) {
        // At the end a one-shot has nothing to play: it stops at once.
        if (!loop) {
            // StopLocked ignores a voice that isn't playing, so the flag goes up first to have the
            // stop signal set even though nothing was heard.
            m_bPlaying = true;
            StopLocked();
            return;
        }
        m_nPos = 0;
    }
    m_bPlaying = true;
}

void Voice::Stop() {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    StopLocked();
}

bool Voice::IsPlaying() const {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    return m_bPlaying;
}

void Voice::SetPosition(uint32_t sample) {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    // The length itself is a valid position and means the end, where Play restarts a looping voice
    // at 0 and stops a one-shot.
    m_nPos = static_cast<uint64_t>(std::min<size_t>(sample, m_samples.size())) << 32;
}

uint32_t Voice::Position() const {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    return static_cast<uint32_t>(m_nPos >> 32);
}

void Voice::SetRate(int rate) {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    SetStep(rate);
}

int Voice::Rate() const {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    return m_nRate;
}

void Voice::SetGains(float left, float right) {
    std::lock_guard<std::mutex> guard(m_pMixer->m_lock);
    m_fLeft = std::isfinite(left) ? std::max(0.0f, left) : 0.0f;
    m_fRight = std::isfinite(right) ? std::max(0.0f, right) : 0.0f;
}

void Voice::MixInto(float* left, float* right, int frames) {
    const int16_t* src = m_samples.data();
    const uint64_t length = m_samples.size();
    const float gl = m_fLeft, gr = m_fRight;
    int done = 0;
    // The fraction must be zero too: a voice left at 3.5 by another rate keeps interpolating even
    // after its rate matches the output's.
    if (m_nStep == kOne && (m_nPos & (kOne - 1)) == 0) {
        // Same rate: whole samples, in runs up to the end of the voice.
        uint64_t index = m_nPos >> 32;
        while (done < frames) {
            // The end is noticed when a further frame is wanted, so a one-shot whose last sample
            // fills the last frame stops, and sets its signal, in the next render.
            if (index >= length) {
                if (!m_bLoop) {
                    StopLocked();
                    break;
                }
                index = 0;
            }
            const int n = static_cast<int>(std::min<uint64_t>(uint64_t(frames - done), length - index));
            const int16_t* s = src + index;
            float* l = left + done;
            float* r = right + done;
            for (int i = 0; i < n; ++i) {
                const float x = s[i];
                l[i] += x * gl;
                r[i] += x * gr;
            }
            index += uint64_t(n);
            done += n;
        }
        m_nPos = index << 32;
        return;
    }
    const uint64_t end = length << 32;
    uint64_t pos = m_nPos;
    for (; done < frames; ++done) {
        if (pos >= end) {
            if (!m_bLoop) {
                StopLocked();
                break;
            }
            // The remainder keeps the overshoot, so the loop stays in time: with 4 samples,
            // position 4.5 goes on at 0.5.
            pos %= end;
        }
        const uint64_t i = pos >> 32;
        const float s0 = src[i];
        // The last sample has no successor: a loop blends towards its first sample, and a one-shot
        // holds its value.
        const float s1 = i + 1 < length ? src[i + 1] : (m_bLoop ? src[0] : s0);
        const float f = static_cast<float>(pos & (kOne - 1)) * (1.0f / 4294967296.0f);
        // At position 1.25, between samples of 100 and 200, this gives 125.
        const float x = s0 + (s1 - s0) * f;
        left[done] += x * gl;
        right[done] += x * gr;
        pos += m_nStep;
    }
    m_nPos = pos;
}

VoiceMixer::VoiceMixer(int outputRate, int outputChannels)
    : m_nOutputRate(std::max(1, outputRate)), m_nOutputChannels(outputChannels == 1 ? 1 : 2) {}

VoiceMixer::~VoiceMixer() = default;

std::unique_ptr<Voice> VoiceMixer::CreateVoice(std::vector<int16_t> samples, int rate, Event* stopSignal) {
    // MixInto relies on there being samples: a looping voice of length 0 would never advance in
    // its first path and would divide by zero in the second.
    if (samples.empty() || rate < kMinRate || rate > kMaxRate)
        return nullptr;
    std::unique_ptr<Voice> voice(new Voice(this, std::move(samples), rate, stopSignal));
    std::lock_guard<std::mutex> guard(m_lock);
    m_voices.push_back(voice.get());
    return voice;
}

void VoiceMixer::Render(int16_t* out, int frames) {
    if (!out || frames <= 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // The buffers grow to the largest request and are then reused, so later renders of that size
    // or less allocate nothing here.
    if (m_left.size() < size_t(frames)) {
        m_left.resize(size_t(frames));
        m_right.resize(size_t(frames));
    }
    float* left = m_left.data();
    float* right = m_right.data();
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    for (Voice* voice : m_voices)
        if (voice->m_bPlaying)
            voice->MixInto(left, right, frames);
    if (m_nOutputChannels == 2) {
        for (int i = 0; i < frames; ++i) {
            out[2 * i] = Saturate(left[i]);
            out[2 * i + 1] = Saturate(right[i]);
        }
    } else {
        for (int i = 0; i < frames; ++i)
            out[i] = Saturate((left[i] + right[i]) * 0.5f);
    }
}

}  // namespace platform
