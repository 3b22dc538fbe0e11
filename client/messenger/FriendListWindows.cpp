/*
 * Draws the messenger's contact lists and builds the panel, pop-up menus and confirmation box
 * around them. The panel holds one list for each tab and a single scroll bar that is pointed at
 * the list in front; the lists read the session's contacts through bound pointers. Head pictures
 * are loaded once and shared by the lists through a file-wide table. A list turns mouse events
 * into a hovered row and notifies its parent, and the session then asks the list which contact was
 * meant. The windows here carry out no contact action themselves: they report clicks and keep the
 * name and action that the session reads back.
 */
#include "client/messenger/FriendListWindows.h"

#include <cstdio>
#include <cstring>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/messenger/MessengerWindows.h"
#include "engine/raster/ekRecolor.h"
#include "include/IWinFont.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsInput.h"

namespace {

// The head pictures and state marks every list shares: made by the first
// list that needs them, given back by the first list that goes.
struct SharedHeads {
    // The first three match the order of the state names in Load; kOffline is the recoloured
    // extra, and kKinds is the count.
    enum { kNormal, kPass, kDown, kOffline, kKinds };
    wsImageSource* source = nullptr;
    // Holds image ids that mean nothing until Load has run, so readers test the loaded flag first.
    // A negative id stands for no picture.
    int heads[2][UIQFriendList::kHeadImages][kKinds];  // [male, female]
    int disabled = -1, leavePass = -1, leaveNormal = -1, leaveDown = -1;
    bool loaded = false;

    void Load(wsImageSource* from) {
        // Kept so that Release gives the pictures back to the source they came from, whichever
        // list triggers it.
        source = from;
        const char* const sexes[2] = {"menheadimage", "womenheadimage"};
        const char* const states[3] = {"normal", "pass", "down"};
        const ekRecolorKey grey{0, -255, 0};
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < UIQFriendList::kHeadImages; ++i) {
                char path[128];
                for (int k = 0; k < 3; ++k) {
                    // For s = 0, i = 3 and k = 1 this gives
                    // UIGame\UIHeadImage\menheadimage\03(pass).mgff.
                    std::snprintf(path, sizeof path, "UIGame\\UIHeadImage\\%s\\%02d(%s).mgff", sexes[s], i, states[k]);
                    heads[s][i][k] = from->LoadImage(path, nullptr);
                }
                // The offline head has no file of its own: the normal picture is loaded a second
                // time with the recolour key and gets its own entry.
                std::snprintf(path, sizeof path, "UIGame\\UIHeadImage\\%s\\%02d(normal).mgff", sexes[s], i);
                heads[s][i][kOffline] = from->LoadImage(path, &grey);
            }
        disabled = from->LoadImage("UIGame\\UIQQ\\DisabledFlag.mgff", nullptr);
        leavePass = from->LoadImage("UIGame\\UIQQ\\leavepass.mgff", nullptr);
        leaveNormal = from->LoadImage("UIGame\\UIQQ\\leavenormal.mgff", nullptr);
        leaveDown = from->LoadImage("UIGame\\UIQQ\\leavedown.mgff", nullptr);
        loaded = true;
    }
    void Release() {
        if (!loaded)
            return;
        // Each id is reset after it is given back, so none can be released twice; pictures that
        // failed to load are skipped.
        auto give = [&](int& id) {
            if (id >= 0)
                source->ReleaseImage(id);
            id = -1;
        };
        for (auto& sex : heads)
            for (auto& entry : sex)
                for (int& id : entry) give(id);
        give(disabled);
        give(leavePass);
        give(leaveNormal);
        give(leaveDown);
        loaded = false;
        source = nullptr;
    }
};

SharedHeads g_Heads;
// Whether the shared pictures were given back while lists still stand:
// those lists draw without them rather than load them again.
bool g_bHeadsGone = false;

}  // namespace

UIQFriendList::~UIQFriendList() {
    if (m_pFont)
        m_pFont->Release();
    // A list that never finished OnCreate leaves the shared pictures alone. Otherwise the first
    // list to go releases them for all, and HeadImageFor then gives -1 to those that remain.
    if (m_bLoaded && g_Heads.loaded) {
        g_Heads.Release();
        g_bHeadsGone = true;
    }
}

// Fails without a font. A missing image source is no failure: the list is still made, but loads no
// heads. If an earlier list already loaded them, this one uses the same set.
int UIQFriendList::OnCreate() {
    m_pFont = wsQueryFont();
    if (!m_pFont)
        return 0;
    if (!g_Heads.loaded && m_pImageSource) {
        g_Heads.Load(m_pImageSource);
        g_bHeadsGone = false;
    }
    m_bLoaded = true;
    return 1;
}

// Gives an index into the contact list, not a row on the screen, or -1 when no contact lies there.
// With m_nFirst at 5, a point in the third visible row gives 5 + 2 = 7. The test against the top
// edge is needed because integer division rounds towards zero, and a point just above the list
// would otherwise count as row 0.
int UIQFriendList::RowAt(int x, int y) const {
    if (!m_pContacts || x < m_tWndRect.left || x >= m_tWndRect.right || y < m_tWndRect.top)
        return -1;
    const int row = (y - m_tWndRect.top) / kRowHeight;
    const int index = m_nFirst + row;
    if (row >= kRows || index >= int(m_pContacts->size()))
        return -1;
    return index;
}

// The selection is the row under the cursor, not a lasting choice. The index is checked again here
// because the contact list can shrink between the mouse event and this call.
MessengerContact* UIQFriendList::GetSelected() const {
    if (!m_pContacts || m_nHover < 0 || m_nHover >= int(m_pContacts->size()))
        return nullptr;
    return (*m_pContacts)[size_t(m_nHover)];
}

// Points at the contact's own string, so it must not be kept beyond the contact's life; copy it if
// it is needed later.
const std::string* UIQFriendList::GetSelectedName() const {
    const MessengerContact* c = GetSelected();
    return c ? &c->name : nullptr;
}

const char* UIQFriendList::GetTipText() { return m_strTip.c_str(); }

// The first row may go no further than leaves the last page full: kRows + 3 contacts give 3, and a
// list that fits gives 0.
int UIQFriendList::GetMaxScrollPos() {
    const int count = m_pContacts ? int(m_pContacts->size()) : 0;
    return count > kRows ? count - kRows : 0;
}

void UIQFriendList::SetScrollPos(int pos) {
    const int count = m_pContacts ? int(m_pContacts->size()) : 0;
    // A position out of range is ignored rather than clamped, so the list stays where it was. With
    // no contacts bound, only 0 is accepted.
    if (pos < 0 || pos > count)
        return;
    m_nFirst = pos;
}

void UIQFriendList::OnMouseLeave() {
    wsControl::OnMouseLeave();
    // From here until the next mouse event over a row, GetSelected gives null.
    m_nHover = -1;
    m_nHoverState = kStateNormal;
    m_strTip.clear();
}

int UIQFriendList::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    if (code == kInputWheelUp || code == kInputWheelDown) {
        // One row for each wheel step. At either end the step is dropped, but the event still
        // counts as handled.
        const int to = m_nFirst + (code == kInputWheelUp ? -1 : 1);
        if (to >= 0 && to <= GetMaxScrollPos())
            m_nFirst = to;
        return 1;
    }
    if (!wsIsMouseEvent(code))
        return 0;
    const int row = RowAt(x, y);
    // Set before the parent is notified below, because the session's handler reads the contact
    // back through GetSelected.
    m_nHover = row;
    if (row < 0) {
        m_nHoverState = kStateNormal;
        m_strTip.clear();
        return 0;
    }
    MessengerContact* contact = (*m_pContacts)[size_t(row)];
    switch (code) {
    case kLButtonDown:
        m_nHoverState = kStatePressed;
        m_strTip = BuildContactTip(contact);
        return 1;
    // The click is reported on release, for the row then under the cursor.
    case kLButtonUp:
        m_nHoverState = kStateNormal;
        wsNotifyParent(this, int(kNotifyClicked));
        return 1;
    case kRButtonDown:
        // The menu opens at the name column of the row, not at the cursor. Subtracting m_nFirst
        // turns the contact index back into a screen row: index 7 with m_nFirst 5 lies two rows
        // below the top.
        m_nMenuX = m_tWndRect.left + kNameX;
        m_nMenuY = m_tWndRect.top + (row - m_nFirst) * kRowHeight;
        wsNotifyParent(this, int(kNotifyMenu));
        return 1;
    case kMouseMoved:
        // A pressed row keeps its pressed look while the mouse moves, until the button is released
        // or the cursor leaves the rows.
        if (m_nHoverState != kStatePressed)
            m_nHoverState = kStateHover;
        m_strTip = BuildContactTip(contact);
        return 1;
    default: return 0;
    }
}

// Chooses the picture in a fixed order: offline comes first and ignores the cursor, then away
// replaces the head by the common leave marks, and only otherwise does the contact's own head
// show. Sex 1 picks the male set and any other value the female one; a head number out of range
// falls back to picture 0. The result is negative when there is nothing to draw.
int UIQFriendList::HeadImageFor(const MessengerContact& c, bool underCursor) const {
    if (!g_Heads.loaded)
        return -1;
    const int sex = c.sex == 1 ? 0 : 1;
    const int index = c.headImage >= 0 && c.headImage < kHeadImages ? c.headImage : 0;
    const int* entry = g_Heads.heads[sex][index];
    if (c.status == kStatusOffline)
        return entry[SharedHeads::kOffline];
    const bool away = c.status == kStatusAway;
    if (underCursor && m_nHoverState == kStateHover)
        return away ? g_Heads.leavePass : entry[SharedHeads::kPass];
    if (underCursor && m_nHoverState == kStatePressed)
        return away ? g_Heads.leaveDown : entry[SharedHeads::kDown];
    return away ? g_Heads.leaveNormal : entry[SharedHeads::kNormal];
}

void UIQFriendList::Draw(ekPixelBuffer* surface) {
    if (!m_pContacts || !surface)
        return;
    const int count = int(m_pContacts->size());
    // Stops at the last contact or after kRows rows, whichever comes first, so a short list leaves
    // the rest of its area untouched.
    for (int r = 0; r < kRows && m_nFirst + r < count; ++r) {
        const int index = m_nFirst + r;
        const MessengerContact* c = (*m_pContacts)[size_t(index)];
        // An empty entry leaves its row blank; the rows below keep their places, in step with
        // RowAt.
        if (!c)
            continue;
        const int x = m_tWndRect.left, y = m_tWndRect.top + r * kRowHeight;
        const int head = HeadImageFor(*c, index == m_nHover);
        if (head >= 0 && m_pImageSource)
            m_pImageSource->DrawImage(head, x, y, surface);
        // Drawn after the head at the same spot, so that the mark lies on top of it.
        if (c->messagesDisabled && g_Heads.loaded && g_Heads.disabled >= 0 && m_pImageSource)
            m_pImageSource->DrawImage(g_Heads.disabled, x, y, surface);
        if (!m_pFont)
            continue;
        const uint16_t colour = c->relation == kRelationMaster || c->relation == kRelationService ? kMasterColour
                                : c->relation == kRelationGreenFriend                             ? kGreenColour
                                                                                                  : kNameColour;
        // The target is set and released for each row, so the font does not hold on to the surface
        // after drawing.
        m_pFont->SetTarget(surface);
        m_pFont->SetTextColor(colour);
        m_pFont->DrawText(x + kNameX, y + kNameY, c->displayName, 0);
        m_pFont->ReleaseTarget();
    }
}

int QQPopupMenu::Build() {
    const char* name = Name();
    // The window's name alone decides the kind, and a name that is neither of the two gives the
    // friend menu. The kind must be known before anything below, since it picks the background,
    // the row count and the pictures.
    m_nKind = std::strcmp(name, "TempPopMenu") == 0 ? kTemp : std::strcmp(name, "BlackPopMenu") == 0 ? kBlack : kFriend;
    // Indexed by m_nKind, then by item number. OnContactMenu acts on the same positions, so moving
    // a row here without changing it there would run another action than the picture shows.
    static const char* const kRows[3][4] = {
        {"PopSendMsg", "PopBlack", "PopDisabled", "PopDelete"},
        {"PopSendMsg", "PopAddFriend", "PopBlack", "PopDisabled"},
        {"PopAddFriend", "PopDelete", nullptr, nullptr},
    };
    SetBackImage(m_nKind == kBlack ? "UIGame\\UIQQ\\PopBG2.mgff" : "UIGame\\UIQQ\\PopBG.mgff");
    const int count = m_nKind == kBlack ? 2 : 4;
    // Four rows do not fit the menu's 86 pixels: it grows to hold its last
    // row, which could not be picked otherwise.
    const int needed = kItemY + count * kItemH + kItemY;
    if (Height() < needed)
        SetSize(Width(), needed);
    const ekRect first{kItemX, kItemY, kItemX + kItemW, kItemY + kItemH};
    if (!CreateItems(kStyleOwnImages, count, &first))
        return 0;
    for (int i = 0; i < count; ++i) {
        const std::string stem = std::string("UIGame\\UIQQ\\") + kRows[m_nKind][i];
        const std::string normal = stem + "Normal.mgff", active = stem + "Active.mgff";
        // The item's id equals its position, and that is the number the session receives on a
        // click. The normal picture also serves as the third one.
        SetItem(i, i, normal.c_str(), active.c_str(), normal.c_str(), nullptr, 0);
    }
    return 1;
}

// Swaps the pictures of the messages row to show what a click would do: a contact whose messages
// are off gets the PopUndisabled pair. The row is 2 in the friend menu and 3 in the temporary one,
// as in the table in Build; the black-list menu has no such row and is left alone.
void QQPopupMenu::ShowDisabled(int disabled) {
    const int row = m_nKind == kFriend ? 2 : m_nKind == kTemp ? 3 : -1;
    if (row < 0)
        return;
    const std::string stem = std::string("UIGame\\UIQQ\\") + (disabled ? "PopUndisabled" : "PopDisabled");
    const std::string normal = stem + "Normal.mgff", active = stem + "Active.mgff";
    SetItem(row, row, normal.c_str(), active.c_str(), normal.c_str(), nullptr, 0);
}

int UIQMainPanel::Build() {
    SetBackImage("UIGame\\UIQQ\\QQMainBG.mgff");
    SetCaption(40, 5, 135, 19, 0);
    // These pointers stay local because the session tells the buttons apart by their ids.
    wsButton *find = nullptr, *send = nullptr, *add = nullptr, *close = nullptr;
    const struct {
        wsButton** button;
        const char* name;
        LayoutRect rect;
        int id;
        const char* stem;
        const char* failed;
    } buttons[] = {
        {&find, "FindFriendButton", {34, 425, 20, 18}, kFindId, "FindFriend", "Create m_pFindFriendButton Failed!"},
        {&send, "SendMsgButton", {81, 425, 20, 18}, kSendId, "SendMsg", "Create m_pSendMsgButton Failed!"},
        {&add, "AddFriendButton", {128, 425, 20, 18}, kAddId, "AddFriend", "Create m_pAddFriendButton Failed!"},
    };
    for (const auto& b : buttons) {
        const std::string stem = std::string("UIGame\\UIQQ\\") + b.stem;
        // The row borrows the text of stem, which therefore has to live until BuildControls has
        // returned.
        const ControlRow row[] = {ControlRowOf<wsButton>(b.name, b.rect, b.id, stem.c_str(), kLayoutStateStem, b.button)};
        if (!BuildControls(this, row)) {
            ekReport(kLevelWarning, "%s", b.failed);
            return 0;
        }
    }
    const ControlRow scroll[] = {
        ControlRowOf<wsScrollBar>("FriendListScroll", {140, 36, 15, 378}, -1, nullptr, 0, &m_pScroll)};
    if (!BuildControls(this, scroll)) {
        ekReport(kLevelWarning, "Create m_pListScrollbar Failed!");
        return 0;
    }
    const ControlRow closeRow[] = {ControlRowOf<wsButton>("CloseButton", {140, 10, 19, 19}, kCloseId,
                                                          "UIGame\\UIQQ\\Close", kLayoutStateStem, &close)};
    if (!BuildControls(this, closeRow)) {
        ekReport(kLevelWarning, "Create m_pCloseButton Failed!");
        return 0;
    }
    const ControlRow group[] = {
        ControlRowOf<wsTabCtrl>("FriendGroup", {24, 38, 23, 232}, kGroupId, nullptr, 0, &m_pGroup)};
    if (!BuildControls(this, group)) {
        ekReport(kLevelWarning, "Create m_pFriendGroup Failed!");
        return 0;
    }
    // The tabs must exist before the loop below gives them rectangles, pictures and pages.
    if (!m_pGroup->CreateTabs(kTabs)) {
        ekReport(kLevelWarning, "InitTab m_pFriendGroup Failed!");
        return 0;
    }
    m_pGroup->SetLayout(wsTabCtrl::kLayoutColumn, 0);
    static const char* const kTabImages[kTabs][3] = {
        {"GroupFriendNormal", "GroupFriendActive", "GroupFridndPressed"},
        {"GroupTempNormal", "GroupTempActive", "GroupTempPressed"},
        {"GroupBlackNormal", "GroupBlackActive", "GroupBlackPressed"},
    };
    static const char* const kListNames[kTabs] = {"FriendList ", "TempList ", "BlackList "};
    static const char* const kListFailed[kTabs] = {"Set m_pFriendList Tab Image Failed!",
                                                   "Set m_pTempList Tab Image Failed!",
                                                   "Set m_pBlackList Tab Image Failed!"};
    for (int t = 0; t < kTabs; ++t) {
        // Stacks the tabs downwards, 58 pixels each: tab 2 starts at 116.
        m_pGroup->SetTabRect(t, 0, 58 * t, 23, 58);
        const std::string folder = "UIGame\\UIQQ\\";
        m_pGroup->SetTabImages(t, (folder + kTabImages[t][0] + ".mgff").c_str(),
                               (folder + kTabImages[t][1] + ".mgff").c_str(),
                               (folder + kTabImages[t][2] + ".mgff").c_str(), nullptr);
        // All the lists share one rectangle; each is tied to its tab as a page.
        m_pLists[t] = TCreateControl<UIQFriendList>(kListNames[t], 50, 40, 83, 370, kFirstListId + t);
        if (!m_pLists[t]) {
            ekReport(kLevelWarning, "%s", kListFailed[t]);
            return 0;
        }
        m_pGroup->AddPageControl(t, m_pLists[t]);
    }
    m_pGroup->SelectTab(kFriendsTab);
    // Called by hand so that the scroll bar has a list from the start; later calls come from the
    // session when the tab control reports an event. It has to follow the loop, which makes the
    // lists.
    FollowTab();
    return 1;
}

void UIQMainPanel::BindLists(ContactList* friends, ContactList* strangers, ContactList* black) {
    m_pFriends = friends, m_pStrangers = strangers, m_pBlack = black;
    // The order must match the tab numbers, since the session picks the menu by tab. Lists that
    // were not made are skipped.
    ContactList* lists[kTabs] = {friends, strangers, black};
    for (int t = 0; t < kTabs; ++t)
        if (m_pLists[t])
            m_pLists[t]->Bind(lists[t]);
}

int UIQMainPanel::CurrentTab() const { return m_pGroup ? m_pGroup->GetCurSel() : kFriendsTab; }

// One scroll bar serves all the lists. Each list keeps its own first row, so a tab comes back
// where it was left.
void UIQMainPanel::FollowTab() {
    if (m_pScroll)
        m_pScroll->SetTarget(List(CurrentTab()));
}

int UIQMainPanel::TabOf(const wsControl* ctrl) const {
    for (int t = 0; t < kTabs; ++t)
        if (ctrl && ctrl == m_pLists[t])
            return t;
    return -1;
}

int UIQMainPanel::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Escape sends the same notification as a click on the close button, so the session hides the
    // panel by a single path.
    if (code == wsKeyDown(kScanEscape))
        return Notify(wsButton::kNotifyClick, kCloseId, nullptr), 1;
    return MessengerWindow::OnEvent(code, data, modifiers);
}

int UIAffirmBox::Build() {
    SetBackImage("UIGame\\UIQQ\\QQConfirmBG.mgff");
    const ControlRow label[] = {ControlRowOf<wsLabel>("Message", {26, 22, 156, 27}, -1, nullptr, 0, &m_pMessage)};
    if (!BuildControls(this, label)) {
        ekReport(kLevelWarning, "QQ Create Message for UIAffirmBox failed!");
        return 0;
    }
    wsButton* ok = nullptr;
    const ControlRow accept[] = {ControlRowOf<wsButton>("Accept", {27, 62, 46, 19}, kAcceptId, nullptr, 0, &ok)};
    if (!BuildControls(this, accept)) {
        ekReport(kLevelWarning, "QQ Create m_pOK for UIAffirmBox failed!");
        return 0;
    }
    // Accept is built without a picture stem and gets its four pictures here, which is why its
    // pointer is needed; it is used only after the check above has passed.
    ok->SetImages("UIGame\\UIQQ\\OKNormal.mgff", "UIGame\\UIQQ\\OKActive.mgff", "UIGame\\UIQQ\\OKPressed.mgff",
                  "UIGame\\UIQQ\\OKDisabled.mgff");
    const ControlRow reject[] = {
        ControlRowOf<wsButton>("Reject", {136, 62, 46, 19}, kRejectId, "UIGame\\UIQQ\\Cancel", kLayoutStateStem)};
    if (!BuildControls(this, reject)) {
        ekReport(kLevelWarning, "QQ Create m_pCancel  for UIAffirmBox failed!");
        return 0;
    }
    return 1;
}

// Replaces any earlier unanswered question and does not show the box, which is left to Confirm. A
// null format gives an empty text. Only the displayed text is cut to fit the label; m_strName
// keeps the whole name, so the action still reaches the right contact.
void UIAffirmBox::Ask(const char* format, const std::string& name, int action) {
    m_nAction = action;
    m_strName = name;
    if (m_pMessage)
        m_pMessage->SetName(FitText(ekFormat(format ? format : "", name), kTextBytes + 1).c_str());
}
