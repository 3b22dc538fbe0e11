// The messenger's main panel "FriendLIst": the friends, temporary and
// black lists in three tabs, each a list of contacts with head image, name
// and state, the buttons to the find, send and add windows; the pop-up
// menus of a contact and the box that confirms what changes the lists.
#pragma once
#include <cstdint>
#include <string>

#include "client/messenger/MessengerContact.h"
#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"
#include "ui/dialogs/wsPopupMenu.h"

class wsButton;
class wsLabel;
class wsScrollBar;
class wsTabCtrl;

// One tab's contacts, 15 rows of 25 pixels from the first visible one.
class UIQFriendList : public wsControl, public IScrollTarget {
public:
    enum { kRows = 15, kRowHeight = 25, kNameX = 20, kNameY = 5, kTipBelow = 20 };
    enum { kStateNormal = 0, kStateHover = 1, kStatePressed = 3 };
    // What a list tells its window.
    enum : uint32_t { kNotifyClicked = 0xFF0100FF, kNotifyMenu = 0xFF1300FE };
    enum : uint16_t { kMasterColour = 0xF800, kGreenColour = 0x07E0, kNameColour = 0xFFFF };
    static constexpr int kHeadImages = 25;

    ~UIQFriendList() override;
    // The font and the head pictures every list shares; 0 without a font.
    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnMouseLeave() override;
    const char* GetTipText() override;

    int GetMaxScrollPos() override;
    int GetPageLines() override { return kRows; }
    void SetScrollPos(int pos) override;
    int GetScrollPos() override { return m_nFirst; }
    wsControl* GetOwnerControl() override { return this; }

    void Bind(ContactList* contacts) { m_pContacts = contacts; }
    // The contact of the row under the cursor, null when none.
    MessengerContact* GetSelected() const;
    const std::string* GetSelectedName() const;
    // Where the contact's menu opens: (left + 20, the row's top).
    int MenuX() const { return m_nMenuX; }
    int MenuY() const { return m_nMenuY; }
    int HoverRow() const { return m_nHover; }

private:
    // The row of the contact under the point, -1 below the last one.
    int RowAt(int x, int y) const;
    int HeadImageFor(const MessengerContact& c, bool underCursor) const;

    ContactList* m_pContacts = nullptr;
    int m_nFirst = 0;
    int m_nHover = -1;  // an index into the contacts
    int m_nHoverState = kStateNormal;
    int m_nMenuX = 0, m_nMenuY = 0;
    bool m_bLoaded = false;
};

// "FriendPopMenu", "TempPopMenu", "BlackPopMenu".
class QQPopupMenu : public wsPopupMenu {
public:
    enum { kWidth = 71, kHeight = 86, kItemX = 6, kItemY = 9, kItemW = 65, kItemH = 26 };
    enum Kind { kFriend, kTemp, kBlack };
    // Its rows by its window's name.
    int Build();
    // The disable row shows "enable" while the contact's messages are off.
    void ShowDisabled(int disabled);
    Kind m_nKind = kFriend;
    uint8_t m_btGroup = 0;
};
