/*
 * Holds stateless helpers that act only on what they are given. EquipmentToAppearance pushes the
 * worn items through the look interface and then updates the views that depend on them. The
 * shortcut functions form a chain: SendShortcutLayout has BuildShortcutLayout encode the slots as
 * text and sends the result through the game client.
 */
#include "client/mainscene/ui/SceneUIHelpers.h"

#include <cstring>
#include <string>

#include "client/data/CPlayerEquip.h"
#include "client/data/ShortcutSlots.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/mainscene/ui/IOwnPlayerLook.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "ui/core/wsWndMgr.h"

// The manager is asked about the pointer before the window itself is touched, so the order of the
// tests matters for a window that may already be destroyed.
bool IsWindowShown(wsWndMgr* manager, wsDialogBase* window) {
    return manager && window && manager->IsWindow(window) && window->IsVisible();
}

bool IsChatWindow(const wsDialogBase* window) {
    return window && (window == CUIChat::s_pChatOutput || window == CUIChat::s_pChannelSelect ||
                      window == CUIChat::s_pChannelConfig || window == CUIChat::s_pFaceSelect ||
                      window == CUIChat::s_pChatInput);
}

void EquipmentToAppearance(SceneDialogs& dialogs, CPlayerEquip* equipment, IOwnPlayerLook* look) {
    if (!equipment || !look)
        return;
    // A slot with no record, or with a state other than 1, passes -1, so an item taken off also
    // replaces the old value. The slots are written before any appearance is applied below.
    for (int slot : {0, 1, 2, 8}) {
        const SBagSlot* record = equipment->GetSlotRecord(slot);
        look->SetEquippedItem(slot, record && record->m_nState == 1 ? record->m_nItemId : -1);
    }
    const int mode = look->GetAppearanceMode();
    if (mode <= 1)
        look->ApplyAppearance(mode, nullptr);
    look->RefreshStateEffects();
    if (CUIEquipDlg* equip = dialogs.m_pEquipDlg; equip && equip->m_pModelView) {
        ekPlayerObj* model = equip->m_pModelView->GetModel();
        if (equip->m_nSceneKind == SceneDialogs::kMapScene)
            look->ApplyAppearance(look->SelectAppearanceMode(3), model);
        else if (equip->m_nSceneKind == SceneDialogs::kFightScene)
            look->ApplyAppearance(IOwnPlayerLook::kModeEquipment, model);
    }
    if (dialogs.m_pEndurance)
        dialogs.m_pEndurance->Refresh();
}

namespace {

// The first character of the decimal form of a value taken as a byte.
char FirstDigit(int64_t value) { return std::to_string(unsigned(static_cast<uint8_t>(value)))[0]; }

// For items the page is counted from 0 over the whole bag, so number must still be the full
// position here; pages beyond the fifth get '0'. For skills and magics the letter comes from
// subKind and number is not used.
char SubLetter(int source, int64_t subKind, int64_t number) {
    switch (source) {
    case SShortcutSlot::kItem: {
        static const char pages[] = {'F', 'S', 'T', 'U', 'H'};
        const int64_t page = number / ShortcutSlots::kPageSize;
        return page >= 0 && page < 5 ? pages[page] : '0';
    }
    case SShortcutSlot::kSkill:
        return subKind == 6 ? 'A' : subKind == 7 ? 'S' : subKind == 8 ? 'C' : subKind == 9 ? 'P' : '0';
    case SShortcutSlot::kMagic:
        return subKind == 10 ? 'A' : subKind == 11 ? 'S' : subKind == 12 ? 'C' : '0';
    default:
        return '0';
    }
}

}  // namespace

// Each slot takes four characters at offset 4 * i, so the 120 bytes hold 30 slots. The record is
// plain characters without a terminating zero.
void BuildShortcutLayout(ShortcutSlots& slots, unsigned char (&record)[kShortcutLayoutLength]) {
    std::memset(record, '0', sizeof record);
    for (int i = 0; i < ShortcutSlots::kSlotCount; ++i) {
        unsigned char* code = record + 4 * i;
        const SShortcutSlot* slot = slots.GetSlot(i);
        if (!slot) {
            std::memcpy(code, "E000", 4);
            continue;
        }
        // An item with value 2 and index 7 gets number kPageSize + 7, page 1 and the letter 'S';
        // the remainder is 7, which gives "IS07". A skill of kind 7 at index 12 gives "SS12", a
        // magic of kind 10 at index 3 gives "MA03".
        const int source = slot->m_nSource;
        // Items name a position of the whole bag: the page's letter, then
        // the place in the page.
        int64_t number = slot->m_nIndex;
        if (source == SShortcutSlot::kItem)
            number += int64_t(ShortcutSlots::kPageSize) * (int64_t(slot->m_nValue) - 1);
        code[0] = source == SShortcutSlot::kItem    ? 'I'
                  : source == SShortcutSlot::kSkill ? 'S'
                  : source == SShortcutSlot::kMagic ? 'M'
                                                    : 'E';
        // Has to come before the remainder is taken, which drops the page the letter is made from.
        code[1] = static_cast<unsigned char>(SubLetter(source, slot->m_nValue, number));
        if (source == SShortcutSlot::kItem)
            number %= ShortcutSlots::kPageSize;
        code[2] = static_cast<unsigned char>(FirstDigit(number / 10));
        code[3] = static_cast<unsigned char>(FirstDigit(number % 10));
    }
}

int SendShortcutLayout(CKelGameClient* client, int32_t ownPlayerWord, ShortcutSlots* slots) {
    if (!client || !ownPlayerWord || !slots)
        return 0;
    unsigned char codes[kShortcutLayoutLength];
    BuildShortcutLayout(*slots, codes);
    unsigned char record[kShortcutLayoutLength];
    PacketWriter out(record, sizeof record);
    out.Bytes(codes, sizeof codes);
    const int length = out.Finish();
    // A length of 0 from the writer means there is nothing to send, and 0 is returned without
    // calling the client.
    return length ? client->SendPacket(record, PacketType::KELGP_C_TYPE_SHORTCUTLAYOUT, length) : 0;
}
