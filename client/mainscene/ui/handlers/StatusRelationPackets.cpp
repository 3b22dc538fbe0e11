/*
 * Applies effect, morality, relation, broadcast and description packets to the player's state.
 * Effects are read completely before they are handed to PlayerBuffs, and the buffs are refreshed
 * once at the end; removals go through a small table from packet code to effect number. Relation
 * records only update people already known as teacher, student or buddy and never add one.
 * PlayerBuffs and the relation data may be absent, in which case their packets are accepted
 * without effect, though an effect removal still reaches the status data.
 */
#include "client/mainscene/ui/handlers/StatusRelationPackets.h"

#include <algorithm>
#include <cstring>

#include "client/data/CGameDataSet.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/PlayerInitScene.h"
#include "client/data/RelationData.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// All types share a value at offset 4 and differ in what follows. The first switch reads, the
// second applies, so a short record is reported before any effect is set.
int Effect(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t value = 0, a = 0, b = 0;
    uint16_t code16 = 0;
    uint8_t level = 0, selector = 0;
    bool ok = in.Seek(4) && in.U32(&value);
    switch (type) {
    case PacketType::KELGP_G_TYPE_EFFECTLEVELS: ok = ok && in.U8(&level) && in.U8(&selector); break;
    case PacketType::KELGP_G_TYPE_EFFECT1005: ok = ok && in.U16(&code16); break;
    case PacketType::KELGP_G_TYPE_EFFECT1008OR1009: ok = ok && in.U8(&selector); break;
    case PacketType::KELGP_G_TYPE_EFFECTBYTABLE: ok = ok && in.U16(&code16) && in.U8(&level); break;
    case PacketType::KELGP_G_TYPE_EFFECT1014:
    case PacketType::KELGP_G_TYPE_EFFECT1015: ok = ok && in.U8(&level); break;
    case PacketType::KELGP_G_TYPE_EFFECTS1016TO1018: ok = ok && in.U32(&a) && in.U32(&b); break;
    // EFFECTBYCODE has nothing beyond the value and needs no case of its own here.
    default: break;
    }
    if (!ok)
        return DropShortRecord(c, "Effect", type, n);
    // Tested only after reading, so a short record is logged even when there are no buffs to
    // change.
    PlayerBuffs* buffs = c.buffs;
    if (!buffs)
        return 1;
    switch (type) {
    case PacketType::KELGP_G_TYPE_EFFECTLEVELS: buffs->SetEffect1001to1004(level, int(value), selector); break;
    case PacketType::KELGP_G_TYPE_EFFECT1005: buffs->SetEffect1005(code16, int(value)); break;
    case PacketType::KELGP_G_TYPE_EFFECTBYCODE: buffs->SetEffectById(value); break;
    case PacketType::KELGP_G_TYPE_EFFECT1008OR1009: buffs->SetEffect1008or1009(selector, int(value)); break;
    case PacketType::KELGP_G_TYPE_EFFECTBYTABLE: buffs->SetEffectFromTable(level, int(value), code16); break;
    case PacketType::KELGP_G_TYPE_EFFECT1014: buffs->SetEffect1014(level, int(value)); break;
    case PacketType::KELGP_G_TYPE_EFFECT1015: buffs->SetEffect1015(level, int(value)); break;
    case PacketType::KELGP_G_TYPE_EFFECTS1016TO1018:
        // One record sets three effects from consecutive words at offsets 4, 8 and 12.
        buffs->SetEffect1016(int(value));
        buffs->SetEffect1017(int(a));
        buffs->SetEffect1018(int(b));
        break;
    default: break;
    }
    buffs->Refresh();
    return 1;
}

int EffectRemoved(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t code;
    if (!(in.Seek(4) && in.U32(&code)))
        return DropShortRecord(c, "EffectRemoved", type, n);
    // A code without an entry gives 0 and changes nothing. The effect leaves the status data
    // first, so that the refresh already sees it gone; this part does not depend on the buffs
    // being there.
    if (const int effect = RemovedEffectOfCode(code)) {
        c.data->m_Status.RemoveEffect(effect);
        if (c.buffs)
            c.buffs->Refresh();
    }
    return 1;
}

int Morality(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t points;
    if (!(in.Seek(4) && in.U32(&points)))
        return DropShortRecord(c, "Morality", type, n);
    if (RelationData* rel = c.data->GetRelations()) {
        // The points are signed: the word 0xFFFFFFFF is stored as -1.
        rel->m_nMoralityPoints = int32_t(points);
        rel->NotifyListeners();
    }
    return 1;
}

// The id stays untouched, as the caller has just matched it. Note the order: the byte called value
// becomes the points, and the level is the byte after it.
void TakeValues(RelationEntry& e, uint16_t profession, uint8_t value, uint8_t level) {
    e.m_nProfession = profession;
    e.m_nLevel = level;
    e.m_nPoints = value;
}

// The count is at offset 0 and entries of eight bytes start at 4, so entry k lies at 4 + 8k.
int RelationList(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint16_t count;
    if (!(in.U16(&count) && in.Seek(4)))
        return DropShortRecord(c, "RelationList", type, n);
    RelationData* rel = c.data->GetRelations();
    // A count above 10 rejects the whole record; it is not cut down to 10.
    if (!rel || count == 0 || count > 10)
        return 1;
    bool matched = false;
    // A record that ends early stops the loop, but entries already applied stay and still cause
    // the refresh below.
    for (int k = 0; k < count; ++k) {
        uint32_t id;
        uint16_t profession;
        uint8_t value, level;
        if (!(in.U32(&id) && in.U16(&profession) && in.U8(&value) && in.U8(&level)))
            break;
        // Role 2 looks at the teacher and role 1 at the students. There is no exit after a match,
        // because the same person may also be among the buddies and both entries must be updated.
        if (rel->m_nRole == 2 && uint32_t(rel->m_Teacher.m_nId) == id) {
            TakeValues(rel->m_Teacher, profession, value, level);
            matched = true;
        }
        if (rel->m_nRole == 1)
            for (RelationEntry& e : rel->m_Students)
                if (uint32_t(e.m_nId) == id) {
                    TakeValues(e, profession, value, level);
                    matched = true;
                }
        for (RelationEntry& e : rel->m_Buddies)
            if (uint32_t(e.m_nId) == id) {
                TakeValues(e, profession, value, level);
                matched = true;
            }
    }
    if (matched)
        c.host->Refresh(MapView::kRelationList, 0);
    return 1;
}

// The same text goes to the notice and to the chat.
int Broadcast(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    if (n < 2)
        return DropShortRecord(c, "Broadcast", type, n);
    const std::string text = BroadcastText(r, n);
    c.host->ShowNotice(text.c_str(), 5000);
    c.host->PostChat(7, text.c_str());
    c.bulletinEnabled = 1;
    return 1;
}

int Description(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t id;
    if (!(in.Seek(4) && in.U32(&id) && in.Seek(20)))
        return DropShortRecord(c, "Description", type, n);
    // Only the answer to the current lookup is shown; one for another player is dropped without a
    // message.
    if (id == c.lookupId)
        c.host->ShowDescription(r, n);
    return 1;
}

constexpr MapUIHandlerRow kRows[] = {
    {PacketType::KELGP_G_TYPE_EFFECTLEVELS, Effect},
    {PacketType::KELGP_G_TYPE_EFFECT1005, Effect},
    {PacketType::KELGP_G_TYPE_EFFECTBYCODE, Effect},
    {PacketType::KELGP_G_TYPE_EFFECT1008OR1009, Effect},
    {PacketType::KELGP_G_TYPE_EFFECTBYTABLE, Effect},
    {PacketType::KELGP_G_TYPE_EFFECT1014, Effect},
    {PacketType::KELGP_G_TYPE_EFFECT1015, Effect},
    {PacketType::KELGP_G_TYPE_EFFECTS1016TO1018, Effect},
    {PacketType::KELGP_G_TYPE_EFFECTREMOVED, EffectRemoved},
    {PacketType::KELGP_G_TYPE_MORALITY, Morality},
    {PacketType::KELGP_G_TYPE_RELATIONLIST, RelationList},
    {PacketType::KELGP_G_TYPE_SYSTEMBROADCAST, Broadcast},
    {PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION, Description},
};

}  // namespace

// Built on the first call; later calls return the same table.
const MapUIHandlerTable& StatusRelationHandlers() {
    static const MapUIHandlerTable table{kRows, sizeof kRows / sizeof kRows[0]};
    return table;
}

// The codes are neither continuous nor in the order of the effects: 7 gives 1010, 9 gives 1012 and
// 10 gives 1011, so they are looked up and not calculated. Codes such as 2, 4 and 8 have no entry
// and give 0.
int RemovedEffectOfCode(uint32_t code) {
    static const struct {
        uint32_t code;
        int effect;
    } kCodes[] = {{1, 1006}, {3, 1005}, {5, 1014}, {6, 1015}, {7, 1010}, {9, 1012}, {10, 1011}, {11, 1013}};
    for (const auto& k : kCodes)
        if (k.code == code)
            return k.effect;
    return 0;
}

std::string BroadcastText(const unsigned char* r, size_t n) {
    // Also keeps n - 2 below from wrapping round to a huge number.
    if (n < 2)
        return std::string();
    // The length is little-endian: the bytes 0x2C 0x01 mean 300.
    const size_t length = size_t(r[0] | r[1] << 8);
    // Room for the text, the eight-character colour prefix and the terminator: a length of 100
    // gives 114 where 109 are needed. From 1022 on it stays at 1036.
    const size_t size = (length < 1023 ? length + 2 : 1024) + 12;
    // The text is what the record holds, at most its stated length.
    const size_t held = std::min(length, n - 2);
    std::string text(reinterpret_cast<const char*>(r + 2), held);
    // Cuts the text at its first zero byte, which may come before the stated length; c_str always
    // ends in one, so strlen cannot run on.
    text.resize(std::strlen(text.c_str()));
    return FormatGbk(size, "#FFF692#%s", text.c_str());
}

// The record is decoded into a local first, so one that is null, too short or unreadable is
// reported and sets no effect.
void ApplyInitialEffects(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    SPlayerInitScene init;
    if (!r || n < size_t(kPlayerInitFixedSize) || !ReadPlayerInitScene(r, n, &init)) {
        DropShortRecord(c, "ApplyInitialEffects", type, n);
        return;
    }
    if (c.buffs)
        c.buffs->ApplyInitEffects(init);
}
