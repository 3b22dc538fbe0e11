#include "client/mainscene/ui/handlers/MapUIContext.h"

#include <cstdio>
#include <cstring>

#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"

int StateFlag(MapUIContext& ctx, int flag) { return ctx.state ? ctx.state->m_bFlags[flag] : 0; }

void SendZeroRecord(MapUIContext& ctx, uint16_t type) {
    const unsigned char zero[4] = {};
    ctx.host->Send(type, zero, 4);
}

bool IsOwnPlayer(MapUIContext& ctx, uint32_t playerId) {
    return ctx.player && playerId == ctx.player->m_Info.m_nId;
}

int DropShortRecord(MapUIContext& ctx, uint16_t type, size_t length) {
    if (ctx.host)
        ctx.host->Log(100, FormatGbk(128, "packet 0x%04X: record of %zu bytes is too short", type, length));
    return 1;
}

void CopyGbk(char* out, size_t size, const char* text, size_t length) {
    if (!out || size == 0)
        return;
    size_t n = 0;
    while (n < length && text[n] && n + 1 < size) {
        const bool lead = static_cast<unsigned char>(text[n]) >= 0x81;
        if (lead) {
            if (n + 1 >= length || !text[n + 1] || n + 2 >= size)
                break;
            n += 2;
        } else {
            ++n;
        }
    }
    std::memcpy(out, text, n);
    out[n] = 0;
}

