/*
 * Supplies no messenger, so callers must test the pointer before using it.
 */
#include "client/shell/MessengerAccess.h"

IQQSystem* GetMessengerInterface() { return nullptr; }

void DestroyMessenger() {}
