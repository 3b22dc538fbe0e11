/*
 * Feeds the main scene's packets from the shared pump to their handlers. PumpGamePackets works
 * through a MainPumpScene, which offers packets to player movement and to the UI, and looks up the
 * handler by type. The adapter lives for one ScenePacketPump call only.
 */
#include "client/mainscene/packets/ScenePacketPump.h"

#include "base/ekReport.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GamePacketPump.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "engine/image/ekScreenFx.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The connection is gone: the notice whose end quits the game.
void ShowConnectionLost() {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CONN_DISABLE"), clMainGameRender::kConnectionLostMs,
                                clMainGameRender::kNoticeQuit);
    ekReport(101, "连接已断开,系统将在30秒后自动退出！");
    // Clears the loading state so that it does not linger beside the notice.
    ekScreenFxState& fx = ekScreenFx::State();
    fx.loadingShown = 0;
    fx.loadingHandle = 0;
}

}  // namespace

int DispatchMainPacket(clMainGameRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    const MainPacketRow* row = FindMainPacketRow(type);
    if (!row)
        return 0;
    // A row without a handler still counts as taken: 1 is returned and the stall code is not
    // asked.
    if (row->handler)
        row->handler(scene, record, length);
    return 1;
}

namespace {

class MainPumpScene final : public IPacketPumpScene {
public:
    explicit MainPumpScene(clMainGameRender& scene) : m_Scene(scene), m_pUI(scene.GetUI()) {}
    void SeePacket(intptr_t packet) override { m_Scene.GetPlayerMove().OnPacket(0, packet); }
    bool UiTakes(intptr_t packet) override { return m_pUI && m_pUI->OnPacket(packet); }
    bool Dispatch(uint16_t type, const unsigned char* record, size_t length, intptr_t) override {
        // The stall code sees only types that have no row in the table.
        return DispatchMainPacket(m_Scene, type, record, length) ||
               (m_pUI && m_pUI->StallOnPacket(type, record, length));
    }
    // A battle start ends the pump.
    bool EndsPump(uint16_t type) override { return type == PacketType::KELGP_G_TYPE_BATTLESTART; }
    void ConnectionLost() override { ShowConnectionLost(); }

private:
    clMainGameRender& m_Scene;
    IMapUIManager* m_pUI;
};

}  // namespace

void ScenePacketPump(clMainGameRender& scene) {
    MainPumpScene pump(scene);
    PumpGamePackets(scene.GetClient(), pump);
}
