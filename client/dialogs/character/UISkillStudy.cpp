/*
 * Runs the window in which a player learns skills or magic from a list sent by the server. Refresh
 * turns the record into a model, Build makes a tab, a list and a scroll bar per category, and
 * FillList turns model entries into rows. A row carries only its entry's id, so EntryOfRow leads
 * from a row back to the model. Control notices enter through OnCtrlNotify; Learn and Leave send
 * packets, and OnLearnResult carries the server's answer into the player's data, the model and the
 * rows.
 */
#include "client/dialogs/character/UISkillStudy.h"

#include <algorithm>
#include <string>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/SkillLists.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "include/IInput.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsRangeScrollBar.h"
#include "ui/controls/wsSelectList.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

const char kFolder[] = "UIGame\\UIStudy\\";

// Image("learn_over") gives "UIGame\UIStudy\learn_over.mgff". The string is a temporary, so its
// c_str() may be used only within the calling expression.
std::string Image(const char* stem) { return std::string(kFolder) + stem + ".mgff"; }

// A cost line, at most 255 characters.
std::string Line(const char* format, int value) {
    std::string text = ekFormat(format, value);
    // The cut length comes from ekDBCSFit and may be below 255, so that a double-byte character is
    // not split at the end.
    if (text.size() > 255)
        text.resize(ekDBCSFit(text.c_str(), text.size(), 255));
    return text;
}

// Where a line of an entry's row starts.
const int kLineAt[UISkillStudy::kLines][2] = {{51, 5}, {191, 5}, {135, 30}, {51, 30}};

}  // namespace

// Taking the list down may still hide the description dialog while a row is hovered, so that
// dialog must outlive this window.
UISkillStudy::~UISkillStudy() { FreeSkillList(); }

// Keeps plain pointers to objects it does not own and makes the three fixed buttons. Tabs and
// lists are left to Build, since they depend on the list received. Returns 0 when a button cannot
// be made.
int UISkillStudy::Create(CGameDataSet* data, CPlayerData* player, ItemDescDlg* desc, CKelGameClient* client) {
    m_pData = data;
    m_pPlayer = player;
    m_pDesc = desc;
    // A null client leaves the one already set in place.
    if (client)
        m_pClient = client;
    m_nSelected = -1;
    m_nHoverList = m_nHoverEntry = -1;
    m_pLearn = TCreateControl<wsButton>("Learn", 39, 367, 90, 18);
    m_pLeave = TCreateControl<wsButton>("Leave", 189, 367, 90, 18);
    m_pClose = TCreateControl<wsButton>("close", 274, 10, 19, 19);
    if (!m_pLearn || !m_pLeave || !m_pClose) {
        ekReport(kLevelError, "UISkillStudy::Create() failed");
        return 0;
    }
    // OnCtrlNotify tells the buttons apart by these kept ids.
    m_nLearnId = m_pLearn->m_nCtrlId;
    m_nLeaveId = m_pLeave->m_nCtrlId;
    m_nCloseId = m_pClose->m_nCtrlId;
    m_pLearn->SetImages(nullptr, Image("learn_over").c_str(), Image("learn_down").c_str(),
                        Image("learn_disable").c_str());
    m_pLeave->SetImages(nullptr, Image("leave_over").c_str(), Image("leave_down").c_str(), nullptr);
    m_pClose->SetImages(Image("close_normal").c_str(), Image("close_over").c_str(), Image("close_click").c_str(),
                        nullptr);
    // Nothing is selected yet; EnableLearn turns the button on once a learnable row is chosen.
    m_pLearn->Enable(0);
    m_TipLayout.InitDefaults();
    return 1;
}

// Returns the window to its state without a list. Refresh calls it before each new list, so it
// must also work when nothing was built or Build stopped halfway; hence the null test on each
// control.
void UISkillStudy::FreeSkillList() {
    // HideDesc looks at m_nHoverList, so it has to run before the hover fields are cleared.
    HideDesc();
    m_nHoverList = m_nHoverEntry = -1;
    // The controls of the last list go with it: kept, each teach list
    // would leave another set in the dialog.
    for (int i = 0; i < kMaxCategories; ++i) {
        if (m_pLists[i])
            RemoveCtrl(m_pLists[i]);
        if (m_pScrolls[i])
            RemoveCtrl(m_pScrolls[i]);
        m_pLists[i] = nullptr;
        m_pScrolls[i] = nullptr;
    }
    if (m_pTab)
        RemoveCtrl(m_pTab);
    m_pTab = nullptr;
    // OnCtrlNotify drops negative ids at once, so -1 matches no control.
    m_nTabId = -1;
    m_nCategories = 0;
    m_nCategory = -1;
    m_nSelected = -1;
    // Entry pointers got from EntryOfRow die with the model.
    m_pModel.reset();
}

// Closes the window without telling the server; Leave is the way out that sends a packet.
void UISkillStudy::Hide() {
    m_bShown = 0;
    HideDesc();
    ShowDialogWindow(this, 0);
}

// Replaces whatever list is shown with the one in the record, then opens the window.
void UISkillStudy::Refresh(const uint8_t* record, size_t length) {
    FreeSkillList();
    m_bShown = 1;
    PacketReader in(record, length);
    uint8_t kind = 0xFF;
    // The byte at offset 10 picks the model: 1 for skills, 0 for magic. On a short record kind
    // stays 0xFF, so no model is made and the window opens without tabs or lists.
    if (!in.Seek(10) || !in.U8(&kind))
        PacketReader::ReportShort("UISkillStudy::Refresh", PacketType::KELGP_G_TYPE_SKILLTEACHLIST, length);
    CIDParseTool* tables = m_pData ? m_pData->GetTables() : nullptr;
    ItemTooltip* tooltip = m_pData ? &m_pData->m_Tooltip : nullptr;
    if (kind == 1)
        m_pModel = std::make_unique<SkillTipItem>(tables, tooltip);
    else if (kind == 0)
        m_pModel = std::make_unique<MagicTipItem>(tables, tooltip);
    if (m_pModel) {
        m_pModel->LoadFromPacket(record, length);
        Build();
    }
    // The old selection went with the old list, so there is nothing to learn until a row is
    // picked.
    if (m_pLearn)
        m_pLearn->Enable(0);
    ShowDialogWindow(this, 1);
}

// Makes the controls for the loaded model, which must exist by now. Groups beyond kMaxCategories
// get no tab, because the list and scroll bar arrays hold no more.
void UISkillStudy::Build() {
    const int count = std::min(m_pModel->GetGroupCount(), int(kMaxCategories));
    m_pTab = TCreateControl<wsTabCtrl>("SkillStudyTab", 26, 40, 148, 35);
    // On this way out m_nCategories is still 0, so GetList answers null for any category and the
    // other methods find no rows.
    if (!m_pTab || !m_pTab->CreateTabs(count)) {
        ekReport(kLevelError, "UISkillStudy::Build() failed: no tab strip");
        return;
    }
    m_nTabId = m_pTab->m_nCtrlId;
    // Must be set before UpdateLearnable below, as GetList refuses categories at or above this
    // count.
    m_nCategories = count;
    m_pTab->SetLayout(wsTabCtrl::kLayoutRow, 0);
    m_pTab->LayoutTabs(0, 0, 37, 35);
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The category number is part of the file name: category 0 uses "0down.mgff",
        // "0active.mgff" and "0disactive.mgff" in the study folder.
        const std::string active = kFolder + n + "active.mgff";
        m_pTab->SetTabImages(i, (kFolder + n + "down.mgff").c_str(), active.c_str(), active.c_str(),
                             (kFolder + n + "disactive.mgff").c_str());
    }
    const ekRect up{0, 0, 15, 15}, down{0, 267, 15, 282}, thumb{0, 15, 15, 36}, track{0, 15, 15, 267};
    const std::string s = std::string(kFolder) + "scrollbar\\";
    const std::string top = s + "scrollbar_top.mgff", topDown = s + "scrollbar_top_down.mgff";
    const std::string bar = s + "scrollbar.mgff";
    const std::string bottom = s + "scrollbar_bottom.mgff", bottomDown = s + "scrollbar_bottom_down.mgff";
    // Four pictures for each part, in the order SetPartRects takes the parts: up button, track,
    // thumb, down button. The track has none.
    const char* const images[16] = {top.c_str(),    top.c_str(),    topDown.c_str(),    top.c_str(),
                                    nullptr,        nullptr,        nullptr,            nullptr,
                                    bar.c_str(),    bar.c_str(),    bar.c_str(),        bar.c_str(),
                                    bottom.c_str(), bottom.c_str(), bottomDown.c_str(), bottom.c_str()};
    for (int i = 0; i < count; ++i) {
        m_pLists[i] = TCreateControl<wsSelectList>("SkillImagList", 25, 75, 100, 286);
        m_pScrolls[i] = TCreateControl<wsRangeScrollBar>("Skillscroll", 272, 76, 15, 282);
        if (!m_pLists[i] || !m_pScrolls[i]) {
            ekReport(kLevelError, "UISkillStudy::Build() failed: no list");
            continue;
        }
        m_pLists[i]->Init(kRows, kRowHeight, -1);
        // The list has to be filled before its count is read for the scroll range, since FillList
        // may skip entries.
        FillList(i);
        wsRangeScrollBar* scroll = m_pScrolls[i];
        scroll->SetPartRects(kLineStep, &up, &track, &thumb, &down);
        scroll->SetImages(images);
        const int entries = m_pLists[i]->GetCount();
        scroll->SetRange(0, entries);
        scroll->SetPos(0);
        scroll->m_bShowThumb = entries > kRows;
        m_pTab->AddPageControl(i, m_pLists[i]);
        // A bar is bound to its tab only when the list needs one, so a
        // change of tab never shows it.
        if (entries > kRows)
            m_pTab->AddPageControl(i, scroll);
        // All pages start hidden; ShowWithPage after the loop brings up the controls bound to tab
        // 0.
        m_pLists[i]->Show(0);
        scroll->Show(0);
    }
    m_pTab->ShowWithPage(0);
    m_nCategory = 0;
    UpdateLearnable();
}

// Adds a row for each entry the game tables know. Entries without table data or whose row cannot
// be added are skipped, so a row number need not equal the entry's index in the group; that is why
// the row stores the id.
void UISkillStudy::FillList(int category) {
    SStudyGroup* group = m_pModel->GetGroup(category);
    CIDParseTool* tables = m_pData ? m_pData->GetTables() : nullptr;
    if (!group || !tables)
        return;
    wsSelectList* list = m_pLists[category];
    for (const auto& entry : group->m_Entries) {
        std::string icon;
        if (entry->m_bSkill) {
            const SSkillInfo* info = tables->GetSkillInfo(entry->m_nId, entry->m_nLevel);
            if (!info)
                continue;
            icon = info->icon;
        } else {
            const SMagicInfo* info = tables->GetMagicInfo(entry->m_nId, entry->m_nLevel);
            if (!info)
                continue;
            icon = info->icon;
        }
        const std::string path = ekFormat("UIGame\\Icon\\%s.mgff", icon.c_str());
        std::vector<int32_t>* data = list->AddEntry(path.c_str(), path.c_str(), path.c_str(), path.c_str(), 5, 4,
                                                    entry->m_strTooltip.c_str());
        if (!data)
            continue;
        // The model's id and the learnable flag.
        data->assign({entry->m_nId, 0});
        // The row just added is the last one, hence the count less one.
        WriteLines(category, list->GetCount() - 1, *entry);
    }
}

// Lays out a row as pairs of items, a colour and then its text: line k has its colour at 2k and
// its text at 2k + 1. UpdateLearnable relies on this order. Lines come out white, so it must run
// again after a rewrite.
void UISkillStudy::WriteLines(int category, int index, const SStudyEntry& entry) {
    IconSlotTipLayout* layout = m_pLists[category] ? m_pLists[category]->GetEntryLayout(index) : nullptr;
    if (!layout)
        return;
    std::string texts[kLines] = {entry.m_strName, Line(GAME_TEXT("FMF_LEVEL2_D"), entry.m_nRequiredLevel),
                                 Line(GAME_TEXT("FMF_MONEY_D"), entry.m_nMoney),
                                 Line(GAME_TEXT("FMF_SP_D"), entry.m_nPotential)};
    // The name does not pass through Line, so it gets the same limit of 255 here.
    if (texts[kNameLine].size() > 255)
        texts[kNameLine].resize(ekDBCSFit(texts[kNameLine].c_str(), texts[kNameLine].size(), 255));
    // The row shows these four lines; the description stays the entry's
    // text for the hover window.
    layout->lines.clear();
    const int white = ekRgb888To565(kWhite);
    for (int k = 0; k < kLines; ++k) {
        layout->lines.push_back({wsTextLayoutItem::kColor, "", white, 0, 0, k});
        layout->lines.push_back({wsTextLayoutItem::kChar, texts[k], 0, kLineAt[k][0], kLineAt[k][1], k});
    }
    layout->laidOut = 1;
}

// Level, skill points and money must each reach the entry's need; an equal amount is enough, so
// level 10 meets a required level of 10. Without player or game data nothing is learnable.
bool UISkillStudy::Learnable(const SStudyEntry& e) const {
    if (!m_pPlayer || !m_pData)
        return false;
    const SPlayerInfo& p = m_pPlayer->m_Info;
    return int(p.m_wLevel) >= e.m_nRequiredLevel && p.m_nSP >= e.m_nPotential && m_pData->m_Bag.GetMoney() >= e.m_nMoney;
}

// Recolours the rows of the current category only. The other categories are brought up to date
// when their tab is chosen.
void UISkillStudy::UpdateLearnable() {
    wsSelectList* list = GetList(m_nCategory);
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); ++i) {
        const SStudyEntry* e = EntryOfRow(m_nCategory, i);
        std::vector<int32_t>* data = list->GetEntryData(i);
        IconSlotTipLayout* layout = list->GetEntryLayout(i);
        // A row must have its full set of colour and text pairs, or the indexing below would run
        // past the end.
        if (!e || !data || data->size() < 2 || !layout || layout->lines.size() != 2 * kLines)
            continue;
        const bool learnable = Learnable(*e);
        (*data)[1] = learnable ? 1 : 0;
        uint32_t colours[kLines];
        // The whole row gets one base colour first; then each need the player falls short of is
        // marked. With enough level and money but too few points, the points line gets kShort and
        // the other three kBlocked.
        std::fill(std::begin(colours), std::end(colours), learnable ? kWhite : kBlocked);
        const int level = m_pPlayer ? int(m_pPlayer->m_Info.m_wLevel) : 0;
        if (level < e->m_nRequiredLevel)
            colours[kLevelLine] = kShort;
        if (m_pPlayer && m_pPlayer->m_Info.m_nSP < e->m_nPotential)
            colours[kPointsLine] = kShort;
        if (m_pData && m_pData->m_Bag.GetMoney() < e->m_nMoney)
            colours[kMoneyLine] = kShort;
        // Item 2k is the colour in front of line k's text, as WriteLines stored it.
        for (int k = 0; k < kLines; ++k)
            layout->lines[size_t(2 * k)].color = ekRgb888To565(colours[k]);
    }
}

// Checks the entry afresh instead of trusting the row's stored flag, so it also holds after money
// or points have changed.
void UISkillStudy::EnableLearn() {
    if (!m_pLearn)
        return;
    // The upper 16 bits are the category and the lower 16 the row: 131075 is category 2, row 3.
    const SStudyEntry* e = m_nSelected < 0 ? nullptr : EntryOfRow(m_nSelected >> 16, m_nSelected & 0xFFFF);
    m_pLearn->Enable(e && Learnable(*e) ? 1 : 0);
}

// The category -1, which stands for no list, falls outside the range and gives null, so callers
// need only test the pointer.
wsSelectList* UISkillStudy::GetList(int category) const {
    return category >= 0 && category < m_nCategories ? m_pLists[category] : nullptr;
}

wsRangeScrollBar* UISkillStudy::GetScrollBar(int category) const {
    return category >= 0 && category < m_nCategories ? m_pScrolls[category] : nullptr;
}

// Goes from the row to its stored id and from the id to the entry in the group. The model owns the
// entry, so the pointer must not be kept beyond a change of list.
SStudyEntry* UISkillStudy::EntryOfRow(int category, int index) const {
    wsSelectList* list = GetList(category);
    const std::vector<int32_t>* data = list ? list->GetEntryData(index) : nullptr;
    SStudyGroup* group = m_pModel ? m_pModel->GetGroup(category) : nullptr;
    if (!data || data->empty() || !group)
        return nullptr;
    return PtrVectorAt(*group, IndexOfEntryById(*group, (*data)[0]));
}

int UISkillStudy::CategoryOfList(int ctrlId) const {
    for (int i = 0; i < m_nCategories; ++i)
        if (m_pLists[i] && m_pLists[i]->m_nCtrlId == ctrlId)
            return i;
    return -1;
}

int UISkillStudy::CategoryOfScroll(int ctrlId) const {
    for (int i = 0; i < m_nCategories; ++i)
        if (m_pScrolls[i] && m_pScrolls[i]->m_nCtrlId == ctrlId)
            return i;
    return -1;
}

// Lists and scroll bars are matched first and take codes of their own; after them come the tab
// strip and then the buttons, for which only a click counts.
void UISkillStudy::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (ctrlId < 0)
        return;
    if (const int list = CategoryOfList(ctrlId); list >= 0)
        return OnList(list, code);
    if (const int scroll = CategoryOfScroll(ctrlId); scroll >= 0)
        return OnScroll(scroll, code);
    if (ctrlId == m_nTabId) {
        if (code != wsTabCtrl::kNotifySelect || !m_pTab)
            return;
        // The selection names a category as well as a row, so it cannot survive a change of tab.
        m_nSelected = -1;
        for (int i = 0; i < m_nCategories; ++i)
            if (m_pLists[i])
                m_pLists[i]->SetSel(-1);
        // Set before the two calls below, because UpdateLearnable works on m_nCategory.
        m_nCategory = m_pTab->GetCurSel();
        UpdateLearnable();
        EnableLearn();
        return;
    }
    if (code != wsButton::kNotifyClick)
        return;
    if (ctrlId == m_nLeaveId || ctrlId == m_nCloseId)
        Leave(ctrlId);
    else if (ctrlId == m_nLearnId)
        Learn();
}

void UISkillStudy::OnList(int category, int code) {
    wsSelectList* list = m_pLists[category];
    if (code == wsSelectList::kNotifySelect) {
        const int sel = list->GetSel();
        // Packs category and row into one number: category 1, row 4 gives 65540. EnableLearn,
        // Learn and OnLearnResult take it apart again.
        m_nSelected = sel < 0 ? -1 : category * 65536 + sel;
        EnableLearn();
    } else if (code == wsSelectList::kNotifyHover) {
        // While the cursor is in a pick mode, hovering opens no description.
        if (m_pPick && m_pPick->m_nMode != CursorPickState::kModeNone)
            return;
        Hover(category);
    } else if (code == wsSelectList::kNotifyLeave) {
        m_nHoverList = m_nHoverEntry = -1;
        HideDesc();
    }
}

void UISkillStudy::Hover(int category) {
    wsSelectList* list = m_pLists[category];
    const SelectListHover& hover = list->GetHover();
    // Repeated notices for the same row stop here, so the description is not rebuilt each time.
    // The list's id is compared too, since row numbers repeat between categories.
    if (m_nHoverList == list->m_nCtrlId && m_nHoverEntry == hover.entry)
        return;
    const SelectListEntry* entry = list->GetEntry(hover.entry);
    if (hover.entry < 0 || !entry) {
        m_nHoverList = m_nHoverEntry = -1;
        HideDesc();
        return;
    }
    m_nHoverList = list->m_nCtrlId;
    m_nHoverEntry = hover.entry;
    if (!m_pDesc)
        return;
    // The layout is reused for each row, so the previous text is cleared and the defaults set
    // again before the new text goes in.
    m_TipLayout.Reset();
    m_TipLayout.InitDefaults();
    m_TipLayout.SetText(entry->text);
    m_pDesc->SetLayout(m_TipLayout, hover.tipX, hover.tipY);
    ShowDialogWindow(m_pDesc, 1);
}

// Acts only while a row of this window is hovered, so it does not close a description that
// something else has opened.
void UISkillStudy::HideDesc() {
    if (m_pDesc && m_nHoverList >= 0)
        ShowDialogWindow(m_pDesc, 0);
}

// The category must have a list; OnEvent checks this before calling.
void UISkillStudy::ScrollBy(int category, int delta) {
    wsSelectList* list = m_pLists[category];
    list->SetTopIndex(list->GetTopIndex() + delta);
    // The bar takes the position the list reports back, not the one asked for, so the two agree
    // even if the list limits the index.
    if (m_pScrolls[category])
        m_pScrolls[category]->SetPos(list->GetTopIndex());
}

void UISkillStudy::OnScroll(int category, int code) {
    wsSelectList* list = m_pLists[category];
    wsRangeScrollBar* scroll = m_pScrolls[category];
    if (!list || !scroll)
        return;
    switch (code) {
    case wsRangeScrollBar::kNotifyTop: list->SetTopIndex(0); break;
    case wsRangeScrollBar::kNotifyLineUp: list->SetTopIndex(list->GetTopIndex() - 1); break;
    case wsRangeScrollBar::kNotifyLineDown: list->SetTopIndex(list->GetTopIndex() + 1); break;
    case wsRangeScrollBar::kNotifyPageUp: list->SetTopIndex(list->GetTopIndex() - kRows); break;
    case wsRangeScrollBar::kNotifyPageDown:
    case wsRangeScrollBar::kNotifyBottom: list->SetTopIndex(list->GetTopIndex() + kRows); break;
    case wsRangeScrollBar::kNotifyDragUp:
    // While dragging, the bar leads and the list follows; in the other cases the list moves first.
    case wsRangeScrollBar::kNotifyDragDown: list->SetTopIndex(scroll->GetPos()); break;
    // An unknown code moves nothing and leaves the bar alone.
    default: return;
    }
    scroll->SetPos(list->GetTopIndex());
}

// Closes the window at once, with or without a client, and then sends the id of the button used as
// the whole four-byte record.
void UISkillStudy::Leave(int ctrlId) {
    m_bShown = 0;
    HideDesc();
    ShowDialogWindow(this, 0);
    if (!m_pClient)
        return;
    unsigned char record[4];
    PacketWriter out(record, sizeof record);
    out.I32(ctrlId);
    m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_STUDYCLOSE, int(out.Finish()));
}

// Only sends the request. Levels, money and rows stay as they are until OnLearnResult gets the
// server's answer.
void UISkillStudy::Learn() {
    const SStudyEntry* e = m_nSelected < 0 ? nullptr : EntryOfRow(m_nSelected >> 16, m_nSelected & 0xFFFF);
    if (!e || !m_pClient || !m_pModel)
        return;
    unsigned char record[14];
    PacketWriter out(record, sizeof record);
    // The fields add up to 4 + 4 + 4 + 1 + 1 = 14 bytes, exactly the array's size; another field
    // needs a larger array.
    out.U32(0);
    out.I32(m_pModel->GetListId());
    out.I32(e->m_nId);
    out.U8(uint8_t(e->m_nLevel));
    out.U8(uint8_t(e->m_bSkill));
    m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_STUDYLEARN, int(out.Finish()));
}

// Applies a learned level: first the player's level and costs, then the entry and its row, and
// last the colours and the Learn button.
void UISkillStudy::OnLearnResult(const uint8_t* record, size_t length) {
    PacketReader in(record, length);
    int32_t id = 0, money = 0, points = 0;
    uint16_t required = 0;
    uint8_t kind = 0, level = 0, finished = 0;
    // The whole record is read before anything is changed, so a short one leaves player and list
    // untouched.
    if (!in.Seek(4) || !in.I32(&id) || !in.I32(&money) || !in.I32(&points) || !in.U16(&required) ||
        !in.U8(&kind) || !in.U8(&level) || !in.U8(&finished))
        return PacketReader::ReportShort("UISkillStudy::OnLearnResult", PacketType::KELGP_G_TYPE_SKILLLEARNED,
                                         length);
    if (!m_pPlayer || !m_pModel)
        return;
    SStudyEntry* entry = m_pModel->FindEntry(id);
    if (!entry)
        return;
    // The level tables are keyed by the low 16 bits of the id, while the model is searched with
    // the full id.
    const uint16_t key = uint16_t(id & 0xFFFF);
    if (kind == 1)
        m_pPlayer->GetSkillLevels()[key] = level;
    else if (kind == 0)
        m_pPlayer->GetMagicLevels()[key] = level;
    // Lowered here before the server's own updates come; never below 0.
    if (m_pData) {
        // The price is the entry's own, so this must come before the entry takes its next costs. A
        // negative price counts as 0, and 64 bits keep the subtraction from overflowing: 500 less
        // 800 gives -300, stored as 0.
        const int64_t left = int64_t(m_pData->m_Bag.GetMoney()) - std::max<int64_t>(entry->m_nMoney, 0);
        m_pData->m_Bag.SetMoney(int32_t(std::max<int64_t>(left, 0)));
        m_pData->m_Bag.NotifyMoneyChanged();
    }
    SPlayerInfo& p = m_pPlayer->m_Info;
    p.m_nSP = int32_t(std::max<int64_t>(int64_t(p.m_nSP) - std::max<int64_t>(entry->m_nPotential, 0), 0));

    const int category = entry->m_nGroup;
    wsSelectList* list = GetList(category);
    SStudyGroup* group = m_pModel->GetGroup(category);
    int row = -1;
    // The row is found while the entry is still in the model, because EntryOfRow needs both. It
    // stays -1 if the entry was never given a row.
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (EntryOfRow(category, i) == entry)
            row = i;
    // With 0 there is a further level to learn: the same entry moves up one level and takes its
    // next costs from the record.
    if (finished == 0) {
        entry->m_nLevel += 1;
        entry->m_nMoney = money;
        entry->m_nPotential = points;
        entry->m_nRequiredLevel = required;
        SkillTipItem::BuildLevelText(entry, m_pData ? &m_pData->m_Tooltip : nullptr);
        if (row >= 0) {
            list->SetEntryText(row, entry->m_strTooltip.c_str());
            WriteLines(category, row, *entry);
        }
    } else if (finished == 1) {
        // With 1 the entry is done and leaves both the list and the model; the entry pointer must
        // not be used after that.
        if (row >= 0)
            list->RemoveEntry(row);
        if (group)
            RemoveEntryById(*group, id);
        // The selection keeps its row number and falls on whichever entry now stands there. If row
        // 2 of three was selected, only two rows are left, so the selection is dropped.
        if (list && m_nSelected >= 0 && (m_nSelected >> 16) == category) {
            const int sel = m_nSelected & 0xFFFF;
            if (sel < list->GetCount())
                list->SetSel(sel);
            else
                m_nSelected = -1;
        }
        if (m_pScrolls[category] && list) {
            m_pScrolls[category]->SetRange(0, list->GetCount());
            m_pScrolls[category]->SetPos(list->GetTopIndex());
        }
    }
    // Money and points have fallen, so other rows of the current category may no longer be
    // affordable; a rewritten row also needs its colours back.
    UpdateLearnable();
    EnableLearn();
}

int UISkillStudy::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    // Escape takes the same path as a click on the close button, so the server is told as well.
    if (code == wsKeyDown(kScanEscape)) {
        OnCtrlNotify(wsButton::kNotifyClick, m_nCloseId, m_pClose);
        return 1;
    }
    // The wheel moves the current list one row per notice, and only while the window is shown and
    // has a list; otherwise the event is left unhandled.
    if (m_bShown && GetList(m_nCategory) && (code == kInputWheelUp || code == kInputWheelDown)) {
        ScrollBy(m_nCategory, code == kInputWheelUp ? -1 : 1);
        return 1;
    }
    return 0;
}

// Goes through the close button's click, so Leave sends its packet here too.
int UISkillStudy::CloseByKey() {
    OnCtrlNotify(wsButton::kNotifyClick, m_nCloseId, m_pClose);
    return 1;
}
