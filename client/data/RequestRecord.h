// Sending a request record (client/shell/net/PacketWriter.h) through the
// program's game client.
#pragma once
#include <cstdint>

#include "client/shell/net/PacketWriter.h"

class CKelGameClient;

// Sends a complete record through the program's game client (which
// scrambles it in place): 1 sent; 0 without a game client, after a failed
// write or when the send fails.
int SendRequest(uint16_t type, RequestRecord& record);
// The same through a given game client (null: not sent).
int SendRequest(CKelGameClient* client, uint16_t type, RequestRecord& record);
