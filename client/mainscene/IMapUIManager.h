// The map scene's UI manager as the scene object drives it: its set-up and
// the visits to the scene, the packets it may take before the scene's own
// handlers, the listener of the dialogs the scene does not handle itself,
// and every operation of a dialog or controller (chat, map windows,
// desktop bar, head image, equipment, NPC dialog box, stall) that the
// scene's frame, input and world-entry handlers call. The UI manager owns
// the dialogs; the scene only asks. Operations on a dialog that does not
// exist do nothing (and answer 0).
#pragma once
#include <cstddef>
#include <cstdint>

#include "include/ekPixelBuffer.h"

class CGameDataSet;
class ChatBubbleSet;
class CKelGameClient;
class CPlayerData;
class CPlayerDataState;
class CursorPickState;
class GamePlayer;
class ICityFightPanel;
class ISceneDialogs;
class PlayerMove;
class IMapScene;
class IDlgListener;
class ITaskMgr;
class wsDialogBase;
class wsWndMgr;
class ekCursor;

struct SMapUIInit {
    CKelGameClient* client = nullptr;
    wsWndMgr* windows = nullptr;
    CGameDataSet* data = nullptr;
    CPlayerData* player = nullptr;
    CPlayerDataState* playerState = nullptr;
    int screenWidth = 800;
    int screenHeight = 600;
    // The cursor and what it holds (a family-invite pick is reset by the
    // family records).
    ekCursor* cursor = nullptr;
    CursorPickState* pick = nullptr;
    // The map's player set the battlefield marks, and the scene's current
    // map id the city-fight icons name.
    GamePlayer* players = nullptr;
    const int32_t* currentMapId = nullptr;
    // The speech bubbles a team line of the own player shows in.
    ChatBubbleSet* bubbles = nullptr;
    // The own player's followers the team keeps in step.
    PlayerMove* move = nullptr;
};

class IMapUIManager {
public:
    // The map windows the hot keys toggle.
    enum MapWindow { kLittleMap = 0, kAreaMap = 1, kWorldMap = 2 };

    virtual ~IMapUIManager() = default;

    // Makes every dialog; 0 on failure (what was made is released).
    virtual int Init(const SMapUIInit& init) = 0;
    // Safe on a partly made manager and when called twice.
    virtual void Release() = 0;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    // The next Enter is the first after the role selection.
    virtual void SetFirstEntry() = 0;
    // A received packet (header and record); 1 when the UI took it.
    virtual int OnPacket(intptr_t packet) = 0;
    // Where the events of the dialogs the scene does not handle go.
    virtual IDlgListener* GetDialogListener() = 0;
    // The panel the scene's city-fight notices feed; none without one.
    virtual ICityFightPanel* GetCityFightPanel() { return nullptr; }
    // What the scene's handlers and clicks ask of the dialogs; none without
    // dialogs.
    virtual ISceneDialogs* GetSceneDialogs() { return nullptr; }
    // What the commands ask of the scene (distances, names, the map).
    virtual void BindSceneQueries(IMapScene*) {}
    // The close-window key: closes the top visible dialog of the group; 1
    // when one was closed, 0 when none is open.
    virtual int CloseTopDialog() = 0;
    virtual void SetShowNames(int on) = 0;
    // A modal box is open: the world takes no walking orders.
    virtual int IsModalOpen() = 0;

    // A notification of a control as if it had been clicked: of the desktop
    // function bar, of the head image, of the pet head image (only while it
    // is shown). 1 when the control exists.
    virtual int NotifyDesktop(int controlId, int code) = 0;
    virtual int NotifyHeadImage(int controlId, int code) = 0;
    virtual int NotifyPetHead(int controlId, int code) = 0;
    // Opens a map window (hiding the others) or closes it, with its sound.
    virtual void ToggleMapWindow(MapWindow which) = 0;
    // The shortcut bar: use slot 1-6 of the page, show page 1-5.
    virtual void UseShortcut(int key) = 0;
    virtual void SetShortcutPage(int page) = 0;

    // The chat: the outer chat panel of the detached window (0 when it
    // cannot be set up), the input bar, the output and where it is drawn.
    virtual int InitOuterChat(ITaskMgr* taskMgr, wsWndMgr* windows) = 0;
    virtual void ReleaseOuterChat() = 0;
    virtual void LayoutOuterChat(int height) = 0;
    virtual void RenderOuterChat(ekPixelBuffer* surface, int delta) = 0;
    virtual void OuterChatInput(uint32_t code, uint32_t position, int flags) = 0;
    // The chat output goes to the outer panel, or back to the main window.
    virtual void MoveChatToOuterPanel() = 0;
    virtual void MoveChatToMainWindow() = 0;
    virtual void RefreshChatOutput() = 0;
    virtual void ClearAndHideChat() = 0;
    virtual void LayoutChatInput() = 0;
    // Leave keeps the input's text and whether it was shown; Enter puts
    // both back (and focuses it when it was shown).
    virtual void SaveChatInput() = 0;
    virtual void RestoreChatInput() = 0;
    // The chat history keys; 1 when the key was taken.
    virtual int OnChatHistoryKey(uint32_t code) = 0;
    // A chat input is focused while another control has the focus: the
    // focus is dropped.
    virtual void DropChatFocus() = 0;
    // The chat output window's rectangle (the chat panel's when the output
    // is hidden); 0 when there is no chat.
    virtual int GetChatRect(ekRect* rect) = 0;

    // The map windows.
    virtual void OnEnterMap(int mapId, int x, int y) = 0;
    virtual void SetMapPlayerPos(int x, int y) = 0;
    virtual void ClearMapPlayers() = 0;
    virtual void AddMapPlayer(uint32_t id, int kind, int sameFamily, int x, int y) = 0;
    // The console's "showplayers": the other players' dots on the little map.
    virtual void ShowMapPlayers(int show) { (void)show; }
    // The area map's auto-path walk waiting after a battle, and its target.
    virtual void ResumeAutoPath() = 0;
    virtual void ClearAutoPathTarget() = 0;

    // The dialogs the scene touches.
    virtual void EnableFlyButton(int enable) = 0;
    virtual void HideTradeAndDuel() = 0;
    virtual void HideDuelPreparation() = 0;
    virtual void SetReturnPoint(uint32_t mapId, uint32_t x, uint32_t y, uint32_t word, uint32_t time) = 0;
    // The equipment dialog's figure of that model set; 1 when it loaded.
    virtual int LoadEquipModel(int sex) = 0;
    virtual void ClearTitles() = 0;
    virtual void SetVehicle(uint32_t vehicleId) = 0;
    virtual void RefreshPKState() = 0;
    virtual int IsPKMode() = 0;
    virtual int IsRobDartMode() = 0;
    virtual void RefreshRobDartMode() = 0;
    virtual void OnBattleFieldMapChange() = 0;
    virtual void RemoveCityFightEntries(int kind) = 0;

    // The NPC dialog box: shown, and closed with its close answer.
    virtual int IsNpcDialogShown() = 0;
    virtual void CloseNpcDialog() = 0;

    // The stall: running or browsed, the player browsed, and its packets.
    virtual int IsStallOpen() = 0;
    virtual uint32_t GetBrowsedStallOwner() = 0;
    virtual void ResetStall() = 0;
    virtual void CloseStall() = 0;
    virtual int StallOnPacket(uint16_t type, const unsigned char* record, size_t length) = 0;
};
