/*
 * Turns clicks on on-screen keys, and matching key messages from the real keyboard, into edits of
 * the password field. A printable key's control id is its character code, so a click arrives in
 * OnCtrlNotify as the character to type, while the command keys use ids below 33. OnEvent
 * translates scan codes and goes through Press, which raises the same notification as a click.
 * SetTargets supplies the fields, the block and the task manager; without a password field typing
 * does nothing, and without a task manager Enter does nothing.
 */
#include "client/login/LoginSoftKeyboard.h"

#include <cstring>
#include <string>

#include "base/ekWipe.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/login/LoginAccountBlock.h"
#include "client/login/SecretText.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ITaskMgr.h"
#include "include/IWinFont.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

const SoftKeyScanRow kSoftKeyScanTable[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'}, {0x07, '6', '^'},
    {0x08, '7', '&'}, {0x09, '8', '*'},  {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'},  {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'},
    {0x16, 'u', 'U'}, {0x17, 'i', 'I'},  {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'},  {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x2B, '\\', '|'},
    {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'},  {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'},
    {0x32, 'm', 'M'}, {0x33, ',', '<'},  {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', 0},
};
const int kSoftKeyScanRows = int(sizeof kSoftKeyScanTable / sizeof kSoftKeyScanTable[0]);

// Scan code 0x1E gives 'a', or 'A' with shift. Space has no shifted character, so shift with it
// returns 0, just like an unknown scan code.
char SoftKeyCharacter(uint8_t scan, bool shift) {
    for (const SoftKeyScanRow& row : kSoftKeyScanTable)
        if (row.scan == scan)
            return shift ? row.shifted : row.plain;
    return 0;
}

namespace {

constexpr const char* kFolder = "UIGame\\UISoftKeyboard\\";
constexpr int kKeySize = 19;
constexpr uint32_t kHeldCode = wsKeyPress(0);
// Compared for equality, so shift together with another modifier bit selects the plain character.
constexpr uint32_t kShiftOnly = 0x100;

std::string Image(const char* stem, const char* state) { return std::string(kFolder) + stem + "(" + state + ").mgff"; }

// The character keys other than the letters: (first id, last id, x, y).
struct KeyRun {
    int first, last, x, y;
};
// Keys of a run sit side by side, one key width apart: id 35 in the first run lands at x = 11 + 19
// * 2 = 49. Together the runs cover 33 to 126 except the letters, which CreateLetters adds.
constexpr KeyRun kRuns[] = {
    {33, 46, 11, 33}, {59, 64, 11, 52}, {91, 96, 125, 52}, {47, 47, 239, 52},
    {58, 58, 258, 52}, {48, 57, 11, 71}, {123, 126, 201, 71},
};

}  // namespace

// The base draws the image first so that the character lands on top of it. Command keys have ids
// below 33 and stop after the image.
void SoftKeyButton::Draw(ekPixelBuffer* surface) {
    wsButton::Draw(surface);
    if (m_nCtrlId < 33 || m_nCtrlId > 126 || !m_pFont)
        return;
    const char text[2] = {char(m_nCtrlId), 0};
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    m_pFont->SetTextColor(0xFFFF);
    m_pFont->DrawText(m_tWndRect.left + 7, m_tWndRect.top + 3, text, 0);
    m_pFont->ReleaseTarget();
}

// The pointers are stored without taking a reference, so the targets must outlive their use by the
// keyboard.
void LoginSoftKeyboard::SetTargets(wsEdit* password, wsMultiEdit* account, LoginAccountBlock* block,
                                   ITaskMgr* taskMgr) {
    m_pPassword = password;
    m_pAccount = account;
    m_pBlock = block;
    m_pTaskMgr = taskMgr;
}

int LoginSoftKeyboard::OnCreate() {
    CreateKeys();
    return wsDialogBase::OnCreate();
}

// A printable id doubles as the control's one-character name; other keys are named "k". With a
// null image, as for the close key, no pictures are set.
SoftKeyButton* LoginSoftKeyboard::CreateKey(int id, int x, int y, int w, int h, const char* image) {
    const char name[2] = {char(id >= 33 && id <= 126 ? id : 'k'), 0};
    SoftKeyButton* key = TCreateControl<SoftKeyButton>(name, x, y, w, h, id);
    if (key && image)
        key->SetImages(Image(image, "normal").c_str(), Image(image, "pass").c_str(), Image(image, "down").c_str(),
                       nullptr);
    return key;
}

// Two rows of 13: k = 12 ends the first at x = 11 + 19 * 12 = 239, and k = 13 starts the second at
// x = 11, y = 109.
void LoginSoftKeyboard::CreateLetters(bool upper) {
    const int base = upper ? 'A' : 'a';
    for (int k = 0; k < 26; ++k)
        CreateKey(base + k, 11 + kKeySize * (k % 13), k < 13 ? 90 : 109, kKeySize, kKeySize, "软键盘按钮-空");
}

void LoginSoftKeyboard::CreateKeys() {
    m_pCapsLabel = TCreateControl<wsLabel>(GAME_TEXT("STR_CAPS_TIP1"), 279, 14, 23, 11, kCapsLabelId);
    if (m_pCapsLabel)
        m_pCapsLabel->SetTextColor(0xFFE0);
    CreateKey(kCloseId, 315, 9, 19, 19, nullptr);
    CreateKey(kEnterId, 258, 90, 76, 38, "软键盘按钮-enter");
    CreateKey(kCapsId, 277, 71, 57, 19, "软键盘按钮-capslock");
    CreateKey(kBackspaceId, 277, 33, 57, 38, "软键盘按钮-退格");
    for (const KeyRun& run : kRuns)
        for (int id = run.first; id <= run.last; ++id)
            CreateKey(id, run.x + kKeySize * (id - run.first), run.y, kKeySize, kKeySize, "软键盘按钮-空");
    CreateLetters(false);
}

// The letter keys are destroyed and created again because the id is the character: 'a' is control
// 97, 'A' is control 65. The old set must go before m_bUpper flips, since the flag tells which ids
// exist.
void LoginSoftKeyboard::ToggleCase() {
    for (int k = 0; k < 26; ++k)
        DestroyCtrl((m_bUpper ? 'A' : 'a') + k);
    m_bUpper = !m_bUpper;
    CreateLetters(m_bUpper);
    if (m_pCapsLabel)
        m_pCapsLabel->SetName(m_bUpper ? GAME_TEXT("STR_CAPS_TIP2") : GAME_TEXT("STR_CAPS_TIP1"));
}

void LoginSoftKeyboard::Hide() {
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    else
        Show(0);
}

// The field is read back, extended and set as a whole. The size kMaxPassword + 1 leaves room for
// the zero, so at most 15 characters are read; the buffer is zeroed beyond them, so the appended
// character is already terminated.
void LoginSoftKeyboard::Type(char c) {
    if (!m_pPassword)
        return;
    char text[32] = {};
    CopyEditText(m_pPassword, text, kMaxPassword + 1);
    const size_t length = std::strlen(text);
    // A full password stays as it is.
    if (length < kMaxPassword)
        text[length] = c;
    m_pPassword->SetText(text);
    ekWipeMemory(text, sizeof text);
}

void LoginSoftKeyboard::Backspace() {
    if (!m_pPassword)
        return;
    char text[32] = {};
    CopyEditText(m_pPassword, text, sizeof text);
    const size_t length = std::strlen(text);
    if (length)
        text[length - 1] = 0;
    m_pPassword->SetText(text);
    ekWipeMemory(text, sizeof text);
}

// Without a logic task nothing happens, and the keyboard even stays open. The block and the
// messenger are filled before the event is posted, so the account data is in place whenever the
// event is handled.
void LoginSoftKeyboard::Enter() {
    ILogicTask* logic = m_pTaskMgr ? m_pTaskMgr->GetLogicTask() : nullptr;
    if (!logic)
        return;
    Hide();
    if (m_pBlock) {
        SetBlockText(m_pBlock->account, m_pAccount ? m_pAccount->GetText() : nullptr);
        CopyEditText(m_pPassword, m_pBlock->password, sizeof m_pBlock->password);
        if (IQQSystem* messenger = GetMessengerInterface())
            messenger->SetLoginInfo(m_pBlock->account, m_pBlock->password, int(m_pBlock->loginMode));
    }
    logic->PostEvent(kEventLogin, 100, 0, 0, nullptr);
    logic->Release();
}

void LoginSoftKeyboard::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (code != 1)
        return;
    if (ctrlId >= 33 && ctrlId <= 122) {
        Type(char(ctrlId));
        return;
    }
    switch (ctrlId) {
    case kCloseId: Hide(); break;
    case kEnterId: Enter(); break;
    case kCapsId: ToggleCase(); break;
    case kBackspaceId: Backspace(); break;
    default: break;  // '{' to '~' show their characters but type nothing
    }
}

// A key that is not there, such as a letter of the case not shown, makes the press do nothing.
// Code 1 is the one OnCtrlNotify accepts as a click.
void LoginSoftKeyboard::Press(int id) {
    wsControl* key = GetControl(id);
    if (!key)
        return;
    SetFocusCtrl(key);
    Notify(1, id, key);
}

int LoginSoftKeyboard::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const uint8_t scan = uint8_t(code & 0xFF);
    const bool shiftKey = scan == kScanLeftShift || scan == kScanRightShift;
    // Shift toggles on its press and again on its release, so a lower-case keyboard shows capitals
    // while shift is down and then returns.
    if ((code == wsKeyDown(scan) || code == wsKeyUp(scan)) && shiftKey) {
        Press(kCapsId);
    } else if (code == wsKeyPress(kScanCapsLock)) {
        Press(kCapsId);
    } else if (code == wsKeyPress(kScanBackspace)) {
        // Caps lock and backspace are matched ahead of the general key-press branch because the
        // character table has no rows for them.
        Press(kBackspaceId);
    } else if ((code & 0xFFFF0000u) == kHeldCode) {
        // The character must have a key at this moment: with capitals shown and no shift held,
        // 0x1E gives 'a', whose control does not exist, so nothing is pressed. Space finds no key
        // either, since no control has id 32.
        const char c = SoftKeyCharacter(scan, modifiers == kShiftOnly);
        if (c && GetControl(uint8_t(c)))
            Press(uint8_t(c));
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}
