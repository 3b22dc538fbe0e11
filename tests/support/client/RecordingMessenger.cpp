/*
 * Stores the latest login and connection details beside call counters, and installs the shared
 * recorder as idle messenger during static initialisation.
 */
#include "tests/support/client/RecordingMessenger.h"

#include <cstring>

#include "client/shell/core/MessengerAccess.h"

void RecordingMessenger::SetLoginInfo(const char* account_, const char* password, int mode_) {
    ++loginInfos;
    account = account_ ? account_ : "";
    // A null password and an empty one both give 0.
    passwordLength = password ? std::strlen(password) : 0;
    mode = mode_;
}

void RecordingMessenger::Connect(const char* roleName_, uint32_t roleId_) {
    ++connects;
    roleName = roleName_ ? roleName_ : "";
    roleId = roleId_;
}

RecordingMessenger& GetRecordingMessenger() {
    // Built on first use, so the initialiser below can call this safely at start-up.
    static RecordingMessenger messenger;
    return messenger;
}

namespace {

// Before any test runs: a scene may ask before the test first looks.
const bool g_bIdle = (SetIdleMessenger(&GetRecordingMessenger()), true);

}  // namespace
