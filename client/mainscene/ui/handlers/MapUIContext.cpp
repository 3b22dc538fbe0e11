/*
 * Small helpers shared by the UI packet handlers: state lookups that allow for a missing player or
 * state, a zero-filled request, the exit for short records and a bounded text copy.
 */
#include "client/mainscene/ui/handlers/MapUIContext.h"

#include <cstring>

#include "base/ekDBCS.h"
#include "base/ekReport.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/shell/net/PacketReader.h"

int StateFlag(MapUIContext& ctx, int flag) { return ctx.state ? ctx.state->m_bFlags[flag] : 0; }

void SendZeroRecord(MapUIContext& ctx, uint16_t type) {
    const unsigned char zero[4] = {};
    ctx.host->Send(type, zero, 4);
}

bool IsOwnPlayer(MapUIContext& ctx, uint32_t playerId) {
    return ctx.player && playerId == ctx.player->m_Info.m_nId;
}

int DropShortRecord(MapUIContext& ctx, const char* handler, uint16_t type, size_t length) {
    if (ctx.host)
        ctx.host->Log(kLevelError, PacketReader::ShortText(handler, type, length));
    return 1;
}

void CopyGbk(char* out, size_t size, const char* text, size_t length) {
    // A size of 0 must leave here, since size - 1 below would wrap to a huge limit.
    if (!out || size == 0)
        return;
    const size_t n = ekDBCSFit(text, length, size - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

