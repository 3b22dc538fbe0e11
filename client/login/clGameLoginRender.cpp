/*
 * Runs the login scene from the logo to the hand-over to role selection. Init builds the windows,
 * and which of them is visible is the scene's state: with the login dialog and the logo both
 * hidden, the credits are running. Each frame calls Step, which advances timers and notes what the
 * picture consists of, then Draw, which relies on what Step left behind. Input reaches the window
 * manager first, and button presses come back through OnDlgCommand. A log-in is posted as an event
 * and returns through OnSubscribedEvent to Login, which reads the account block the dialog filled
 * beforehand.
 */
#include "client/login/clGameLoginRender.h"

#include <filesystem>
#include <string>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/core/ConsoleSwitches.h"
#include "client/shell/core/FrameRate.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/ScreenShots.h"
#include "client/login/CreditsScroller.h"
#include "client/login/LoginDlg.h"
#include "client/login/LoginRecord.h"
#include "client/login/LoginSoftKeyboard.h"
#include "client/login/SecretText.h"
#include "client/login/UILogoDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/ProxySettings.h"
#include "client/shell/text/GameString.h"
#include "engine/image/ekCursor.h"
#include "engine/raster/ekSpriteDraw.h"
#include "include/IAudio.h"
#include "include/ISysConfig.h"
#include "include/IWinFont.h"
#include "platform/File.h"
#include "platform/Launcher.h"
#include "platform/Socket.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr uint32_t kPrintScreenHeld = wsKeyPress(kScanPrintScreen);
constexpr uint32_t kEnterDown = wsKeyDown(kScanEnter);
constexpr uint32_t kPadEnterDown = wsKeyDown(kScanPadEnter);
constexpr uint32_t kEscapeDown = wsKeyDown(kScanEscape);
constexpr uint32_t kEscapeUp = wsKeyUp(kScanEscape);
constexpr uint16_t kTextColour = 0xEE21;
constexpr int kNoticeMs = 5000;
constexpr int kConnectFailedOk = 1, kConnectFailedCancel = 2;

// Looked up anew at each use and not kept; the result may be empty, so callers test it.
ekRef<ISysConfig> QueryConfig() { return ekRef<ISysConfig>(ekGetPublished<ISysConfig>("ISysConfig")); }

ekRef<IAudio> QueryAudio() { return ekRef<IAudio>(ekGetPublished<IAudio>("IAudio")); }

}  // namespace

// The global pointer alone is not enough: the control it names may have lost its focus flag, and
// then the answer is null.
wsControl* GetFocusedControl() { return g_pFocusCtrl && g_pFocusCtrl->m_bFocus ? g_pFocusCtrl : nullptr; }

// The counter is a single static, so all callers feed the same measurement; DrawOverlay calls it
// once per drawn frame.
int CountFramesPerSecond() {
    static FrameRateCounter s_counter;
    return s_counter.Count(ekGetTime());
}

clGameLoginRender::clGameLoginRender() : m_pLauncher(&platform::systemLauncher()) {}

// ReleaseScene may have run the same clean-up already; the second pass finds the dialog pointers
// null and destroys nothing twice.
clGameLoginRender::~clGameLoginRender() { ReleaseImages(); }

// Null goes back to the system launcher, so m_pLauncher can be used without a test.
void clGameLoginRender::SetLauncher(platform::Launcher* launcher) {
    m_pLauncher = launcher ? launcher : &platform::systemLauncher();
}

// Returns 0 as soon as something required is missing: font, window manager, resources, client,
// task manager, logo or one of the three main dialogs. Audio is optional; without it m_pPlay stays
// empty and the credits button does nothing.
int clGameLoginRender::Init(ITaskMgr* taskMgr, const SceneContext& context) {
    m_pFont.reset(ekGetPublished<IWinFont>("IWinFont"));
    if (!m_pFont) {
        ekReport(kLevelError, "clGameLoginRender::Init():Can't Get IFont Interface!");
        return 0;
    }
    if (const ekRef<IAudio> audio = QueryAudio())
        m_pPlay.reset(static_cast<IAudio*>(audio->QueryInterface(ekInterfaceId("IPlay"), 1)));
    m_pWndMgr = context.windows;
    m_pGameRes = context.resources;
    if (!m_pWndMgr || !m_pGameRes || !context.client || !taskMgr)
        return 0;
    m_pClient = ekRef<CKelGameClient>::Share(context.client);
    m_pClient->Close();
    m_pTaskMgr = ekRef<ITaskMgr>::Share(taskMgr);

    // Needs m_pWndMgr and m_pGameRes, so it comes after the test above.
    LoadBackground();
    m_pLogo = m_pWndMgr->TCreateWindow<UILogoDlg>("LogoScreen", 0, 0, 0, 1, 1);
    if (!m_pLogo)
        return 0;
    m_pLogo->m_pListener = this;
    if (!CreateLoginDlg() || !CreateConnectFailed() || !CreateAccountsDlg())
        return 0;
    // Comes after CreateLoginDlg because the keyboard is bound to that dialog's edits. Its failure
    // does not stop Init; later uses allow for a null keyboard.
    CreateSoftKeyboard();
    // The credits get an 800 by 600 area centred on the screen: at 1024 by 768 it runs from 112,
    // 84 to 912, 684.
    const int w = m_pGameRes->m_nScreenWidth, h = m_pGameRes->m_nScreenHeight;
    GetCreditsScroller().Init((w - 800) / 2, (h - 600) / 2, (w - 800) / 2 + 800, (h - 600) / 2 + 600, 1.0f,
                              "UIGame\\UILogin\\制作团队公用.mgff", CreditsScroller::kUp);

    // Only the logo starts visible; the login and its function buttons wait until the logo reports
    // kGoOnId to OnDlgCommand.
    m_pWndMgr->ShowWindow(m_pLogo, 1);
    Hide(m_pAccounts);
    Hide(m_pConnectFailed);
    Hide(m_pLoginDlg);
    m_nBackgroundWidth = w;
    return 1;
}

// The picture is chosen by screen width. The width is remembered so that Enter can tell when the
// resolution has changed and load again.
void clGameLoginRender::LoadBackground() {
    m_Images[0].Load(m_pWndMgr, SceneBackgroundPath(m_pGameRes->m_nScreenWidth));
    m_nBackgroundWidth = m_pGameRes->m_nScreenWidth;
}

int clGameLoginRender::CreateLoginDlg() {
    // Centred across, but set at three eighths of the free height instead of half: 400 free rows
    // put the top at 150.
    const int w = m_pGameRes->m_nScreenWidth, h = m_pGameRes->m_nScreenHeight;
    m_pLoginDlg = m_pWndMgr->TCreateWindow<LoginDlg>("LoginDlg", 0, (w - LoginDlg::kWidth) / 2,
                                                     (h - LoginDlg::kHeight) * 3 / 8, LoginDlg::kWidth,
                                                     LoginDlg::kHeight);
    if (!m_pLoginDlg)
        return 0;
    m_pLoginDlg->m_pListener = this;
    return 1;
}

int clGameLoginRender::CreateConnectFailed() {
    const int w = m_pGameRes->m_nScreenWidth, h = m_pGameRes->m_nScreenHeight;
    m_pConnectFailed = m_pWndMgr->TCreateWindow<wsDialogBase>("ConnectFailed", kWndTopMost, (w - 224) / 2,
                                                              (h - 140) / 2, 223, 139);
    if (!m_pConnectFailed)
        return 0;
    m_pConnectFailed->m_nAnchor = 15;
    m_pConnectFailed->SetBackImage("UIGame\\UILogin\\连接服务器失败.mgff");
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Ok", {23, 92, 55, 27}, kConnectFailedOk, "按钮-确定", kLayoutDisabledImage),
        ControlRowOf<wsButton>("cancel", {144, 92, 55, 27}, kConnectFailedCancel, "按钮-取消", kLayoutDisabledImage),
    };
    BuildControls(m_pConnectFailed, rows, "UIGame\\UILogin\\");
    // Wider screens get a fixed place instead of the centred one computed above: at 1024 by 768
    // centring would give 400, 314.
    if (w > 800)
        m_pWndMgr->MoveWindow(m_pConnectFailed, 400, 224, 223, 139, kWndTopMost);
    m_pConnectFailed->m_pListener = this;
    return 1;
}

// The top sits 197 above the lower screen edge, 403 on a 600-line screen. The four buttons are 35
// high at steps of 37, so the last ends at 111 + 35 = 146, the dialog's height.
int clGameLoginRender::CreateAccountsDlg() {
    const int w = m_pGameRes->m_nScreenWidth, h = m_pGameRes->m_nScreenHeight;
    m_pAccounts = m_pWndMgr->TCreateWindow<wsDialogBase>("AccountsSelectDlg", 0, 34, h - 197, 139, 146);
    if (!m_pAccounts)
        return 0;
    m_pAccounts->m_nAnchor = 10;
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Normal", {0, 0, 139, 35}, kRegisterId, "按钮-注册账号", kLayoutDisabledImage),
        ControlRowOf<wsButton>("ADSL", {0, 37, 139, 35}, kPayId, "按钮-点卡充值"),
        ControlRowOf<wsButton>("teammate", {0, 74, 139, 35}, kCreditsId, "按钮-制作团队", kLayoutDisabledImage),
        ControlRowOf<wsButton>("quit", {0, 111, 139, 35}, kQuitId, "按钮-返回", kLayoutDisabledImage),
    };
    BuildControls(m_pAccounts, rows, "UIGame\\UILogin\\功能按钮\\");
    // 571 is 768 - 197, the same distance from the lower edge on a 768-line screen.
    if (w > 800)
        m_pWndMgr->MoveWindow(m_pAccounts, 34, 571, 139, 146, 0);
    m_pAccounts->m_pListener = this;
    return 1;
}

void clGameLoginRender::CreateSoftKeyboard() {
    const int w = m_pGameRes->m_nScreenWidth, h = m_pGameRes->m_nScreenHeight;
    m_pKeyboard = m_pWndMgr->TCreateWindow<LoginSoftKeyboard>("LoginSoftKeyboard", kWndTopMost,
                                                              (w - LoginSoftKeyboard::kWidth) / 2, h - 226,
                                                              LoginSoftKeyboard::kWidth, LoginSoftKeyboard::kHeight);
    if (!m_pKeyboard)
        return;
    m_pKeyboard->SetBackImage("UIGame\\UISoftKeyboard\\软键盘按钮-bg.mgff");
    m_pKeyboard->SetCaption(0, 0, 120, 15, 0);
    m_pKeyboard->m_nAnchor = 14;
    // The keyboard works directly on the login dialog's edits and account block, so those must
    // outlive its use. OnLoginCommand binds them again whenever the password field reports.
    m_pKeyboard->SetTargets(m_pLoginDlg->m_pPassword, m_pLoginDlg->m_pAccount, &m_pLoginDlg->Block(), m_pTaskMgr.get());
    Hide(m_pKeyboard);
}

// Accepts a null dialog, which lets callers hide windows that were never created or are already
// destroyed.
void clGameLoginRender::Hide(wsDialogBase* dialog) {
    if (dialog && m_pWndMgr)
        m_pWndMgr->ShowWindow(dialog, 0);
}

// Puts the player where typing is still needed: the password if an account name is already there,
// otherwise the account. A missing account edit counts as empty.
void clGameLoginRender::FocusField() {
    if (!m_pLoginDlg)
        return;
    const char* account = m_pLoginDlg->m_pAccount ? m_pLoginDlg->m_pAccount->GetText() : "";
    m_pLoginDlg->SetFocusCtrl(*account ? static_cast<wsControl*>(m_pLoginDlg->m_pPassword)
                                       : static_cast<wsControl*>(m_pLoginDlg->m_pAccount));
}

// The common way back to the login, used after the logo, after the credits and on re-entry. The
// window manager is not tested here, so Init must have succeeded.
void clGameLoginRender::ShowLogin() {
    m_pWndMgr->ShowWindow(m_pAccounts, 1);
    m_pWndMgr->ShowWindow(m_pLoginDlg, 1);
    FocusField();
}

// Also runs when the player returns from a later step, so it undoes what that session left:
// messenger log-in, password, connection, sounds and possibly another resolution.
void clGameLoginRender::Enter(int) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->Logout();
    // The message boxes are not created by this scene; their buttons reach OnDlgCommand only while
    // it is their listener, so it claims them at each entry.
    for (int which : {wsMessageBoxDlg::kMessageBox, wsMessageBoxDlg::kNoticeBox})
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(which))
            box->m_pListener = this;
    // While the logo still shows, the login stays hidden; the logo's own report brings it up
    // later.
    if (m_pLoginDlg && !wsIsWindowVisible(m_pLogo))
        ShowLogin();
    // The role selection has its own copy of the account by now.
    if (m_pLoginDlg)
        m_pLoginDlg->ForgetPassword();
    // The next Login must start without an old connection and without packets being held back.
    if (m_pClient) {
        m_pClient->Close();
        m_pClient->m_bHoldPackets = 0;
    }
    if (const ekRef<IAudio> audio = QueryAudio()) {
        for (int channel = 0; channel < kAudioChannels; ++channel)
            audio->Stop(channel);
        audio->PlayMusic(kMusic, 1);
    }
    if (m_pGameRes && m_pWndMgr && m_pGameRes->m_nScreenWidth != m_nBackgroundWidth)
        LoadBackground();
}

void clGameLoginRender::Leave(int) {
    Hide(m_pLogo);
    Hide(m_pLoginDlg);
    Hide(m_pAccounts);
    if (wsIsWindowVisible(m_pKeyboard))
        Hide(m_pKeyboard);
}

// Reached from both ReleaseScene and the destructor, so it has to stand being run twice.
void clGameLoginRender::ReleaseImages() {
    for (wsImageHandle& image : m_Images)
        image.Release();
    // The block is reached through the dialog, so it is wiped before the dialog is destroyed
    // below.
    if (m_pLoginDlg)
        ekWipeMemory(&m_pLoginDlg->Block(), sizeof(LoginAccountBlock));
    if (m_pWndMgr)
        for (wsDialogBase* dialog : {static_cast<wsDialogBase*>(m_pLoginDlg), static_cast<wsDialogBase*>(m_pKeyboard),
                                     m_pConnectFailed, m_pAccounts})
            if (dialog)
                m_pWndMgr->TDestroyWindow(dialog);
    // The pointers are cleared because the scene object can outlive its windows; the null tests
    // elsewhere depend on it.
    m_pLoginDlg = nullptr;
    m_pKeyboard = nullptr;
    m_pConnectFailed = nullptr;
    m_pAccounts = nullptr;
}

void clGameLoginRender::Post(uint32_t eventClass, uint32_t code, intptr_t param, IEventHandle* target) {
    PostSceneEvent(m_pTaskMgr.get(), eventClass, code, param, target);
}

void clGameLoginRender::Render(ekPixelBuffer* surface, int time, int delta) {
    Step(time, delta);
    Draw(surface, time, delta);
}

// Collects in m_StepKey everything Draw is about to paint and compares it with what was last
// painted, so that an unchanged frame can be reported as kStill. Anything new that Draw shows must
// be added to the key, or its changes may not appear.
int clGameLoginRender::Step(int, int delta) {
    m_StepKey = ekPictureKey();
    if (!m_pWndMgr) {
        m_StepKey.MarkUnknown();
        return kMoved;
    }
    // A negative delta counts as no time; cast directly, -1 would become 4294967295 ms and the
    // loop below would run for millions of rounds.
    const uint32_t elapsed = uint32_t(delta > 0 ? delta : 0);
    m_dwAnimMs += elapsed;
    // Pictures advance once per full 100 ms and the remainder is carried over: 30 left plus a
    // delta of 250 makes two advances and leaves 80.
    while (m_dwAnimMs >= 100) {
        m_dwAnimMs -= 100;
        for (const wsImageHandle& image : m_Images)
            m_pWndMgr->AdvanceFrame(image.Id(), 0);
    }
    m_pWndMgr->Step(elapsed);
    // Kept in a member so that Draw paints the same state this step judged, even if a window is
    // shown or hidden in between.
    m_bCredits = !wsIsWindowVisible(m_pLoginDlg) && !wsIsWindowVisible(m_pLogo);
    if (m_bCredits)
        GetCreditsScroller().Update(elapsed);
    // The credits roll and the overlay counts frames: both move.
    if (m_bCredits || IsInfoOverlayOn()) {
        // Returns before the key is filled in, since a moving frame is drawn whatever it would
        // contain.
        m_StepKey.MarkUnknown();
        return kMoved;
    }
    ekPictureKey& key = m_StepKey;
    const int background = m_Images[0].Id();
    int x = 0, y = 0;
    m_pWndMgr->GetFrameOffset(background, &x, &y);
    key.Add(m_pWndMgr->GetFrame(background));
    key.Add(x);
    key.Add(y);
    m_pWndMgr->AddPictureKey(key);
    // The logo's visibility and the screen height are here for the version line: the first decides
    // whether it is drawn, the second where.
    key.Add(wsIsWindowVisible(m_pLogo));
    key.Add(m_pGameRes ? m_pGameRes->m_nScreenHeight : 0);
    ekCursor* cursor = m_pGameRes ? m_pGameRes->GetCursor() : nullptr;
    // The pointer goes in as well as the cursor's own state, so that a switch to another cursor,
    // or to none, counts as a change.
    key.Add(cursor);
    if (cursor)
        cursor->AddPictureKey(key);
    // Compared with the last drawn picture, not the last step, so a change is not lost when
    // several steps pass without a Draw.
    return key.Same(m_DrawnKey) ? kStill : kMoved;
}

// Paints back to front: background, windows, credits or version line, cursor, overlay. Step must
// have run first, because the key and m_bCredits come from there.
void clGameLoginRender::Draw(ekPixelBuffer* surface, int, int) {
    m_DrawnKey = m_StepKey;
    if (!m_pWndMgr)
        return;
    DrawSceneBackground(m_pWndMgr, m_Images[0].Id(), surface);
    m_pWndMgr->DrawFrame(surface);
    if (m_bCredits)
        GetCreditsScroller().Draw(surface);
    else if (!wsIsWindowVisible(m_pLogo))
        DrawVersion(surface);
    if (ekCursor* cursor = m_pGameRes ? m_pGameRes->GetCursor() : nullptr)
        cursor->Draw(surface);
    if (IsInfoOverlayOn())
        DrawOverlay(surface);
}

// Standing 20 above the lower edge, the line starts at y 580 on a 600-line screen.
void clGameLoginRender::DrawVersion(ekPixelBuffer* surface) {
    if (!m_pFont)
        return;
    ekFormatTo(m_szText, sizeof m_szText, "Ver:%s", kVersion);
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    m_pFont->SetTextColor(kTextColour);
    m_pFont->AddStyle(kFontStyleOutline);
    m_pFont->SetStyleParam(kFontParamOutline, 255, 0);
    m_pFont->DrawText(5, m_pGameRes->m_nScreenHeight - 20, m_szText, 0);
    // The style stays on the font until removed; DrawOverlay uses the same font and would
    // otherwise write outlined text.
    m_pFont->RemoveStyle(kFontStyleOutline);
    m_pFont->ReleaseTarget();
}

void clGameLoginRender::DrawOverlay(ekPixelBuffer* surface) {
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    // Opaque text on background colour 0 keeps the overlay readable over whatever was painted
    // before it. The width of four in the format holds the line steady: 60 is padded with two
    // blanks.
    m_pFont->SetTransparent(0);
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    m_pFont->SetTextColor(kTextColour);
    m_pFont->SetBkColor(0);
    ekFormatTo(m_szText, sizeof m_szText, "FPS = %4d", CountFramesPerSecond());
    m_pFont->DrawText(4, 4, m_szText, 0);
    m_pFont->DrawText(10, 40, "Press 'Enter' to continue...", 0);
    m_pFont->ReleaseTarget();
}

// Offers the event in a fixed order: screenshot, windows, end of the credits, Escape on the
// function buttons. 1 means consumed; 0 lets others see it.
int clGameLoginRender::OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) {
    if (eventClass != kEventKeyboard && eventClass != kEventMouse)
        return 0;
    // The screenshot key is not consumed; it goes on to the windows like any other.
    if (code == kPrintScreenHeld)
        SaveScreenshot();
    if (m_pWndMgr && m_pWndMgr->OnEvent(code, uint32_t(param), uint32_t(flags)))
        return 1;
    if (!wsIsWindowVisible(m_pLoginDlg) && !wsIsWindowVisible(m_pLogo)) {
        // The credits run: a press or Enter or Escape brings the login back.
        if (code != kLButtonDown && code != kEnterDown && code != kEscapeUp)
            return 0;
        // The credits end on the release of Escape, not on its press, and the event is consumed.
        // No leftover release can then reach the quit handling below.
        GetCreditsScroller().Stop();
        ShowLogin();
        return 1;
    }
    if (!wsIsWindowVisible(m_pAccounts))
        return 0;
    wsControl* quit = m_pAccounts->GetControl(kQuitId);
    // Quitting by Escape takes two halves: the press moves the focus to the quit button, and the
    // release triggers it only if the focus is still there. Notify with code 1 is what
    // OnAccountsCommand needs to act on it.
    if (code == kEscapeDown && quit)
        m_pAccounts->SetFocusCtrl(quit);
    else if (code == kEscapeUp && quit && GetFocusedControl() == quit)
        m_pAccounts->Notify(1, kQuitId, quit);
    return 0;
}

// Handles the events the scene receives from the task manager, among them the kLoginStart it posts
// itself.
int clGameLoginRender::OnSubscribedEvent(const ekEvent* event) {
    if (!event)
        return 0;
    if (event->eventClass == kEventSystem && event->code == kSystemCloseRequest) {
        Post(kEventSystem, kSystemQuit, 0, nullptr);
    } else if (event->eventClass == kEventKeyboard && (event->code == kEnterDown || event->code == kPadEnterDown)) {
        // Login reads the account block, not the edits, so the typed text is committed before the
        // start is posted.
        if (m_pLoginDlg)
            m_pLoginDlg->CommitLogin();
        Post(kEventLogin, kLoginStart, 0, this);
    } else if (event->eventClass == kEventLogin && event->code == kLoginStart) {
        // Tested on arrival, since Enter posts the start whatever is on screen; under the logo or
        // the credits it has no effect.
        if (wsIsWindowVisible(m_pLoginDlg))
            Login();
    }
    return 0;
}

// Works through settings, connection and record, and stops at the first failure with the player
// still at the login. When connecting or sending fails, the password in the block is wiped, so the
// next attempt has to commit it again.
void clGameLoginRender::Login() {
    const ekRef<ISysConfig> config = QueryConfig();
    if (!config)
        return;
    char host[260] = {};
    if (!config->GetString("NET", "serverip", host, sizeof host)) {
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_READ_CONF_FAILED"), kNoticeMs, 0);
        return;
    }
    const uint16_t port = ReadServerPort(config.get());
    // The proxy settings must be on the client before Connect uses them.
    ApplyProxySettings(config.get(), m_pClient.get());

    LoginAccountBlock& block = m_pLoginDlg->Block();
    if (!m_pClient->Connect(host, port)) {
        WipeBlockPassword(block);
        m_pWndMgr->ShowWindow(m_pConnectFailed, 1);
        return;
    }
    // The local address is an extra: if none is found, the log-in goes on with the block's field
    // as it was.
    const std::string local = platform::localIPv4Text();
    if (!local.empty())
        ekFormatTo(block.localAddress, sizeof block.localAddress, "%s", local.c_str());

    unsigned char record[1024];
    const int length = BuildLoginRecord(block, record, sizeof record);
    const int sent = m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_LOGIN, length);
    // Wiped before the result is looked at, so the password leaves the stack buffer on success and
    // failure alike.
    ekWipeMemory(record, sizeof record);
    if (!sent) {
        WipeBlockPassword(block);
        wsMessageBoxDlg::ShowMessage(GAME_TEXT("STR_CONN_FAILED"), GAME_TEXT("STR_LOGIN_FAILED"));
        return;
    }
    // The block carries the password to the role selection, which takes
    // it over; the edit's copy is no longer needed.
    WipeEditText(m_pLoginDlg->m_pPassword);
    Post(kEventGameStep, kGameStepSwitch, kStepRoleSel, nullptr);
    // Posted after the step switch, and it carries the block's address, not a copy. The login
    // dialog must therefore still exist when the event is handled.
    Post(kEventRoleSel, kRoleSelAccount, reinterpret_cast<intptr_t>(&block), nullptr);
}

void clGameLoginRender::ToggleKeyboard() {
    if (!m_pKeyboard)
        return;
    m_pWndMgr->ShowWindow(m_pKeyboard, wsIsWindowVisible(m_pKeyboard) ? 0 : 1);
}

// Code 2 from the account field moves on to the password; code 2 from the password falls through
// and acts like the OK button. Other codes from the password field only bind the keyboard to it
// again.
void clGameLoginRender::OnLoginCommand(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case LoginDlg::kAccountId:
        if (code == 2)
            m_pLoginDlg->SetFocusCtrl(m_pLoginDlg->m_pPassword);
        break;
    case LoginDlg::kPasswordId:
        if (m_pKeyboard)
            m_pKeyboard->SetTargets(m_pLoginDlg->m_pPassword, m_pLoginDlg->m_pAccount, &m_pLoginDlg->Block(),
                                    m_pTaskMgr.get());
        if (code != 2)
            break;
        [[fallthrough]];
    case LoginDlg::kOkId:
        // Clears away the failure box an earlier attempt may have left open.
        Hide(m_pConnectFailed);
        m_pLoginDlg->CommitLogin();
        // Posted instead of calling Login directly, so that the button and the Enter key take the
        // same path.
        Post(kEventLogin, kLoginStart, 0, nullptr);
        Hide(m_pKeyboard);
        break;
    case LoginDlg::kCancelId: Post(kEventSystem, kSystemQuit, 0, nullptr); break;
    case LoginDlg::kKeyboardId: ToggleKeyboard(); break;
    default: break;
    }
}

// The key names an entry in the URL section of the settings, such as "reg" for registration. A
// missing settings interface and an empty entry end the same way, with a warning in the log and
// nothing opened.
void clGameLoginRender::OpenPage(const char* key) {
    char address[260] = {};
    if (const ekRef<ISysConfig> config = QueryConfig())
        config->GetString("URL", key, address, sizeof address);
    if (!*address) {
        ekReport(kLevelWarning, "clGameLoginRender: no page set for [URL] \"%s\"", key);
        return;
    }
    // Only web pages: the setting must not start programs or open files.
    if (!platform::isWebAddress(address) || !m_pLauncher->openAddress(address))
        ekReport(kLevelWarning, "clGameLoginRender: [URL] \"%s\" is not a web page that can be opened", key);
}

void clGameLoginRender::StartUpdater() {
    // With the error code passed in, a folder that cannot be read gives an empty path instead of
    // an exception.
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    const std::string updater = platform::resolvePath((folder + "/Update.exe").c_str());
    m_pLauncher->startProgram(updater, {}, std::string());
}

void clGameLoginRender::OnAccountsCommand(int ctrlId) {
    switch (ctrlId) {
    case kRegisterId: OpenPage("reg"); break;
    case kPayId: OpenPage("pay"); break;
    case kCreditsId:
        if (!m_pPlay)
            break;
        // Hiding the login dialog is itself what switches to the credits: Step and OnEvent
        // recognise them by that. Start only sets the scroller going.
        Hide(m_pLoginDlg);
        Hide(m_pAccounts);
        Hide(m_pKeyboard);
        GetCreditsScroller().Start();
        break;
    case kQuitId:
        // Unlike the login dialog's cancel button, which only quits, this one also starts the
        // updater.
        Post(kEventSystem, kSystemQuit, 0, nullptr);
        StartUpdater();
        break;
    default: break;
    }
}

// Sorts reports by the dialog they come from. Each comparison first asks for a non-null dialog,
// because a box or member that does not exist is null too and would otherwise match.
int clGameLoginRender::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    if (dialog && dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox)) {
        if (ctrlId == wsMessageBoxDlg::kOkId) {
            Hide(dialog);
            if (m_pLoginDlg)
                m_pLoginDlg->SetFocusCtrl(m_pLoginDlg->m_pAccount);
        } else if (ctrlId == wsMessageBoxDlg::kCancelId) {
            Hide(dialog);
            Post(kEventSystem, kSystemQuit, 0, nullptr);
        }
    } else if (dialog && dialog == m_pConnectFailed) {
        if (ctrlId == kConnectFailedOk) {
            Hide(dialog);
        } else if (ctrlId == kConnectFailedCancel) {
            Hide(dialog);
            Post(kEventSystem, kSystemQuit, 0, nullptr);
        }
    } else if (dialog && dialog == m_pLoginDlg) {
        if (m_pLoginDlg->IsVisible())
            OnLoginCommand(code, ctrlId, ctrl);
        // The dialog itself follows its Save box.
        if (m_pLoginDlg)
            m_pLoginDlg->OnCtrlNotify(code, ctrlId, ctrl);
    } else if (dialog && dialog == m_pAccounts) {
        // Only code 1 counts as a press; OnEvent sends the same code for Escape.
        if (m_pAccounts->IsVisible() && code == 1)
            OnAccountsCommand(ctrlId);
    } else if (dialog && dialog == m_pLogo) {
        if (ctrlId == UILogoDlg::kGoOnId) {
            // The login is shown before the logo is hidden, so the two are never both hidden,
            // which would read as running credits.
            ShowLogin();
            Hide(m_pLogo);
            // Starts empty, so without settings the dialog is given an empty server name.
            char name[260] = {};
            if (const ekRef<ISysConfig> config = QueryConfig())
                config->GetString("NET", "servername", name, sizeof name);
            m_pLoginDlg->SetServerName(name);
        }
    }
    return 0;
}
