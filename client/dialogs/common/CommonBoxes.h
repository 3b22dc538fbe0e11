// The small boxes other dialogs open over themselves: a confirmation and an
// invitation (a text with OK and Cancel), a description and a name entry
// (an edit with a caption, OK and Cancel) and the use-or-equip question.
// A box never acts on its answer: its owner places it, sets its texts,
// shows and hides it, and hears every click through the dialog's listener.
#pragma once
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsChatOutput;
class wsLabel;
class wsMultiEdit;

// "Tip" with "Ok" (1446) and "Cancel" (1447), 211 x 95; it keeps its
// distance to the desktop's bottom-right corner.
class UIConfirmBox : public wsDialogBase {
public:
    enum { kOkId = 1446, kCancelId = 1447, kWidth = 211, kHeight = 95 };

    int OnCreate() override { return BuildDlg(); }
    // Reports go to the listener only.
    void OnCtrlNotify(int, int, wsControl*) override {}
    int BuildDlg();

    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pTip = nullptr;
};

// The confirmation's buttons on the invitation's picture.
class UIInviteBox : public wsDialogBase {
public:
    enum { kOkId = UIConfirmBox::kOkId, kCancelId = UIConfirmBox::kCancelId };

    int OnCreate() override { return BuildDlg(); }
    void OnCtrlNotify(int, int, wsControl*) override {}
    int BuildDlg();

    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pTip = nullptr;
};

// "Content" (256 bytes, lines with Up and Down), "Ok" (1448), "Cancel"
// (1449) and "Caption"; 214 x 148.
class UIDescInputBox : public wsDialogBase {
public:
    enum { kOkId = 1448, kCancelId = 1449, kMaxBytes = 256 };

    int OnCreate() override { return BuildDlg(); }
    void OnCtrlNotify(int, int, wsControl*) override {}
    int BuildDlg();

    wsMultiEdit* m_pContent = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pCaption = nullptr;
};

// "InputName" (one line of 16 bytes), "Ok", "Cancel" and "Caption";
// 164 x 84.
class UINameInputBox : public wsDialogBase {
public:
    enum { kOkId = UIDescInputBox::kOkId, kCancelId = UIDescInputBox::kCancelId, kMaxBytes = 16 };

    int OnCreate() override { return BuildDlg(); }
    void OnCtrlNotify(int, int, wsControl*) override {}
    int BuildDlg();

    wsMultiEdit* m_pInputName = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pCaption = nullptr;
};

// "Content" with "Use" (1480), "Equip" (1481) and "Cancel" (1482),
// 211 x 95, kept at the desktop's bottom-right corner.
class UIUseOrEquipBox : public wsDialogBase {
public:
    enum { kUseId = 1480, kEquipId = 1481, kCancelId = 1482 };

    int OnCreate() override { return BuildDlg(); }
    void OnCtrlNotify(int, int, wsControl*) override {}
    int BuildDlg();
    // The content cleared, then text appended.
    static void SetContent(UIUseOrEquipBox* box, const char* text);

    wsChatOutput* m_pContent = nullptr;
    wsButton* m_pUse = nullptr;
    wsButton* m_pEquip = nullptr;
    wsButton* m_pCancel = nullptr;
};

struct UICommonBox {
    // The caption of a description or name box becomes the one line text;
    // nothing for another box or one without a caption.
    static void SetText(wsDialogBase* box, const char* text);
};
