// A protection-password prompt for a dialog: the prompt lives with the
// log-in dialogs above this layer, which install its maker at start-up.
// The prompt reports its OK (1448) and cancel (1449) to its owner and
// wipes the typed text once the owner has had its report.
#pragma once
#include <memory>

#include "ui/core/wsDialogBase.h"

class wsWndMgr;

class IProtectPrompt {
public:
    enum { kConfirmId = 1448, kCancelId = 1449 };

    virtual ~IProtectPrompt() = default;
    virtual wsDialogBase* GetWindow() = 0;
    // The typed text, empty when none; read it only while the owner
    // handles the prompt's OK.
    virtual const char* GetText() = 0;
    // Wipes the typed text.
    virtual void Clear() = 0;
};

using ProtectPromptMaker = std::unique_ptr<IProtectPrompt> (*)(wsWndMgr* manager, const char* name, int id,
                                                                const ekRect& rect, wsDialogBase* parent,
                                                                IDlgListener* owner);

// Null uninstalls.
void SetProtectPromptMaker(ProtectPromptMaker maker);
// A hidden prompt; null without a maker or when it cannot be made.
std::unique_ptr<IProtectPrompt> MakeProtectPrompt(wsWndMgr* manager, const char* name, int id, const ekRect& rect,
                                                  wsDialogBase* parent, IDlgListener* owner);
