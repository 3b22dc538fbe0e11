/*
 * Passes a finished record to a game client's SendPacket and reduces the outcome to 1 or 0.
 */
#include "client/data/RequestRecord.h"

#include "client/shell/core/GamePointers.h"
#include "client/shell/net/CKelGameClient.h"

// A null global client is caught by the overload below.
int SendRequest(uint16_t type, RequestRecord& record) { return SendRequest(g_pGameClient, type, record); }

int SendRequest(CKelGameClient* client, uint16_t type, RequestRecord& record) {
    if (!client || !record.Ok())
        return 0;
    return client->SendPacket(record.Data(), type, int(record.Size())) ? 1 : 0;
}
