#include "client/dialogs/character/CUIPlayerDescry.h"

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/ItemTooltip.h"
#include "client/data/PlayerTexts.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/GameString.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

const int CUIPlayerDescry::kCellOfPosition[kSlots] = {0, 5, 10, 11, 12, 13, 14, 9, 4, 8};

void PlayerDescryInfo::Clear() {
    for (int32_t& v : m_nValues)
        v = 0;
    m_btEntries = 0;
    m_strName.clear();
    m_strFamily.clear();
}

CUIPlayerDescry::CUIPlayerDescry() {
    m_Info.Clear();
    for (int32_t& c : m_nCellItem)
        c = -1;
}

CUIPlayerDescry::~CUIPlayerDescry() { ResetControls(); }

int CUIPlayerDescry::BuildPlayerDescryDlg(ItemTooltip* tooltip) {
    if (!tooltip) {
        ekReport(50, "CUIPlayerDescry init failed!");
        return 0;
    }
    m_pTooltip = tooltip;
    m_pNameTop = TCreateControl<wsLabel>("playernametext", 78, 14, 95, 11);
    m_pName = TCreateControl<wsLabel>("playername", 78, 215, 95, 11);
    m_pLevel = TCreateControl<wsLabel>("PlayerLev", 67, 230, 80, 11);
    m_pProfession = TCreateControl<wsLabel>("PlayerPro", 150, 230, 35, 11);
    m_pFamily = TCreateControl<wsLabel>("PlayerConsortia", 67, 247, 131, 11);
    m_pEquip = TCreateControl<wsIconSlotList>("Equip", 27, 79, 200, 120, kEquipId);
    wsButton* close = TCreateControl<wsButton>("cancel", 214, 10, 19, 19, kCloseId);
    wsButton* add = TCreateControl<wsButton>("AddFriend", 27, 401, 64, 19, kAddFriendId);
    wsButton* send = TCreateControl<wsButton>("SendMessage", 163, 401, 64, 19, kSendMessageId);
    if (!m_pNameTop || !m_pName || !m_pLevel || !m_pProfession || !m_pFamily || !m_pEquip || !close || !add || !send ||
        !m_pEquip->CreateGrid(kCells, 5, 3)) {
        ekReport(50, "CUIPlayerDescry BuildPlayerDescryDlg() failid!");
        return 0;
    }
    return 1;
}

bool CUIPlayerDescry::FillEquipment(const uint8_t* record, size_t length) {
    m_Info.Clear();
    for (DescryEquipment& e : m_Equipment)
        e = DescryEquipment{};
    for (int c = 0; c < kCells; ++c) {
        m_nCellItem[c] = -1;
        m_btCellCount[c] = 0;
        m_strCellTip[c].clear();
    }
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
        const SItemInfo* item = tables ? tables->GetItemInfo(itemId) : nullptr;
        // A position past the ten worn slots has no record to fill.
        if (!item || position >= kSlots)
            continue;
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
        m_pTooltip->Reset();
        m_pTooltip->Build(itemId, int32_t(value), e.props);
        e.tooltip = m_pTooltip->GetText();
    }
    return true;
}

void CUIPlayerDescry::FillFromPacket(const uint8_t*, size_t) {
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
        if (!e.filled || e.count == 0)
            continue;
        const int cell = kCellOfPosition[p];
        m_nCellItem[cell] = e.itemId;
        m_btCellCount[cell] = e.count;
        m_strCellTip[cell] = e.tooltip;
    }
    std::string name, family;
    if (!m_Links.findPlayer || !m_Links.findPlayer(uint32_t(m_Info.m_nValues[PlayerDescryInfo::kId]), &name, &family))
        return;
    m_Info.m_strName = name;
    m_Info.m_strFamily = family;
    const int offset = int(unsigned(80 - 5 * name.size()) / 2);
    for (wsLabel* l : {m_pNameTop, m_pName})
        if (l) {
            l->SetName(name.c_str());
            l->SetTextOffset(0, offset);
        }
    if (m_pFamily)
        m_pFamily->SetName(family.c_str());
    // The remark: the messenger's, or asked of its server (answered later).
    m_strText.clear();
    if (IQQSystem* messenger = GetMessengerInterface()) {
        const char* remark = messenger->GetRemark(name.c_str());
        if (remark)
            m_strText = remark;
        else
            messenger->SendUserQuery(name.c_str());
    }
}

void CUIPlayerDescry::HideDesc() {
    if (m_Links.desc && m_pManager)
        m_pManager->ShowWindow(m_Links.desc, 0);
}

int CUIPlayerDescry::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code != wsKeyDown(kScanEscape))
        return 0;
    OnCtrlNotify(1, kCloseId, GetControl(kCloseId));
    return 1;
}

void CUIPlayerDescry::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    IQQSystem* messenger = GetMessengerInterface();
    switch (ctrlId) {
    case kCloseId:
        if (!HoldsNothing())
            return;
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        HideDesc();
        m_nShownCell = -1;
        return;
    case kAddFriendId:
        if (messenger)
            messenger->AddFriend(m_Info.m_strName.c_str());
        return;
    case kSendMessageId:
        if (messenger)
            messenger->OpenChatWith(m_Info.m_strName.c_str());
        return;
    case kEquipId:
        if (code == kNotifyLeft) {
            HideDesc();
            m_nShownCell = -1;
            return;
        }
        if (code != kNotifyCellHover || !HoldsNothing() || !m_pEquip)
            return;
        {
            const int cell = *m_pEquip->GetCurrentCell();
            if (cell < 0 || cell >= kCells || cell == m_nShownCell)
                return;
            HideDesc();
            m_nShownCell = cell;
            if (m_nCellItem[cell] == -1) {
                m_nShownCell = -1;
                return;
            }
            ++m_nDescOpened;
            if (m_Links.desc && m_pManager)
                m_pManager->ShowWindow(m_Links.desc, 1);
        }
        return;
    default:
        return;
    }
}

void CUIPlayerDescry::ResetControls() {
    m_pNameTop = m_pName = m_pLevel = m_pProfession = m_pFamily = nullptr;
    m_pEquip = nullptr;
    m_nShownCell = -1;
}
