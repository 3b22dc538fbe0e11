// The test server's account server: it invites the player with the bag,
// finds kAccountPoints for any password and pays out what is asked. The
// anti-bot question follows the payout, or the bag without it.

#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

Record QuestionRecord() {
    std::string r;
    Put16(&r, 7);
    r += std::string(3, '\0');
    // Gives the pairs (0, 1), (1, 2) and (2, 3).
    for (int i = 0; i < 3; ++i) {
        r += char(i);
        r += char(i + 1);
    }
    return Record{PacketType::KELGP_G_TYPE_QUESTION, r};
}

void WorldScript::InstallAccountServer(Script* script) {
    std::string open;
    Put32(&open, 0);
    Put32(&open, kAccountService);
    // The bag's answer must be installed before this, since it is called without a check and an
    // empty function would throw. It is copied because the assignment below replaces it in the
    // map.
    const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
    script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer, open](Peer& peer, const Record& r) {
        // Runs before the lock is taken, because an earlier answer may lock m_lock itself, as the
        // mall's does. It also puts the bag ahead of the invitation.
        bagAnswer(peer, r);
        std::lock_guard<std::mutex> guard(m_lock);
        peer.Send(PacketType::KELGP_G_TYPE_OPENQUERYPOINTS, open);
        Log("sent 0x42C0");
    };
    script->answers[PacketType::KELGP_C_TYPE_QUERYPOINTS] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("query points " + Hex(r.bytes));
        // A request of another size or without the closing zero is logged but gets no reply.
        if (r.bytes.size() != 26 || r.bytes[25] != 0)
            return;
        std::string result;
        Put32(&result, 0);
        Put32(&result, kAccountService);
        Put32(&result, 0);
        Put32(&result, kAccountPoints);
        result += '\0';
        peer.Send(PacketType::KELGP_G_TYPE_QUERYPOINTSRESULT, result);
        Log("sent 0x42C1");
    };
    script->answers[PacketType::KELGP_C_TYPE_GETMONEY] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("get money " + Hex(r.bytes));
        if (r.bytes.size() != 30 || r.bytes[29] != 0)
            return;
        std::string result;
        Put32(&result, 0);
        // The amount asked for, at offset 8, is paid back unchanged; the points are not reduced,
        // so a later query finds the same number.
        Put32(&result, Get32(r.bytes, 8));
        result += '\0';
        peer.Send(PacketType::KELGP_G_TYPE_GETMONEYRESULT, result);
        Log("sent 0x42C2");
    };
}

void WorldScript::InstallQuestion(Script* script) {
    const Record question = QuestionRecord();
    // With the account server, its answers must be installed first: it assigns the payout's answer
    // outright and would discard this wrapper.
    const uint16_t after =
        m_settings.accountServer ? PacketType::KELGP_C_TYPE_GETMONEY : PacketType::KELGP_C_TYPE_QUERYBAG;
    const auto before = script->answers[after];
    script->answers[after] = [this, before, question](Peer& peer, const Record& r) {
        // Looking up a type without an answer puts an empty function in the map, so there may be
        // nothing to call.
        if (before)
            before(peer, r);
        std::lock_guard<std::mutex> guard(m_lock);
        // Follows even when the earlier answer rejected the request and sent nothing.
        peer.Send(question.type, question.bytes);
        Log("sent 0x46F4");
    };
    script->answers[PacketType::KELGP_C_TYPE_ANSWERQUESTION] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        // The choice is only logged, neither judged nor answered.
        Log("answer " + Hex(r.bytes));
    };
}

}  // namespace testserver
