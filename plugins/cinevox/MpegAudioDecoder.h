// An MPEG audio decoder (Layers I, II and III; MPEG-1, MPEG-2 and, for
// Layer III, MPEG 2.5) as a read-only stream: it reads an elementary
// stream from its input and hands out PCM, 16-bit signed or 32-bit float
// in 16-bit units, interleaved by channel. Output comes in units of 1152
// samples per channel at the coded rate (1152 >> d at a rate lowered by
// downsampling d): three Layer I frames, one Layer II frame, one or two
// Layer III frames. The first four bytes of the input must be a frame
// header; later frames that differ from the first in version, layer,
// frequency or mono/stereo class are skipped as garbage. When a unit
// finds no further frame it is finished with silence (Layer III: with the
// stored overlap) and the stream ends after it.
#pragma once
#include <cstdint>
#include <memory>

#include "plugins/cinevox/MediaStream.h"
#include "plugins/cinevox/MpegLayer3.h"
#include "plugins/cinevox/MpegSynthesis.h"

enum MpegDecoderControl {
    kCtlDecoderGain = 4096,       // pointer to a float, null = 1.0
    kCtlDecoderMatrix = 4097,     // pointer to m0..m8, null or neutral = off
    kCtlDecoderSubbands = 4098,   // pointer to 32 subband gains, null or all 1 = off
    kCtlDecoderLines = 4099,      // pointer to 576 line gains
    kCtlDecoderSetExact = 4100,   // value: exact seeking; returns the old flag
    kCtlDecoderExact = 4101,
};

class MpegAudioDecoder final : public MediaStream {
public:
    MpegAudioDecoder();
    ~MpegAudioDecoder() override;

    // 0 or -1. The input is not owned and must outlive the decoder.
    // downsampling 0..2; channelRequest 0 as the stream, 1 mono, 2 stereo,
    // -2 one mixed channel on two outputs. On success *rate is the output
    // rate and *stereo whether there are two output channels.
    int Open(MediaStream* input, int* rate, int* stereo, int sixteenBits, int downsampling, int channelRequest);
    int Close() override;

    int UnitBytes() const { return m_nUnitBytes; }
    // Layer III frames decoded ahead of a seek's target (others 0).
    int PrimingFrames() const { return m_nPrimingFrames; }
    int OutputChannels() const { return m_nOutChannels; }

protected:
    int64_t RawRead(void* buffer, int64_t n) override;
    int64_t RawPeek(void* buffer, int64_t n) override;
    int64_t RawSeek(int64_t position) override;
    int64_t DoControl(int code, void* pointer, int64_t value) override;

private:
    bool Probe();
    void Refill();
    // Finds and checks the next header; the body follows in m_pIn at
    // *bodyAt. False at the end of the input.
    bool NextFrame(MpegFrameHeader* header, int* bodyAt, int* bodyBytes);
    bool ParseHeader(const uint8_t* p, MpegFrameHeader* h) const;
    bool Accepts(const MpegFrameHeader& h) const;
    int FrameBytes(const MpegFrameHeader& h) const;
    void SetUpFormat(const MpegFrameHeader& h);
    // One unit into out (unit bytes); false at the end.
    bool DecodeUnit(uint8_t* out);
    void Layer1Frame(const MpegFrameHeader& h, int bodyAt, float (*slots)[36][32], int firstSlot);
    void Layer2Frame(const MpegFrameHeader& h, int bodyAt, float (*slots)[36][32]);
    void ProcessAndSynthesise(float (*slots)[36][32], uint8_t* out);
    void InputAtFrame(int64_t frame);

    MediaStream* m_pInput = nullptr;
    // Input buffer.
    std::unique_ptr<uint8_t[]> m_pIn;
    int m_nInFill = 0;
    int64_t m_nInBit = 0;
    int m_nThreshold = 2048;
    bool m_bInputDone = false;
    // Reference and current header.
    bool m_bHaveReference = false;
    MpegFrameHeader m_Ref;
    MpegFrameHeader m_Cur;
    // Geometry.
    int m_nSlotSize = 1;
    int64_t m_nUnitInteger = 0;    // input bytes (Layer I: slots) per unit
    int64_t m_nUnitRemainder = 0;  // over the frequency
    int m_nFrequency = 0;
    int m_nFramesPerUnit = 1;
    int64_t m_nEstimatedUnits = 0;
    int m_nPrimingFrames = 0;
    int m_nProbeKbit = 0;
    // Layer III.
    std::unique_ptr<MpegLayer3> m_pLayer3;
    // Output unit.
    std::unique_ptr<uint8_t[]> m_pUnit;
    int m_nUnitBytes = 0;
    int m_nUnitOff = 0;
    int m_nUnitFill = 0;  // bytes of the unit buffer that hold a decoded unit
    int64_t m_nUnitsOut = 0;
    bool m_bEnd = false;
    // Output format.
    int m_nBytesPerSample = 2;
    int m_nOutChannels = 2;
    int m_nDownsampling = 0;
    int m_nRequest = 0;
    int m_nStreamChannels = 2;
    int m_nSynthChannels = 2;
    bool m_bDownmix = false;
    bool m_bDuplicate = false;
    MpegSynthesis m_Synth[2];
    // Processing.
    float m_fGain = 1.0f;
    bool m_bMatrix = false;
    float m_fMatrix[9] = {};
    bool m_bEqualiser = false;
    float m_fSubbandGain[32] = {};
    bool m_bExactSeek = false;
    float m_fScale[64];
    float m_fFactor[17];
};
