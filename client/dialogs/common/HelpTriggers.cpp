/*
 * Keeps one process-wide pointer, stored and returned but not deleted here.
 */
#include "client/dialogs/common/HelpTriggers.h"

namespace {
IHelpTriggers* g_pTriggers = nullptr;
}

IHelpTriggers* HelpTriggers() { return g_pTriggers; }

void SetHelpTriggers(IHelpTriggers* triggers) { g_pTriggers = triggers; }
