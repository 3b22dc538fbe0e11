// The password prompt the dialogs below the log-in layer ask for (the
// pet release's "Pwd"): the role deletion's keypad dialog, reporting to
// its owner.
#pragma once
#include <memory>

#include "client/dialogs/common/ProtectPrompt.h"

std::unique_ptr<IProtectPrompt> MakeProtectPromptDlg(wsWndMgr* manager, const char* name, int id, const ekRect& rect,
                                                     wsDialogBase* parent, IDlgListener* owner);
