/*
 * Holds one process-wide maker pointer and forwards each prompt request to it unchanged; without a
 * maker or a manager the caller gets null and nothing is called.
 */
#include "client/dialogs/common/ProtectPrompt.h"

namespace {
ProtectPromptMaker s_maker = nullptr;
}

void SetProtectPromptMaker(ProtectPromptMaker maker) { s_maker = maker; }

std::unique_ptr<IProtectPrompt> MakeProtectPrompt(wsWndMgr* manager, const char* name, int id, const ekRect& rect,
                                                  wsDialogBase* parent, IDlgListener* owner) {
    if (!s_maker || !manager)
        return nullptr;
    return s_maker(manager, name, id, rect, parent, owner);
}
