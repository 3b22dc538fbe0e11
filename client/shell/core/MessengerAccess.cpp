#include "client/shell/core/MessengerAccess.h"

#include "client/shell/core/RecordingMessenger.h"

RecordingMessenger& GetRecordingMessenger() {
    static RecordingMessenger messenger;
    return messenger;
}

IQQSystem* GetMessengerInterface() { return &GetRecordingMessenger(); }

void DestroyMessenger() { GetRecordingMessenger().Clear(); }
