// The scene of game step 2, "RoleSel": it takes over the connection the
// login opened, shows the account's roles through the role-dialog set and
// owns the role half of the protocol. Refusals go back to the login (or,
// for an enter refusal with code 8, reconnect and log in again); the
// server's acceptance logs the messenger in, holds the packets that follow
// for the main scene, and switches to "Main" with the world-entry block.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/core/SceneTask.h"
#include "client/login/LoginAccountBlock.h"
#include "client/role/RoleRecords.h"
#include "client/role/UIRoleSelect.h"
#include "engine/core/ITaskMgr.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageHandle.h"

class CKelGameClient;
class IGameResources;
class IWinFont;
class UILockAccountTip;
class wsWndMgr;

class clGameRoleSelRender final : public SceneTask, public IDlgListener {
public:
    enum { kImageCount = 5 };
    // Notices that send the player back to the login when they end carry 1.
    enum { kBackToLogin = 1, kReconnecting = 8 };
    enum { kRefusalMs = 8000, kEnterRefusalMs = 15000, kReconnectMs = 5000 };
    static constexpr const char* kVersion = "2,0,2,696";

    clGameRoleSelRender();
    ~clGameRoleSelRender() override;

    // IGameScene
    int Init(ITaskMgr* taskMgr, const SceneContext& context) override;
    void Enter(int previousStep) override;
    // Hides the role dialogs and the lock tip, which the other scenes do
    // not draw over.
    void Leave(int nextStep) override;
    void ReleaseScene() override { ReleaseAll(); }

    void Render(ekPixelBuffer* surface, int time, int delta) override;
    int OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) override;
    int OnSubscribedEvent(const ekEvent* event) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    // Frees what Init acquired; the lock tip stays with the window manager.
    void ReleaseAll();
    // Takes every packet waiting; stops after a closed connection or once
    // the packets are held for the main scene.
    void PacketPump();
    // Closes, reconnects and sends the log-in record again.
    void ConnectGameServer();

    UIRoleSelect& GetRoleSelect() { return m_RoleSelect; }
    UILockAccountTip* GetLockTip() const { return m_pLockTip; }
    int GetBackground() const { return m_Images[0].Id(); }
    // The account as kept, its password masked.
    const LoginAccountBlock& GetAccount() const { return m_Account; }
    // Packets taken from the client so far (the closed marker included).
    unsigned GetPacketsTaken() const { return m_nPacketsTaken; }

private:
    void LoadBackground();
    void Post(uint32_t eventClass, uint32_t code, intptr_t param);
    void Dispatch(uint16_t type, const unsigned char* record, size_t size);
    void OnLoginRefused(const unsigned char* record, size_t size);
    void OnEnterRefused(const unsigned char* record, size_t size);
    void OnEnterAccepted(const unsigned char* record, size_t size);
    void NetEventRoleList(const unsigned char* record, size_t size);
    void NetEventCreateRoleResult(const unsigned char* record, size_t size);
    void NetEventDeleteRoleResult(const unsigned char* record, size_t size);
    void NetEventRestoreRoleResult(const unsigned char* record, size_t size);
    void EnterGame(const SWorldEntryBlock& block);
    void DrawScene(ekPixelBuffer* surface, int delta);
    void DrawText(ekPixelBuffer* surface, int x, int y, const char* text);
    void ConnectFailed(const char* log);

    ekRef<ITaskMgr> m_pTaskMgr;
    ekRef<IWinFont> m_pFont;
    ekRef<CKelGameClient> m_pClient;
    IGameResources* m_pGameRes = nullptr;
    wsWndMgr* m_pWndMgr = nullptr;
    UIRoleSelect m_RoleSelect;
    wsImageHandle m_Images[kImageCount];
    uint32_t m_dwAnimMs = 0;
    char m_szText[259] = {};
    LoginAccountBlock m_Account{};
    int m_nBackgroundWidth = 0;
    UILockAccountTip* m_pLockTip = nullptr;
    unsigned m_nPacketsTaken = 0;
};

// Frames per second of the role selection, measured over a second or more.
int CountRoleSelFps();
