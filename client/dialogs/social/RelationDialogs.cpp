/*
 * Builds a tabbed window of relation lists and the small accept or reject boxes that go with it,
 * and fills both from a relation model. Bind registers the panel with the model as listener and as
 * dialog, after which the model calls back to rebuild lists, open boxes or ask which row is
 * selected. Events go the other way: the panel and each box pass control codes to the model
 * together with a source tag. Model pointers are shared by the panel and its boxes, so Bind and
 * Unbind change them together. OnCreate must have succeeded before the lists can show anything;
 * the refresh methods return early while their controls are null.
 */
#include "client/dialogs/social/RelationDialogs.h"

#include <string>

#include "base/ekFormat.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/social/MarrySkillGrid.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsListView.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kFolder[] = "UIGame\\UIRelation\\";
const char kRowImage[] = "UIGame\\UIRelation\\成员选择条2.mgff";

std::string Path(const char* name) { return std::string(kFolder) + name + ".mgff"; }

// The fourth image is passed as null, and the press offset of 0 keeps a pressed button in place,
// as the third image already shows the press.
void SetButtonImages(wsButton* button, const std::string& normal, const std::string& hover, const std::string& down) {
    button->SetImages(normal.c_str(), hover.c_str(), down.c_str(), nullptr);
    button->SetPressOffset(0);
}

struct Column {
    int width, kind;
};

// The column count is set before the columns, which are then filled by index from 0 in the order
// of the list.
void SetColumns(wsListView* list, std::initializer_list<Column> columns) {
    list->SetColumnCount(int(columns.size()));
    int i = 0;
    for (const Column& c : columns) list->SetColumn(i++, c.width, c.kind);
    list->SetSelectImage(kRowImage);
}

std::string Number(int value) {
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 32 bytes
    // always hold it.
    char text[32];
    ekFormatTo(text, sizeof text, "%d", value);
    return text;
}

std::string ProfessionIcon(int profession) {
    // A profession without a name becomes an empty file name in the path, because a null pointer
    // must not reach the %s.
    const char* name = GetProfessionName(profession);
    char path[260];
    ekFormatTo(path, sizeof path, "UIGame\\UIProfessionIcon\\%s.mgff", name ? name : "");
    return path;
}

// One row: texts in the entry's colour, the profession icon in column 2.
void AddRow(wsListView* list, const RelationEntry& e, const std::string& value, const char* relation,
            const std::string& last) {
    const uint32_t colour = e.m_nConnected ? UIRelation::kOnline : UIRelation::kOffline;
    list->AddRow();
    // AddRow gives no index back, so the new row is taken as the last one: after the third row is
    // added the count is 3 and the cells go to row 2.
    const int row = list->GetRowCount() - 1;
    list->SetCellText(row, 0, e.m_strName.c_str(), nullptr, colour);
    list->SetCellText(row, 1, Number(e.m_nLevel).c_str(), nullptr, colour);
    list->SetCellImage(row, 2, ProfessionIcon(e.m_nProfession).c_str(), nullptr);
    list->SetCellText(row, 3, value.c_str(), nullptr, colour);
    list->SetCellText(row, 4, relation, nullptr, colour);
    list->SetCellText(row, 5, last.c_str(), nullptr, colour);
}

// The label is emptied first because AddLine adds to what is there; without it each refresh would
// leave the old value standing. A null label is skipped.
void SetLabel(wsLabel* label, const std::string& text) {
    if (!label)
        return;
    label->Clear();
    label->AddLine(text.c_str());
}

}  // namespace

// ---- the confirm boxes ----

int UIRelationConfirm::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    // The two buttons are needed only here for their images, so they stay local. The message
    // control is kept in a member because SetText rewrites it later.
    wsButton *accept = nullptr, *reject = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsChatOutput>("Message", {26, 15, 156, 57}, -1, nullptr, 0, &m_pMessage),
        ControlRowOf<wsButton>("Accept", {27, 62, 46, 19}, kAcceptId, nullptr, 0, &accept),
        ControlRowOf<wsButton>("Reject", {136, 62, 46, 19}, kRejectId, nullptr, 0, &reject),
    };
    if (!BuildControls(this, rows))
        return 0;
    SetButtonImages(accept, "UIGame\\UIQQ\\AcceptNormal.mgff", "UIGame\\UIQQ\\AccpetActive.mgff",
                    "UIGame\\UIQQ\\AcceptPressed.mgff");
    SetButtonImages(reject, "UIGame\\UIQQ\\RejectNormal.mgff", "UIGame\\UIQQ\\RejectActive.mgff",
                    "UIGame\\UIQQ\\RejectPressed.mgff");
    return 1;
}

void UIRelationConfirm::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // The boxes share the same accept and reject ids, so m_nSource is what tells the model which
    // question was answered. While no model is bound the click is dropped.
    if (m_pModel)
        m_pModel->OnControlEvent(m_nSource, code, ctrlId);
}

void UIRelationConfirm::SetText(const char* text, const char* name) {
    // The name is kept apart from the shown text, for GetConfirmName to return when the answer
    // comes. Null for either argument counts as empty, so an old name or message never survives a
    // new question.
    m_strText = name ? name : "";
    if (m_pMessage) {
        m_pMessage->Clear();
        m_pMessage->AppendText(text ? text : "");
    }
}

int UIRelationConfirm::CloseByKey() { return 0; }

UIRelationConfirm* CreateRelationAskBox(wsWndMgr* manager, const char* name) {
    if (!manager)
        return nullptr;
    const ekRect& desk = manager->GetDesktopRect();
    // On a desktop of 1024 by 768 the box lands at 809, 618. With its size of 211 by 95 that
    // leaves 4 pixels free on the right and 55 below.
    UIRelationConfirm* box =
        manager->TCreateWindow<UIRelationConfirm>(name, 0, desk.right - desk.left - 215, desk.bottom - desk.top - 150,
                                                  UIRelationConfirm::kWidth, UIRelationConfirm::kHeight);
    if (box) {
        box->m_nAnchor = kAnchorRight | kAnchorBottom;
        box->SetBackImage("UIGame\\UIQQ\\QQConfirmBG.mgff");
        // The box starts hidden; ShowConfirm opens it once it has a text.
        box->ShowWindow(0);
    }
    return box;
}

// ---- the panel ----

UIRelation::~UIRelation() {
    // Unbinding comes first, while the ask boxes still exist, because it clears the model pointer
    // in each of them.
    Unbind();
    // Only the two boxes made in OnCreate are destroyed. The box in m_pConfirm was handed in
    // through Bind and is left alone. Each member is nulled before its window goes, so nothing
    // called during the destruction finds the old pointer.
    for (UIRelationConfirm** box : {&m_pAskMarry, &m_pAskRelation}) {
        wsDialogBase* w = *box;
        *box = nullptr;
        DestroyHeldWindow(m_pManager, w);
    }
}

int UIRelation::OnCreate() {
    if (!wsDialogBase::OnCreate() || !Build())
        return 0;
    m_pAskMarry = CreateRelationAskBox(m_pManager, "AskMarryConfirm");
    m_pAskRelation = CreateRelationAskBox(m_pManager, "AskRelationConfirm");
    // The sources of the two ask boxes are fixed here once; the box passed to Bind gets its own
    // there.
    if (m_pAskMarry)
        m_pAskMarry->m_nSource = kMarriageBox;
    if (m_pAskRelation)
        m_pAskRelation->m_nSource = kBuddyBox;
    // One missing box fails the whole creation. A box that was made stays in its member, where the
    // destructor finds it.
    return m_pAskMarry && m_pAskRelation ? 1 : 0;
}

bool UIRelation::Build() {
    wsButton *close = nullptr, *signTeach = nullptr, *getStudent = nullptr;
    wsPicture *relPanel = nullptr, *buddyPanel = nullptr, *marryPanel = nullptr;
    wsScrollBar *relBar = nullptr, *buddyBar = nullptr, *marryBar = nullptr;
    wsLabel* buddyLike = nullptr;
    // The teacher list and the buddy list share kRelationListId; only the marriage list has an id
    // of its own, which OnCtrlNotify uses to tell its selections apart. The pointers filled here
    // are used without null checks further down, so a failed BuildControls has to return first.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("closebtn", {464, 9, 19, 19}, kCloseId, nullptr, 0, &close),
        ControlRowOf<wsTabCtrl>("relgroup", {25, 40, 192, 24}, -1, nullptr, 0, &m_pTabs),
        ControlRowOf<wsPicture>("relpanel", {25, 65, 366, 158}, -1, nullptr, 0, &relPanel),
        ControlRowOf<wsListView>("relationlist", {28, 86, 466, 126}, kRelationListId, nullptr, 0, &m_pRelationList),
        ControlRowOf<wsScrollBar>("rlistsbar", {465, 65, 15, 160}, -1, nullptr, 0, &relBar),
        ControlRowOf<wsLabel>("moral", {66, 239, 29, 8}, -1, nullptr, 0, &m_pMoral),
        ControlRowOf<wsLabel>("outcount", {165, 239, 23, 8}, -1, nullptr, 0, &m_pOutCount),
        ControlRowOf<wsButton>("signteach", {187, 259, 86, 25}, kSignTeachId, nullptr, 0, &signTeach),
        ControlRowOf<wsButton>("getstudent", {187, 259, 86, 25}, kGetStudentId, nullptr, 0, &getStudent),
        ControlRowOf<wsPicture>("BuddyPanel", {25, 65, 466, 158}, -1, nullptr, 0, &buddyPanel),
        ControlRowOf<wsListView>("BuddyList", {28, 86, 466, 126}, kRelationListId, nullptr, 0, &m_pBuddyList),
        ControlRowOf<wsScrollBar>("BuddyListScrallBar", {465, 65, 15, 160}, -1, nullptr, 0, &buddyBar),
        ControlRowOf<wsLabel>("BuddyLike", {357, 264, 42, 8}, -1, nullptr, 0, &buddyLike),
        ControlRowOf<wsPicture>("MarryPanel", {25, 65, 366, 158}, -1, nullptr, 0, &marryPanel),
        ControlRowOf<wsListView>("m_pMarryList", {28, 86, 466, 126}, kMarryListId, nullptr, 0, &m_pMarryList),
        ControlRowOf<wsScrollBar>("MarryListScrallBar", {465, 65, 15, 160}, -1, nullptr, 0, &marryBar),
        ControlRowOf<MarrySkillGrid>("MarrySkill", {28, 235, 120, 40}, kMarrySkillId, nullptr, 0, &m_pMarrySkill),
    };
    if (!BuildControls(this, rows))
        return false;
    SetButtonImages(close, Path("关闭正常"), Path("关闭经过"), Path("关闭点击"));
    SetButtonImages(signTeach, Path("按钮拜师(nor)"), Path("按钮拜师(pass)"), Path("按钮拜师(down)"));
    SetButtonImages(getStudent, Path("按钮收徒(normal)"), Path("按钮收徒(pass)"), Path("按钮收徒(down)"));
    relPanel->SetImage(Path("师徒界面-师徒bg").c_str());
    buddyPanel->SetImage(Path("师徒界面-好友bg").c_str());
    marryPanel->SetImage(Path("师徒界面-结婚bg").c_str());
    // Six columns, matching the cells 0 to 5 that AddRow writes. Column 2 has the other kind
    // because it takes the profession icon instead of text. The widths add up to 456, within the
    // 466 of the list; the other two lists use 426.
    SetColumns(m_pRelationList, {{127, 1}, {50, 1}, {50, 2}, {50, 1}, {120, 1}, {59, 1}});
    for (wsListView* list : {m_pBuddyList, m_pMarryList})
        SetColumns(list, {{127, 1}, {50, 1}, {50, 2}, {40, 1}, {100, 1}, {59, 1}});
    relBar->SetTarget(m_pRelationList);
    buddyBar->SetTarget(m_pBuddyList);
    marryBar->SetTarget(m_pMarryList);
    for (wsLabel* label : {m_pMoral, m_pOutCount, buddyLike})
        label->Clear();
    // Three cells of 40 by 40 in one line fill the control's 120 by 40 rectangle exactly.
    m_pMarrySkill->SetLayout(1, 3, 40, 40);
    m_pMarrySkill->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                  "UIGame\\UIPetBaseProperty\\宠物选择框-技能(disable).mgff");

    m_pTabs->CreateTabs(kTabs);
    m_pTabs->SetLayout(wsTabCtrl::kLayoutRow, 0);
    // Three tabs of 64 by 24 fill the 192 by 24 of the tab control.
    m_pTabs->LayoutTabs(0, 0, 64, 24);
    // The stems follow the tab enum (master, marriage, friend), as do the pages below; a new tab
    // needs its entry at the same index in both.
    const char* const stems[kTabs] = {"tab按钮师徒", "结婚系统tab按钮", "好友系统tab按钮"};
    for (int t = 0; t < kTabs; ++t) {
        const std::string s = std::string(kFolder) + stems[t];
        m_pTabs->SetTabImages(t, (s + "(back).mgff").c_str(), (s + "(front).mgff").c_str(),
                              (s + "(down).mgff").c_str(), nullptr);
    }
    // Shorter pages are padded with null pointers by the initialiser, which the loop skips. A
    // control missing from this table would not follow the tab changes.
    const wsControl* const pages[kTabs][7] = {
        {relPanel, m_pRelationList, relBar, m_pMoral, m_pOutCount, signTeach, getStudent},
        {marryPanel, m_pMarryList, marryBar, m_pMarrySkill},
        {buddyPanel, m_pBuddyList, buddyBar, buddyLike},
    };
    for (int t = 0; t < kTabs; ++t)
        for (const wsControl* c : pages[t])
            if (c)
                m_pTabs->AddPageControl(t, const_cast<wsControl*>(c));
    // The friend tab is built in full but hidden. RefreshList puts the buddies into the marriage
    // list, not into m_pBuddyList.
    m_pTabs->HideTab(kFriendTab, 1);
    m_pTabs->SelectTab(kMasterTab);
    return true;
}

void UIRelation::Bind(RelationData* model, UIRelationConfirm* confirm, CKelGameClient* client) {
    // The old model is released before the new one is stored, since Unbind works on m_pRelations
    // and the current boxes. Binding null therefore just detaches the panel.
    Unbind();
    m_pRelations = model;
    m_pConfirm = confirm;
    m_pClient = client;
    for (UIRelationConfirm* box : {m_pConfirm, m_pAskMarry, m_pAskRelation})
        if (box)
            box->m_pModel = model;
    if (m_pConfirm)
        m_pConfirm->m_nSource = kRelationBox;
    if (model) {
        model->RegisterListener(this, 0);
        model->BindDialog(this);
    }
}

// Without a model there is nothing to undo, so a second call, such as the destructor's after an
// earlier unbind, does nothing.
void UIRelation::Unbind() {
    if (!m_pRelations)
        return;
    m_pRelations->UnregisterListener(this);
    m_pRelations->BindDialog(nullptr);
    // The panel does not own m_pConfirm, which may have been destroyed meanwhile, so the manager
    // is asked whether each box is still a window before it is written to.
    for (UIRelationConfirm* box : {m_pConfirm, m_pAskMarry, m_pAskRelation})
        if (box && m_pManager && m_pManager->IsWindow(box))
            box->m_pModel = nullptr;
    m_pRelations = nullptr;
}

void UIRelation::RefreshList() {
    RelationData* model = m_pRelations;
    if (!model || !m_pRelationList || !m_pMarryList)
        return;
    if (model->m_nRole == RelationData::kTeacher) {
        // The request does not wait for its answer: the rows are filled from what the model holds
        // now, and a later RefreshList shows the rest.
        if (!model->m_bStudentListReceived)
            model->RequestRefresh();
        m_pRelationList->ClearRows();
        for (const RelationEntry& s : model->m_Students)
            AddRow(m_pRelationList, s, Number(s.m_nPoints), GAME_TEXT("STR_STUD"), Number(s.m_nJoinLevel));
    } else if (model->m_nRole == RelationData::kStudent) {
        m_pRelationList->ClearRows();
        // A student has a single row, his teacher, and the last column stays empty; for students
        // it holds their join level.
        const RelationEntry& t = model->m_Teacher;
        AddRow(m_pRelationList, t, Number(t.m_nPoints), GAME_TEXT("STR_MASTER"), "");
    } else {
        m_pRelationList->ClearRows();
    }
    SetLabel(m_pOutCount, Number(model->m_nGraduatedCount));
    // The flag lives in the model, so further refreshes, which may be frequent, do not send the
    // query again.
    if (!model->m_bBuddyListRequested) {
        unsigned char record[4] = {};
        if (m_pClient)
            m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_QUERYBUDDIES, sizeof record);
        model->m_bBuddyListRequested = 1;
    }
    m_pMarryList->ClearRows();
    for (const RelationEntry& b : model->m_Buddies) {
        // Kind 1 is an intimate friend and 2 a spouse; the buddy of another kind is still listed,
        // with an empty relation. Each buddy gets a row, so a row number is also the index in
        // m_Buddies.
        const char* relation = b.m_nKind == 1 ? GAME_TEXT("STR_INTIMATE_FRIEND")
                               : b.m_nKind == 2 ? GAME_TEXT("STR_COUPLE")
                                                : "";
        AddRow(m_pMarryList, b, Number(b.m_nPoints), relation, "");
    }
    // The rows were just replaced, so the skill cells are filled again for whatever selection is
    // left.
    ShowMarrySkills();
}

int UIRelation::ShowMarrySkills() {
    if (!m_pRelations || !m_pMarryList || !m_pMarrySkill)
        return -1;
    const int row = m_pMarryList->GetSelRow();
    // The cells are cleared before the row is checked, so losing the selection also empties the
    // grid.
    m_pMarrySkill->ClearCells();
    if (row < 0 || row >= m_pMarryList->GetRowCount())
        return -1;
    // This call has to precede the reading of the slots, which are taken as its result for this
    // row.
    m_pRelations->BuildMarrySkillTip(row);
    const std::vector<MarriageSkillSlot>& slots = m_pRelations->m_MarriageSkillSlots;
    // The smaller of the two counts ends the loop: with five slots and three cells only slots 0 to
    // 2 are set.
    for (size_t i = 0; i < slots.size() && int(i) < m_pMarrySkill->GetCellCount(); ++i)
        m_pMarrySkill->SetCell(int(i), slots[i].m_strIconPath.c_str(), slots[i].m_nLevel, slots[i].m_bLocked,
                               slots[i].m_strTip.c_str());
    return m_pRelations->GetCouplePoints(row);
}

void UIRelation::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // The model handles the event first; the skills are then drawn from the state it left.
    if (m_pRelations)
        m_pRelations->OnControlEvent(kDialog, code, ctrlId);
    if (ctrlId == kMarryListId && code == wsListView::kNotifySelect)
        ShowMarrySkills();
}

void UIRelation::Hide() { ShowDialogWindow(this, 0); }

UIRelationConfirm* UIRelation::Box(Source box) const {
    switch (box) {
    case kMarriageBox: return m_pAskMarry;
    case kBuddyBox: return m_pAskRelation;
    case kRelationBox: return m_pConfirm;
    // Sources without a box, such as kDialog, give null, and the callers then do nothing or return
    // an empty name.
    default: return nullptr;
    }
}

void UIRelation::ShowConfirm(Source box, const char* text, const char* name) {
    if (UIRelationConfirm* b = Box(box)) {
        b->SetText(text, name);
        ShowDialogWindow(b, 1);
    }
}

void UIRelation::HideConfirm(Source box) {
    if (UIRelationConfirm* b = Box(box))
        ShowDialogWindow(b, 0);
}

const char* UIRelation::GetConfirmName(Source box) const {
    const UIRelationConfirm* b = Box(box);
    // The pointer belongs to the box's string and holds only until the next SetText or the end of
    // the box.
    return b ? b->m_strText.c_str() : "";
}

int UIRelation::GetSelectedBuddyRow() const {
    if (!m_pMarryList)
        return -1;
    const int row = m_pMarryList->m_nSelRow;
    // The stored selection is checked against the present rows, as the list may have shrunk:
    // selection 3 with three rows gives -1.
    return row >= 0 && row < m_pMarryList->GetRowCount() ? row : -1;
}

int UIRelation::LoadImage(const char* path) {
    return m_pImageSource && path ? m_pImageSource->LoadImage(path, nullptr) : -1;
}

void UIRelation::OnRelationChanged(int32_t moralityPoints) { SetLabel(m_pMoral, Number(moralityPoints)); }
