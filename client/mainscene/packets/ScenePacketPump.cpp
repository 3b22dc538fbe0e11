#include "client/mainscene/packets/ScenePacketPump.h"

#include "base/ekReport.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "engine/image/ekScreenFx.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The connection is gone: the notice whose end quits the game.
void ConnectionLost() {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CONN_DISABLE"), clMainGameRender::kConnectionLostMs,
                                clMainGameRender::kNoticeQuit);
    ekReport(101, "连接已断开,系统将在30秒后自动退出！");
    ekScreenFxState& fx = ekScreenFx::State();
    fx.loadingShown = 0;
    fx.loadingHandle = 0;
}

}  // namespace

int DispatchMainPacket(clMainGameRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    const MainPacketRow* row = FindMainPacketRow(type);
    if (!row)
        return 0;
    if (row->handler)
        row->handler(scene, record, length);
    return 1;
}

void ScenePacketPump(clMainGameRender& scene) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->Poll();
    CKelGameClient* client = scene.GetClient();
    if (!client)
        return;
    IMapUIManager* ui = scene.GetUI();
    for (;;) {
        const intptr_t packet = client->GetPacket();
        if (packet == CKelGameClient::kNoPacket)
            return;
        if (packet == CKelGameClient::kClosedPacket) {
            ConnectionLost();
            return;
        }
        const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
        const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
        const size_t length = size > 0 ? size_t(size) : 0;
        const unsigned char* record = CKelGameClient::PacketRecord(packet);
        scene.GetPlayerMove().OnPacket(0, packet);
        if (ui && ui->OnPacket(packet)) {
            // One UI packet a frame; the rest wait for the next.
            client->FreePacket(packet);
            return;
        }
        if (!DispatchMainPacket(scene, header.wType, record, length) &&
            !(ui && ui->StallOnPacket(header.wType, record, length)))
            ekReport(1, "Unkonw Packet%d", int(header.wType));
        client->FreePacket(packet);
        if (header.wType == kBattleStartPacket)
            return;
    }
}
