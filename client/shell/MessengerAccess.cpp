#include "client/shell/MessengerAccess.h"

#include "client/shell/RecordingMessenger.h"

RecordingMessenger& GetRecordingMessenger() {
    static RecordingMessenger messenger;
    return messenger;
}

IQQSystem* GetMessengerInterface() { return &GetRecordingMessenger(); }

void DestroyMessenger() { GetRecordingMessenger().Clear(); }
