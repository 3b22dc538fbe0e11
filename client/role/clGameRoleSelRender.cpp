/*
 * Runs the role selection scene. Init takes hold of the shared services and builds the dialogs,
 * Enter resets and shows them, Render draws each frame and then takes waiting packets, and Leave
 * hides them again. Input goes through OnEvent to the window manager, while dialog commands and
 * subscribed events come back as posts to the task manager, so a change of game step is asked for
 * by event and not made directly. The account is stored with its password masked, and
 * ConnectGameServer unmasks it only while it builds the log-in record.
 */
#include "client/role/clGameRoleSelRender.h"

#include <cstring>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/shell/core/ConsoleSwitches.h"
#include "client/shell/core/FrameRate.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/ScreenShots.h"
#include "client/login/AccountMask.h"
#include "client/login/LoginRecord.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/ProxySettings.h"
#include "client/role/UILockAccountTip.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ILogicTask.h"
#include "engine/image/ekCursor.h"
#include "engine/image/ekScreenFx.h"
#include "include/ISysConfig.h"
#include "include/IWinFont.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr uint32_t kPrintScreenHeld = wsKeyPress(kScanPrintScreen);
constexpr uint16_t kTextColour = 0xEE21;

}  // namespace

int CountRoleSelFps() {
    // Static, so counting carries on from call to call; callers share this one counter.
    static FrameRateCounter s_counter;
    return s_counter.Count(ekGetTime());
}

clGameRoleSelRender::clGameRoleSelRender() = default;

clGameRoleSelRender::~clGameRoleSelRender() {
    ReleaseAll();
    // ReleaseAll leaves the account alone, so it is wiped here before its memory is given back.
    ekWipeMemory(&m_Account, sizeof m_Account);
}

int clGameRoleSelRender::Init(ITaskMgr* taskMgr, const SceneContext& context) {
    // Tested before anything is stored, so a refusal here leaves nothing to release.
    if (!taskMgr || !context.windows || !context.resources || !context.client)
        return 0;
    // The task manager and client are held by reference; resources and windows are plain borrowed
    // pointers that must outlive their use here.
    m_pTaskMgr = ekRef<ITaskMgr>::Share(taskMgr);
    m_pClient = ekRef<CKelGameClient>::Share(context.client);
    m_pGameRes = context.resources;
    m_pWndMgr = context.windows;

    m_pFont.reset(ekGetPublished<IWinFont>("IWinFont"));
    if (!m_pFont) {
        ekReport(kLevelError, "clGameRoleSelRender::Init(): Can't Get IFont interface!");
        ekReport(kLevelError, "clGameRoleSelRender::Init 初始化失败");
        ReleaseAll();
        return 0;
    }
    if (!m_RoleSelect.Init(m_pWndMgr, m_pGameRes, m_pClient.get(), m_pTaskMgr.get())) {
        ekReport(kLevelError, "clGameRoleSelRender::Init 初始化失败");
        ReleaseAll();
        return 0;
    }
    LoadBackground();
    const int w = m_pGameRes->m_nScreenWidth;
    // A second Init reuses the tip, because ReleaseAll does not clear the pointer. A width of 800
    // picks 193 and 196, a width of 1024 picks 305 and 208.
    if (!m_pLockTip)
        m_pLockTip = m_pWndMgr->TCreateWindow<UILockAccountTip>("locktip", 0, w <= 800 ? 193 : 305,
                                                                w <= 800 ? 196 : 208, UILockAccountTip::kWidth,
                                                                UILockAccountTip::kHeight, m_pWndMgr->GetDesktop());
    if (m_pLockTip) {
        m_pLockTip->m_nAnchor = 15;
        m_pLockTip->m_pListener = this;
    }
    return 1;
}

// Remembers the width the picture was chosen for, so that Enter reloads it only after the screen
// width has changed.
void clGameRoleSelRender::LoadBackground() {
    m_nBackgroundWidth = m_pGameRes->m_nScreenWidth;
    m_Images[0].Load(m_pWndMgr, SceneBackgroundPath(m_nBackgroundWidth));
}

void clGameRoleSelRender::ReleaseAll() {
    // The dialogs and images go first, while the window manager and client they were set up with
    // are still held.
    m_RoleSelect.Release();
    for (wsImageHandle& image : m_Images)
        image.Release();
    // Render, OnEvent and OnDlgCommand test this pointer, so clearing it makes them do nothing
    // after a release.
    m_pWndMgr = nullptr;
    m_pFont.reset();
    m_pTaskMgr.reset();
    m_pClient.reset();
}

void clGameRoleSelRender::Enter(int) {
    ekScreenFxState& fx = ekScreenFx::State();
    fx.loadingHandle = 0;
    fx.loadingShown = 0;
    // The two boxes are shared, so the scene claims their commands each time it is entered.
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
    // Lifts a hold left on the client, so that PacketPump can take packets again.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 0;
    if (m_pWndMgr && m_pGameRes && m_pGameRes->m_nScreenWidth != m_nBackgroundWidth)
        LoadBackground();
}

void clGameRoleSelRender::Leave(int) {
    m_RoleSelect.ShowDialogs(0);
    if (m_pLockTip && m_pWndMgr)
        m_pWndMgr->ShowWindow(m_pLockTip, 0);
}

void clGameRoleSelRender::Post(uint32_t eventClass, uint32_t code, intptr_t param) {
    PostSceneEvent(m_pTaskMgr.get(), eventClass, code, param);
}

void clGameRoleSelRender::Render(ekPixelBuffer* surface, int, int delta) {
    if (!m_pWndMgr)
        return;
    // A negative delta counts as zero; cast directly to unsigned it would become a huge step.
    const unsigned elapsed = unsigned(delta > 0 ? delta : 0);
    m_dwAnimMs += elapsed;
    // Takes at most one animation step per frame and keeps the rest: 250 ms leaves 150, so the
    // next frame steps again.
    if (m_dwAnimMs > 100) {
        m_dwAnimMs -= 100;
        for (const wsImageHandle& image : m_Images)
            m_pWndMgr->AdvanceFrame(image.Id(), 0);
    }
    DrawSceneBackground(m_pWndMgr, m_Images[0].Id(), surface);
    DrawScene(surface, int(elapsed));
    // Packets are taken after the scene is drawn, so what they change in the dialogs shows in the
    // next frame.
    PacketPump();
    if (IsInfoOverlayOn()) {
        ekFormatTo(m_szText, sizeof m_szText, "FPS = %4d", CountRoleSelFps());
        DrawText(surface, 4, 4, m_szText);
    }
}

// Later calls paint over earlier ones: role dialogs, lock tip, notice, fade, version text, and the
// cursor above them.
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

void clGameRoleSelRender::DrawText(ekPixelBuffer* surface, int x, int y, const char* text) {
    if (!m_pFont)
        return;
    // The font is a published interface with other users, so mode, size and colour are set for
    // each text, and the surface is bound only for this call.
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    m_pFont->SetTextColor(kTextColour);
    m_pFont->DrawText(x, y, text, 0);
    m_pFont->ReleaseTarget();
}

// Returns 1 only when the window manager takes the event. The screenshot and the cursor move are
// side effects that do not keep the event from the windows.
int clGameRoleSelRender::OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) {
    if (eventClass != kEventKeyboard && eventClass != kEventMouse)
        return 0;
    if (code == kPrintScreenHeld)
        SaveScreenshot();
    // The position is packed with x in the low 16 bits and y in the high 16: 0x00C80064 gives x
    // 100 and y 200.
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
    } else if (event->eventClass == kEventRoleSel && event->code == kRoleSelDrawNow) {
        if (ITask* task = m_pTaskMgr ? m_pTaskMgr->FindTask("default") : nullptr) {
            // The cast relies on the task named "default" being an IFrameTask. The reference from
            // FindTask is given back after the extra frame.
            static_cast<IFrameTask*>(task)->RenderFrame(int(ekGetTime()), 0);
            task->Release();
        }
    } else if (event->eventClass == kEventRoleSel && event->code == kRoleSelAccount) {
        auto* block = reinterpret_cast<LoginAccountBlock*>(event->param);
        // A block that is m_Account itself must skip this: the toggle would lift the stored mask
        // and the wipe would destroy the stored password.
        if (block && block != &m_Account) {
            std::memcpy(&m_Account, block, sizeof m_Account);
            TogglePasswordMask(m_Account);
            // Taken over: only the masked copy is kept.
            WipeBlockPassword(*block);
        }
        if (block)
            m_RoleSelect.SetAccount(m_Account);
    } else if (event->eventClass == kEventRoleSel && event->code == kRoleSelReconnect) {
        ConnectGameServer();
    }
    return 0;
}

int clGameRoleSelRender::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    if (!dialog || !m_pWndMgr)
        return 0;
    if (dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox)) {
        m_pWndMgr->ShowWindow(dialog, 0);
    } else if (dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)) {
        // The control id is the value handed to ShowNotice, so only a notice shown with
        // kBackToLogin changes the step, whether it ran out or was clicked.
        if ((code == wsMessageBoxDlg::kNoticeExpired || code == wsMessageBoxDlg::kNoticeClicked) &&
            ctrlId == kBackToLogin)
            Post(kEventGameStep, kGameStepSwitch, kStepLogin);
    } else if (dialog == m_pLockTip) {
        if (ctrlId == UILockAccountTip::kUnlockId || ctrlId == UILockAccountTip::kExitId) {
            Post(kEventGameStep, kGameStepSwitch, kStepLogin);
            m_pWndMgr->ShowWindow(m_pLockTip, 0);
        }
    }
    return 0;
}

// The player sees the same text for each failure and the log gets the particular cause. The end of
// the notice leads back to the login through OnDlgCommand.
void clGameRoleSelRender::ConnectFailed(const char* log) {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_LOGIN_CONN_FAILED"), kRefusalMs, kBackToLogin);
    ekReport(kLevelError, "%s", log);
}

void clGameRoleSelRender::ConnectGameServer() {
    if (!m_pClient)
        return;
    // Closed before the configuration is read, so a failure there leaves no old connection open.
    m_pClient->Close();
    m_pClient->m_bHoldPackets = 0;
    const ekRef<ISysConfig> config(ekGetPublished<ISysConfig>("ISysConfig"));
    char host[260] = {};
    if (!config || !config->GetString("NET", "serverip", host, sizeof host)) {
        ConnectFailed(" 读取客户端配置文件失败,检查配置文件中[NET]字段的serverip设置！");
        return;
    }
    const uint16_t port = ReadServerPort(config.get());
    // Must come before Connect, so that the new connection is made with these settings.
    ApplyProxySettings(config.get(), m_pClient.get());

    if (!m_pClient->Connect(host, port)) {
        ConnectFailed("clGameRoleSelRender::m_pClient->ConnectTo: failed!");
        return;
    }
    unsigned char record[kLoginRecordMax];
    int length;
    {
        // The braces end the clear account's life once the record is built, before anything is
        // sent.
        ClearAccount account(m_Account);
        length = BuildLoginRecord(account.Get(), record, sizeof record);
    }
    // Zero covers both a record that could not be built and a failed send. The record is wiped
    // before the test, so both outcomes clear it from the stack.
    const int sent = length > 0 && m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_LOGIN, length);
    ekWipeMemory(record, sizeof record);
    if (!sent) {
        ConnectFailed("连接服务器失败！请重试！");
        return;
    }
    Post(kEventGameStep, kGameStepSwitch, kStepRoleSel);
}
