// The scene controller of the client: owns the window manager, the
// resources object, the game server connection and the four scenes, brings
// up everything the scenes need once the main window exists (Init),
// switches the steps "Login", "RoleSel", "Main" and "Fight" when the
// game-step event (5, 1, step) arrives, keeps each scene subscribed to its
// events while it is current, and releases it all at the end (Uninit).
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/app/GameStepParts.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "engine/core/IEventHandle.h"
#include "engine/core/ITaskMgr.h"
#include "ui/core/wsWndMgr.h"

class I3DAudio;
class IAudio;
class IGraphicx;
class IWinFont;

class GameStep final : public IEventHandle {
public:
    // Bits of m_btInitScenes.
    enum { kRoleSelReady = 1, kMainReady = 2, kFightReady = 4 };
    // The window manager's image cache.
    enum : unsigned { kImageHeapBytes = 41943040, kImageHandles = 4096 };
    // Height of the strip at the bottom of the screen that dialogs keep clear of.
    enum { kClipBottomMargin = 32 };
    // How long the mouse rests on a control before its tip shows.
    enum : unsigned { kTipDelayMs = 100 };

    // How a plug-in module is loaded (ekLoadLib unless a test says otherwise).
    using PluginLoader = int (*)(const char* name);

    // The parts left out are the game's own, made once here.
    explicit GameStep(GameStepParts parts = {});
    ~GameStep();
    GameStep(const GameStep&) = delete;
    GameStep& operator=(const GameStep&) = delete;

    // The object protocol. The owner keeps its own reference, so the count
    // never destroys the object.
    int AddRef() override { return ++m_nRef; }
    int Release() override { return --m_nRef; }
    int GetRefCount() override { return m_nRef; }
    int GetVersion() override { return 1; }
    // Itself for "IEventHandle" version 1.
    IEngineObject* QueryInterface(int id, int version) override;
    // Never consumes an event.
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    // (kEventGameStep, kGameStepSwitch, step): switches the step; a failed
    // switch quits the game.
    int OnSubscribedEvent(const ekEvent* event) override;

    // 1 when the game can run; 0 after a logged failure or a quit message.
    int Init(ITaskMgr* taskMgr);
    // After a failed Init: whether the player already knows (a box was
    // shown, or the player asked to quit).
    bool InitFailureTold() const { return m_bInitFailureTold; }
    // Does nothing a second time.
    void Uninit();
    // 1 when the step was entered (a step above kStepFight enters nothing
    // and succeeds); 0 for kStepNone or when a scene fails to come up.
    int SetStep(int step);

    int GetCurrentStep() const { return m_nCurrentStep; }
    uint8_t GetInitScenes() const { return m_btInitScenes; }
    ITaskMgr* GetTaskMgr() const { return m_pTaskMgr.get(); }
    IGameResources& GetResources() { return *m_GameRes; }
    CKelGameClient& GetGameClient() { return m_GameClient; }
    IGameScene& GetScene(int step);
    int GetFontSize() const { return m_nFontSize; }

    void SetPluginLoader(PluginLoader loader) { m_pLoadPlugin = loader; }

    wsWndMgr m_UIMgr;

private:
    // The steps of Init, each logging its own failure (0).
    void ReadFontSettings();
    int Pump();
    void ShowResourcesLost();
    int LoadPlugin(const char* name, const char* failure);
    int CreateDrawing();
    int CreateFontObject();
    void SetUpFont();
    ekRef<I3DAudio> CreateSound();
    void SetUpSound(ekRef<I3DAudio> sound);
    void TakeMusic();
    int SubscribeSelf();
    int InitWindows();
    int CreateToolTip();
    int CreateFormatTip();
    void LoadFightTargetImages();
    int InitMessageBoxes();
    int LoadResources();
    void FollowMouseWithCursor();
    void PreloadLoadingImages();
    int InitLogin();

    void LeaveAllScenes(int nextStep);
    int EnterLogin();
    int EnterRoleSel();
    int EnterMain(int previousStep);
    int EnterFight();
    // Adds the scene's sink under name; false without a frame task.
    bool AddSink(IGameScene& scene, const char* name);
    SceneContext Context();

    void SubscribeLoginEvents();
    void SubscribeRoleSelEvents();
    void SubscribeMainEvents();
    void SubscribeFightEvents();
    void UnsubscribeLoginEvents();
    void UnsubscribeRoleSelEvents();
    void UnsubscribeMainEvents();
    void UnsubscribeFightEvents();
    // Adds (subscribe) or removes every pair of a scene's table.
    void ChangeLoginEvents(bool subscribe);
    void ChangeRoleSelEvents(bool subscribe);
    void ChangeMainEvents(bool subscribe);
    void ChangeFightEvents(bool subscribe);

    ekRef<IAudio> m_pAudio;
    ekRef<IWinFont> m_pFont;
    ekRef<IGraphicx> m_pGraphicx;
    ekRef<ITaskMgr> m_pTaskMgr;
    ekRef<IFrameTask> m_pFrameTask;
    uint8_t m_btInitScenes = 0;
    int m_nCurrentStep = kStepNone;
    IGameResources* m_GameRes;
    CKelGameClient m_GameClient;
    // Owns the resources object and the scenes the pointers around it name.
    GameStepParts m_parts;
    IGameScene* m_LoginRender;
    IGameScene* m_RoleSelRender;
    IGameScene* m_PlayRender;
    IGameScene* m_FightRender;
    int m_nRef = 1;

    // Font settings, read by Init.
    int m_nCharset = 134;
    int m_nWeight = 400;
    int m_nFontSize = 12;
    char m_szFontName[100] = {};

    PluginLoader m_pLoadPlugin;
    bool m_bInitFailureTold = false;
};
