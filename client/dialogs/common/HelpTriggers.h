// The newbie help's triggers that dialogs beside it pull (the durability
// icons, the shortcut bar): they find the one newbie help of the process
// here, since they cannot name it. Nothing happens while there is none.
#pragma once

class IHelpTriggers {
public:
    virtual ~IHelpTriggers() = default;
    // The durability warning icons were refreshed and shown.
    virtual void OnEnduranceWarning() = 0;
    // The pointer moved over the durability icons.
    virtual void OnEnduranceIconEvent() = 0;
    // A fold button of the shortcut bar was pressed.
    virtual void OnShortcutBarEvent() = 0;
};

// Null before the newbie help is built and after it is released.
IHelpTriggers* HelpTriggers();
void SetHelpTriggers(IHelpTriggers* triggers);
