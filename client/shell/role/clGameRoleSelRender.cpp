/*
 * Runs the role selection scene: it draws the role dialogs, notices and cursor, and handles the
 * server's answers while the player picks a role. Render draws a frame and then drains the packet
 * queue; Dispatch sends each record to a handler, which parses it and passes the result to
 * m_RoleSelect, shows a notice or posts an event that changes the game step. Account data and
 * reconnect requests arrive through OnSubscribedEvent, and ConnectGameServer logs in with the
 * account kept there. Init must succeed before the scene is drawn, and Enter prepares it again for
 * each visit.
 */
#include "client/shell/role/clGameRoleSelRender.h"

#include <cstdlib>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/shell/core/ConsoleSwitches.h"
#include "client/shell/core/FrameRate.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/ScreenShots.h"
#include "client/shell/login/AccountMask.h"
#include "client/shell/login/LoginRecord.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/ProxySettings.h"
#include "client/shell/role/UILockAccountTip.h"
#include "client/shell/role/UIRoleSelectDlg.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ILogicTask.h"
#include "engine/image/ekCursor.h"
#include "engine/image/ekScreenFx.h"
#include "include/IAudio.h"
#include "include/ISysConfig.h"
#include "include/IWinFont.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr uint32_t kPrintScreenHeld = 0xFF5300B7;
constexpr uint16_t kTextColour = 0xEE21;

void Notice(const char* text, int lifetimeMs, int userValue) {
    wsMessageBoxDlg::ShowNotice(text, lifetimeMs, userValue);
}

void DroppedRecord(const char* handler, size_t size) {
    ekReport(kLevelWarning, "clGameRoleSelRender::%s(): a record of %d bytes is too short; dropped", handler,
             int(size));
}

}  // namespace

// The counter is static and keeps its state between calls; Render calls this once a frame while
// the overlay is on.
int CountRoleSelFps() {
    static FrameRateCounter s_counter;
    return s_counter.Count(ekGetTime());
}

clGameRoleSelRender::clGameRoleSelRender() = default;

// The account is wiped last and on its own, because ReleaseAll also serves a failed Init and
// leaves m_Account alone.
clGameRoleSelRender::~clGameRoleSelRender() {
    ReleaseAll();
    ekWipeMemory(&m_Account, sizeof m_Account);
}

// The task manager, client and font are held by reference and given back in ReleaseAll; the window
// manager and resources are plain pointers and must outlive the scene. Once references are taken,
// each failure goes through ReleaseAll. A lock tip that cannot be made does not fail Init, so its
// users test the pointer.
int clGameRoleSelRender::Init(ITaskMgr* taskMgr, const SceneContext& context) {
    if (!taskMgr || !context.windows || !context.resources || !context.client)
        return 0;
    m_pTaskMgr = taskMgr;
    m_pTaskMgr->AddRef();
    m_pClient = context.client;
    m_pClient->AddRef();
    m_pGameRes = context.resources;
    m_pWndMgr = context.windows;

    m_pFont = ekGetPublished<IWinFont>("IWinFont");
    if (!m_pFont) {
        ekReport(kLevelError, "clGameRoleSelRender::Init(): Can't Get IFont interface!");
        ekReport(kLevelError, "clGameRoleSelRender::Init 初始化失败");
        ReleaseAll();
        return 0;
    }
    if (!m_RoleSelect.Init(m_pWndMgr, m_pGameRes, m_pClient, m_pTaskMgr)) {
        ekReport(kLevelError, "clGameRoleSelRender::Init 初始化失败");
        ReleaseAll();
        return 0;
    }
    LoadBackground();
    // The tip has one place for screens up to 800 wide and one for wider ones: at 1024 it goes to
    // (305, 208).
    const int w = m_pGameRes->m_nScreenWidth;
    if (!m_pLockTip)
        m_pLockTip = m_pWndMgr->TCreateWindow<UILockAccountTip>("locktip", 0, w <= 800 ? 193 : 305,
                                                                w <= 800 ? 196 : 208, UILockAccountTip::kWidth,
                                                                UILockAccountTip::kHeight, m_pWndMgr->GetDesktop());
    if (m_pLockTip) {
        m_pLockTip->m_nAnchor = 15;
        // Brings the tip's button presses to OnDlgCommand.
        m_pLockTip->m_pListener = this;
    }
    return 1;
}

// Remembers the width the picture was chosen for, so that Enter can tell when the screen size has
// changed and load another. The old image is released first; ids of 0 or below mean none is held.
void clGameRoleSelRender::LoadBackground() {
    if (m_nImages[0] > 0)
        m_pWndMgr->ReleaseImage(m_nImages[0]);
    m_nBackgroundWidth = m_pGameRes->m_nScreenWidth;
    m_nImages[0] = m_pWndMgr->LoadImage(SceneBackgroundPath(m_nBackgroundWidth), nullptr);
}

// Runs after a failed Init and again from the destructor; pointers and image ids are reset as they
// are released, so the second run does not release them twice. The images go before m_pWndMgr is
// cleared, since only it can release them.
void clGameRoleSelRender::ReleaseAll() {
    m_RoleSelect.Release();
    if (m_pWndMgr)
        for (int& id : m_nImages) {
            if (id > 0)
                m_pWndMgr->ReleaseImage(id);
            id = -1;
        }
    m_pWndMgr = nullptr;
    if (m_pFont) {
        m_pFont->Release();
        m_pFont = nullptr;
    }
    if (m_pTaskMgr) {
        m_pTaskMgr->Release();
        m_pTaskMgr = nullptr;
    }
    if (m_pClient) {
        // The member is cleared before the release, so code that runs during Release() already
        // finds no client here.
        CKelGameClient* client = m_pClient;
        m_pClient = nullptr;
        client->Release();
    }
}

void clGameRoleSelRender::Enter(int) {
    ekScreenFxState& fx = ekScreenFx::State();
    fx.loadingHandle = 0;
    fx.loadingShown = 0;
    // The two boxes are reached through static calls and not owned by this scene, so their
    // listener is set again on each entry; otherwise their commands would not reach OnDlgCommand.
    for (int which : {wsMessageBoxDlg::kMessageBox, wsMessageBoxDlg::kNoticeBox})
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(which))
            box->m_pListener = this;
    if (m_pWndMgr)
        m_pWndMgr->SetAutoFocus(1);
    if (ekCursor* cursor = m_pGameRes ? m_pGameRes->GetCursor() : nullptr)
        cursor->Select(0);
    m_RoleSelect.ResetRoleList();
    m_RoleSelect.ShowDialogs(1);
    if (m_pLockTip && m_pWndMgr)
        m_pWndMgr->ShowWindow(m_pLockTip, 0);
    // Takes back the hold that EnterGame sets when a role goes into the world.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 0;
    // The screen size may have changed since the background was loaded, for example from 800 to
    // 1024.
    if (m_pWndMgr && m_pGameRes && m_pGameRes->m_nScreenWidth != m_nBackgroundWidth)
        LoadBackground();
}

void clGameRoleSelRender::Leave(int) {
    m_RoleSelect.ShowDialogs(0);
    if (m_pLockTip && m_pWndMgr)
        m_pWndMgr->ShowWindow(m_pLockTip, 0);
}

void clGameRoleSelRender::Post(uint32_t eventClass, uint32_t code, intptr_t param) {
    PostSceneEvent(m_pTaskMgr, eventClass, code, param);
}

void clGameRoleSelRender::Render(ekPixelBuffer* surface, int, int delta) {
    if (!m_pWndMgr)
        return;
    // A negative delta counts as no time; cast as it is, it would become a huge unsigned value.
    const unsigned elapsed = unsigned(delta > 0 ? delta : 0);
    m_dwAnimMs += elapsed;
    // At most one animation step a frame, with the rest carried over: 90 ms plus a frame of 30
    // gives 120, one step and 20 left. After a long frame the surplus is worked off one step per
    // frame.
    if (m_dwAnimMs > 100) {
        m_dwAnimMs -= 100;
        for (int id : m_nImages)
            m_pWndMgr->AdvanceFrame(id, 0);
    }
    DrawSceneBackground(m_pWndMgr, m_nImages[0], surface);
    DrawScene(surface, int(elapsed));
    // Packets are handled after the scene is drawn, so what they change in the dialogs shows from
    // the next frame on.
    PacketPump();
    if (IsInfoOverlayOn()) {
        ekFormatTo(m_szText, sizeof m_szText, "FPS = %4d", CountRoleSelFps());
        DrawText(surface, 4, 4, m_szText);
    }
}

// Draws from back to front: dialogs, lock tip, notice, fade, version, cursor. The fade therefore
// covers the windows but not the version text or the cursor. m_pGameRes is used unchecked because
// Init sets it before m_pWndMgr, which Render has tested.
void clGameRoleSelRender::DrawScene(ekPixelBuffer* surface, int delta) {
    m_RoleSelect.Update(surface, unsigned(delta));
    if (wsIsWindowVisible(m_pLockTip))
        m_pLockTip->Draw(surface);
    wsMessageBoxDlg* notices = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox);
    if (wsIsWindowVisible(notices)) {
        notices->Draw(surface);
        notices->Update(unsigned(delta));
    }
    ekScreenFx::DrawFade(uint32_t(delta), surface);
    ekFormatTo(m_szText, sizeof m_szText, "Ver:%s", kVersion);
    DrawText(surface, 5, m_pGameRes->m_nScreenHeight - 20, m_szText);
    if (ekCursor* cursor = m_pGameRes->GetCursor())
        cursor->Draw(surface);
}

// The font object is a published one that others may use too, so target, size and colour are set
// for each text and the target is given back afterwards.
void clGameRoleSelRender::DrawText(ekPixelBuffer* surface, int x, int y, const char* text) {
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    m_pFont->SetTextColor(kTextColour);
    m_pFont->DrawText(x, y, text, 0);
    m_pFont->ReleaseTarget();
}

// Takes packets until the queue is empty. A record lives only until FreePacket, so the handlers
// must copy what they keep.
void clGameRoleSelRender::PacketPump() {
    if (!m_pClient)
        return;
    for (;;) {
        const intptr_t packet = m_pClient->GetPacket();
        if (packet == CKelGameClient::kNoPacket)
            return;
        ++m_nPacketsTaken;
        // The closed mark is a special value and not a packet: it has no header to read and
        // nothing to free.
        if (packet == CKelGameClient::kClosedPacket) {
            Notice(GAME_TEXT("STR_LOGIN_ERR"), kRefusalMs, kBackToLogin);
            return;
        }
        const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
        // FrameSize counts the header, so it is taken off again: a length word of 0xFFF3 gives a
        // frame of 16 and a record of 12. A word below 0x8000 gives a negative size, which is
        // passed on as 0 and fails in the readers.
        const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
        Dispatch(header.wType, CKelGameClient::PacketRecord(packet), size > 0 ? size_t(size) : 0);
        // Also after a refusal ended the connection: the pool outlives it.
        m_pClient->FreePacket(packet);
    }
}

void clGameRoleSelRender::Dispatch(uint16_t type, const unsigned char* record, size_t size) {
    switch (type) {
    case KELGP_G_TYPE_LOGINFAIL: OnLoginRefused(record, size); break;
    case KELGP_G_TYPE_ROLELIST: NetEventRoleList(record, size); break;
    case KELGP_G_TYPE_CREATEROLERESULT: NetEventCreateRoleResult(record, size); break;
    case KELGP_G_TYPE_DELETEROLERESULT: NetEventDeleteRoleResult(record, size); break;
    case KELGP_G_TYPE_ENTERGAMEFAIL: OnEnterRefused(record, size); break;
    case KELGP_G_TYPE_RESTOREROLERESULT: NetEventRestoreRoleResult(record, size); break;
    case KELGP_G_TYPE_ENTERGAMEOK: OnEnterAccepted(record, size); break;
    // Other types are ignored here, and PacketPump frees them all the same.
    default: break;
    }
}

void clGameRoleSelRender::OnLoginRefused(const unsigned char* record, size_t size) {
    uint32_t code = 0;
    if (!ReadResultCode32(record, size, &code)) {
        DroppedRecord("OnLoginRefused", size);
        return;
    }
    // These codes differ from those in OnEnterRefused: 3 shows STR_LOGIN_ERR4 here and
    // STR_LOGIN_ERR5 there. Unlisted codes such as 2 get the default text.
    switch (code) {
    case 0: Notice(GAME_TEXT("STR_LOGIN_ERR2"), kRefusalMs, kBackToLogin); break;
    case 1: Notice(GAME_TEXT("STR_LOGIN_ERR3"), kRefusalMs, kBackToLogin); break;
    case 3: Notice(GAME_TEXT("STR_LOGIN_ERR4"), kRefusalMs, kBackToLogin); break;
    case 4: Notice(GAME_TEXT("STR_LOGIN_ERR5"), kRefusalMs, kBackToLogin); break;
    case 5: Notice(GAME_TEXT("STR_LOGIN_ERR6"), kRefusalMs, kBackToLogin); break;
    case 6:
        // This case has its own dialog in place of a notice; either of its buttons posts the same
        // step event as a notice with kBackToLogin.
        if (m_pLockTip && m_pWndMgr)
            m_pWndMgr->ShowWindow(m_pLockTip, 1);
        break;
    case 100: Notice(GAME_TEXT("STR_LOGIN_ERR7"), kRefusalMs, kBackToLogin); break;
    default: Notice(GAME_TEXT("STR_LOGIN_ERR8"), kRefusalMs, kBackToLogin); break;
    }
    // Whatever the code, no role can be picked after a refused login, so the list is emptied and
    // the buttons are disabled.
    m_RoleSelect.ResetRoleList();
    if (UIRoleSelectDlg* select = m_RoleSelect.GetSelectDlg())
        select->EnableButtons(0);
}

void clGameRoleSelRender::OnEnterRefused(const unsigned char* record, size_t size) {
    uint32_t code = 0;
    if (!ReadResultCode32(record, size, &code)) {
        DroppedRecord("OnEnterRefused", size);
        return;
    }
    const char* text;
    switch (code) {
    case 0: text = GAME_TEXT("STR_LOGIN_ERR2"); break;
    case 1: text = GAME_TEXT("STR_LOGIN_ERR3"); break;
    case 2: text = GAME_TEXT("STR_LOGIN_ERR9"); break;
    case 3: text = GAME_TEXT("STR_LOGIN_ERR5"); break;
    case 4: text = GAME_TEXT("STR_LOGIN_ERR17"); break;
    case 5: text = GAME_TEXT("STR_LOGIN_ERR10"); break;
    case 8: text = GAME_TEXT("STR_LOGIN_ERR11"); break;
    case 10: text = GAME_TEXT("STR_LOGIN_ERR12"); break;
    case 20: text = GAME_TEXT("STR_LOGIN_ERR13"); break;
    case 100: text = GAME_TEXT("STR_LOGIN_ERR14"); break;
    default: text = GAME_TEXT("STR_LOGIN_ERR15"); break;
    }
    ekReport(101, "%s", text);
    // Code 8 is the one refusal that leads to a new login: the posted kReconnectEvent comes back
    // to OnSubscribedEvent, which calls ConnectGameServer. The notice carries kReconnecting, so
    // its end does not send the player back to the login as kBackToLogin would.
    if (code == 8) {
        Notice(text, kReconnectMs, kReconnecting);
        Post(kEventGameStep, 1, 2);
        Post(kEventRoleSel, kReconnectEvent, 0);
        if (m_pClient)
            m_pClient->Close();
        return;
    }
    Notice(text, kEnterRefusalMs, kBackToLogin);
    // The step event goes out at once and does not wait for the notice to end.
    Post(kEventGameStep, 1, 1);
}

void clGameRoleSelRender::OnEnterAccepted(const unsigned char* record, size_t size) {
    SWorldEntryBlock block{};
    if (!ReadEnterGameOk(record, size, &block)) {
        DroppedRecord("OnEnterAccepted", size);
        return;
    }
    ekScreenFxState& fx = ekScreenFx::State();
    // Picks one of the preloaded pictures at random; the empty test also avoids a modulo by zero.
    // Both fields are set before EnterGame asks for a frame.
    fx.loadingHandle = fx.preloaded.empty() ? -1 : fx.preloaded[size_t(std::rand()) % fx.preloaded.size()];
    fx.loadingShown = 1;
    EnterGame(block);
}

void clGameRoleSelRender::EnterGame(const SWorldEntryBlock& block) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->Connect(m_RoleSelect.GetEnteredName().c_str(), m_RoleSelect.GetEnteredId());
    // PacketPump is still in its loop at this point, and a packet it takes whose type Dispatch
    // does not list is freed unread. Enter and ConnectGameServer clear the flag again.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 1;
    SWorldEntryBlock& kept = GetWorldEntryBlock();
    // The event below carries a pointer, so the data is copied to the lasting block; the caller's
    // block is a local and gone once OnEnterAccepted returns.
    kept = block;
    // The frame is requested ahead of the step event, so the request to draw comes before the one
    // to change the step.
    Post(kEventRoleSel, kDrawNowEvent, 0);
    Post(kEventGameStep, 1, 3);
    Post(kEventMain, 156, reinterpret_cast<intptr_t>(&kept));
    if (IAudio* audio = ekGetPublished<IAudio>("IAudio")) {
        for (int channel = 0; channel < kAudioChannels; ++channel)
            audio->Stop(channel);
        audio->Release();
    }
}

void clGameRoleSelRender::NetEventRoleList(const unsigned char* record, size_t size) {
    SKelGPRoleListG list{};
    if (!ReadRoleList(record, size, &list)) {
        DroppedRecord("NetEventRoleList", size);
        return;
    }
    // Cut to kMaxRoles as in ReadRoleList, so the warning means a record that ended early and not
    // a list longer than the array. The complete roles are still passed on.
    const int announced = list.count < kMaxRoles ? list.count : kMaxRoles;
    if (list.read < announced)
        ekReport(kLevelWarning, "clGameRoleSelRender::NetEventRoleList(): %d roles announced, %d complete", announced,
                 list.read);
    m_RoleSelect.OnRoleList(list);
}

void clGameRoleSelRender::NetEventCreateRoleResult(const unsigned char* record, size_t size) {
    SKelGPCreateRoleResultG result{};
    if (!ReadCreateRoleResult(record, size, &result)) {
        DroppedRecord("NetEventCreateRoleResult", size);
        return;
    }
    m_RoleSelect.OnCreateResult(result);
}

void clGameRoleSelRender::NetEventDeleteRoleResult(const unsigned char* record, size_t size) {
    uint8_t code = 0;
    if (!ReadResultCode8(record, size, &code)) {
        DroppedRecord("NetEventDeleteRoleResult", size);
        return;
    }
    m_RoleSelect.OnDeleteResult(code);
}

void clGameRoleSelRender::NetEventRestoreRoleResult(const unsigned char* record, size_t size) {
    uint8_t code = 0;
    if (!ReadResultCode8(record, size, &code)) {
        DroppedRecord("NetEventRestoreRoleResult", size);
        return;
    }
    m_RoleSelect.OnRestoreResult(code);
}

int clGameRoleSelRender::OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) {
    if (eventClass != kEventKeyboard && eventClass != kEventMouse)
        return 0;
    if (code == kPrintScreenHeld)
        SaveScreenshot();
    // The position is packed into param, x in the low 16 bits and y in the high ones: 0x00C80064
    // is (100, 200).
    if (eventClass == kEventMouse && m_pGameRes)
        if (ekCursor* cursor = m_pGameRes->GetCursor())
            cursor->SetPosition(int(param & 0xFFFF), int((uint32_t(param) >> 16) & 0xFFFF));
    return m_pWndMgr && m_pWndMgr->OnEvent(code, uint32_t(param), uint32_t(flags)) ? 1 : 0;
}

int clGameRoleSelRender::OnSubscribedEvent(const ekEvent* event) {
    if (!event)
        return 0;
    if (event->eventClass == kEventSystem && event->code == kSystemCloseRequest) {
        Post(kEventSystem, kSystemQuit, 0);
    } else if (event->eventClass == kEventRoleSel && event->code == kDrawNowEvent) {
        // FindTask hands over a reference that must be released. The cast requires the task named
        // "default" to be an IFrameTask.
        if (ITask* task = m_pTaskMgr ? m_pTaskMgr->FindTask("default") : nullptr) {
            static_cast<IFrameTask*>(task)->RenderFrame(int(ekGetTime()), 0);
            task->Release();
        }
    } else if (event->eventClass == kEventRoleSel && event->code == kAccountEvent) {
        auto* block = reinterpret_cast<LoginAccountBlock*>(event->param);
        // The sender's block is changed, so it must be writable. When the event carries m_Account
        // itself, this step is skipped: masking is a toggle and would run on a masked password,
        // and the wipe would then hit the kept copy.
        if (block && block != &m_Account) {
            std::memcpy(&m_Account, block, sizeof m_Account);
            TogglePasswordMask(m_Account);
            // Taken over: only the masked copy is kept.
            WipeBlockPassword(*block);
        }
        if (block)
            m_RoleSelect.SetAccount(m_Account);
    } else if (event->eventClass == kEventRoleSel && event->code == kReconnectEvent) {
        ConnectGameServer();
    }
    return 0;
}

// Notices act on the user value given to Notice: only kBackToLogin leads to the login step,
// whether the notice expired or was clicked. Both lock tip buttons do the same and also hide the
// tip.
int clGameRoleSelRender::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    if (!dialog || !m_pWndMgr)
        return 0;
    if (dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox)) {
        m_pWndMgr->ShowWindow(dialog, 0);
    } else if (dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)) {
        if ((code == wsMessageBoxDlg::kNoticeExpired || code == wsMessageBoxDlg::kNoticeClicked) &&
            ctrlId == kBackToLogin)
            Post(kEventGameStep, 1, 1);
    } else if (dialog == m_pLockTip) {
        if (ctrlId == UILockAccountTip::kUnlockId || ctrlId == UILockAccountTip::kExitId) {
            Post(kEventGameStep, 1, 1);
            m_pWndMgr->ShowWindow(m_pLockTip, 0);
        }
    }
    return 0;
}

// The player sees the same general text for each failure, while the log gets the exact reason; the
// notice leads back to the login.
void clGameRoleSelRender::ConnectFailed(const char* log) {
    Notice(GAME_TEXT("STR_LOGIN_CONN_FAILED"), kRefusalMs, kBackToLogin);
    ekReport(kLevelError, "%s", log);
}

// Starts from a closed connection, reads host, port and proxy from the configuration, connects and
// sends the login record. The config reference is released on each path, and the proxy is set
// before Connect so that it applies to this connection.
void clGameRoleSelRender::ConnectGameServer() {
    if (!m_pClient)
        return;
    m_pClient->Close();
    m_pClient->m_bHoldPackets = 0;
    ISysConfig* config = ekGetPublished<ISysConfig>("ISysConfig");
    char host[260] = {};
    if (!config || !config->GetString("NET", "serverip", host, sizeof host)) {
        if (config)
            config->Release();
        ConnectFailed(" 读取客户端配置文件失败,检查配置文件中[NET]字段的serverip设置！");
        return;
    }
    const uint16_t port = ReadServerPort(config);
    ApplyProxySettings(config, m_pClient);
    config->Release();

    if (!m_pClient->Connect(host, port)) {
        ConnectFailed("clGameRoleSelRender::m_pClient->ConnectTo: failed!");
        return;
    }
    unsigned char record[kLoginRecordMax];
    int length;
    {
        // The block ends the life of the unmasked account as soon as the record is built, before
        // anything is sent.
        ClearAccount account(m_Account);
        length = BuildLoginRecord(account.Get(), record, sizeof record);
    }
    // A length of 0 or less skips the send and counts as a failure. The record, built from the
    // unmasked account, is wiped before the result is looked at, so that happens on both paths.
    const int sent = length > 0 && m_pClient->SendPacket(record, KELGP_C_TYPE_LOGIN, length);
    ekWipeMemory(record, sizeof record);
    if (!sent) {
        ConnectFailed("连接服务器失败！请重试！");
        return;
    }
    Post(kEventGameStep, 1, 2);
}
