// The test server's side of the log-in: the request (type 0x0FFF) read and
// checked byte for byte as the client must build it. A script installs the
// answer and decides how each log-in is answered; the role-selection
// script answers with its role list or a refusal.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tools/testserver/TestGameServer.h"

namespace testserver {

struct LoginRequest {
    uint8_t mode = 0;
    std::string account;
    std::string password;
};

// {mode, A, P, account, 0, password, 0}: false, with the reason, unless the
// record is exactly that, A and P counting each text and its zero, and
// neither text holding a zero or passing 128 bytes.
bool ParseLoginRecord(std::string_view record, LoginRequest* out, std::string* why);

// One log line for a log-in: the mode, the account and the password's
// length (never the password itself).
std::string DescribeLogin(const LoginRequest& request);

// Every log-in is checked and told to log; a good one then goes to
// onLogin, a bad one closes the connection.
using OnLogin = std::function<void(Peer&, const LoginRequest&)>;
using LoginLog = std::function<void(const std::string&)>;
void AddLoginAnswer(Script* script, OnLogin onLogin, LoginLog log = {});

}  // namespace testserver
