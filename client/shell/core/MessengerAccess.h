// The messenger as the scenes and the shut-down reach it. Until the client
// carries a messenger it is a recorder of what the scenes asked of it.
#pragma once

class IQQSystem;
class RecordingMessenger;

// The messenger's interface, the messenger made on first use; null when
// there is no messenger.
IQQSystem* GetMessengerInterface();
// Destroys the messenger at shut-down.
void DestroyMessenger();
// The recorder behind the interface, made on first use.
RecordingMessenger& GetRecordingMessenger();
