/*
 * Counts log-in and connect requests and keeps the arguments of the latest one, with null text
 * stored as an empty string.
 */
#include "client/shell/core/RecordingMessenger.h"

#include <cstring>

void RecordingMessenger::SetLoginInfo(const char* account_, const char* password, int mode_) {
    ++loginInfos;
    account = account_ ? account_ : "";
    passwordLength = password ? std::strlen(password) : 0;
    mode = mode_;
}

void RecordingMessenger::Connect(const char* roleName_, uint32_t roleId_) {
    ++connects;
    roleName = roleName_ ? roleName_ : "";
    roleId = roleId_;
}
