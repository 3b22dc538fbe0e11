// The messenger as the scenes and the shut-down reach it: the one the
// program installs, else one that does nothing (before the start-up has
// installed it and after the shut-down has destroyed it).
#pragma once

class IQQSystem;

// The installed messenger, else the idle one.
IQQSystem* GetMessengerInterface();
// Makes messenger the one the scenes reach, destroyed by destroy (may be
// null) at DestroyMessenger; null goes back to the idle one.
void InstallMessenger(IQQSystem* messenger, void (*destroy)());
// Destroys the installed messenger at shut-down.
void DestroyMessenger();
// A messenger is installed: what the scenes ask of it can reach a server.
bool MessengerInstalled();
// What the scenes reach while none is installed; null gives back the one
// that does nothing. Tests put their recorder here.
void SetIdleMessenger(IQQSystem* messenger);
