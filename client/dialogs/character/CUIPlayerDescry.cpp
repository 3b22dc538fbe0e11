/*
 * Shows another player's worn equipment, level, profession, family, remark and figure. The data
 * arrives in two steps that must keep their order: FillEquipment parses the record into m_Info and
 * m_Equipment, then FillFromPacket moves these into the controls and looks up the name and the
 * model. A remark the messenger lacks is requested and comes back through ShowRemark, matched by
 * name. Hovering over a cell opens the shared description window, with m_nShownCell remembering
 * which cell it belongs to.
 */
#include "client/dialogs/character/CUIPlayerDescry.h"

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/ItemTooltip.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/GameString.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

// Maps a worn position, as sent in the record, to a cell of the grid five cells wide: position 1
// goes to cell 5, the start of the second row, and position 7 to cell 9, its end. Cells 1, 2, 3, 6
// and 7 are never filled.
const int CUIPlayerDescry::kCellOfPosition[kSlots] = {0, 5, 10, 11, 12, 13, 14, 9, 4, 8};

// An empty name also means that no player is shown, which makes ShowRemark ignore answers until
// FillFromPacket sets a new one.
void PlayerDescryInfo::Clear() {
    for (int32_t& v : m_nValues)
        v = 0;
    m_btEntries = 0;
    m_strName.clear();
    m_strFamily.clear();
}

CUIPlayerDescry::CUIPlayerDescry() {
    m_Info.Clear();
    // -1 marks a cell without an item, since the cells are checked by item id in ShowCellDesc.
    for (int32_t& c : m_nCellItem)
        c = -1;
}

CUIPlayerDescry::~CUIPlayerDescry() { ResetControls(); }

// The tooltip builder is kept and used again for each record, so it must stay valid as long as
// FillEquipment may run. Returns 0 if a control, the equipment grid or the audio interface is
// missing.
int CUIPlayerDescry::BuildPlayerDescryDlg(ItemTooltip* tooltip) {
    if (!tooltip) {
        ekReport(50, "CUIPlayerDescry init failed!");
        return 0;
    }
    m_pTooltip = tooltip;
    const char kFolder[] = "UIGame\\UIPlayerDescry\\";
    // Each row ends with the address of the member that BuildControls fills, so a member can be
    // tested only after that call.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("cancel", {214, 10, 19, 19}, kCloseId, nullptr, 0, &m_pCancel),
        ControlRowOf<wsLabel>("playernametext", {78, 14, 95, 11}, -1, nullptr, 0, &m_pNameTop),
        ControlRowOf<wsIconSlotList>("Equip", {27, 79, 200, 120}, kEquipId, nullptr, 0, &m_pEquip),
        ControlRowOf<PlayerModelView>("PlayerPortrait", {72, 35, 109, 117}, kPortraitId, nullptr, 0, &m_pPortrait),
        ControlRowOf<wsLabel>("playername", {78, 215, 95, 11}, -1, nullptr, 0, &m_pName),
        ControlRowOf<wsLabel>("PlayerLev", {67, 230, 80, 11}, -1, nullptr, 0, &m_pLevel),
        ControlRowOf<wsLabel>("PlayerPro", {150, 230, 35, 11}, -1, nullptr, 0, &m_pProfession),
        ControlRowOf<wsLabel>("PlayerConsortia", {67, 247, 131, 11}, -1, nullptr, 0, &m_pFamily),
        ControlRowOf<wsChatOutput>("PlayerExplain", {32, 280, 191, 109}, -1, nullptr, 0, &m_pExplain),
        ControlRowOf<wsButton>("AddFriend", {27, 401, 64, 19}, kAddFriendId, "addfriend", kLayoutNoPressOffset,
                               &m_pAddFriend),
        ControlRowOf<wsButton>("SendMessage", {163, 401, 64, 19}, kSendMessageId, "sendmessage", kLayoutNoPressOffset,
                               &m_pSendMessage),
    };
    BuildControls(this, rows, kFolder);
    bool whole = true;
    // Reports a failure and goes on, so one run logs every missing control. It hands its argument
    // back so that dependent steps can be chained: the grid is created only if the control exists,
    // and the items are added only if the grid was made.
    auto check = [&whole](bool made, const char* member) {
        if (!made) {
            ekReport(50, "CUIPlayerDescry created %s is failed!", member);
            whole = false;
        }
        return made;
    };
    check(m_pCancel, "m_pCancelBtn");
    check(m_pNameTop, "m_pPlayerNameText");
    if (check(m_pEquip, "m_pTSCEquip") && check(m_pEquip->CreateGrid(kCells, 5, 3), "m_pTSCEquip->Init"))
        check(m_pEquip->AddItems(kCells), "m_pTSCEquip->InitDataPool");
    check(m_pPortrait, "m_pTPortrait");
    check(m_pName, "m_pPlayerName");
    check(m_pLevel, "m_pPlayerLev");
    check(m_pProfession, "m_pPlayerPro");
    check(m_pFamily, "m_pPlayerConsortia");
    check(m_pExplain, "m_pPlayerExplain");
    check(m_pAddFriend, "m_pAddFriend");
    check(m_pSendMessage, "m_pSendMessage");
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!whole || !m_pSound) {
        ekReport(50, "CUIPlayerDescry BuildPlayerDescryDlg() failid!");
        return 0;
    }
    m_pCancel->SetImages("UIGame\\UIPlayerDescry\\Cancel-normal.mgff", "UIGame\\UIPlayerDescry\\Cancel-over.mgff",
                         "UIGame\\UIPlayerDescry\\Cancel-down.mgff", nullptr);
    m_pCancel->SetPressOffset(0);
    m_pEquip->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff", nullptr, nullptr, nullptr);
    m_pPortrait->m_nOriginX = 50;
    m_pPortrait->m_nOriginY = 95;
    m_pPortrait->AddPart({69, 77, 109, 117});
    m_pPortrait->GetModel()->RestoreModel();
    return 1;
}

// The record has a header of 20 bytes, then per entry 12 bytes plus 16 for each property, so an
// entry with two properties takes 44. False is returned only for a short header; a cut-off entry
// ends the loop, but the entries before it stay and the result is true. The old content is cleared
// first, so a failed read leaves nothing of the previous player.
bool CUIPlayerDescry::FillEquipment(const uint8_t* record, size_t length) {
    m_Info.Clear();
    for (DescryEquipment& e : m_Equipment)
        e = DescryEquipment{};
    for (int c = 0; c < kCells; ++c) {
        m_nCellItem[c] = -1;
        m_btCellCount[c] = 0;
        m_strCellTip[c].clear();
    }
    if (m_pEquip)
        m_pEquip->ClearItems();
    PacketReader in(record, length);
    uint32_t id = 0, kept1 = 0, kept2 = 0;
    uint16_t level = 0;
    uint8_t profession = 0, entries = 0;
    if (!(in.Skip(4) && in.U32(&id) && in.U32(&kept1) && in.U32(&kept2) && in.U16(&level) && in.U8(&profession) &&
          in.U8(&entries))) {
        ekReport(50, "CUIPlayerDescry::FillEquipment: record of %u bytes too short", unsigned(length));
        return false;
    }
    m_Info.m_nValues[PlayerDescryInfo::kId] = int32_t(id);
    m_Info.m_nValues[PlayerDescryInfo::kKept1] = int32_t(kept1);
    m_Info.m_nValues[PlayerDescryInfo::kKept2] = int32_t(kept2);
    // Levels above kLevelCap are shown as the cap.
    m_Info.m_nValues[PlayerDescryInfo::kLevel] = level > kLevelCap ? int(kLevelCap) : int(level);
    m_Info.m_nValues[PlayerDescryInfo::kProfession] = profession;
    m_Info.m_btEntries = entries;
    CIDParseTool* tables = m_pTooltip ? m_pTooltip->GetTables() : nullptr;
    for (int i = 0; i < entries; ++i) {
        int32_t itemId = 0;
        uint32_t value = 0;
        uint8_t position = 0, count = 0, props = 0;
        if (!(in.I32(&itemId) && in.U32(&value) && in.U8(&position) && in.U8(&count) && in.U8(&props) && in.Skip(1))) {
            ekReport(50, "CUIPlayerDescry::FillEquipment: entry %d past the record's end", i);
            break;
        }
        SItemPropList list;
        bool whole = true;
        // The properties must be read even for an entry that is dropped later, because the next
        // entry starts right behind them. That is why the item lookup comes after this loop.
        for (int p = 0; p < props && whole; ++p) {
            uint32_t a = 0, b = 0, c = 0;
            uint8_t d = 0, e = 0, f = 0;
            whole = in.U32(&a) && in.U32(&b) && in.U32(&c) && in.U8(&d) && in.U8(&e) && in.U8(&f) && in.Skip(1);
            list.push_back({int32_t(a), int32_t(b), int32_t(c), d, e, f});
        }
        if (!whole) {
            ekReport(50, "CUIPlayerDescry::FillEquipment: properties of entry %d past the record's end", i);
            break;
        }
        // An unknown item skips its own entry and leaves the others alone. Having an item also
        // proves that m_pTooltip is set, so it is used below without a test.
        const SItemInfo* item = tables ? tables->GetItemInfo(itemId) : nullptr;
        // A position past the ten worn slots has no record to fill.
        if (!item || position >= kSlots)
            continue;
        // If two entries name the same position, the later one replaces the earlier.
        DescryEquipment& e = m_Equipment[position];
        e.filled = true;
        e.itemId = itemId;
        e.kind = item->kind;
        e.durability = item->durability;
        e.price = item->price;
        e.icon = item->icon;
        e.name = item->name;
        e.count = count;
        e.value = value;
        e.props = list;
        // One builder serves all entries, so it is reset each time and its text is stored with the
        // entry before the next one overwrites it.
        m_pTooltip->Reset();
        m_pTooltip->Build(itemId, int32_t(value), e.props);
        e.tooltip = m_pTooltip->GetText();
    }
    // The remark: the messenger's, or asked of its server (answered later
    // through ShowRemark).
    m_strText.clear();
    if (m_pExplain)
        m_pExplain->Clear();
    std::string name;
    int familyId = -1;
    // A player the lookup doesn't know gets no remark, and no query is sent.
    if (m_Links.findPlayer && m_Links.findPlayer(id, &name, &familyId)) {
        if (IQQSystem* messenger = GetMessengerInterface()) {
            if (const char* remark = messenger->GetRemark(name.c_str())) {
                m_strText = remark;
                if (m_pExplain)
                    m_pExplain->AppendText(remark);
            } else {
                messenger->SendUserQuery(name.c_str());
            }
        }
    }
    return true;
}

// Answers may arrive after another player has been opened, so only one for the name on display is
// taken. The name is set in FillFromPacket, and answers before that are dropped. A null remark
// empties the text.
void CUIPlayerDescry::ShowRemark(const char* name, const char* remark) {
    if (!name || m_Info.m_strName.empty() || m_Info.m_strName != name)
        return;
    m_strText = remark ? remark : "";
    if (m_pExplain) {
        m_pExplain->Clear();
        m_pExplain->AppendItalicLine(m_strText.c_str());
    }
}

void CUIPlayerDescry::FillFromPacket(const uint8_t*, size_t) {
    // Cleared up front because the method may return early below, which would otherwise leave the
    // last player's name and family standing.
    for (wsLabel* l : {m_pProfession, m_pNameTop, m_pName, m_pLevel, m_pFamily})
        if (l) {
            l->Clear();
            l->SetName("");
        }
    const char* profession = GetProfessionName(m_Info.m_nValues[PlayerDescryInfo::kProfession]);
    if (m_pProfession)
        m_pProfession->SetName(profession ? profession : "");
    if (m_pLevel)
        m_pLevel->SetName(
            ekFormat(GAME_TEXT("FMF_LEVEL_D"), m_Info.m_nValues[PlayerDescryInfo::kLevel]).substr(0, 16).c_str());
    for (int p = 0; p < kSlots; ++p) {
        const DescryEquipment& e = m_Equipment[p];
        // A filled position with a count of 0 is treated as empty. Otherwise the id, count and tip
        // are also kept per cell, because the hover code asks by cell and not by position.
        if (!e.filled || e.count == 0)
            continue;
        const int cell = kCellOfPosition[p];
        m_nCellItem[cell] = e.itemId;
        m_btCellCount[cell] = e.count;
        m_strCellTip[cell] = e.tooltip;
        if (m_pEquip) {
            const char* icon = e.icon.c_str();
            m_pEquip->SetItem(cell, icon, icon, icon, nullptr, e.count, e.tooltip.c_str());
        }
    }
    // The model of a player inspected before must not stand for this one.
    if (m_pPortrait)
        m_pPortrait->GetModel()->Release();
    const uint32_t id = uint32_t(m_Info.m_nValues[PlayerDescryInfo::kId]);
    std::string name;
    int familyId = -1;
    // Level, profession and equipment are already shown here, so a player who can't be looked up
    // still has those. Returning here or at the model check leaves m_strName empty.
    if (!m_Links.findPlayer || !m_Links.findPlayer(id, &name, &familyId))
        return;
    const int kind = m_Links.costarModel ? m_Links.costarModel(id) : -1;
    if (kind < 0)
        return;
    m_Info.m_strName = name;
    // Halves the space left beside the name, counting 5 units per byte out of 80: a name of 6
    // bytes gives (80 - 30) / 2 = 25, one of 16 bytes gives 0.
    const int offset = int(unsigned(80 - 5 * name.size()) / 2);
    for (wsLabel* l : {m_pNameTop, m_pName})
        if (l) {
            l->SetName(name.c_str());
            l->SetTextOffset(0, offset);
        }
    // Without a family id or a name for it, the family line shows the fallback text.
    const char* family = familyId >= 0 && m_Links.familyName ? m_Links.familyName(familyId) : nullptr;
    m_Info.m_strFamily =
        family ? ekFormat(GAME_TEXT("FMT_FAMILY_NAME_S"), family) : std::string(GAME_TEXT("STR_FAMILY_UNKONW"));
    if (m_pFamily)
        m_pFamily->SetName(m_Info.m_strFamily.c_str());
    // Any kind other than 0 or 1 leaves the portrait without a model, as the old one was released
    // above.
    if ((kind == 0 || kind == 1) && m_pPortrait && m_Links.dressModel)
        m_Links.dressModel(id, kind, m_pPortrait);
}

// Leaves m_nShownCell alone; callers reset it, or the same cell would not open its description
// again.
void CUIPlayerDescry::HideDesc() {
    if (m_Links.desc && m_pManager)
        m_pManager->ShowWindow(m_Links.desc, 0);
}

void CUIPlayerDescry::PlaySound(const char* path) {
    if (m_pSound)
        m_pSound->PlaySound(path, 0);
}

// The base class has the first chance at the key. Escape takes the same path as the close button,
// so it too is refused while something is held, yet it still counts as handled.
int CUIPlayerDescry::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code != wsKeyDown(kScanEscape))
        return 0;
    OnCtrlNotify(1, kCloseId, GetControl(kCloseId));
    return 1;
}

// Repeated hover notifications for the same cell end at the first test, which keeps the window
// from being reopened. The old description is hidden before the new cell is checked, so moving to
// an empty cell removes it.
void CUIPlayerDescry::ShowCellDesc(int cell) {
    if (cell < 0 || cell >= kCells || cell == m_nShownCell)
        return;
    HideDesc();
    m_nShownCell = cell;
    const IconSlotItem* item = m_pEquip->GetItem(cell);
    if (m_nCellItem[cell] == -1 || !item || item->kind != 1) {
        // Back to -1, so that the cell is looked at afresh on the next hover and can open once it
        // holds an item.
        m_nShownCell = -1;
        return;
    }
    ++m_nDescOpened;
    IconSlotTipLayout* tip = m_pEquip->GetItemTipLayout(cell);
    const IconSlotHover* at = m_pEquip->GetHoverInfo();
    if (m_Links.desc && m_pManager && tip &&
        m_Links.desc->SetContent(&tip->lines, &tip->extent, &tip->metrics, &tip->wrap, at->tipX, at->tipY))
        m_pManager->ShowWindow(m_Links.desc, 1);
}

void CUIPlayerDescry::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    IQQSystem* messenger = GetMessengerInterface();
    switch (ctrlId) {
    case kCloseId:
        // The dialog can't be closed while something is held.
        if (!HoldsNothing())
            return;
        PlaySound("sound\\8050101.wav");
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        HideDesc();
        m_nShownCell = -1;
        return;
    case kAddFriendId:
    case kSendMessageId:
        // The hold only decides about the sound; the messenger request goes out either way.
        if (HoldsNothing())
            PlaySound("sound\\8050126.wav");
        if (!messenger)
            return;
        if (ctrlId == kAddFriendId)
            messenger->AddFriend(m_Info.m_strName.c_str());
        else
            messenger->OpenChatWith(m_Info.m_strName.c_str());
        return;
    case kEquipId:
        if (code == kNotifyLeft) {
            HideDesc();
            m_nShownCell = -1;
            return;
        }
        if (code == kNotifyCellHover && HoldsNothing() && m_pEquip)
            ShowCellDesc(*m_pEquip->GetCurrentCell());
        return;
    default:
        return;
    }
}

// Forgets the control pointers without deleting the controls, and gives up the reference to the
// audio interface. The dialog has to be built again before its controls can be filled.
void CUIPlayerDescry::ResetControls() {
    m_pNameTop = m_pName = m_pLevel = m_pProfession = m_pFamily = nullptr;
    m_pEquip = nullptr;
    m_pPortrait = nullptr;
    m_pExplain = nullptr;
    m_pCancel = m_pAddFriend = m_pSendMessage = nullptr;
    m_nShownCell = -1;
    m_Info.Clear();
    m_strText.clear();
    m_pSound.reset();
}
