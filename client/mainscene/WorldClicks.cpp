// Clicks on the map and the arrow keys: talking to NPCs, acting on
// players, using what the cursor holds, and stepping the own player.
#include <cstring>
#include <string>
#include <string_view>

#include "base/ekFormat.h"
#include "base/ekClock.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/NpcTables.h"
#include "client/data/RequestBuilders.h"
#include "client/mainscene/ISceneActionChecks.h"
#include "client/mainscene/ISceneDialogs.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/MapPixel.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/image/ekCursor.h"
#include "engine/map/ekObjectMgr.h"
#include "include/IInput.h"
#include "ui/core/wsClipboard.h"
#include "ui/core/wsInput.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

enum : int {
    kHoverNpc = 1,
    kHoverPlayer = 2,
    kHoverCompanion = 3,
    kRange = 200,
    kTipMs = 1000,
    kErrorMs = 5000,
    kFirstRealPlayer = 100000,
};
// Where a step of each direction goes from the actor.
constexpr int kStep[8][2] = {{0, -60}, {48, -36}, {60, 0}, {48, 36}, {0, 60}, {-48, 36}, {-60, 0}, {-48, -36}};

// What a held usable item does on each figure: the target's kind, whether
// it is the own one (-1 either), the item's target mask that allows it,
// whom request 73 names, or the text that refuses it.
enum class UseOn { kNpc, kSelf, kShownPet, kRefused };
struct SHeldUse {
    int hover;
    int own;
    int32_t mask;
    UseOn target;
    const char* (*refusal)();
};
// A hover kind and ownership match at most one row, so the order of the rows does not matter. A
// refused row must bring a text function, as it is called without a null test; it runs only when
// the notice is shown.
constexpr SHeldUse kHeldUses[] = {
    {kHoverNpc, -1, 0x20, UseOn::kNpc, nullptr},
    {kHoverPlayer, 1, 0xF, UseOn::kSelf, nullptr},
    {kHoverPlayer, 0, 0, UseOn::kRefused, [] { return GAME_TEXT("STR_OBJ_ERR2"); }},
    {kHoverCompanion, 1, 0xF, UseOn::kShownPet, nullptr},
    {kHoverCompanion, 0, 0, UseOn::kRefused, [] { return GAME_TEXT("STR_OBJ_ERR"); }},
};

// Two different fields are compared with these: kReturnPick and kShortcutPick are values of the
// pick's m_nMode, the other three of its m_nKind.
enum : int {
    kHeldCallback = 22,
    kReturnPick = 3,
    kReturnToSource = 23,
    kShortcutPick = 12,
    kDraggedShortcut = 31,
};

// Accepts ids from 100000 up to the largest 32-bit value: 99999 fails the first test, and
// 0x100000000 fails the second. The upper bound matters because SendId carries only 32 bits.
bool IsRealPlayer(int64_t id) { return id >= kFirstRealPlayer && (uint64_t(id) >> 32) == 0; }

void SendId(CKelGameClient* client, uint16_t type, uint32_t id) {
    unsigned char bytes[4];
    PacketWriter(bytes, sizeof bytes).U32(id);
    if (client)
        client->SendPacket(bytes, type, sizeof bytes);
}

void TellChat(const std::string& text) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text.c_str(), IChatChannels::kSystemChannel);
}

}  // namespace

int SceneOwnChecks::CanChallengePlayer(int target) { return m_pScene->GetJudge().CanChallengePlayer(target); }
int SceneOwnChecks::CanAttackPlayer(int target) { return m_pScene->GetJudge().CanAttackPlayer(target); }
int SceneOwnChecks::CanRobDart(int target) { return m_pScene->GetJudge().CanRobDart(target); }
void SceneOwnChecks::CloseTalkOnLeave() { m_pScene->GetTalkState().CloseOnLeave(); }

// ClickHolding asks this before its own switch, so a kind listed here goes to UseHeldItem and
// would not reach a case of the same number there.
bool clMainGameRender::IsUsableItemKind(int kind) {
    switch (kind) {
    case 4: case 5: case 6: case 16: case 17: case 19: case 20: return true;
    default: return false;
    }
}

void clMainGameRender::SetActionChecks(ISceneActionChecks* checks) {
    // Null brings back the scene's own checks rather than leaving the pointer empty.
    m_pActionChecks = checks ? checks : &m_OwnChecks;
}

// Callers also rely on this as a null test: true means that the player set and the own actor
// exist, and OnAltClick, OnWorldDoubleClick and StepOwnPlayer use both without testing again.
bool clMainGameRender::CanStepOwnPlayer() {
    GamePlayer* players = m_World.players;
    const int own = GetOwnIndex();
    if (!players || !players->GetActor(own))
        return false;
    // In a team only the leader steers; other members cannot step by themselves. Without the game
    // data the team rule is skipped.
    if (m_World.data && !m_World.data->m_Team.IsEmpty() &&
        m_World.data->m_Team.GetLeaderId() != int64_t(players->GetOwnPlayerId()))
        return false;
    return !(players->GetAppearanceFlags(own) & kLookBusy);
}

// Returns 1 for any existing NPC, even when nothing was sent. With Ctrl the name is copied as
// well, and the talk still goes ahead.
int clMainGameRender::ClickOnNpc(int index, bool ctrl) {
    GameNpc* npcs = m_World.npcs;
    const SGameNpcRecord* npc = npcs ? npcs->GetRecord(index) : nullptr;
    if (!npc)
        return 0;
    // The length is bounded by the array, so a name that fills it without a closing zero is not
    // read past its end.
    if (ctrl)
        CopyTextToClipboard(std::string_view(npc->m_szName, strnlen(npc->m_szName, sizeof npc->m_szName)));
    const uint32_t id = npc->m_nIdLow;
    const SNpcDirection* row = m_World.tables ? m_World.tables->GetNpcDirection(int(id)) : nullptr;
    // For functions 6 to 8 the dialog is opened with the tip text in place of the NPC's name.
    const bool tip = row && row->function >= 6 && row->function <= 8;
    const uint32_t now = ekGetTime();
    if (m_TalkState.IsTalkPending(id, now))
        return 1;
    if (m_pDialogs && m_pDialogs->OpenNpcTalk(id, tip ? GAME_TEXT("STR_TIP2") : npc->m_szName)) {
        unsigned char bytes[8];
        PacketWriter talk(bytes, sizeof bytes);
        // The request is eight bytes: four zeros, then the NPC id.
        talk.Zeros(4);
        talk.U32(id);
        if (m_pClient)
            m_pClient->SendPacket(bytes, PacketType::KELGP_C_TYPE_TALK, sizeof bytes);
        // Noted only once the dialogs have accepted the talk, so a refused one does not block the
        // next click.
        m_TalkState.NoteTalkSent(id, now);
        if (m_World.cursor)
            m_World.cursor->Select(kCursorDefault);
    }
    return 1;
}

// Tries robbing, then the challenge, then the attack, and sends at most one request per click. Out
// of range none of them is sent, but the click still counts as handled.
int clMainGameRender::ClickOnPlayer(int index, bool ctrl) {
    GamePlayer* players = m_World.players;
    const SGamePlayerRecord* r = players ? players->GetRecord(index) : nullptr;
    if (!r)
        return 0;
    if (ctrl)
        CopyTextToClipboard(std::string_view(r->m_szName, strnlen(r->m_szName, sizeof r->m_szName)));
    const int64_t id = players->GetId(index);
    const int own = GetOwnIndex();
    // Clicking oneself, or a figure whose id is not a real player's, ends here after the optional
    // name copy.
    if (!IsRealPlayer(id) || index == own)
        return 1;
    const uint64_t ownId = players->GetOwnPlayerId();
    const bool near = IsObjectInRange(*this, ownId, uint64_t(id), kRange);
    // In robbing mode a player in range is only ever robbed: a refusal also ends the click and
    // does not fall through to a challenge or an attack.
    if (m_pUI->IsRobDartMode() && near) {
        if (m_Judge.CanRobDart(index))
            SendId(m_pClient.get(), PacketType::KELGP_C_TYPE_ROB, uint32_t(id));
        else if (m_Judge.m_nFailureCode == 40)
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_IS_SUPER_DART"), kErrorMs, 0);
        return 1;
    }
    if (m_Judge.CanChallengePlayer(index) && near) {
        SendId(m_pClient.get(), PacketType::KELGP_C_TYPE_DART, uint32_t(id));
        return 1;
    }
    // Holding left Ctrl stands in for PK mode. Right Ctrl copies the name as well but does not
    // allow the attack.
    const bool leftCtrl = m_pInput && m_pInput->IsKeyDown(kScanLeftCtrl);
    if ((m_pUI->IsPKMode() || leftCtrl) && m_Judge.CanAttackPlayer(index) && near)
        SendId(m_pClient.get(), PacketType::KELGP_C_TYPE_ATTACK, uint32_t(id));
    return 1;
}

// Applies the held item to the figure under the cursor through the kHeldUses row that fits. The
// pick state must exist, which holds because OnWorldClick gets to ClickHolding only in a mode read
// from it. Whatever the outcome, the pick ends here.
int clMainGameRender::UseHeldItem() {
    CursorPickState* pick = m_World.pick;
    GamePlayer* players = m_World.players;
    GameNpc* npcs = m_World.npcs;
    const int kind = m_Hover.kind, index = m_Hover.index;
    const int own = GetOwnIndex();
    // Stays 0 for an NPC, where the row's -1 accepts either value.
    int isOwn = 0;
    if (kind == kHoverPlayer)
        isOwn = index == own;
    else if (kind == kHoverCompanion)
        isOwn = players && index == players->GetCostarNpcIndex(own);
    const SHeldUse* use = nullptr;
    for (const SHeldUse& row : kHeldUses)
        if (row.hover == kind && (row.own < 0 || row.own == isOwn))
            use = &row;
    if (!use) {
        pick->Reset();
        return 0;
    }
    const int slot = pick->m_Source.value;
    const SBagSlot* item = m_World.data ? m_World.data->m_Bag.GetSlot(slot) : nullptr;
    // One shared bit is enough. An item with targets 0x21 works on an NPC (0x20) and on the own
    // player (0x1 within 0xF); one with 0x20 works on the NPC only.
    const bool allowed = item && (item->m_nTargets & use->mask);
    switch (use->target) {
    case UseOn::kNpc:
        if (allowed && npcs && npcs->GetRecord(index))
            SendUseItemOnReq(slot, int32_t(npcs->GetId(index)));
        break;
    case UseOn::kSelf:
        if (allowed)
            SendUseItemReq(slot);
        break;
    // The request names the pet by its index in the pet data, not by the hovered NPC index, so a
    // shown pet must be on record there.
    case UseOn::kShownPet:
        if (allowed && m_World.data && m_World.data->m_Pets.GetShownPet())
            SendUseItemOnReq(slot, m_World.data->m_Pets.GetShownIndex());
        break;
    case UseOn::kRefused: wsMessageBoxDlg::ShowNotice(use->refusal(), kErrorMs, 0); break;
    }
    pick->Reset();
    return 1;
}

// Handles a click while the cursor holds something, by the kind held. Some branches keep the pick
// for another try, others end it with Reset, so a new kind has to decide this for itself.
int clMainGameRender::ClickHolding(int x, int y) {
    CursorPickState* pick = m_World.pick;
    GamePlayer* players = m_World.players;
    const int kind = m_Hover.kind;
    const bool onFigure = kind == kHoverNpc || kind == kHoverPlayer || kind == kHoverCompanion;
    if (IsUsableItemKind(pick->m_nKind))
        return UseHeldItem();
    switch (pick->m_nKind) {
    case 1:  // from the bag
        if (onFigure) {
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_MOUSE_MOVE_TIP"), kTipMs, 0);
            return 1;
        }
        if (m_pDialogs)
            m_pDialogs->DiscardHeldItem();
        // The click counts as handled only when something was under the cursor; on bare ground it
        // returns 0 although the discard was asked for.
        return kind > 0 && kind != kObjKindNone ? 1 : 0;
    case 7: {  // a region item
        // Bare ground and hover kind 6 let the item through; any other object under the cursor
        // gets the tip, and the item stays held.
        if (kind > 0 && kind != kObjKindNone && kind != 6) {
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_REGION_ITEM_TIP"), kTipMs, 0);
            return 1;
        }
        const clGameCamera* camera = m_World.map ? &m_World.map->GetCamera() : nullptr;
        unsigned char bytes[13] = {};
        PacketWriter out(bytes, sizeof bytes);
        out.U32(uint32_t(pick->m_nCount));
        // The packet carries map positions, so the camera corner is added to the screen point: x
        // 300 with the camera at 1200 is sent as 1500. The fields fill the 13 bytes exactly: 4 + 4
        // + 4 + 1.
        out.I32(x + (camera ? int(camera->GetX()) : 0));
        out.I32(y + (camera ? int(camera->GetY()) : 0));
        out.U8(uint8_t(pick->m_Source.value));
        if (m_pClient)
            m_pClient->SendPacket(bytes, PacketType::KELGP_C_TYPE_REGIONITEM, sizeof bytes);
        pick->Reset();
        return 1;
    }
    case 8:  // an item on a player
        // Only another player takes the item. A click elsewhere is swallowed with 1 and the item
        // stays on the cursor.
        if (kind == kHoverPlayer && players && m_Hover.index != GetOwnIndex() && players->GetRecord(m_Hover.index)) {
            unsigned char bytes[9] = {};
            PacketWriter out(bytes, sizeof bytes);
            out.U32(uint32_t(pick->m_nCount));
            out.U32(uint32_t(players->GetId(m_Hover.index)));
            out.U8(uint8_t(pick->m_Source.value));
            if (m_pClient)
                m_pClient->SendPacket(bytes, PacketType::KELGP_C_TYPE_ITEMONPLAYER, sizeof bytes);
            pick->Reset();
        }
        return 1;
    case kHeldCallback: {
        // The item's own targeting mode decides; what ends it resets the
        // pick state (and destroys both objects).
        auto* target = dynamic_cast<IItemTarget*>(pick->GetTargetMode());
        // A missing mode, or one that is no IItemTarget, casts to null; the click is then left
        // unhandled and the pick goes on.
        if (!onFigure || !target || !target->TryUseOnKindC({kind, m_Hover.index}))
            return 0;
        if (auto* done = dynamic_cast<IItemTargetDone*>(pick->GetCancelHandler()))
            done->OnDone();
        return 1;
    }
    default: return 0;
    }
}

// Sends a left click where the cursor's pick mode says; with nothing picked it goes to the hovered
// figure, an open pop menu or the ground, in that order. Returns 1 when the click was used and 0
// when it was not.
int clMainGameRender::OnWorldClick(int x, int y, int) {
    CursorPickState* pick = m_World.pick;
    // A missing pick state reads as kModeNone, so the cases further down can use the pointer
    // without testing it.
    const int mode = pick ? pick->m_nMode : CursorPickState::kModeNone;
    const bool ctrl = m_pInput && (m_pInput->IsKeyDown(kScanLeftCtrl) || m_pInput->IsKeyDown(kScanRightCtrl));
    GamePlayer* players = m_World.players;
    switch (mode) {
    case CursorPickState::kModeNone:
        if (m_Hover.kind == kHoverNpc)
            return ClickOnNpc(m_Hover.index, ctrl);
        if (m_Hover.kind == kHoverPlayer)
            return ClickOnPlayer(m_Hover.index, ctrl);
        if (m_Hover.kind == kHoverCompanion)
            return 0;
        // A click beside the open pop menu only closes it; the player does not start walking on
        // the same click.
        if (m_pDialogs && m_pDialogs->IsPopMenuShown() && !m_pDialogs->PopMenuContains(x, y)) {
            m_pDialogs->HidePopMenu();
            return 1;
        }
        {
            const int walked = WalkToScreenPoint(x, y);
            m_pUI->ClearAutoPathTarget();
            return walked;
        }
    case CursorPickState::kModeApply: return ClickHolding(x, y);
    case kReturnPick:
        if (pick->m_nKind != kReturnToSource)
            return 0;
        // Nothing left its source: letting go puts it back.
        if (m_World.cursor)
            m_World.cursor->EndDrag();
        pick->Reset();
        return 1;
    case kShortcutPick:
        if (pick->m_nKind != kDraggedShortcut)
            return 0;
        if (m_pDialogs)
            m_pDialogs->ClearShortcutSlot(pick->m_Source.value);
        if (m_World.cursor)
            m_World.cursor->EndDrag();
        pick->Reset();
        return 1;
    case 6:
    case 7:
        wsMessageBoxDlg::ShowNotice(mode == 6 ? GAME_TEXT("STR_MAP_SKILL_TIP") : GAME_TEXT("STR_MAP_MAGIC_TIP"), kTipMs,
                                    0);
        return 1;
    case 8:
    case 9:
    case 10:
    case 11: {
        if (m_Hover.kind != kHoverPlayer || !players || m_Hover.index == GetOwnIndex())
            return 0;
        const SGamePlayerRecord* r = players->GetRecord(m_Hover.index);
        if (!r)
            return 0;
        const uint64_t id = r->Id();
        const std::string name(r->m_szName, strnlen(r->m_szName, sizeof r->m_szName));
        // The distance does not hold the request back. It only decides whether the chat line about
        // a far player follows for a team or trade request.
        const bool near = IsObjectInRange(*this, players->GetOwnPlayerId(), id, kRange);
        if (m_pDialogs) {
            if (mode == 8)
                m_pDialogs->SendTeamRequest(id, name.c_str());
            else if (mode == 9)
                m_pDialogs->InviteToFamily(id);
            else if (mode == 10 && IsRealPlayer(int64_t(id)))
                m_pDialogs->AddMessengerFriend(name.c_str());
            else if (mode == 11 && IsRealPlayer(int64_t(id))) {
                // The judge is told that a trade is being checked and its last failure code is
                // cleared before the dialogs make the request, so that an old code is not taken
                // for this one's.
                m_Judge.m_nCheckKind = ActionJudge::kTrade;
                m_Judge.m_nFailureCode = -1;
                m_pDialogs->RequestTrade(id);
            }
        }
        if ((mode == 8 || mode == 11) && !near)
            TellChat(ekFormat(GAME_TEXT("STR_PLAYER_FAR"), name));
        // One click on a player ends the mode, whichever request it made. The returns above keep
        // it, so a miss can be tried again.
        pick->Reset();
        return 1;
    }
    default: return 0;
    }
}

// Turns the own player to the clicked point without walking and, in PK mode or with left Ctrl,
// attacks the hovered player if the judge and the range allow it.
int clMainGameRender::OnAltClick(int x, int y) {
    if (m_pUI->IsModalOpen() || !CanStepOwnPlayer())
        return 0;
    GamePlayer* players = m_World.players;
    ekPlayerObj* actor = players->GetActor(GetOwnIndex());
    const clGameCamera* camera = m_World.map ? &m_World.map->GetCamera() : nullptr;
    // The actor stands in map coordinates, so the screen point is moved there before the direction
    // is taken.
    const float mx = float(x + (camera ? int(camera->GetX()) : 0));
    const float my = float(y + (camera ? int(camera->GetY()) : 0));
    actor->SetDirection(actor->GetDirectionTo(mx, my));
    const bool leftCtrl = m_pInput && m_pInput->IsKeyDown(kScanLeftCtrl);
    if (!m_pUI->IsPKMode() && !leftCtrl)
        return 1;
    if (m_Hover.kind == kHoverPlayer && m_Judge.CanAttackPlayer(m_Hover.index) &&
        IsObjectInRange(*this, players->GetOwnPlayerId(), uint64_t(players->GetId(m_Hover.index)), kRange))
        SendId(m_pClient.get(), PacketType::KELGP_C_TYPE_ATTACK, uint32_t(players->GetId(m_Hover.index)));
    return 1;
}

// With nothing picked, opens the pop menu on another real player or closes one that was clicked
// beside. In the other modes it serves as the cancel button.
int clMainGameRender::OnWorldRightClick(int x, int y) {
    CursorPickState* pick = m_World.pick;
    const int mode = pick ? pick->m_nMode : CursorPickState::kModeNone;
    GamePlayer* players = m_World.players;
    if (mode == CursorPickState::kModeNone) {
        if (m_Hover.kind == kHoverPlayer && players && m_Hover.index != GetOwnIndex() &&
            IsRealPlayer(players->GetId(m_Hover.index))) {
            if (m_pDialogs)
                m_pDialogs->ShowPopMenu(x, y, uint64_t(players->GetId(m_Hover.index)));
            return 1;
        }
        if (m_pDialogs && m_pDialogs->IsPopMenuShown() && !m_pDialogs->PopMenuContains(x, y)) {
            m_pDialogs->HidePopMenu();
            return 1;
        }
        return 0;
    }
    // These modes also end the cursor's drag and use up the click. The modes in the next test are
    // reset too, but return 0, so the click counts as unhandled.
    if (mode == 2 || mode == 3 || mode == 14) {
        pick->Reset();
        if (m_World.cursor)
            m_World.cursor->EndDrag();
        return 1;
    }
    if ((mode >= 4 && mode <= 12) || mode == 19 || mode == 21)
        pick->Reset();
    return 0;
}

// On a player with a stall it asks for the stall; on an NPC it starts the walk there and remembers
// whom to talk to. It does nothing while the cursor holds a pick.
int clMainGameRender::OnWorldDoubleClick() {
    CursorPickState* pick = m_World.pick;
    if (pick && pick->m_nMode != CursorPickState::kModeNone)
        return 0;
    GamePlayer* players = m_World.players;
    GameNpc* npcs = m_World.npcs;
    if (m_Hover.kind == kHoverPlayer && players && m_Hover.index != GetOwnIndex()) {
        const int64_t id = players->GetId(m_Hover.index);
        const uint32_t* flags = players->GetStateFlags(m_Hover.index);
        if (!IsRealPlayer(id) || !flags || !(*flags & kStateStall))
            return 0;
        if (IsObjectInRange(*this, players->GetOwnPlayerId(), uint64_t(id), kRange)) {
            if (m_pDialogs)
                m_pDialogs->QueryStall(uint64_t(id));
        } else {
            TellChat(ekFormat(GAME_TEXT("STR_PLAYER_FAR"), players->FindName(uint64_t(id))));
        }
        return 1;
    }
    if (m_Hover.kind != kHoverNpc || !npcs || !npcs->GetActor(m_Hover.index) || !CanStepOwnPlayer() ||
        !m_World.map)
        return 0;
    m_nTalkNpc = int32_t(npcs->GetId(m_Hover.index));
    // The answer count is kept from the start of the walk, so that a later comparison shows
    // whether an answer came in the meantime.
    m_nTalkAnswers = m_TalkState.GetAnswers();
    // With a stall or the NPC dialog open the target stays noted, but no walk is started.
    if (m_pUI->IsStallOpen() || m_pUI->IsNpcDialogShown())
        return 1;
    const int own = GetOwnIndex();
    ekPlayerObj* actor = players->GetActor(own);
    const ekUnitObj* npc = npcs->GetActor(m_Hover.index);
    tPathList* path = players->GetPathList(own);
    if (!path || !m_World.map->GetBar().FindPath(path, MapPixel(double(actor->GetX())), MapPixel(double(actor->GetY())),
                                                 MapPixel(double(npc->GetX())), MapPixel(double(npc->GetY())))) {
        // Without a path the player will not arrive, so the noted NPC is dropped again.
        m_nTalkNpc = -1;
        return 1;
    }
    // The open talk is closed only after a path was found; a walk that cannot start leaves its
    // dialogs alone.
    if (m_pActionChecks)
        m_pActionChecks->CloseTalkOnLeave();
    players->ChangeAction(own, 1);
    m_PlayerMove.SetTargetMarker(0, 0, 0);
    return 1;
}

void clMainGameRender::UseShortcutKey(int key) {
    m_pUI->UseShortcut(key);
    m_nLastHoverDraw = -1;
    // Posts a mouse move at the unchanged position, so the handling of moves runs again after the
    // shortcut although the mouse stood still.
    Post(kEventMouse, kInputMouseMove, intptr_t(wsPackPoint(m_nMouseX, m_nMouseY)));
}

// Walks one short path in a direction from 0 (up) clockwise to 7 (up left). The range test guards
// the kStep lookup, since -1 stands for no direction in UpdateKeyboardWalk.
void clMainGameRender::StepOwnPlayer(int direction) {
    if (direction < 0 || direction > 7 || !CanStepOwnPlayer() || !m_World.map)
        return;
    if (m_pUI->IsStallOpen() || m_pUI->IsNpcDialogShown())
        return;
    GamePlayer* players = m_World.players;
    const int own = GetOwnIndex();
    ekPlayerObj* actor = players->GetActor(own);
    const int fx = MapPixel(double(actor->GetX())), fy = MapPixel(double(actor->GetY()));
    tPathList* path = players->GetPathList(own);
    // Each step is 60 long, the diagonals too, as 48 and 36 make 60. From (500, 400) direction 3
    // aims at (548, 436).
    if (path && m_World.map->GetBar().FindPath(path, fx, fy, fx + kStep[direction][0], fy + kStep[direction][1])) {
        if (m_pActionChecks)
            m_pActionChecks->CloseTalkOnLeave();
        // Puts the actor on the whole pixel the path was searched from, so that position and path
        // start agree.
        actor->SetPosition(float(fx), float(fy));
        // While a key is held the steps follow one another; testing first avoids setting the
        // walking action again on each of them.
        if (actor->GetAction() != 1)
            players->ChangeAction(own, 1);
        return;
    }
    // A blocked step makes the player stand rather than keep walking on the spot.
    players->ChangeAction(own, 0);
}

// Turns held arrow keys into steps, at most one per kRepeatMs. Plain arrows walk; Alt with a mouse
// button turns or attacks through OnAltClick; Ctrl or Shift without Alt does nothing.
void clMainGameRender::UpdateKeyboardWalk(int elapsedMs) {
    m_nKeyWalkMs += elapsedMs;
    if (m_nKeyWalkMs < kRepeatMs)
        return;
    // Set to zero rather than lowered by kRepeatMs, so after a long frame there is one step and no
    // burst to catch up.
    m_nKeyWalkMs = 0;
    IInput* input = m_pInput.get();
    if (!input)
        return;
    const bool ctrl = input->IsKeyDown(kScanLeftCtrl) || input->IsKeyDown(kScanRightCtrl);
    const bool shift = input->IsKeyDown(kScanLeftShift) || input->IsKeyDown(kScanRightShift);
    const bool alt = input->IsKeyDown(kScanLeftAlt) || input->IsKeyDown(kScanRightAlt);
    const bool left = m_bArrowKeys[0] && input->IsKeyDown(kScanLeft);
    // Of two opposite keys left wins over right, and up over down below, so the pair always gives
    // a definite direction.
    const bool right = !left && m_bArrowKeys[1] && input->IsKeyDown(kScanRight);
    const bool up = m_bArrowKeys[2] && input->IsKeyDown(kScanUp);
    const bool down = !up && m_bArrowKeys[3] && input->IsKeyDown(kScanDown);
    int direction = -1;
    if (up)
        direction = left ? 7 : right ? 1 : 0;
    else if (down)
        direction = left ? 5 : right ? 3 : 4;
    else if (left)
        direction = 6;
    else if (right)
        direction = 2;
    if (direction < 0)
        return;
    if (!ctrl && !shift && !alt) {
        StepOwnPlayer(direction);
        m_pUI->ClearAutoPathTarget();
        return;
    }
    if (alt && input->IsMouseButtonDown(0xFF)) {
        const ekPlayerObj* actor = m_World.players ? m_World.players->GetActor(GetOwnIndex()) : nullptr;
        const clGameCamera* camera = m_World.map ? &m_World.map->GetCamera() : nullptr;
        if (!actor || !camera)
            return;
        // Makes up a screen point one pixel from the actor in the key's direction, because
        // OnAltClick adds the camera back. An actor at x 1500 with the camera at 1200 and
        // direction 1 gives 301, just right of it.
        const int sx = int(actor->GetX()) - int(camera->GetX()) + (kStep[direction][0] > 0) - (kStep[direction][0] < 0);
        const int sy = int(actor->GetY()) - int(camera->GetY()) + (kStep[direction][1] > 0) - (kStep[direction][1] < 0);
        OnAltClick(sx, sy);
        m_pUI->ClearAutoPathTarget();
    }
}
