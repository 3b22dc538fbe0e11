#include "client/shell/core/MessengerAccess.h"

#include "client/shell/core/RecordingMessenger.h"

namespace {

IQQSystem* g_pInstalled = nullptr;
void (*g_pDestroy)() = nullptr;

}  // namespace

RecordingMessenger& GetRecordingMessenger() {
    static RecordingMessenger messenger;
    return messenger;
}

IQQSystem* GetMessengerInterface() { return g_pInstalled ? g_pInstalled : &GetRecordingMessenger(); }

bool MessengerInstalled() { return g_pInstalled != nullptr; }

void InstallMessenger(IQQSystem* messenger, void (*destroy)()) {
    g_pInstalled = messenger;
    g_pDestroy = messenger ? destroy : nullptr;
}

void DestroyMessenger() {
    void (*destroy)() = g_pDestroy;
    g_pInstalled = nullptr;
    g_pDestroy = nullptr;
    if (destroy)
        destroy();
    GetRecordingMessenger().Clear();
}
