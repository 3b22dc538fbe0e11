// Input of the scene: every event passes here first (console, chat
// history, Print Screen, the windows, then the world's hover), the
// held-button repeat, the battle start and the own player's walking
// orders.
#include <cstdio>

#include "base/ekClock.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/CTeamMemberList.h"
#include "client/mainscene/ISceneActionChecks.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/core/ScreenShots.h"
#include "client/world/CursorPickState.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/MapPixel.h"
#include "client/world/clGameMap.h"
#include "engine/core/ILogicTask.h"
#include "engine/image/ekCursor.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IInput.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// OnKey compares this with the whole event code, so it has to be built by wsKeyPress and not be
// the bare scan code.
constexpr uint32_t kPrintScreenHeld = wsKeyPress(kScanPrintScreen);
// Each modifier has its own byte in flags, so they combine freely: Ctrl and Shift together give
// 0x101. OnMouse and UpdateHover test these bits, and HeldButtonRepeat builds the same layout for
// the event it posts.
constexpr int kFlagCtrl = 1, kFlagShift = 0x100, kFlagAlt = 0x10000;
constexpr uint8_t kPkPickFilter = 0x41;

// The choose-a-player modes: the animated and the static shape.
bool ChooseShapes(int mode, int* animated, int* still) {
    // The outputs are written only for modes 8 to 11. On any other mode they keep the caller's
    // values, so callers look at the return value first.
    switch (mode) {
    case 8: *animated = 40962; *still = 4098; return true;
    case 9: *animated = 40978; *still = 4108; return true;
    case 10: *animated = 40964; *still = 4100; return true;
    case 11: *animated = 40965; *still = 4101; return true;
    default: return false;
    }
}

}  // namespace

// Returns 1 when the event was used up and 0 when it may go further. Both flags describe the
// latest event only: they are cleared here, and OnKey or OnMouse sets m_bWorldInput again once the
// windows have declined the event. HeldButtonRepeat relies on that flag.
int clMainGameRender::OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) {
    m_bWorldInput = 0;
    m_bConsoleTook = 0;
    if (eventClass == kEventKeyboard || eventClass == kEventMouse) {
        // When the console takes a mouse event, OnMouse does not run, so the stored mouse position
        // and the hover keep their old values.
        if (GetGameConsole().OnKey(code, flags, eventClass, param)) {
            m_bConsoleTook = 1;
            return 1;
        }
    }
    switch (eventClass) {
    case kEventKeyboard: return OnKey(code, param, flags);
    case kEventMouse: return OnMouse(code, param, flags);
    case kEventMain: return code == kMainBattleStart ? OnBattleStart() : 0;
    default: return 0;
    }
}

int clMainGameRender::OnKey(uint32_t code, intptr_t param, int flags) {
    if (m_pUI->OnChatHistoryKey(code))
        return 1;
    // The screenshot does not use up the key; it still goes on to the windows and the world.
    if (code == kPrintScreenHeld)
        SaveScreenshot();
    if (m_pWndMgr && m_pWndMgr->OnEvent(code, uint32_t(param), uint32_t(flags)))
        return 1;
    m_bWorldInput = 1;
    return 0;
}

int clMainGameRender::OnMouse(uint32_t code, intptr_t param, int flags) {
    // The position is packed as x in the low 16 bits and y in the high 16. For example, 0x00C80064
    // gives x = 100 and y = 200.
    const int x = int(param & 0xFFFF), y = int((uint32_t(param) >> 16) & 0xFFFF);
    m_nMouseX = x;
    m_nMouseY = y;
    // Without a map the camera offset counts as 0, so map and screen coordinates are equal. With
    // the camera at x = 500, a mouse at x = 100 points to map x = 600.
    const clGameCamera* camera = m_World.map ? &m_World.map->GetCamera() : nullptr;
    m_nMouseMapX = x + (camera ? int(camera->GetX()) : 0);
    m_nMouseMapY = y + (camera ? int(camera->GetY()) : 0);
    // Looked up before the windows handle the event, so the rest of the method judges by what lay
    // under the mouse when it arrived. Later only null or not null matters; the window is not used
    // again.
    wsDialogBase* over = m_pWndMgr ? m_pWndMgr->TWindowFromPoint(x, y) : nullptr;
    const uint32_t now = ekGetTime();
    if (code == kLButtonDown && !over) {
        m_bPressedOnWorld = 1;
        m_bLongPress = 0;
    } else if (code == kLButtonUp) {
        // A press that began on the world and lasted longer than kLongPressMs becomes a long press
        // at release. It then stays on with the button up, which keeps HeldButtonRepeat going
        // until the next press on the world or an unclaimed mouse event over a window. The
        // unsigned subtraction stays right when the clock wraps.
        if (m_bPressedOnWorld && !m_bLongPress && now - m_nPressTime > uint32_t(kLongPressMs))
            m_bLongPress = 1;
        m_bPressedOnWorld = 0;
    }
    if (code == kLButtonDown)
        m_nPressTime = now;
    const int overWorld = over ? 0 : 1;
    // Runs only on the step from world to window, not on each move over a window, and before the
    // windows see the event.
    if (overWorld != m_bOverWorld && !overWorld)
        LeaveWorld();
    m_bOverWorld = overWorld;

    if (m_pWndMgr && m_pWndMgr->OnEvent(code, uint32_t(param), uint32_t(flags)))
        return 1;
    m_bWorldInput = 1;
    // The mouse is over a window that did not want the event. The long press ends and its time
    // starts anew, so a press dragged across a window counts only from the last such event.
    if (over) {
        if (m_World.pick && m_World.pick->m_nMode == CursorPickState::kModeNone && m_World.cursor)
            m_World.cursor->Select(kCursorDefault);
        m_bLongPress = 0;
        m_nPressTime = now;
        return 0;
    }
    if (!m_World.objects)
        return 0;
    // The filter stays -1 unless this is a press or a move with a modifier. Shift is tested first
    // and wins over Ctrl, and Ctrl counts only in a PK zone.
    int filter = -1;
    bool pkPick = false;
    if (code == kLButtonDown || code == kMouseMoved) {
        if (flags & kFlagShift) {
            filter = GameNpc::kKindNpc;
        } else if ((flags & kFlagCtrl) && m_World.map && m_World.map->IsPkZone()) {
            filter = GamePlayer::kDrawKind;
            pkPick = true;
        }
    }
    // The players' pick filter is shared state, narrowed for this one HitTest only. It must be put
    // back to kNoFilter right after, or later picks would stay narrowed.
    if (pkPick && m_World.players)
        m_World.players->SetPickFilter(kPkPickFilter);
    ekObjectHit hit{};
    const int draw = m_World.objects->HitTest(m_nMouseMapX, m_nMouseMapY, &hit, filter, 1);
    if (pkPick && m_World.players)
        m_World.players->SetPickFilter(GamePlayer::kNoFilter);
    // The hit is stored on a miss as well. Whether anything was hit is told by the draw index
    // alone, which is why UpdateHover replaces the kind with -1 when that index is negative.
    m_Hover.kind = hit.kind;
    m_Hover.index = hit.index;
    UpdateHover(draw, flags);
    return 0;
}

// A negative index is ignored, so callers can pass m_nLastHoverDraw unchecked, also after
// LeaveWorld has set it to -1.
void clMainGameRender::SetHighlight(int drawIndex, bool on) {
    if (m_World.objects && drawIndex >= 0)
        m_World.objects->SetDrawParams(drawIndex, on ? kHighlightMode : 0, on ? kHighlightValue : 0);
}

// Sets cursor and highlight for what lies under the mouse. With no pick mode this is redone on
// each call. Usable items and the choose-a-player modes act only when the draw index differs from
// m_nLastHoverDraw, which is therefore updated at the very end.
void clMainGameRender::UpdateHover(int drawIndex, int flags) {
    CursorPickState* pick = m_World.pick;
    ekCursor* cursor = m_World.cursor;
    if (!pick || !cursor) {
        m_nLastHoverDraw = drawIndex;
        return;
    }
    // A shape the cursor refuses falls back to the default one.
    auto select = [cursor](int shape) {
        if (!cursor->Select(shape))
            cursor->Select(kCursorDefault);
    };
    const int kind = drawIndex >= 0 ? m_Hover.kind : -1;
    const int index = m_Hover.index;
    GamePlayer* players = m_World.players;
    const int ownIndex = GetOwnIndex();
    const int mode = pick->m_nMode;
    if (mode == CursorPickState::kModeNone) {
        // The old highlight goes off before the new one is set. In the other order, staying on the
        // same object would switch its highlight off.
        SetHighlight(m_nLastHoverDraw, false);
        if (drawIndex < 0) {
            const bool blocked = m_World.map && m_World.map->GetBar().IsBlocked(m_nMouseMapX, m_nMouseMapY);
            // Blocked ground wins over the follow cursor, even during a long press.
            select(blocked ? kCursorBlocked : m_bLongPress ? kCursorFollow : kCursorDefault);
        } else if (kind == GameNpc::kKindNpc) {
            const int npcId = m_World.npcs ? int(m_World.npcs->GetId(index)) : -1;
            const int shape = m_World.tables ? m_World.tables->GetNpcDirectionValue6(npcId) : -1;
            select(shape < 0 ? kCursorDefault : shape);
            // An NPC without a table entry is highlighted too; only an entry whose flag is 0
            // prevents it.
            const SNpcInfo* info = m_World.tables ? m_World.tables->GetNpcInfo(npcId) : nullptr;
            if (!info || info->flag != 0)
                SetHighlight(drawIndex, true);
        } else if (kind == GamePlayer::kDrawKind) {
            // The id is held in 64 bits so that -1 can mean no id without clashing with a 32-bit
            // player id.
            const int64_t id = players ? players->GetId(index) : -1;
            const SCostarInfo* costar = m_World.playerData && id >= 0 ? m_World.playerData->FindCostar(uint32_t(id)) : nullptr;
            // The order decides the cursor: the status bit 0x2 comes first, then the checks.
            // CanAttackPlayer counts only in PK mode or with Ctrl held, CanRobDart only in its own
            // mode. Without the checks object the plain player cursor is left.
            ISceneActionChecks* checks = m_pActionChecks;
            if (costar && (costar->m_wStatus & 0x2)) {
                select(kCursorStall);
            } else if (checks && (checks->CanChallengePlayer(index) ||
                                  ((m_pUI->IsPKMode() || (flags & kFlagCtrl)) && checks->CanAttackPlayer(index)) ||
                                  (m_pUI->IsRobDartMode() && checks->CanRobDart(index)))) {
                select(kCursorChallenge);
            } else {
                select(kCursorPlayer);
            }
            SetHighlight(drawIndex, true);
        } else if (kind == GameNpc::kKindCompanion) {
            SetHighlight(drawIndex, true);
            select(kCursorPlayer);
        } else {
            select(kCursorDefault);
        }
    } else if (mode == CursorPickState::kModeApply) {
        const int held = pick->m_nKind;
        if (IsUsableItemKind(held)) {
            // Validity is worked out once, when the mouse comes onto another object, and not on
            // each move.
            if (drawIndex != m_nLastHoverDraw) {
                SetHighlight(m_nLastHoverDraw, false);
                bool valid = false;
                if (kind == GameNpc::kKindNpc) {
                    // For an NPC the item decides: m_Source.value is the bag slot and its target
                    // bits must contain 0x20. Among players only the own one is valid, among
                    // companions only the own player's.
                    const SBagSlot* slot = m_World.data ? m_World.data->m_Bag.GetSlot(pick->m_Source.value) : nullptr;
                    valid = slot && (slot->m_nTargets & 0x20);
                } else if (kind == GamePlayer::kDrawKind) {
                    valid = index == ownIndex;
                } else if (kind == GameNpc::kKindCompanion && players) {
                    valid = index == players->GetCostarNpcIndex(ownIndex);
                }
                if (valid && drawIndex >= 0) {
                    SetHighlight(drawIndex, true);
                    select(40967);
                } else {
                    select(4103);
                }
            }
        } else if (held == 7) {
            // Held kind 7 wants the opposite of kind 8: empty ground gives 40971 here, while kind
            // 8 gives it for players and companions.
            select(kind == 0 || kind == kObjKindNone || drawIndex < 0 ? 40971
                   : kind == GamePlayer::kDrawKind                                  ? kCursorBlocked
                                                                                    : 4107);
        } else if (held == 8) {
            if (kind == GamePlayer::kDrawKind || kind == GameNpc::kKindCompanion) {
                SetHighlight(drawIndex, true);
                select(40971);
            } else {
                select(4107);
            }
        }
        // Kind 22 belongs to the item's own targeting mode.
    } else {
        int animated = 0, still = 0;
        if (ChooseShapes(mode, &animated, &still) && drawIndex != m_nLastHoverDraw) {
            const int64_t id = players && kind == GamePlayer::kDrawKind ? players->GetId(index) : -1;
            // For the own player the method returns without updating m_nLastHoverDraw. For
            // example, going from object 12 to the own player at 15 leaves 12 remembered and
            // highlighted, and moving back to 12 changes nothing.
            if (!players || id != int64_t(players->GetOwnPlayerId())) {
                SetHighlight(m_nLastHoverDraw, false);
                if (kind == GamePlayer::kDrawKind && drawIndex >= 0) {
                    SetHighlight(drawIndex, true);
                    select(animated);
                } else {
                    select(still);
                }
            } else {
                // The own player is no choice: the hover stays as it was.
                return;
            }
        }
    }
    m_nLastHoverDraw = drawIndex;
}

// Takes the hover back when the mouse moves onto a window. Resetting the index to -1 makes the
// next object count as new, even if it is the one just left, so its highlight and cursor are set
// again.
void clMainGameRender::LeaveWorld() {
    CursorPickState* pick = m_World.pick;
    ekCursor* cursor = m_World.cursor;
    SetHighlight(m_nLastHoverDraw, false);
    if (pick && cursor) {
        int animated = 0, still = 0;
        if (pick->m_nMode == CursorPickState::kModeNone) {
            cursor->Select(kCursorDefault);
        } else if (pick->m_nMode == CursorPickState::kModeApply) {
            if (IsUsableItemKind(pick->m_nKind))
                cursor->Select(4103);
            else if (pick->m_nKind == 7)
                cursor->Select(kCursorBlocked);
            else if (pick->m_nKind == 8)
                cursor->Select(4107);
        } else if (ChooseShapes(pick->m_nMode, &animated, &still)) {
            cursor->Select(still);
        }
    }
    m_nLastHoverDraw = -1;
}

void clMainGameRender::HeldButtonRepeat(int delta) {
    if (!m_bWorldInput)
        return;
    m_nRepeatMs += delta;
    // The elapsed time must exceed kRepeatMs. It then restarts from 0 and the surplus is dropped,
    // so one long frame yields a single event, not several.
    if (m_nRepeatMs <= kRepeatMs)
        return;
    m_nRepeatMs = 0;
    if (!m_bOverWorld && !m_bLongPress)
        return;
    IInput* input = m_pInput.get();
    const bool held = input && input->IsMouseButtonDown(0xFF) == 1;
    // A long press repeats even with the button released; otherwise the button must still be down.
    if (!held && !m_bLongPress)
        return;
    // The last mouse event's position serves as fallback; with an input device the current cursor
    // position replaces it.
    int x = m_nMouseX, y = m_nMouseY;
    int modifiers = 0;
    if (input) {
        input->GetCursorPos(&x, &y);
        if (input->IsKeyDown(kScanLeftCtrl) || input->IsKeyDown(kScanRightCtrl))
            modifiers |= kFlagCtrl;
        if (input->IsKeyDown(kScanLeftShift) || input->IsKeyDown(kScanRightShift))
            modifiers |= kFlagShift;
        if (input->IsKeyDown(kScanLeftAlt) || input->IsKeyDown(kScanRightAlt))
            modifiers |= kFlagAlt;
    }
    if (ILogicTask* logic = m_pTaskMgr ? m_pTaskMgr->GetLogicTask() : nullptr) {
        logic->PostEvent(kEventMain, kMainButtonHeld, intptr_t(wsPackPoint(x, y)), modifiers, nullptr);
        // The reference from GetLogicTask is given back once the event is posted; OnBattleStart
        // does the same.
        logic->Release();
    }
}

// x and y are the map position of the buffer's top left corner. Tile layers go in from 0 upwards,
// so later ones cover earlier ones, and the objects follow on top.
void clMainGameRender::DrawWorldInto(ekPixelBuffer* buffer, int x, int y) {
    if (m_World.map)
        for (int layer = 0; layer < kTileLayerCount; ++layer)
            m_World.map->GetTiles().DrawLayer(x, y, layer, buffer);
    if (!m_World.objects)
        return;
    // The figures stay out of the battle's background.
    if (m_World.players)
        m_World.players->SetEnabled(false);
    if (m_World.npcs)
        m_World.npcs->SetEnabled(false);
    m_World.objects->DrawStaticLayer(x, y, buffer);
    m_World.objects->Draw(x, y, buffer);
    m_World.objects->DrawOverlay(x, y, buffer);
    // Both switches must be turned on again before leaving, or the figures would stay missing from
    // the scene. Keep early returns out of the stretch between.
    if (m_World.players)
        m_World.players->SetEnabled(true);
    if (m_World.npcs)
        m_World.npcs->SetEnabled(true);
}

void clMainGameRender::DrawBattleMask(ekPixelBuffer* buffer) {
    if (!m_pWndMgr)
        return;
    char path[64];
    // The screen width is part of the file name, so each width needs its own mask image; if none
    // loads, the background stays unmasked.
    std::snprintf(path, sizeof path, "UIGame\\Vantor战斗遮罩%d.mgff", ScreenWidth());
    const int image = m_pWndMgr->LoadImage(path, nullptr);
    if (image <= 0)
        return;
    int w = 0, h = 0;
    m_pWndMgr->GetFrameSize(image, &w, &h);
    // Centres the mask. A 1000 pixel image in a 1100 pixel buffer starts at 50; one of 1200 starts
    // at -50 and overhangs equally on both sides.
    m_pWndMgr->DrawImage(image, (buffer->width - w) / 2, (buffer->height - h) / 2, buffer);
    m_pWndMgr->ReleaseImage(image);
}

// Returns 0 when no battle is waiting, marked by a negative battleId, or when there is no logic
// task. In the latter case battleId is kept, so a later event can still start the battle.
int clMainGameRender::OnBattleStart() {
    if (m_Battle.battleId < 0)
        return 0;
    m_PlayerMove.SetTargetMarker(0, 0, 0);
    ILogicTask* logic = m_pTaskMgr ? m_pTaskMgr->GetLogicTask() : nullptr;
    if (!logic)
        return 0;
    // The background reaches past the screen by the margin on every side. With a margin of 10, an
    // 800 by 600 screen would need 820 by 620. The buffer is kept between battles and rebuilt only
    // when this size changes.
    const int w = ScreenWidth() + kBattleMargin * 2, h = ScreenHeight() + kBattleMargin * 2;
    if (!m_pBattleBackground || m_pBattleBackground->width != w || m_pBattleBackground->height != h) {
        ekFreePixelBuffer(&m_pBattleBackground);
        m_pBattleBackground = ekCreatePixelBuffer(w, w * 2, h);
    }
    // If the buffer could not be created, the battle starts all the same, just without a newly
    // drawn background.
    if (m_pBattleBackground) {
        ekClearPixelBuffer(m_pBattleBackground);
        const clGameCamera* camera = m_World.map ? &m_World.map->GetCamera() : nullptr;
        // Moving the origin back by the margin puts the visible screen in the middle of the larger
        // buffer.
        const int x = (camera ? int(camera->GetX()) : 0) - kBattleMargin;
        const int y = (camera ? int(camera->GetY()) : 0) - kBattleMargin;
        DrawWorldInto(m_pBattleBackground, x, y);
        DrawBattleMask(m_pBattleBackground);
    }
    // Copied first because the member is reset before the events go out, and kFightBegin still
    // needs the value. The pending flag below is handled the same way.
    const int32_t battleId = m_Battle.battleId;
    // One entry per battle: the fade's own (8, 160) finds nothing to do.
    m_Battle.battleId = -1;
    const int flagged = m_bBattlePending;
    m_bBattlePending = 0;
    // The switch to the fight step is issued ahead of kFightBegin, which carries the battle id and
    // the flag.
    logic->SendEvent(kEventGameStep, kGameStepSwitch, kStepFight, 0, nullptr);
    logic->PostEvent(kEventFight, kFightBegin, battleId, flagged, nullptr);
    logic->Release();
    return 1;
}

// Has to succeed before StartWalk, which uses the players and the own actor without checking them.
// Walking by screen point also asks for no open modal window; MoveOwnPlayerTo skips that.
bool clMainGameRender::CanWalk(bool checkModal) {
    if (checkModal && m_pUI->IsModalOpen())
        return false;
    GamePlayer* players = m_World.players;
    const int own = GetOwnIndex();
    return players && players->GetActor(own);
}

int clMainGameRender::StartWalk(tPathList* path, int markerX, int markerY) {
    GamePlayer* players = m_World.players;
    const int own = GetOwnIndex();
    ekPlayerObj* actor = players->GetActor(own);
    if (m_pActionChecks)
        m_pActionChecks->CloseTalkOnLeave();
    // Puts the actor exactly on the path's first point, so the walk begins where the path does.
    // The path must already have been filled by a successful search.
    actor->SetPosition(float(path->x), float(path->y));
    // An actor already in action 1 keeps it, so a new order during a walk does not trigger the
    // change again.
    if (actor->GetAction() != 1)
        players->ChangeAction(own, 1);
    m_PlayerMove.SetTargetMarker(1, markerX, markerY);
    return 1;
}

namespace {

// A member of a team led by another player, a busy figure, a stall or the
// NPC dialog box: the own player does not walk.
bool WalkRefused(GamePlayer* players, int own, const CTeamMemberList* team, IMapUIManager* ui) {
    // No team or an empty one refuses nothing, and a player who leads the team may walk.
    if (team && !team->IsEmpty() && team->GetLeaderId() != int64_t(players->GetOwnPlayerId()))
        return true;
    if (players->GetAppearanceFlags(own) & kLookBusy)
        return true;
    return ui->IsStallOpen() || ui->IsNpcDialogShown();
}

}  // namespace

int clMainGameRender::WalkToScreenPoint(int x, int y) {
    if (!CanWalk(true) || !m_World.map)
        return 0;
    GamePlayer* players = m_World.players;
    const int own = GetOwnIndex();
    // A refusal returns 1 here, so the click counts as handled, while MoveOwnPlayerTo returns 0
    // for the same refusal.
    if (WalkRefused(players, own, m_World.data ? &m_World.data->m_Team : nullptr, m_pUI.get()))
        return 1;
    // Forgotten before the path search, so the NPC is dropped even when no path is found.
    m_nTalkNpc = -1;
    const ekPlayerObj* actor = players->GetActor(own);
    const clGameCamera& camera = m_World.map->GetCamera();
    const int fx = MapPixel(double(actor->GetX())), fy = MapPixel(double(actor->GetY()));
    // Camera and screen position are added before MapPixel, so the fraction of the camera position
    // counts. Start and target go through the same conversion.
    const int tx = MapPixel(double(x) + camera.GetX()), ty = MapPixel(double(y) + camera.GetY());
    tPathList* path = players->GetPathList(own);
    if (!path || !m_World.map->GetBar().FindPath(path, fx, fy, tx, ty))
        return 0;
    return StartWalk(path, tx, ty);
}

// Takes map coordinates, so no camera is added, and uses the smoothed search. It returns 1 only
// when the walk has really begun.
int clMainGameRender::MoveOwnPlayerTo(int x, int y) {
    if (!CanWalk(false) || !m_World.map)
        return 0;
    GamePlayer* players = m_World.players;
    const int own = GetOwnIndex();
    if (WalkRefused(players, own, m_World.data ? &m_World.data->m_Team : nullptr, m_pUI.get()))
        return 0;
    m_nTalkNpc = -1;
    const ekPlayerObj* actor = players->GetActor(own);
    tPathList* path = players->GetPathList(own);
    if (!path || !m_World.map->GetBar().FindPathSmoothed(path, MapPixel(double(actor->GetX())),
                                                         MapPixel(double(actor->GetY())), x, y))
        return 0;
    return StartWalk(path, x, y);
}
