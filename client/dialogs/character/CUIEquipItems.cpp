// The equipment dialog's item rules: picking items up from the bag and the
// equipment, moving and equipping them, using them (at once, on a target,
// after a confirmation) and the portrait's rules. The server
// decides; the dialog only sends the requests and lets the mouse go.
#include <algorithm>
#include <initializer_list>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerEquip.h"
#include "client/data/ItemTooltip.h"
#include "client/data/PetTables.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/common/FightCmdRequest.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kPickSound[] = "sound\\8050116.wav";
const char kPutSound[] = "sound\\8050117.wav";
const char kEquipSound[] = "sound\\8050118.wav";
const char kInvalidSound[] = "sound\\8050134.wav";
const char kOpenSound[] = "sound\\8050102.wav";
const char kCloseSound[] = "sound\\8050103.wav";

bool In(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

// Every kind that waits for its target is let go by a right press.
bool IsWaitingKind(int kind) { return In(kind, {3, 4, 7, 8, 9, 10, 11, 12, 16, 18, 19, 20}); }
// The kinds a click on the portrait uses on the own player.
bool IsSelfUseKind(int kind) { return In(kind, {3, 4, 5, 6, 16, 19, 20}); }

}  // namespace

// Without a pick state the three getters report an empty mouse: no mode, kind 0, slot -1. The
// handlers below rely on this. They use m_Links.pick without a null test only after the mode has
// matched kModeBag.
int CUIEquipDlg::HeldMode() const { return m_Links.pick ? m_Links.pick->m_nMode : CursorPickState::kModeNone; }
int CUIEquipDlg::HeldKind() const { return m_Links.pick ? m_Links.pick->m_nKind : 0; }
int CUIEquipDlg::HeldSlot() const { return m_Links.pick ? m_Links.pick->m_Source.value : -1; }

// The scene's own selector takes precedence and the plain cursor is the fallback, so a shape goes
// to one of them and never to both.
void CUIEquipDlg::SelectCursor(int shape) {
    if (m_Links.targets.selectCursor)
        m_Links.targets.selectCursor(shape);
    else if (m_Links.cursor)
        m_Links.cursor->Select(shape);
}

void CUIEquipDlg::ResetPick() {
    if (m_Links.pick)
        m_Links.pick->Reset();
}

// Drops the drag picture and the pick state but leaves the cursor shape and the grid selections as
// they are. Callers that changed those have to restore them themselves.
void CUIEquipDlg::CancelDrag() {
    if (m_Links.cursor)
        m_Links.cursor->EndDrag();
    ResetPick();
}

void CUIEquipDlg::Notice(const char* text, int ms) { wsMessageBoxDlg::ShowNotice(text, ms, 0); }

std::string CUIEquipDlg::ItemText(const char* format, const SBagSlot& slot, int bytes) {
    // The string is made full size first because it serves as the output buffer, then it is
    // resized to the value ekFormatTo returns.
    std::string text(size_t(bytes), '\0');
    text.resize(ekFormatTo(&text[0], size_t(bytes), format, slot.m_strName.c_str()));
    return text;
}

void CUIEquipDlg::Hold(int mode, int kind, int sourceId, int slot, int cursor) {
    if (!m_Links.pick)
        return;
    // The owner lets OnPortraitNotify tell this dialog's picks from others, and the slot is what
    // HeldSlot reads back later.
    const SPickSource source{kPickOwner, sourceId, slot};
    // The third argument is 1 for the two carried items (kinds 1 and 23) and 2 for every other
    // kind, such as a use that waits for its target (kind 4 or 22).
    m_Links.pick->Set(kind, 1, kind == kPickBagItem || kind == kPickEquipItem ? 1 : 2, &source);
    m_Links.pick->m_nMode = mode;
    // A cursor of 0 keeps the present shape. The pick-up methods pass it because they show the
    // item's icon through BeginDrag instead.
    if (cursor)
        SelectCursor(cursor);
}

void CUIEquipDlg::BeginDrag(const SBagSlot& slot) {
    if (m_Links.cursor) {
        m_Links.cursor->EndDrag();
        m_Links.cursor->BeginDrag(m_Links.dragImages ? m_Links.dragImages : &m_DragImages, slot.m_strIcon.c_str());
    }
}

// Clears only the marks: the bag cell's right selection and the shortcut cells' states. The
// cursor's picture and the pick state belong to CancelDrag, which is why OnPortraitClick ends with
// both calls.
void CUIEquipDlg::EndItemDrag() {
    if (m_pBagGrid)
        m_pBagGrid->SetRightSelected(-1);
    if (m_Links.clearShortcutStates)
        m_Links.clearShortcutStates();
}

void CUIEquipDlg::SendMove(int sourceIsEquip, int targetIsEquip, int source, int target) {
    // Four zero bytes, two source and target flags and two positions fill the eight bytes exactly.
    // Another field needs a larger array.
    unsigned char record[8];
    PacketWriter w(record, sizeof record);
    w.U32(0);
    w.U8(uint8_t(sourceIsEquip ? 1 : 0));
    w.U8(uint8_t(targetIsEquip ? 1 : 0));
    w.U8(uint8_t(source));
    // A negative target goes out as 255. A click on the portrait passes -1, for example, and the
    // server then picks the equipment slot.
    w.U8(uint8_t(target < 0 ? kNoPosition : target));
    if (m_pClient && w.Finish())
        m_pClient->SendPacket(record, kMoveItem, int(sizeof record));
}

void CUIEquipDlg::SendDiscard(int fromEquip, int slot, int count) {
    unsigned char record[7];
    PacketWriter w(record, sizeof record);
    w.U32(0);
    w.U8(uint8_t(fromEquip ? 1 : 0));
    w.U8(uint8_t(slot));
    // The count travels as a single byte, so callers must keep it within 255.
    w.U8(uint8_t(count));
    if (m_pClient && w.Finish())
        m_pClient->SendPacket(record, kDiscard, int(sizeof record));
}

// Picking up sends nothing. The item stays in its slot, and only the pick state, the drag picture
// and the selection change until MoveItem asks the server. Without a record or a pick state it
// returns 0 with nothing changed.
int CUIEquipDlg::PickUpBagItem(int slot) {
    SBagSlot* record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
    if (!record || !m_Links.pick)
        return 0;
    Hold(kModeBag, kPickBagItem, kBagGridId, slot, 0);
    BeginDrag(*record);
    Play(kPickSound);
    if (m_pBagGrid)
        m_pBagGrid->SetSelected(slot);
    return 1;
}

int CUIEquipDlg::PickUpEquipItem(int slot) {
    SBagSlot* record = m_pEquip ? m_pEquip->GetSlotRecord(slot) : nullptr;
    if (!record || !record->IsUsed() || !m_Links.pick)
        return 0;
    Hold(kModeEquip, kPickEquipItem, kEquipGridId, slot, 0);
    BeginDrag(*record);
    Play(kPickSound);
    if (m_pEquipGrid)
        m_pEquipGrid->SetSelected(IntVectorAt(m_pEquip->GetPositionCodes(), slot));
    return 1;
}

int CUIEquipDlg::MoveItem(int target, int source, int sourceIsBag, int targetIsBag) {
    // A refusal returns before CancelDrag, so the mouse still holds the item and the player can
    // try another place.
    auto refuse = [this] {
        Play(kInvalidSound);
        Notice(GAME_TEXT("STR_INVALID_OP"), kRefusalMs);
        return 0;
    };
    if (!sourceIsBag && !targetIsBag)
        return refuse();
    if (sourceIsBag && targetIsBag) {
        // Dropping an item on its own slot sends nothing but still plays the sound, ends the drag
        // and returns 1, so a second click on the slot simply puts the item back.
        if (target != source)
            SendMove(0, 0, source, target);
    } else if (sourceIsBag) {
        if (!m_pBag || !m_pBag->CheckEquipRequirement(source))
            return refuse();
        SendMove(0, 1, source, target);
    } else {
        // A target that is empty or outside the bag needs no check. An occupied one must hold an
        // item that IsEquipForSlot accepts for the equipment slot being emptied.
        const bool outside = !m_pBag || !m_pBag->IsValidIndex(target);
        if (!outside && m_pBag->IsSlotUsed(target) && !m_pBag->IsEquipForSlot(target, source))
            return refuse();
        SendMove(1, 0, source, target);
    }
    Play(kPutSound);
    CancelDrag();
    return 1;
}

void CUIEquipDlg::OnBagSlotClick(int slot) {
    // The old mark goes first in every case. PickUpBagItem sets it again when the click picks
    // something up.
    if (m_pBagGrid)
        m_pBagGrid->SetSelected(-1);
    if (m_nSceneKind == SceneDialogs::kFightScene) {
        OnBagSlotClickFight(slot);
        return;
    }
    const int mode = HeldMode();
    const int kind = HeldKind();
    if (mode == CursorPickState::kModeNone) {
        PickUpBagItem(slot);
    } else if (mode == kModeBag && kind == kPickBagItem) {
        MoveItem(slot, HeldSlot(), 1, 1);
    } else if (mode == kModeBag && kind == kPickTarget) {
        auto* target = dynamic_cast<ItemTargetMode*>(m_Links.pick->GetTargetMode());
        auto* done = dynamic_cast<IItemTargetDone*>(m_Links.pick->GetCancelHandler());
        // Only a result of 1 finishes the targeting. After any other result the mode stays active
        // and the player can click another item.
        if (target && target->TryUseOnKindB({1, slot}) == 1 && done)
            done->OnDone();
    } else if (mode == kModeEquip && kind == kPickEquipItem) {
        // The equipment mark is cleared only after an accepted move, since a refused item is still
        // held.
        if (MoveItem(slot, HeldSlot(), 0, 1) && m_pEquipGrid)
            m_pEquipGrid->SetSelected(-1);
    }
}

// Hides the confirmation, the two position boxes and the use-or-equip box. The closing sound is
// played only for a position box that was really open.
void CUIEquipDlg::CloseItemMenus() {
    if (m_pUseConfirm && m_pUseConfirm->m_pDialog)
        ShowDialogWindow(m_pUseConfirm->m_pDialog, 0);
    for (SmallBoxRecord* box : {&m_FlyNote, &m_FlyRecord})
        if (box->m_pBox && box->m_pBox->IsVisible()) {
            Play(kCloseSound);
            ShowDialogWindow(box->m_pBox, 0);
        }
    if (m_pUseOrEquip)
        ShowDialogWindow(m_pUseOrEquip, 0);
    EndItemDrag();
}

void CUIEquipDlg::OnBagSlotRightClick(int slot) {
    if (m_nSceneKind == SceneDialogs::kFightScene) {
        UseBagItemInFight(slot);
        return;
    }
    const int mode = HeldMode();
    const int kind = HeldKind();
    if (mode == CursorPickState::kModeNone) {
        // This must come before UseBagItem, which may open one of these same boxes, and before the
        // right selection is set, because EndItemDrag inside it clears that mark.
        CloseItemMenus();
        if (UseBagItem(slot) == 0 && m_pBagGrid)
            m_pBagGrid->SetRightSelected(slot);
        return;
    }
    if (mode == kModeBag) {
        if (kind == kPickBagItem) {
            // A carried item is let go without a request, so it remains in the slot it came from.
            CancelDrag();
            if (m_pBagGrid)
                m_pBagGrid->SetSelected(-1);
        } else if (IsWaitingKind(kind)) {
            // Waiting kinds were set by Hold without BeginDrag, so there is no picture to end,
            // only the pick state and the cursor shape.
            ResetPick();
            SelectCursor(kNormalCursor);
        } else if (kind == kPickTarget) {
            if (auto* done = dynamic_cast<IItemTargetDone*>(m_Links.pick->GetCancelHandler()))
                done->OnDone();
        }
    } else if (mode == kModeEquip) {
        CancelDrag();
        if (m_pEquipGrid)
            m_pEquipGrid->SetSelected(-1);
    }
}

void CUIEquipDlg::OnEquipSlotClick(int cell) {
    if (m_pEquipGrid)
        m_pEquipGrid->SetSelected(-1);
    // A cell that maps to no slot counts as the portrait, so dropping an item there equips it
    // without naming a slot.
    const int slot = m_pEquip ? m_pEquip->GetSlotOfPosition(cell) : -1;
    if (slot < 0) {
        OnPortraitClick();
        return;
    }
    const int mode = HeldMode();
    if (mode == CursorPickState::kModeNone) {
        PickUpEquipItem(slot);
    } else if (mode == kModeBag && HeldKind() == kPickBagItem) {
        if (MoveItem(slot, HeldSlot(), 1, 0) && m_pBagGrid)
            m_pBagGrid->SetSelected(-1);
    } else if (mode == kModeEquip && HeldKind() == kPickEquipItem) {
        // A held equipment item is put back whichever equipment cell is clicked. MoveItem would
        // refuse a move between two equipment slots.
        SelectCursor(kNormalCursor);
        CancelDrag();
    }
}

void CUIEquipDlg::OnEquipSlotRightClick() {
    if (m_pEquipGrid)
        m_pEquipGrid->SetSelected(-1);
    if (HeldMode() == CursorPickState::kModeNone)
        return;
    SelectCursor(kNormalCursor);
    CancelDrag();
}

void CUIEquipDlg::OnPortraitNotify(PortraitEvent event) {
    if (event == kPortraitClick) {
        OnPortraitClick();
        return;
    }
    if (HeldMode() != kModeBag)
        return;
    const int kind = HeldKind();
    // The target mode is fetched only for kind 22 and is null otherwise, so the last branches
    // below run for that kind alone.
    auto* target = kind == kPickTarget ? dynamic_cast<ItemTargetMode*>(m_Links.pick->GetTargetMode()) : nullptr;
    if (event == kPortraitEnter) {
        if (In(kind, {4, 5, 6, 16, 19, 20}))
            SelectCursor(40967);
        else if (In(kind, {7, 8}))
            SelectCursor(8195);
        else if (target)
            target->HoverKindA(-1);
        return;
    }
    // When the mouse leaves, the shape is restored only for a pick that this dialog started. Picks
    // of another owner are left alone.
    if (m_Links.pick->m_Source.owner != kPickOwner)
        return;
    if (kind == 4)
        SelectCursor(kUseCursor);
    else if (In(kind, {7, 8}))
        SelectCursor(kPetCursor);
    else if (target)
        target->ResetCursor();
}

void CUIEquipDlg::OnPortraitClick() {
    const int mode = HeldMode();
    const int kind = HeldKind();
    if (mode == kModeEquip && kind == kPickEquipItem) {
        if (m_pEquipGrid)
            m_pEquipGrid->SetSelected(-1);
        SelectCursor(kNormalCursor);
        CancelDrag();
        return;
    }
    if (mode != kModeBag)
        return;
    const int slot = HeldSlot();
    if (kind == kPickBagItem) {
        // The -1 leaves the choice of the equipment slot to the server. Kind 1 and the self-use
        // kinds both run on to the common ending at the bottom, while the other branches return
        // before it.
        if (MoveItem(-1, slot, 1, 0) && m_pBagGrid)
            m_pBagGrid->SetSelected(-1);
    } else if (IsSelfUseKind(kind)) {
        const SBagSlot* record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
        // One of the four low target bits must be set for the request to go out: 0x12 & 0xF gives
        // 2 and sends, 0x10 & 0xF gives 0 and does not. The pick ends either way.
        if (record && (record->m_nTargets & 0xF))
            SendUseItemReq(slot);
    } else if (kind >= 7 && kind <= 12) {
        // The early return keeps the item waiting, so the player can still choose a proper target
        // after the notice.
        Notice(GAME_TEXT("STR_EVIL_OBJ"), kNoticeMs);
        return;
    } else if (kind == kPickTarget) {
        auto* target = dynamic_cast<ItemTargetMode*>(m_Links.pick->GetTargetMode());
        auto* done = dynamic_cast<IItemTargetDone*>(m_Links.pick->GetCancelHandler());
        if (target && target->TryUseOnKindA(-1) == 1 && done)
            done->OnDone();
        // The done object ends the targeting itself, so the common ending must not run. A failed
        // try leaves the mode active.
        return;
    } else {
        Notice(GAME_TEXT("STR_OBJ_NO_SELF"), kNoticeMs);
        return;
    }
    SelectCursor(kNormalCursor);
    CancelDrag();
    EndItemDrag();
}

void CUIEquipDlg::OpenUseConfirm(int slot, int pickKind) {
    const SBagSlot* record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
    if (!record || !m_pUseConfirm || !m_pUseConfirm->m_pDialog)
        return;
    if (m_Links.pick) {
        // The mode is read before Hold and written back by it, so only the kind and source change.
        // If the mouse was free the mode stays none, and grid clicks still treat it as free.
        const int mode = m_Links.pick->m_nMode;
        Hold(mode, pickKind, kBagGridId, slot, 0);
    }
    m_nUseSlot = slot;
    if (m_pUseConfirm->m_pCueInfo) {
        // The box is reused for every item, so without clearing it the new question would follow
        // the previous one.
        m_pUseConfirm->m_pCueInfo->Clear();
        m_pUseConfirm->m_pCueInfo->AppendText(ItemText(GAME_TEXT("STR_IS_USE"), *record, kNameBytes).c_str());
    }
    ShowDialogWindow(m_pUseConfirm->m_pDialog, 1);
    if (m_pUseConfirm->m_pOk)
        m_pUseConfirm->m_pDialog->SetFocusCtrl(m_pUseConfirm->m_pOk);
}

void CUIEquipDlg::EnterTargetMode(int slot) {
    if (!m_Links.pick)
        return;
    // Works on a copy, so filling in the bag, the client and the fallback selector does not alter
    // the scene's links. The fallback captures this dialog and must not be called after the dialog
    // is gone.
    ItemTargetContext context = m_Links.targets;
    context.bag = m_pBag;
    context.client = m_pClient;
    if (!context.selectCursor)
        context.selectCursor = [this](int shape) { SelectCursor(shape); };
    std::unique_ptr<ItemTargetMode> mode = MakeItemTargetMode(context, slot);
    // Leaving before Hold keeps the current pick untouched when no mode can be made for the item.
    if (!mode)
        return;
    auto done = std::make_unique<EquipTargetDone>(m_pBagGrid, m_Links.pick, context.selectCursor);
    done->m_pOwner = mode->m_pOwner;
    Hold(kModeBag, kPickTarget, kBagGridId, slot, 0);
    mode->ResetCursor();
    // Ownership of both objects passes to the pick state here. The click handlers get them back
    // through GetTargetMode and GetCancelHandler.
    m_Links.pick->SetOwnedObjects(mode.release(), done.release());
}

int CUIEquipDlg::UseBagItem(int slot) {
    if (!m_pBag || !m_pBag->IsSlotUsed(slot) || !m_pBag->CheckUseLevel(slot))
        return 1;
    const SBagSlot& record = *m_pBag->GetSlot(slot);
    CIDParseTool* tables = m_pBag->GetTables();
    const SItemInfo* item = tables ? tables->GetItemInfo(record.m_nItemId) : nullptr;
    const int kind = record.m_nKind;
    // Always returns 0, so a case can start the wait and report it as pending in one statement.
    auto wait = [&](int pickKind, int cursor) {
        Hold(kModeBag, pickKind, kBagGridId, slot, cursor);
        return 0;
    };
    // Single item ids are tested before the kinds, so these items never reach the switch, whatever
    // their kind is.
    if (record.m_nItemId == 9801) {
        OpenUseConfirm(slot, 4);
        return 0;
    }
    if (record.m_nItemId == kFlyItemA || record.m_nItemId == kFlyItemB) {
        // The properties parsed below need the slot's details. Until they are cached this call
        // only requests them and opens no box, so the item has to be used again afterwards.
        if (!record.m_bDetailCached) {
            m_pBag->RequestSlotDetail(slot);
            return 1;
        }
        m_nFlyItemSlot = slot;
        m_bFlyItem = 1;
        SRecordPoint point;
        // An item with a recorded point opens the record box with that point, one without opens
        // the note box with the player's present position. The other box is hidden first so that
        // the two never show together.
        if (ParseRecordPointProps(&point, record.m_Props)) {
            const char* name = tables ? tables->GetMapName(point.map) : nullptr;
            ShowBox(&m_FlyNote, 0);
            FlyNoteBox::SetText(&m_FlyRecord, name && *name ? name : "未知地图", point.x, point.y);
            ShowBox(&m_FlyRecord, 1);
        } else {
            ShowBox(&m_FlyRecord, 0);
            FlyNoteBox::SetText(&m_FlyNote, m_strPlayerMap.c_str(), m_nPlayerX, m_nPlayerY);
            ShowBox(&m_FlyNote, 1);
        }
        return 0;
    }
    if (record.m_nItemId == PetItemTargetMode::kCleanA || record.m_nItemId == PetItemTargetMode::kCleanB) {
        EnterTargetMode(slot);
        return 0;
    }
    if (kind >= 257 && kind <= 266) {
        if (!m_pBag->CheckEquipRequirement(slot))
            return 1;
        // An item that is also a container could be opened or worn, so the box asks and the slot
        // is kept for its answer. Other equipment is sent off at once.
        if (tables && tables->GetContainerInfo(record.m_nItemId)) {
            if (m_pUseOrEquip) {
                UIUseOrEquipBox::SetContent(m_pUseOrEquip, ItemText(GAME_TEXT("STR_WHAT_USE"), record, 259).c_str());
                ShowDialogWindow(m_pUseOrEquip, 1);
            }
            m_nUseOrEquipSlot = slot;
            return 0;
        }
        SendMove(0, 1, slot, -1);
        Play(kEquipSound);
        return 1;
    }
    switch (kind) {
    case 512: return wait(3, kUseCursor);
    case 1024:
        if (!item || item->usePlace == 1) {
            Notice(GAME_TEXT("STR_ONLY_FIGHT"), kRefusalMs);
            return 1;
        }
        // Bit 4 marks an item that needs no target: flags of 6 give 4 and the request is sent at
        // once, flags of 3 give 0 and the mouse waits for a target.
        if (item->flags & 4) {
            SendUseItemReq(slot);
            return 1;
        }
        return wait(4, kUseCursor);
    case 2049:
    case 16384: return wait(4, kUseCursor);
    case 2050:
    case 2051:
    case 2052:
    case 2053:
    // Maps the kinds in order onto pick kinds: 2050 gives 7 and 2054 gives 11. The portrait
    // refuses all of these, as it does 12.
    case 2054: return wait(kind - 2043, kPetCursor);
    case 2064: return wait(12, kPetCursor);
    case 2080: {
        SPetCardInfo card;
        // The card is parsed first because the lookup needs its pet id. A failed parse, missing
        // tables or an unknown pet all end in null.
        const SPetInfo* pet = ParsePetCardProps(record.m_Props, &card) && tables ? tables->GetPetInfo(card.petId)
                                                                                   : nullptr;
        if (!pet)
            return 1;
        // This limit and the level check below apply only when the scene supplies the function.
        // Without it the check is skipped.
        if (m_Links.petCount && m_Links.petCount() >= 3) {
            Notice(GAME_TEXT("STR_PET_FULL"), kRefusalMs);
            return 1;
        }
        if (m_Links.playerLevel && m_Links.playerLevel() < pet->level) {
            Notice(GAME_TEXT("STR_USE_PET_REQ"), kRefusalMs);
            return 1;
        }
        if (m_Links.openPetCard)
            m_Links.openPetCard(pet->name.c_str(), card.petLevel, slot);
        Play(kOpenSound);
        return 0;
    }
    case 2082: Notice(GAME_TEXT("STR_ONLY_FIGHT"), kRefusalMs); return 1;
    case 2083: {
        // Indexed by the result of canLearnRecipe. Code 4 has no text and is refused silently, and
        // a missing callback counts as 4.
        const char* const reasons[] = {nullptr,
                                       GAME_TEXT("STR_PRO_LEVEL_REQ"),
                                       GAME_TEXT("STR_PRO_NO_MATCH2"),
                                       GAME_TEXT("STR_PRO_NO_MATCH"),
                                       nullptr,
                                       GAME_TEXT("STR_ALERY_STUD")};
        const int why = m_Links.canLearnRecipe ? m_Links.canLearnRecipe(record.m_nItemId) : 4;
        if (why == 0)
            return wait(16, kUseCursor);
        // The range test must stay ahead of the lookup, since the array holds only the codes 0 to
        // 5.
        if (why > 0 && why < 6 && reasons[why])
            Notice(reasons[why], kRefusalMs);
        return 1;
    }
    case 2084:
        if (!item || item->usePlace == 1) {
            Notice(GAME_TEXT("STR_ITEM_NO_USE"), kRefusalMs);
            return 1;
        }
        if (item->flags & 1) {
            OpenUseConfirm(slot, kPickConfirm);
            return 0;
        }
        return 1;
    case 2086: OpenUseConfirm(slot, 4); return 0;
    case 2087:
        // The enhancement entry is checked before targeting starts, so an item missing from the
        // tables is reported with its id and never reaches the mouse.
        if (!tables || !tables->GetEnhancePoint(record.m_nItemId)) {
            ekReport(kLevelError, "缺少强化药剂信息, 物品ID:%d", record.m_nItemId);
            return 1;
        }
        EnterTargetMode(slot);
        return 0;
    case 2088: EnterTargetMode(slot); return 0;
    case 32768: return wait(20, kUseCursor);
    default: return 1;
    }
}
