#include "client/mainscene/ui/handlers/StatusRelationPackets.h"

#include <algorithm>
#include <cstring>

#include "client/data/CGameDataSet.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/PlayerInitScene.h"
#include "client/data/RelationData.h"
#include "client/shell/net/PacketReader.h"

namespace {

int Effect(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t value = 0, a = 0, b = 0;
    uint16_t code16 = 0;
    uint8_t level = 0, selector = 0;
    bool ok = in.Seek(4) && in.U32(&value);
    switch (type) {
    case 0x42D0: ok = ok && in.U8(&level) && in.U8(&selector); break;
    case 0x42D1: ok = ok && in.U16(&code16); break;
    case 0x4320: ok = ok && in.U8(&selector); break;
    case 0x4321: ok = ok && in.U16(&code16) && in.U8(&level); break;
    case 0x42D7:
    case 0x42D8: ok = ok && in.U8(&level); break;
    case 0x4310: ok = ok && in.U32(&a) && in.U32(&b); break;
    default: break;
    }
    if (!ok)
        return DropShortRecord(c, "Effect", type, n);
    PlayerBuffs* buffs = c.buffs;
    if (!buffs)
        return 1;
    switch (type) {
    case 0x42D0: buffs->SetEffect1001to1004(level, int(value), selector); break;
    case 0x42D1: buffs->SetEffect1005(code16, int(value)); break;
    case 0x42D3: buffs->SetEffectById(value); break;
    case 0x4320: buffs->SetEffect1008or1009(selector, int(value)); break;
    case 0x4321: buffs->SetEffectFromTable(level, int(value), code16); break;
    case 0x42D7: buffs->SetEffect1014(level, int(value)); break;
    case 0x42D8: buffs->SetEffect1015(level, int(value)); break;
    case 0x4310:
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
        rel->m_nMoralityPoints = int32_t(points);
        rel->NotifyListeners();
    }
    return 1;
}

void TakeValues(RelationEntry& e, uint16_t profession, uint8_t value, uint8_t level) {
    e.m_nProfession = profession;
    e.m_nLevel = level;
    e.m_nPoints = value;
}

int RelationList(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint16_t count;
    if (!(in.U16(&count) && in.Seek(4)))
        return DropShortRecord(c, "RelationList", type, n);
    RelationData* rel = c.data->GetRelations();
    if (!rel || count == 0 || count > 10)
        return 1;
    bool matched = false;
    for (int k = 0; k < count; ++k) {
        uint32_t id;
        uint16_t profession;
        uint8_t value, level;
        if (!(in.U32(&id) && in.U16(&profession) && in.U8(&value) && in.U8(&level)))
            break;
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
    if (id == c.lookupId)
        c.host->Refresh(MapView::kDescription, 1);
    return 1;
}

constexpr MapUIHandlerRow kRows[] = {
    {0x42D0, Effect},    {0x42D1, Effect},        {0x42D3, Effect},       {0x4320, Effect},
    {0x4321, Effect},    {0x42D7, Effect},        {0x42D8, Effect},       {0x4310, Effect},
    {0x48B3, EffectRemoved}, {0x40EE, Morality},  {0x4350, RelationList}, {0x46F0, Broadcast},
    {0x43F0, Description},
};

}  // namespace

const MapUIHandlerTable& StatusRelationHandlers() {
    static const MapUIHandlerTable table{kRows, sizeof kRows / sizeof kRows[0]};
    return table;
}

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
    if (n < 2)
        return std::string();
    const size_t length = size_t(r[0] | r[1] << 8);
    const size_t size = (length < 1023 ? length + 2 : 1024) + 12;
    // The text is what the record holds, at most its stated length.
    const size_t held = std::min(length, n - 2);
    std::string text(reinterpret_cast<const char*>(r + 2), held);
    text.resize(std::strlen(text.c_str()));
    return FormatGbk(size, "#FFF692#%s", text.c_str());
}

void ApplyInitialEffects(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    SPlayerInitScene init;
    if (!r || n < size_t(kPlayerInitFixedSize) || !ReadPlayerInitScene(r, n, &init)) {
        DropShortRecord(c, "ApplyInitialEffects", type, n);
        return;
    }
    if (c.buffs)
        c.buffs->ApplyInitEffects(init);
}
