// The test server's side of the task dialog: the task list holds the
// logged tasks, each with its first sub task started, and a drop request
// is logged.

#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/RecordBytes.h"
#include "tools/testserver/WorldScript.h"

namespace testserver {

std::string TaskDropLine(uint32_t task) { return "drop task " + std::to_string(task); }

void WorldScript::InstallTasks(Script* script) {
    // {u8 count, 3 pad}, then per task {u32 id, u32 phase, u8 items, 3 pad}
    // and per item {2 pad, u8 number, u8 state}.
    std::string r;
    r.push_back(char(sizeof kLoggedTasks / sizeof kLoggedTasks[0]));
    r.append(3, '\0');
    for (uint32_t task : kLoggedTasks) {
        Put32(&r, task);
        Put32(&r, 0);
        r.push_back(char(1));
        r.append(3, '\0');
        r += std::string("\0\0\0\x01", 4);
    }
    const Record list{PacketType::KELGP_G_TYPE_TASKLIST, r};
    script->answers[PacketType::KELGP_C_TYPE_QUERYTASKLIST] = [this, list](Peer& peer, const Record&) {
        Answer(peer, PacketType::KELGP_C_TYPE_QUERYTASKLIST, list);
    };
    script->answers[PacketType::KELGP_C_TYPE_DROPTASK] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log(r.bytes.size() == 8 ? TaskDropLine(Get32(r.bytes, 4)) : "short drop request " + Hex(r.bytes));
    };
}

}  // namespace testserver
