// The messenger as the scenes and the shut-down reach it: a recorder of
// what the scenes asked of it unless the program installs its messenger.
#pragma once

class IQQSystem;
class RecordingMessenger;

// The installed messenger, else the recorder (made on first use).
IQQSystem* GetMessengerInterface();
// Makes messenger the one the scenes reach, destroyed by destroy (may be
// null) at DestroyMessenger; null goes back to the recorder.
void InstallMessenger(IQQSystem* messenger, void (*destroy)());
// Destroys the installed messenger at shut-down (the recorder forgets
// what it noted).
void DestroyMessenger();
// The recorder behind the interface while no messenger is installed.
RecordingMessenger& GetRecordingMessenger();
// A messenger is installed: what the scenes ask of it can reach a server.
bool MessengerInstalled();
