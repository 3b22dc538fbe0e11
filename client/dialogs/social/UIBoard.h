// The notice board "Board" (the text of "Message.txt") and the letter
// window "Letter" (a tips bag's title and text). Their operations note
// their calls and succeed until their own work comes.
#pragma once
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class wsControl;

class UIBoard : public wsDialogBase {
public:
    // The close-window key hides it.
    int CloseByKey() override;

    int Init();
    using wsDialogBase::Show;
    // Showing scrolls the text to the top; null dialog: nothing.
    static void Show(UIBoard* dialog, int show);
    void Update(unsigned) override {}
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    wsControl* m_pControls[4] = {};
    DialogCalls m_Calls{"UIBoard"};
};

class UILetter : public wsDialogBase {
public:
    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void SetContent(const char* title, const char* text);

    wsControl* m_pControls[4] = {};
    DialogCalls m_Calls{"UILetter"};
};
