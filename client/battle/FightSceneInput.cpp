// The battle scene's input: raw events filtered (console, chat history,
// windows, then the fighters under the mouse), the subscribed events (the
// battle begins, the chat window, clicks, keys, the close request), the
// fight hot keys and the answers of the shared message and notice boxes.
#include "base/ekFormat.h"
#include "client/battle/clGameFightRender.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/core/ScreenShots.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/world/CursorPickState.h"
#include "engine/core/ILogicTask.h"
#include "engine/image/ekCursor.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr uint32_t kPrintScreenHeld = 0xFF5300B7u;
constexpr uint32_t kEscape = 0xFF510001u;
constexpr int kCursorArrow = 0x1000;
constexpr int kHighlightMode = 3, kHighlightValue = 50;
// The battle map's view parameters on small and on large screens.
constexpr int kViewSmall[2] = {48, 296}, kViewLarge[2] = {64, 320};

// Hot-key commands.
enum : int {
    kKeyPlayerInfo = 2,
    kKeyPetUi = 7,
    kKeyFriends = 15,
    kKeyPlayerFirst = 32,
    kKeyPetFirst = 40,
    kKeyShortcutFirst = 45,
    kKeyPageFirst = 51,
    kKeyPetShortcutFirst = 56,
    kKeyPetShortcutLast = 60,
};
// Indexed by the command less the first of its range: command 34 is index 2 and gives code 1. The
// eight entries cover commands 32 to 39, and the five pet entries cover 40 to 44, so a changed
// range needs a changed table.
constexpr int kPlayerCodes[8] = {0, 6, 1, 4, 5, 2, 7, 3};
constexpr int kPetCodes[5] = {0, 2, 1, 4, 5};

}  // namespace

void clGameFightRender::Post(uint32_t eventClass, uint32_t code, intptr_t param) {
    PostSceneEvent(m_pTaskMgr.get(), eventClass, code, param);
}

// Answers 1 when the console, the chat history or a window took the event. m_bReachedScene becomes
// 1 only for an event that none of them took, while the mouse position is stored before all
// filters and so stays current either way.
int clGameFightRender::OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) {
    m_bReachedScene = 0;
    if (eventClass == kEventMouse) {
        // The low 16 bits are x and the next 16 are y: 0x00C80140 gives x = 320 and y = 200. With
        // the camera at x = 100, the map x is 420.
        m_nMouseX = int(param & 0xFFFF);
        m_nMouseY = int((uint32_t(param) >> 16) & 0xFFFF);
        m_nMouseMapX = m_nMouseX + int(m_Camera.GetX());
        m_nMouseMapY = m_nMouseY + int(m_Camera.GetY());
    }
    m_bConsoleTook = 0;
    if (GetGameConsole().OnKey(code, flags, eventClass, param)) {
        m_bConsoleTook = 1;
        return 1;
    }
    if (eventClass == kEventKeyboard || eventClass == kEventMouse) {
        if (m_pMain && m_pMain->GetUI() && m_pMain->GetUI()->OnChatHistoryKey(code))
            return 1;
        // Taking the picture does not use up the event; the windows still get it.
        if (code == kPrintScreenHeld)
            SaveScreenshot();
        if (m_pWndMgr && m_pWndMgr->OnEvent(code, uint32_t(param), uint32_t(flags)))
            return 1;
    }
    m_bReachedScene = 1;
    if (eventClass != kEventMouse)
        return 0;
    if (m_pWndMgr && m_pWndMgr->TWindowFromPoint(m_nMouseX, m_nMouseY)) {
        // The arrow returns only when no pick is under way, so a pending pick keeps its cursor
        // over windows. The hit test is skipped here, so m_Hover and the highlight stay as they
        // were.
        if (m_pPick && m_pPick->m_nMode == CursorPickState::kModeNone)
            if (ekCursor* cursor = m_pGameRes ? m_pGameRes->GetCursor() : nullptr)
                cursor->Select(kCursorArrow);
        return 0;
    }
    ekObjectHit hit{-1, -1};
    // Takes map coordinates, not screen ones, and fills hit only as a by-product; the returned
    // draw index decides whether hit is used.
    const int draw = m_Objects.HitTest(m_nMouseMapX, m_nMouseMapY, &hit, -1, 1);
    m_Hover = draw >= 0 ? hit : ekObjectHit{-1, -1};
    // Only a change of object gets through. The old highlight is set back to 0 before the new
    // object gets 50, so at most one of them is lit from here.
    if (draw != s_nHoveredDraw) {
        if (s_nHoveredDraw >= 0)
            m_Objects.SetDrawParams(s_nHoveredDraw, kHighlightMode, 0);
        if (draw >= 0)
            m_Objects.SetDrawParams(draw, kHighlightMode, kHighlightValue);
        s_nHoveredDraw = draw;
        m_Selection.SetHovered(m_Hover.index);
        m_Selection.UpdatePickCursor();
    }
    return 0;
}

void clGameFightRender::StartBattleMusic() {
    if (!m_pAudio)
        return;
    // The old track is stopped first, because its channel number is overwritten below.
    if (m_nMusicChannel >= 0)
        m_pAudio->Stop(m_nMusicChannel);
    // The number 0 gives music\fmus0000.mp3. If that does not start, the wav of the same number is
    // tried; if both fail, the stored channel is negative and the next call has nothing to stop.
    ekFormatTo(m_szText, sizeof m_szText, "music\\fmus%04d.mp3", 0);
    int channel = m_pAudio->PlayMusic(m_szText, 1);
    if (channel < 0) {
        ekFormatTo(m_szText, sizeof m_szText, "music\\fmus%04d.wav", 0);
        channel = m_pAudio->Play(m_szText, 1);
    }
    m_nMusicChannel = channel;
}

// Empties both object sets before the slots are laid out again. The layout gets the screen size
// only with both the main scene and the resources, otherwise null. m_pFightUI is used unchecked
// here and must be set by then.
void clGameFightRender::ResetBattleWorld() {
    m_Objects.Clear();
    m_MapObjects.ClearObjects();
    if (m_pMain && m_pGameRes) {
        const ekSize screen{m_pGameRes->m_nScreenWidth, m_pGameRes->m_nScreenHeight};
        m_Slots.ResetLayout(&screen);
    } else {
        m_Slots.ResetLayout(nullptr);
    }
    m_pFightUI->ClearFighterNames();
}

// Runs the steps of a new battle in order: reset, camera, music, guard, set-up record, then the
// packet queue. A stored packet is only read here; the caller keeps it and frees it afterwards.
void clGameFightRender::BeginBattle(intptr_t stored) {
    ResetBattleWorld();
    const int w = m_pGameRes ? m_pGameRes->m_nScreenWidth : 800;
    const int h = m_pGameRes ? m_pGameRes->m_nScreenHeight : 600;
    // Looks at the bottom of the map: a map height of 900 and a screen height of 600 give y = 300.
    m_Camera.SetView(0.0f, float(m_Map.GetHeight() - h), w, h);
    // One side over 800 by 600 is enough for the large view, so 1024 by 768 takes {64, 320}.
    const int* view = h > 600 || w > 800 ? kViewLarge : kViewSmall;
    m_Map.SetCameraPosition(view[0], view[1]);
    m_nShownMap = 0;
    StartBattleMusic();
    // The guard goes up first: a kept set-up record lowers it again, and
    // the battle's notices are not dropped.
    m_nSetupGuard = 1;
    if (stored) {
        const SKelGPHeader header = CKelGameClient::PacketHeader(stored);
        // The frame size includes the header, so the header is taken off; a result of zero or less
        // is passed on as an empty record.
        const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
        NetEventFightSetup(CKelGameClient::PacketRecord(stored), size > 0 ? size_t(size) : 0);
    }
    // Let go only after the set-up record was handled, so that the packets behind it meet a battle
    // already set up.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 0;
    if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
        if (m_pWndMgr)
            m_pWndMgr->ShowWindow(box, 0);
}

void clGameFightRender::StartEntryTransition(const ekPixelBuffer* mapPicture) {
    if (!m_pTransitions || !mapPicture || !m_pGameRes)
        return;
    const int w = m_pGameRes->m_nScreenWidth, h = m_pGameRes->m_nScreenHeight;
    // The map's picture is the battle background's inner part.
    ekPixelBuffer* snapshot = m_pMapSnapshot;
    // The held snapshot is used again if it fits the screen; otherwise a new one is made, and
    // without one there is no transition.
    if (!snapshot || snapshot->width != w || snapshot->height != h)
        snapshot = ekCreatePixelBuffer(w, w * 2, h);
    if (!snapshot)
        return;
    ekClearPixelBuffer(snapshot);
    ekBltPixelBuffer(snapshot, -kBackgroundMargin, -kBackgroundMargin, mapPicture, 255);
    StartRandomScreenTransition(snapshot, &m_pMapSnapshot, m_pTransitions.get());
}

// Each event goes through the class and code branches and then through the hot-key table as well,
// so one key can do both.
int clGameFightRender::OnSubscribedEvent(const ekEvent* event) {
    if (!event)
        return 0;
    const uint32_t cls = event->eventClass, code = event->code;
    int result = 0;
    if (cls == kEventFight) {
        switch (code) {
        case kFightDropChatFocus: m_pFightUI->DropChatFocus(); break;
        case kFightBegin: {
            intptr_t stored = 0;
            // The pending packet is taken out of the main scene and its field cleared before the
            // battle begins, so it cannot be used twice. It is freed only after BeginBattle has
            // read it.
            if (event->flags && m_pMain) {
                stored = m_pMain->m_nPendingBattle;
                m_pMain->m_nPendingBattle = 0;
            }
            BeginBattle(stored);
            if (stored && m_pClient)
                m_pClient->FreePacket(stored);
            break;
        }
        case kFightDetachChat:
            if (m_pMain)
                m_pMain->DetachChat();
            break;
        case kFightAttachChat:
            if (m_pMain)
                m_pMain->AttachChat();
            break;
        case kFightChatResized:
            if (m_pMain) {
                // The main scene gets the resize as an event of its own class, since it does not
                // know the fight's code.
                const ekEvent resized{kEventMain, kMainChatResized, 0, 0, nullptr};
                m_pMain->OnSubscribedEvent(&resized);
            }
            break;
        default: break;
        }
    } else if (cls == kEventMouse && (code == kLButtonDown || code == kLButtonDrag)) {
        result = m_Selection.OnBattleLeftPress();
    } else if (cls == kEventMouse && code == kRButtonDown) {
        result = m_Selection.OnBattleRightPress();
    } else if (cls == kEventKeyboard && code == kEscape) {
        ResetCursor();
        result = 1;
    } else if (cls == kEventKeyboard && code == wsKeyDown(kScanLeft)) {
        result = m_Selection.MoveSelectionLeftKey();
    } else if (cls == kEventKeyboard && code == wsKeyDown(kScanRight)) {
        result = m_Selection.MoveSelectionRightKey();
    } else if (cls == kEventKeyboard && code == wsKeyDown(kScanUp)) {
        result = m_Selection.MoveSelectionUpKey();
    } else if (cls == kEventKeyboard && code == wsKeyDown(kScanDown)) {
        result = m_Selection.MoveSelectionDownKey();
    } else if (cls == kEventSystem && code == kSystemCloseRequest) {
        m_pFightUI->ToggleSystemSettings();
    }
    const int hot = OnFightHotKey(*event);
    // A hot key's answer replaces the earlier result even when it is 0; only -1 lets the result
    // stand.
    return hot >= 0 ? hot : result;
}

// -1 when the event is no fight hot key.
int clGameFightRender::OnFightHotKey(const ekEvent& event) {
    const int command = CHotKeyTable::GetFightTable().FindCommand(event.code, uint32_t(event.flags));
    // Zero and negative commands both count as no hot key.
    if (command <= 0)
        return -1;
    if (command == kKeyPlayerInfo) {
        m_pFightUI->PressPlayerInfo();
    } else if (command == kKeyPetUi) {
        m_pFightUI->PressPetDialog();
    } else if (command == kKeyFriends) {
        m_pFightUI->ToggleFriendList();
    } else if (command >= kKeyPlayerFirst && command < kKeyPetFirst) {
        m_pFightUI->PlayerCommand(kPlayerCodes[command - kKeyPlayerFirst]);
        // Commands 36 and 37, codes 5 and 2, answer 1, the other player commands 0; among the pet
        // commands only the first answers 1.
        return command == 36 || command == 37 ? 1 : 0;
    } else if (command >= kKeyPetFirst && command < kKeyShortcutFirst) {
        m_pFightUI->PetCommand(kPetCodes[command - kKeyPetFirst]);
        return command == kKeyPetFirst ? 1 : 0;
    } else if (command >= kKeyShortcutFirst && command < kKeyPageFirst) {
        // The three ranges below turn into indexes from 0: commands 45 to 50 give shortcuts 0 to
        // 5, 51 to 55 pages 0 to 4, and 56 to 60 pet shortcuts 0 to 4.
        m_pFightUI->UseShortcut(command - kKeyShortcutFirst);
    } else if (command >= kKeyPageFirst && command < kKeyPetShortcutFirst) {
        m_pFightUI->SetShortcutPage(command - kKeyPageFirst);
    } else if (command >= kKeyPetShortcutFirst && command <= kKeyPetShortcutLast) {
        m_pFightUI->UsePetShortcut(command - kKeyPetShortcutFirst);
    } else {
        return -1;
    }
    return 0;
}

// Acts only on the two shared boxes and answers 0 in every case. The message box is just closed,
// while a notice carries in value what should follow it.
int clGameFightRender::OnDlgCommand(wsDialogBase* dialog, int code, int value, wsControl*) {
    if (!dialog || !m_pTaskMgr)
        return 0;
    if (dialog == wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox)) {
        if (m_pWndMgr)
            m_pWndMgr->ShowWindow(dialog, 0);
        return 0;
    }
    if (dialog != wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
        return 0;
    // A notice that ran out and one that was clicked lead to the same step, so the player cannot
    // avoid it by waiting.
    if (code != wsMessageBoxDlg::kNoticeExpired && code != wsMessageBoxDlg::kNoticeClicked)
        return 0;
    switch (value) {
    case kNoticeToLogin: Post(kEventGameStep, kGameStepSwitch, kStepLogin); break;
    case kNoticeQuit: Post(kEventSystem, kSystemQuit, 0); break;
    case kNoticeCloseAndQuit:
        // The connection is closed before the quit goes out. Here the quit is sent through the
        // logic task itself instead of Post, and the task is released after use.
        if (m_pClient)
            m_pClient->Close();
        if (ILogicTask* logic = m_pTaskMgr->GetLogicTask()) {
            logic->SendEvent(kEventSystem, kSystemQuit, 0, 0, nullptr);
            logic->Release();
        }
        break;
    default: break;
    }
    return 0;
}
