/*
 * Drains the game client's waiting packets in one call, lending each to the scene's callbacks and
 * freeing it here afterwards, so a scene must neither free a packet nor keep it.
 */
#include "client/shell/core/GamePacketPump.h"

#include "base/ekReport.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/net/CKelGameClient.h"

void PumpGamePackets(CKelGameClient* client, IPacketPumpScene& scene) {
    // Polled before the early return, so the messenger keeps running while the scene holds the
    // pump or no client exists.
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->Poll();
    if (scene.PumpHeld() || !client)
        return;
    for (;;) {
        const intptr_t packet = client->GetPacket();
        if (packet == CKelGameClient::kNoPacket)
            return;
        if (packet == CKelGameClient::kClosedPacket) {
            scene.ConnectionLost();
            return;
        }
        const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
        const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
        // A frame shorter than its header, say by 2 bytes, gives length 0; casting -2 would give a
        // huge size_t.
        const size_t length = size > 0 ? size_t(size) : 0;
        const unsigned char* record = CKelGameClient::PacketRecord(packet);
        scene.SeePacket(packet);
        if (scene.UiTakes(packet)) {
            // One UI packet a frame; the rest wait for the next.
            client->FreePacket(packet);
            return;
        }
        if (!scene.Dispatch(header.wType, record, length, packet))
            ekReport(1, "Unkonw Packet%d", int(header.wType));
        client->FreePacket(packet);
        // The header is a copy, so its type is still readable after the packet is freed.
        if (scene.EndsPump(header.wType))
            return;
    }
}
