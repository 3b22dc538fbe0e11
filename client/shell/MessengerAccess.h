// The messenger as the scenes and the shut-down reach it. Until the client
// carries a messenger there is none: the interface is null and destroying
// it does nothing.
#pragma once

class IQQSystem;

// The messenger's interface, the messenger made on first use; null when
// there is no messenger.
IQQSystem* GetMessengerInterface();
// Destroys the messenger at shut-down.
void DestroyMessenger();
