// The byte stream from a server is outside input: any bytes, cut into any
// pieces, are reassembled into exactly the frames their headers announce or
// refused, and every pool buffer comes back.
//
// Input: a control byte, then for a piece its bytes, again and again.
//   0xFF  the connection ends (closed marker, drain, Close)
//   0xFE  toggle the hold flag
//   other bit 7 drains the queue after the piece; bits 0-6 + 1 bytes follow
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketScrambler.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The frames the client should queue, worked out independently.
struct Model {
    std::string pending;
    std::deque<std::string> frames;  // header + descrambled record; empty for the closed marker

    // False when the client must refuse the piece.
    bool Feed(const uint8_t* bytes, size_t n, int maxFrame) {
        pending.append(reinterpret_cast<const char*>(bytes), n);
        while (pending.size() >= SKelGPHeader::kSize) {
            const int32_t size = SKelGPHeader::Read(reinterpret_cast<const unsigned char*>(pending.data())).FrameSize();
            if (size < SKelGPHeader::kSize || size > maxFrame)
                return false;
            if (pending.size() < static_cast<size_t>(size))
                break;
            std::string frame = pending.substr(0, static_cast<size_t>(size));
            DescramblePacketRecord(reinterpret_cast<unsigned char*>(&frame[SKelGPHeader::kSize]));
            frames.push_back(frame);
            pending.erase(0, static_cast<size_t>(size));
        }
        return true;
    }
};

void Drain(CKelGameClient& client, Model& model) {
    if (client.m_bHoldPackets) {
        Check(client.GetPacket() == CKelGameClient::kNoPacket);
        return;
    }
    for (;;) {
        const intptr_t p = client.GetPacket();
        if (p == CKelGameClient::kNoPacket)
            break;
        Check(!model.frames.empty());
        const std::string expected = model.frames.front();
        model.frames.pop_front();
        if (p == CKelGameClient::kClosedPacket) {
            Check(expected.empty());
            continue;
        }
        const SKelGPHeader h = CKelGameClient::PacketHeader(p);
        Check(static_cast<size_t>(h.FrameSize()) == expected.size());
        Check(std::string(reinterpret_cast<const char*>(CKelGameClient::PacketBytes(p)), expected.size()) == expected);
        client.FreePacket(p);
    }
    Check(model.frames.empty());
}

void EndConnection(CKelGameClient& client, Model& model) {
    client.OnClose();
    model.frames.push_back(std::string());
    client.m_bHoldPackets = 0;
    Drain(client, model);
    client.Close();
    model.pending.clear();
    Check(!client.HasFrameInProgress());
    Check(client.GetPool().GetFreeCount() == client.GetPool().GetBufferCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small chunks, so that pool growth is reached too.
    CKelGameClient client(4, 5, 4096, 4096);
    Model model;
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        if (control == 0xFF) {
            EndConnection(client, model);
            continue;
        }
        if (control == 0xFE) {
            client.m_bHoldPackets = !client.m_bHoldPackets;
            continue;
        }
        size_t n = (control & 0x7F) + 1u;
        if (n > size - at)
            n = size - at;
        const bool accepted = model.Feed(data + at, n, 4096);
        Check(client.OnReceive(data + at, static_cast<int>(n)) == (accepted ? 1 : 0));
        at += n;
        if (!accepted)
            EndConnection(client, model);
        else if (control & 0x80)
            Drain(client, model);
    }
    EndConnection(client, model);
    return 0;
}
