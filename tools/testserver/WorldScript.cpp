/*
 * Scripts the test server's map scene: Install fills the script's answers table, request type to
 * handler, from the settings, and the handlers then reply to the client as its requests arrive.
 * Features build on each other by taking the current bag handler and installing one that calls it
 * and then sends more, so the order of the steps in Install sets the order of the records after a
 * bag request. The handlers log what they did and, for team reports, store what they read, under
 * m_lock; Reports and Lines hand out copies under the same lock. The handlers capture this, so the
 * WorldScript must outlive the script's use of them.
 */
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/WorldScript.h"

#include <algorithm>
#include <cstring>

namespace testserver {

namespace {

// The caller checks that four bytes exist at the offset; the string is indexed without a check.
uint32_t ReadU32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
    return v;
}

}  // namespace

// Each stands at a single point. The names are byte escapes, so the record carries these bytes
// whatever the encoding of the source.
std::vector<ShownNpc> StartNpcs() {
    // "村长" (the village head) and "杂货商" (the grocer), left of the start.
    return {{20001, 0, "\xB4\xE5\xB3\xA4", {{330, 380}}}, {20002, 0, "\xD4\xD3\xBB\xF5\xC9\xCC", {{330, 440}}}};
}

std::string ProduceLine(uint32_t recipe, uint16_t count) {
    return "produce " + std::to_string(recipe) + " x " + std::to_string(count);
}

WorldScript::WorldScript(WorldSettings settings) : m_settings(std::move(settings)) {}

// Call this before the script serves a client. The records are built here and captured by value,
// so a setting changed afterwards does not reach them. Later assignments to the same request
// replace earlier ones unless they wrap them, which makes the order of the blocks matter.
void WorldScript::Install(Script* script, LoginLog log) {
    m_log = std::move(log);
    script->answers[PacketType::KELGP_C_TYPE_TEAMREPORT] = [this](Peer& peer, const Record& r) { OnReport(peer, r); };
    // The bag entry must stay first, because the NPC block below takes its record as data[0].
    const struct {
        uint16_t request;
        Record answer;
    } data[] = {
        {PacketType::KELGP_C_TYPE_QUERYBAG, BagRecord(m_settings.bagCapacity, m_settings.bag)},
        {PacketType::KELGP_C_TYPE_QUERYEQUIPMENT, EquipmentRecord(m_settings.equipment)},
        {PacketType::KELGP_C_TYPE_QUERYSKILLLEVELS,
         m_settings.skills.empty() ? EmptyListRecord(PacketType::KELGP_G_TYPE_SKILLLEVELS)
                                   : LevelsRecord(PacketType::KELGP_G_TYPE_SKILLLEVELS, m_settings.skills)},
        {PacketType::KELGP_C_TYPE_QUERYMAGICLEVELS, EmptyListRecord(PacketType::KELGP_G_TYPE_MAGICLEVELS)},
        {PacketType::KELGP_C_TYPE_QUERYTASKLIST, EmptyListRecord(PacketType::KELGP_G_TYPE_TASKLIST)},
        {PacketType::KELGP_C_TYPE_QUERYRECIPES, EmptyListRecord(PacketType::KELGP_G_TYPE_RECIPELIST)},
        {PacketType::KELGP_C_TYPE_QUERYSHORTCUTLAYOUT, ShortcutLayoutRecord(m_settings.shortcuts)},
    };
    for (const auto& d : data) {
        const uint16_t request = d.request;
        const Record answer = d.answer;
        script->answers[request] = [this, request, answer](Peer& peer, const Record&) { Answer(peer, request, answer); };
    }
    if (!m_settings.npcs.empty()) {
        const Record bag = data[0].answer;
        const Record npcs = NpcStateRecord(m_settings.npcs);
        // This replaces the plain bag answer instead of wrapping it, so it has to come before the
        // blocks that wrap. Answer takes m_lock and releases it on return; locking before the call
        // would deadlock, as std::mutex is not recursive.
        script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bag, npcs](Peer& peer, const Record&) {
            Answer(peer, PacketType::KELGP_C_TYPE_QUERYBAG, bag);
            std::lock_guard<std::mutex> guard(m_lock);
            peer.Send(npcs.type, npcs.bytes);
            Log("sent the NPCs of map 1");
        };
    }
    if (m_settings.teamLeader)
        script->answers[PacketType::KELGP_C_TYPE_TEAMINVITE] = [this](Peer& peer, const Record& r) { OnTeamRequest(peer, r); };
    if (m_settings.chatSpeaker)
        script->answers[PacketType::KELGP_C_TYPE_SAY] = [this](Peer& peer, const Record& r) { OnAreaChat(peer, r); };
    if (!m_settings.npcs.empty() && m_settings.npcShop)
        InstallNpcShop(script);
    // The partner and the stall owner must be added before CostarRecord below turns the list into
    // bytes. Trade, duel and property share one partner, so he is added once even if all three are
    // on.
    if (m_settings.trade || m_settings.duel || m_settings.property)
        m_settings.players.push_back(TradePartner());
    if (m_settings.stall)
        m_settings.players.push_back(StallOwner());
    if (!m_settings.players.empty()) {
        const Record players = CostarRecord(m_settings.players);
        // Copies the handler installed so far, so the client gets the bag, then the NPCs if there
        // are any, then the players. The lock is taken after the inner call because that handler
        // locks for itself.
        const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
        script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer, players](Peer& peer, const Record& r) {
            bagAnswer(peer, r);
            std::lock_guard<std::mutex> guard(m_lock);
            peer.Send(players.type, players.bytes);
            Log("sent the players of map 1");
        };
    }
    if (m_settings.trade)
        InstallTrade(script);
    // Takes the place of the empty recipe list that the table above installed for the same
    // request.
    if (m_settings.recipes) {
        // Production learned first: learning clears the known recipes.
        const Record learned{PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, std::string(8, '\0') + "\x02\x01\x01"};
        std::string list(8, '\0');
        list[4] = 2;  // the count, after the reserved word
        for (uint32_t id : {1u, 2u})
            for (int i = 0; i < 4; ++i) list += char(id >> (8 * i) & 0xFF);
        const Record recipes{PacketType::KELGP_G_TYPE_RECIPELIST, list};
        script->answers[PacketType::KELGP_C_TYPE_QUERYRECIPES] = [this, learned, recipes](Peer& peer, const Record&) {
            std::lock_guard<std::mutex> guard(m_lock);
            peer.Send(learned.type, learned.bytes);
            peer.Send(recipes.type, recipes.bytes);
            Log("answered 63 with production and two recipes");
        };
        script->answers[PacketType::KELGP_C_TYPE_PRODUCE] = [this](Peer&, const Record& r) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (r.bytes.size() < 10) {
                Log("short production request (" + std::to_string(r.bytes.size()) + " bytes)");
                return;
            }
            // The recipe is the u32 at +4 and the count the u16 at +8, hence the minimum of 10
            // bytes. Bytes 05 00 at +8 with recipe 2 log "produce 2 x 5".
            Log(ProduceLine(ReadU32(r.bytes, 4), uint16_t(uint8_t(r.bytes[8]) | uint8_t(r.bytes[9]) << 8)));
        };
    }
    // The remaining installers run after the players are in the bag answer, so one that wraps it,
    // as InstallFamily and InstallProperty do, sends its records after them.
    if (m_settings.stall)
        InstallStall(script);
    if (m_settings.familyMaster)
        InstallFamily(script);
    if (m_settings.duel)
        InstallDuel(script);
    if (m_settings.accountServer)
        InstallAccountServer(script);
    if (m_settings.property)
        InstallProperty(script);
    if (m_settings.question)
        InstallQuestion(script);
    if (m_settings.mall)
        InstallMall(script);
    if (m_settings.study)
        InstallStudy(script);
    if (m_settings.tasks)
        InstallTasks(script);
    if (m_settings.wear)
        InstallWear(script);
    if (m_settings.chatSpeaker && !m_settings.greeting.empty())
        InstallGreeting(script);
    script->answers[PacketType::KELGP_C_TYPE_SHORTCUTLAYOUT] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        Log("layout " + r.bytes);
    };
    // The newbie help: nothing used yet, and the used ids it reports.
    script->answers[PacketType::KELGP_C_TYPE_QUERYHELPFLAGS] = [this](Peer& peer, const Record&) {
        Answer(peer, PacketType::KELGP_C_TYPE_QUERYHELPFLAGS,
               Record{PacketType::KELGP_G_TYPE_HELPFLAGS, std::string(7, '\0')});
    };
    script->answers[PacketType::KELGP_C_TYPE_HELPFLAGS] = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        std::string bits;
        // The bytes are read as unsigned, so 01 80 is logged as "1 128" and not with a negative
        // number.
        for (unsigned char c : r.bytes) bits += (bits.empty() ? "" : " ") + std::to_string(c);
        Log("help flags " + bits);
    };
}

// Takes m_lock itself, so a handler that already holds it must send and log directly instead of
// calling this.
void WorldScript::Answer(Peer& peer, uint16_t request, const Record& answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    peer.Send(answer.type, answer.bytes);
    Log("answered " + std::to_string(request));
}

// The caller must hold m_lock, which guards m_lines. The callback runs under that lock too, so it
// must not call Lines or Reports on this object.
void WorldScript::Log(const std::string& line) {
    m_lines.push_back(line);
    if (m_log)
        m_log(line);
}

// A report that does not parse is logged and closes the connection without being stored, so it
// does not count toward the steps.
void WorldScript::OnReport(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<MovingPlayer> members;
    std::string why;
    if (!ParseTeamReport(record.bytes, &members, &why)) {
        Log("bad team report (" + std::to_string(record.bytes.size()) + " bytes): " + why);
        peer.Close();
        return;
    }
    m_reports.push_back(members);
    std::string line = "team report " + std::to_string(m_reports.size()) + ":";
    for (const MovingPlayer& m : members) {
        line += " " + std::to_string(m.id);
        for (const Waypoint& w : m.waypoints) line += " (" + std::to_string(w.x) + "," + std::to_string(w.y) + ")";
    }
    Log(line);
    for (const WorldStep& step : m_settings.steps) {
        // The new report is already stored, so afterReports = 1 means the first good report. The
        // number is the size of m_reports, which belongs to this object and not to the peer.
        // Several steps may name the same number and run in their listed order.
        if (step.afterReports != m_reports.size())
            continue;
        for (const Record& r : step.send) {
            peer.Send(r.type, r.bytes);
            char head[48];
            std::snprintf(head, sizeof head, "sent 0x%04X", unsigned(r.type));
            Log(head);
        }
        if (step.close) {
            Log("closing the connection");
            peer.Close();
        }
    }
}

// {u32 0, u32 0, u16 length with the NUL, u16 0, text}.
void WorldScript::OnAreaChat(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string& b = record.bytes;
    // A record too short for the head gets length 0 and is refused below without reading bytes 8
    // and 9. For "hi" the length is 3, the record has 15 bytes, and the text is the two bytes from
    // +12.
    const size_t length = b.size() >= 12 ? size_t(uint8_t(b[8])) | size_t(uint8_t(b[9])) << 8 : 0;
    if (b.size() < 12 || length == 0 || b.size() != 12 + length || b.back() != '\0') {
        Log("bad area line (" + std::to_string(b.size()) + " bytes)");
        return;
    }
    const std::string text = b.substr(12, length - 1);
    Log("said " + text);
    const Record echo = SayRecord(m_settings.chatSpeaker, text);
    peer.Send(echo.type, echo.bytes);
}

// 0x4705 {+4 leader, +8 member, HP, max HP, MP, max MP, +28 u16 level,
// +30 u16 profession, +32 char[32] name}.
void WorldScript::OnTeamRequest(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string& b = record.bytes;
    Log("team request " + std::to_string(b.size() >= 4 ? ReadU32(b, 0) : 0) + " (" + std::to_string(b.size()) +
        " bytes)");
    if (b.size() < 4)
        return;
    const uint32_t target = ReadU32(b, 0);
    // A target that is not among the joiners still joins, with an empty name. If an id is listed
    // twice, the last entry gives the name.
    std::string name;
    for (const ShownPlayer& p : m_settings.teamJoiners)
        if (p.id == target)
            name = p.name;
    std::string joined(64, '\0');
    auto put = [&joined](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) joined[at + size_t(i)] = char(v >> (8 * i));
    };
    put(4, m_settings.teamLeader, 4);
    put(8, target, 4);
    put(12, 80, 4), put(16, 100, 4), put(20, 40, 4), put(24, 50, 4);
    put(28, 12, 2), put(30, 20, 2);
    // At most 31 bytes are copied, so the 32-byte name field keeps its closing NUL and the record
    // stays at 64 bytes.
    joined.replace(32, std::min<size_t>(name.size(), 31), name.substr(0, 31));
    peer.Send(PacketType::KELGP_G_TYPE_TEAMJOINED, joined);
    Log("sent 0x4705");
}

// Returns a copy, so the caller can go through it without the lock while handlers add further
// reports.
std::vector<std::vector<MovingPlayer>> WorldScript::Reports() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_reports;
}

std::vector<std::string> WorldScript::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

void WorldScript::InstallFamily(Script* script) {
    const uint32_t own = m_settings.familyMaster;
    // 0x42A0 kind 1: two members, the own player online and master of all.
    std::string list(40 + 2 * 48, '\0');
    auto put32 = [](std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i) & 0xFF);
    };
    list[4] = 1;
    list[5] = 2;
    put32(list, 8, uint32_t(kSampleFamilyId));
    put32(list, 12, own);
    list[21] = 2;
    const struct {
        uint32_t id, rights;
        int online;
        const char* name;
    } members[] = {{own, 0xFFFFFFFFu, 1, "Hero"}, {uint32_t(kSampleFamilyMember), 0, 0, "Bob"}};
    for (size_t m = 0; m < 2; ++m) {
        const size_t at = 40 + 48 * m;
        put32(list, at, members[m].id);
        put32(list, at + 4, members[m].rights);
        list[at + 8] = char(20 + 5 * m);
        list[at + 10] = char(members[m].online);
        list[at + 11] = 10;
        // Replaces as many bytes as it inserts, so the offsets behind the name do not move. The
        // name has to fit in the 36 bytes left of its entry.
        list.replace(at + 12, std::strlen(members[m].name), members[m].name);
    }
    // 0x42A7: the family's emblem, a square of colour 40 on colour 200.
    std::string emblem(8 + 256 + 16, '\0');
    put32(emblem, 4, uint32_t(kSampleFamilyId));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) emblem[size_t(8 + y * 16 + x)] = char(x % 15 && y % 15 ? 40 : 200);
    emblem.replace(264, std::strlen(kSampleFamilyName), kSampleFamilyName);
    const auto bagAnswer = script->answers[PacketType::KELGP_C_TYPE_QUERYBAG];
    // Wraps whatever the bag answer is by now and adds the emblem, then the member list. As above,
    // the inner handler runs before the lock is taken.
    script->answers[PacketType::KELGP_C_TYPE_QUERYBAG] = [this, bagAnswer, list, emblem](Peer& peer, const Record& r) {
        bagAnswer(peer, r);
        std::lock_guard<std::mutex> guard(m_lock);
        peer.Send(PacketType::KELGP_G_TYPE_FAMILYICONADDED, emblem);
        peer.Send(PacketType::KELGP_G_TYPE_FAMILYLIST, list);
        Log("sent the family");
    };
    // 310 {u32 0, u8 n, n bytes with the NUL}: the board comes back {u8 n, text}.
    script->answers[PacketType::KELGP_C_TYPE_FAMILYBOARD] = [this](Peer& peer, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        const size_t n = r.bytes.size() > 4 ? uint8_t(r.bytes[4]) : 0;
        // The length counts the NUL, so an empty board has n = 1. The size check comes before
        // back(), which needs a record that is not empty.
        if (n < 1 || r.bytes.size() != 5 + n || r.bytes.back() != '\0') {
            Log("bad family board (" + std::to_string(r.bytes.size()) + " bytes)");
            return;
        }
        const std::string text = r.bytes.substr(5, n - 1);
        Log("family board " + text);
        // The answer's length leaves out the NUL and none is sent: "hi" arrives with n = 3 and
        // goes back as 02 and the two letters. The text has at most 254 bytes, so its length fits
        // in the one byte.
        peer.Send(PacketType::KELGP_G_TYPE_FAMILYBOARD, std::string(1, char(text.size())) + text);
    };
}

}  // namespace testserver
