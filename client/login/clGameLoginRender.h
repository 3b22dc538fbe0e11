// The scene of game step 1, "Login": the logo, then the login dialog with
// its function buttons and soft keyboard, the credits. A log-in reads the
// server and proxy settings, connects the game client, sends the log-in
// record and hands over to the role selection (the step switch, then
// kRoleSelAccount carrying the address of the account block); the server's
// answer is the role-selection scene's to receive.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/core/SceneTask.h"
#include "engine/core/ITaskMgr.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageHandle.h"

class CKelGameClient;
class IAudio;
class IGameResources;
class IWinFont;
class LoginDlg;
class LoginSoftKeyboard;
class UILogoDlg;
class wsWndMgr;
struct LoginAccountBlock;
namespace platform {
class Launcher;
}

class clGameLoginRender final : public SceneTask, public IDlgListener {
public:
    enum { kImageCount = 6 };
    // The function buttons of "AccountsSelectDlg".
    enum { kRegisterId = 630, kPayId = 631, kCreditsId = 632, kQuitId = 633 };
    static constexpr const char* kVersion = "2,0,2,696";
    static constexpr const char* kMusic = "music\\musi0018.mp3";

    clGameLoginRender();
    ~clGameLoginRender() override;

    // IGameScene
    int Init(ITaskMgr* taskMgr, const SceneContext& context) override;
    void Enter(int previousStep) override;
    void Leave(int nextStep) override;
    void ReleaseScene() override { ReleaseImages(); }

    // Step and Draw in one.
    void Render(ekPixelBuffer* surface, int time, int delta) override;
    // The frame's timers and window updates; kStill when the background,
    // the windows, the version line and the cursor stand as last drawn.
    int Step(int time, int delta) override;
    void Draw(ekPixelBuffer* surface, int time, int delta) override;
    // Sees every key and mouse event first; 1 consumes it.
    int OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) override;
    int OnSubscribedEvent(const ekEvent* event) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    // Releases the images, empties the account block and destroys the
    // dialogs.
    void ReleaseImages();

    // Where web pages and the updater are started (the system's unless set).
    void SetLauncher(platform::Launcher* launcher);

    UILogoDlg* GetLogo() const { return m_pLogo; }
    LoginDlg* GetLoginDlg() const { return m_pLoginDlg; }
    wsDialogBase* GetAccountsDlg() const { return m_pAccounts; }
    wsDialogBase* GetConnectFailed() const { return m_pConnectFailed; }
    LoginSoftKeyboard* GetSoftKeyboard() const { return m_pKeyboard; }
    int GetBackground() const { return m_Images[0].Id(); }

private:
    int CreateLoginDlg();
    int CreateAccountsDlg();
    int CreateConnectFailed();
    void CreateSoftKeyboard();
    void LoadBackground();
    void ShowLogin();
    void FocusField();
    void Login();
    void Post(uint32_t eventClass, uint32_t code, intptr_t param, IEventHandle* target);
    void Hide(wsDialogBase* dialog);
    void ToggleKeyboard();
    void OnLoginCommand(int code, int ctrlId, wsControl* ctrl);
    void OnAccountsCommand(int ctrlId);
    void OpenPage(const char* key);
    void StartUpdater();
    void DrawVersion(ekPixelBuffer* surface);
    void DrawOverlay(ekPixelBuffer* surface);

    ekRef<ITaskMgr> m_pTaskMgr;
    ekRef<IAudio> m_pPlay;
    ekRef<IWinFont> m_pFont;
    ekRef<CKelGameClient> m_pClient;
    wsWndMgr* m_pWndMgr = nullptr;
    IGameResources* m_pGameRes = nullptr;
    UILogoDlg* m_pLogo = nullptr;
    LoginDlg* m_pLoginDlg = nullptr;
    wsDialogBase* m_pAccounts = nullptr;
    wsDialogBase* m_pConnectFailed = nullptr;
    LoginSoftKeyboard* m_pKeyboard = nullptr;
    wsImageHandle m_Images[kImageCount];
    uint32_t m_dwAnimMs = 0;
    bool m_bCredits = false;  // Step saw the credits roll
    ekPictureKey m_StepKey;   // what Draw will draw
    ekPictureKey m_DrawnKey;  // what it drew last
    int m_nBackgroundWidth = 0;
    char m_szText[259] = {};
    platform::Launcher* m_pLauncher = nullptr;
};

// The control that holds the keyboard focus while it still has it.
wsControl* GetFocusedControl();
// Frames per second, measured over a second or more of calls.
int CountFramesPerSecond();
