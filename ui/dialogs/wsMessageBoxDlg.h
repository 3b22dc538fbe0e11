// The client's two shared system boxes, both titled "系统信息", top-most,
// centred at y = 65 and keeping their centre when the desktop is resized:
//   - the message box (GetBox(1)): a text with OK (id 1) and Cancel (id 2);
//   - the notice box (GetBox(0)): a stack of short notices, each gone when
//     its lifetime runs out (reported with code 100) or when the box is
//     clicked (every notice reported with code 101), with its user value
//     as the control id of the report and no control.
// Reports go to the box's listener, which decides and hides the box
// itself; without one OK, Cancel and every report hide the box.
#pragma once
#include <deque>
#include <string>

#include "ui/core/wsDialogBase.h"

class wsButton;
class wsChatOutput;

class wsMessageBoxDlg : public wsDialogBase {
public:
    enum { kWidth = 242, kMessageHeight = 119, kNoticeHeight = 48, kTop = 65, kStrip = 16 };
    // The buttons' top inside the message box before the text moves them.
    enum { kButtonsTop = 65 };
    enum { kOkId = 1, kCancelId = 2 };
    enum { kNoticeExpired = 100, kNoticeClicked = 101 };
    enum { kMessageBox = 1, kNoticeBox = 0 };

    // Makes both boxes; 0 without a manager or when one cannot be made.
    static int Init(wsWndMgr* manager);
    // kMessageBox or kNoticeBox; null before Init.
    static wsMessageBoxDlg* GetBox(int which);
    // Null or empty title: "系统信息".
    static void ShowMessage(const char* text, const char* title);
    static int ShowNotice(const char* text, int lifetimeMs, int userValue);
    // Ends every notice of the notice box as a click on it does: each is
    // reported (code 101), then the box is hidden.
    void DismissNotices();

    ~wsMessageBoxDlg() override;

    int Show(int flag) override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // The frame images and controls of the box's kind; on failure the box
    // destroys itself and 0 comes back.
    int LoadImages();

    struct Notice {
        std::string text;
        int remainingMs;
        int userValue;
    };
    const std::deque<Notice>& GetNotices() const { return m_notices; }
    wsButton* GetOkButton() const { return m_pOk; }
    wsButton* GetCancelButton() const { return m_pCancel; }
    wsChatOutput* GetTextView() const { return m_pText; }

    std::deque<Notice> m_notices;
    int m_bRebuild = 1;
    int m_nTopImage = -1;
    int m_nMiddleImage = -1;
    int m_nBottomImage = -1;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsChatOutput* m_pText = nullptr;
    int m_bButtons = 0;

private:
    void ReleaseImages();
    void Fail();
    void Report(int code, int userValue);
    void Rebuild();
    // Text view sized to its text.
    void FitText();
};
