// The test server's skill study: a teach list of the sample skill, and
// the last level learned for every learn request.

#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

Record TeachListRecord() {
    std::string r;
    Put32(&r, 0);
    Put32(&r, kStudyTeacher);
    Put16(&r, 1);
    r += char(1);  // skills
    r += '\0';
    Put32(&r, 0);  // money
    Put32(&r, 0);  // skill points
    Put32(&r, kStudySkill);
    Put16(&r, 0);  // required level
    r += char(1);  // the level taught
    r += '\0';
    return {PacketType::KELGP_G_TYPE_SKILLTEACHLIST, r};
}

void WorldScript::InstallStudy(Script* script) {
    script->answers[PacketType::KELGP_C_TYPE_STUDYLEARN] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("learn " + Hex(r.bytes));
        if (r.bytes.size() != 14)
            return;
        std::string result;
        Put32(&result, 0);
        Put32(&result, Get32(r.bytes, 8));
        Put32(&result, 0);
        Put32(&result, 0);
        Put16(&result, 0);
        result += r.bytes[13];  // the kind
        result += r.bytes[12];  // the level now learned
        result += char(1);      // nothing more to learn here
        peer.Send(PacketType::KELGP_G_TYPE_SKILLLEARNED, result);
        Log("sent 0x40CB");
    };
    script->answers[PacketType::KELGP_C_TYPE_STUDYCLOSE] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("leave study " + Hex(r.bytes));
    };
}

}  // namespace testserver
