// The login screen's on-screen keyboard: it types into the password field
// with the mouse, so the password need not be typed on the keyboard, and
// its Enter starts the log-in (without writing the "LOGIN" settings, as
// the dialog's Ok does). Shift pressed or released on the real keyboard
// switches its letters' case; a held key clicks the key of its character
// when the keyboard shows one.
#pragma once
#include <cstdint>

#include "ui/controls/wsButton.h"
#include "ui/core/wsDialogBase.h"

class ITaskMgr;
class wsEdit;
class wsLabel;
class wsMultiEdit;
struct LoginAccountBlock;

// A key: its images by state, then its character (the control id; none
// below 33) in white at the default font size.
class SoftKeyButton : public wsButton {
public:
    void Draw(ekPixelBuffer* surface) override;
};

struct SoftKeyScanRow {
    uint8_t scan;  // set-1 scan code
    char plain;
    char shifted;  // 0: none
};
// The characters of a US keyboard by scan code (47 rows).
extern const SoftKeyScanRow kSoftKeyScanTable[];
extern const int kSoftKeyScanRows;
// 0 for a scan code without a row.
char SoftKeyCharacter(uint8_t scan, bool shift);

class LoginSoftKeyboard : public wsDialogBase {
public:
    enum { kCapsLabelId = 4, kCloseId = 28, kEnterId = 29, kCapsId = 30, kBackspaceId = 31 };
    enum { kMaxPassword = 15, kWidth = 345, kHeight = 141 };

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnCreate() override;

    // The fields it types into and reads, the block its Enter fills and the
    // task manager whose event manager gets the log-in event.
    void SetTargets(wsEdit* password, wsMultiEdit* account, LoginAccountBlock* block, ITaskMgr* taskMgr);
    int IsUpperCase() const { return m_bUpper; }

    wsEdit* m_pPassword = nullptr;
    wsMultiEdit* m_pAccount = nullptr;
    LoginAccountBlock* m_pBlock = nullptr;
    ITaskMgr* m_pTaskMgr = nullptr;
    wsLabel* m_pCapsLabel = nullptr;
    int m_bUpper = 0;

private:
    void CreateKeys();
    SoftKeyButton* CreateKey(int id, int x, int y, int w, int h, const char* image);
    void CreateLetters(bool upper);
    void ToggleCase();
    // Clicks a key as if with the mouse.
    void Press(int id);
    void Type(char c);
    void Backspace();
    void Enter();
    void Hide();
};
