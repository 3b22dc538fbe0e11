#include "client/data/RequestRecord.h"

#include "client/shell/core/GamePointers.h"
#include "client/shell/net/CKelGameClient.h"

int SendRequest(uint16_t type, RequestRecord& record) {
    if (!g_pGameClient || !record.Ok())
        return 0;
    return g_pGameClient->SendPacket(record.Data(), type, int(record.Size())) ? 1 : 0;
}
