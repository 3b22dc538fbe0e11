/*
 * Builds the battlefield and city-fight records byte by byte and scripts the replies to three
 * client requests. Each builder starts a record, appends its values in wire order through the
 * small helpers and returns it; nothing is kept between calls. Battlefield builders start from
 * Field or FieldU32, so their own values begin at offset 4, while the city-fight builders start
 * with an empty body and put their first value at offset 0. InstallFieldAnswers combines some of
 * these records into entries of the script's answer table.
 */
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/FieldRecords.h"

namespace testserver {
namespace {

// Keeps only the low 8 bits. U32 relies on that to pick out one byte per shift, and a list size
// written through it wraps: 256 goes out as 0.
void U8(std::string* s, uint32_t v) { s->push_back(char(uint8_t(v))); }
// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void U32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        U8(s, v >> (8 * i));
}
// A text field of width bytes that ends inside it.
void Text(std::string* s, const std::string& text, size_t width) {
    // Cutting to width - 1 leaves room for the ending zero. With width 20, a 25-byte name keeps 19
    // bytes and one zero, a 3-byte name gets 17 zeros.
    std::string field = text.substr(0, width - 1);
    field.resize(width, '\0');
    *s += field;
}

Record Field(uint16_t type) { return {type, std::string(4, '\0')}; }

Record FieldU32(uint16_t type, uint32_t v) {
    Record r = Field(type);
    U32(&r.bytes, v);
    return r;
}

}  // namespace

Record FieldMarkRecord(uint32_t playerId, uint8_t inside) {
    Record r = FieldU32(PacketType::KELGP_G_TYPE_BATTLEFIELDMARK, playerId);
    U8(&r.bytes, inside);
    return r;
}

Record FieldRoomsRecord(const std::vector<FieldRoom>& rooms, int count) {
    Record r = Field(PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS);
    // The announced number and the entries written are independent: count 3 with one room sends a
    // 3 followed by a single entry.
    U8(&r.bytes, count < 0 ? uint32_t(rooms.size()) : uint32_t(count));
    // Fills the count up to four bytes, so the entries begin at offset 8; two rooms make a record
    // of 16 bytes.
    r.bytes.append(3, '\0');
    for (const FieldRoom& room : rooms) {
        U8(&r.bytes, room.id);
        U8(&r.bytes, room.after);
        U8(&r.bytes, room.before);
        U8(&r.bytes, room.state);
    }
    return r;
}

Record FieldSignUpRecord(uint8_t result, uint8_t roomId) {
    Record r = Field(PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP);
    U8(&r.bytes, result);
    U8(&r.bytes, roomId);
    return r;
}

Record FieldStateRecord(uint32_t durationMs, uint8_t state) {
    Record r = FieldU32(PacketType::KELGP_G_TYPE_BATTLEFIELDSTATE, durationMs);
    U8(&r.bytes, state);
    return r;
}

Record FieldEscapeRecord(uint32_t durationMs) {
    return FieldU32(PacketType::KELGP_G_TYPE_BATTLEFIELDESCAPE, durationMs);
}
Record FieldProtectionRecord(uint32_t durationMs) {
    return FieldU32(PacketType::KELGP_G_TYPE_BATTLEFIELDPROTECTION, durationMs);
}

Record FieldLeftQueueRecord(uint8_t roomId) {
    Record r = Field(PacketType::KELGP_G_TYPE_BATTLEFIELDLEFTQUEUE);
    U8(&r.bytes, roomId);
    return r;
}

Record FieldResourcesRecord(uint32_t resources) {
    return FieldU32(PacketType::KELGP_G_TYPE_BATTLEFIELDRESOURCES, resources);
}

Record FieldPlayersRecord(uint8_t connected, uint8_t disconnected) {
    Record r = Field(PacketType::KELGP_G_TYPE_BATTLEFIELDPLAYERS);
    U8(&r.bytes, connected);
    U8(&r.bytes, disconnected);
    return r;
}

Record FieldQueueRecord(uint32_t durationMs, uint8_t state) {
    Record r = FieldU32(PacketType::KELGP_G_TYPE_BATTLEFIELDQUEUE, durationMs);
    U8(&r.bytes, state);
    return r;
}

Record CityGoToMapRecord(uint32_t fightId, uint32_t secondMapId, uint32_t ms, const std::vector<uint32_t>& families) {
    Record r{PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, {}};
    U32(&r.bytes, fightId);
    U32(&r.bytes, secondMapId);
    U32(&r.bytes, ms);
    U8(&r.bytes, uint32_t(families.size()));
    // Brings the header to 16 bytes (three values, the count, three zeros), where the family ids
    // start; two families give 24 bytes.
    r.bytes.append(3, '\0');
    for (uint32_t family : families)
        U32(&r.bytes, family);
    return r;
}

Record CityTeamRecord(uint32_t fightId, uint32_t ms) {
    Record r{PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1, {}};
    U32(&r.bytes, fightId);
    U32(&r.bytes, ms);
    return r;
}

Record CityFightStartRecord(uint32_t battleId, uint32_t ms, const std::vector<CityFighter>& fighters, int count) {
    Record r{PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, {}};
    U32(&r.bytes, battleId);
    U32(&r.bytes, ms);
    U8(&r.bytes, count < 0 ? uint32_t(fighters.size()) : uint32_t(count));
    r.bytes.append(3, '\0');
    for (const CityFighter& f : fighters) {
        U32(&r.bytes, f.value);
        // With its value in front, each fighter takes 24 bytes after the 12-byte header, so the
        // second one starts at offset 36.
        Text(&r.bytes, f.name, 20);
    }
    return r;
}

Record CitySignUpRecord(uint32_t fightId, uint32_t secondMapId, uint32_t ms, uint32_t familyId, uint8_t timed,
                        const std::string& familyName) {
    Record r{PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, {}};
    U32(&r.bytes, fightId);
    U32(&r.bytes, secondMapId);
    U32(&r.bytes, ms);
    U32(&r.bytes, familyId);
    U8(&r.bytes, timed);
    // The name is the last field and has no fixed width: it is neither cut nor padded, and the
    // record ends with its zero. "Ann" gives 17 + 3 + 1 = 21 bytes.
    r.bytes += familyName;
    r.bytes.push_back('\0');
    return r;
}

void InstallFieldAnswers(Script* script, const FieldSettings& settings) {
    // The room list is built once, here; changing the settings afterwards does not change the
    // answer.
    script->answers[PacketType::KELGP_C_TYPE_BATTLEFIELDROOMS] = ReplyWith({FieldRoomsRecord(settings.rooms)});
    // Copied because the handler runs long after this call, when the settings reference may no
    // longer be valid.
    const uint32_t callMs = settings.callMs;
    script->answers[PacketType::KELGP_C_TYPE_BATTLEFIELDSIGNUP] = [callMs](Peer& peer, const Record& r) {
        // The room id follows the four leading bytes; a request too short to hold it counts as
        // room 0.
        const uint8_t room = r.bytes.size() > 4 ? uint8_t(r.bytes[4]) : 0;
        for (const Record& answer : {FieldSignUpRecord(0, room), FieldQueueRecord(callMs, 1)})
            peer.Send(answer.type, answer.bytes);
    };
    script->answers[PacketType::KELGP_C_TYPE_BATTLEFIELDENTER] = ReplyWith({FieldStateRecord(settings.prepareMs, 1)});
}

}  // namespace testserver
