/*
 * Checks a log-in record's lengths and zeros, copies its texts out and passes them to the script's
 * callback. The handler that AddLoginAnswer installs parses first and logs next, and calls onLogin
 * only for a record that passed.
 */
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/LoginScript.h"

namespace testserver {

namespace {
constexpr size_t kTextMax = 128;
}

bool ParseLoginRecord(std::string_view record, LoginRequest* out, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Five bytes are two empty texts: mode, A, P and two zeros. The check also makes reading A and
    // P below possible.
    if (record.size() < 5)
        return fail("shorter than the smallest log-in");
    const size_t a = uint8_t(record[1]), p = uint8_t(record[2]);
    if (a < 1 || a > kTextMax + 1 || p < 1 || p > kTextMax + 1)
        return fail("text length out of range");
    // With the exact size known, the indexes below stay inside the record. Account "bob" and
    // password "xy" give A 4, P 3 and 10 bytes, with the zeros at 6 and 9.
    if (record.size() != a + p + 3)
        return fail("length does not match A + P + 3");
    const std::string_view account = record.substr(3, a - 1), password = record.substr(3 + a, p - 1);
    if (record[3 + a - 1] != 0 || record[3 + a + p - 1] != 0)
        return fail("text not ended by a zero");
    if (account.find('\0') != std::string_view::npos || password.find('\0') != std::string_view::npos)
        return fail("zero inside a text");
    // Filled only after all checks, so a refused record leaves it untouched; null just checks the
    // record.
    if (out) {
        out->mode = uint8_t(record[0]);
        out->account.assign(account);
        out->password.assign(password);
    }
    return true;
}

std::string DescribeLogin(const LoginRequest& request) {
    return "log-in mode " + std::to_string(request.mode) + " account \"" + request.account + "\" password of " +
           std::to_string(request.password.size()) + " bytes";
}

void AddLoginAnswer(Script* script, OnLogin onLogin, LoginLog log) {
    // The handler owns both callbacks, as it outlives this call; either may be empty.
    script->answers[PacketType::KELGP_C_TYPE_LOGIN] = [onLogin = std::move(onLogin), log = std::move(log)](Peer& peer,
                                                                                    const Record& record) {
        LoginRequest request;
        std::string why;
        if (!ParseLoginRecord(record.bytes, &request, &why)) {
            if (log)
                log("bad log-in record (" + std::to_string(record.bytes.size()) + " bytes): " + why);
            peer.Close();
            return;
        }
        if (log)
            log(DescribeLogin(request));
        if (onLogin)
            onLogin(peer, request);
    };
}

}  // namespace testserver
