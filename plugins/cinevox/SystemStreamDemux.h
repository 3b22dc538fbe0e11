// The payloads of one elementary stream of an MPEG-1 system stream, shown
// as one continuous stream: readable, not seekable, size 0. Packs, system
// headers and the packets of other streams are stepped over; the stream
// ends at the end code, at the end of the inner stream, or at a packet of
// the wanted stream whose header it cannot read.
#pragma once
#include "plugins/cinevox/MediaStream.h"

class SystemStreamDemux final : public MediaStream {
public:
    SystemStreamDemux() = default;
    ~SystemStreamDemux() override;

    // 0 when a packet of streamId (0xC0: the first MPEG audio stream)
    // follows in the readable inner stream, else -1. With skipSystemHeader
    // 0 a system header's fixed part and stream entries are checked
    // against its length; otherwise it is skipped by its length alone. The
    // inner stream is not owned and must outlive the demultiplexer.
    int Open(MediaStream* inner, int streamId, int skipSystemHeader);
    int Close() override;

protected:
    int64_t RawRead(void* buffer, int64_t n) override;
    // kCtlAtEnd: the end flag.
    int64_t DoControl(int code, void* pointer, int64_t value) override;

private:
    // Steps to the payload of the next packet of the stream; false at the
    // end of the stream (the end flag is then set).
    bool NextPacket();
    // The packet header after the length: false when the packet ends the
    // stream. *left is the payload's length (0: the packet had none).
    bool ReadPacketHeader(int64_t length, int64_t* left);
    bool SkipSystemHeader();

    MediaStream* m_pInner = nullptr;
    int m_nStreamId = 0;
    int64_t m_nLeft = 0;  // bytes left in the current packet
    int m_nSkipSystemHeader = 0;
    bool m_bEnd = false;
};
