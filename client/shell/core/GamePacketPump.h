// One frame's packet pump, the same for every scene that plays on the game
// connection: it polls the messenger, then takes every packet waiting in the
// game client. Each goes to the movement module (which sees every packet),
// then to the UI manager (a packet it takes ends the frame's pump), then to
// the scene's handlers; a type nobody takes is logged. A closed connection
// hands over to the scene's notice and ends the pump; after each packet the
// scene may end the frame's pump too.
#pragma once
#include <cstddef>
#include <cstdint>

class CKelGameClient;

class IPacketPumpScene {
public:
    virtual ~IPacketPumpScene() = default;
    // Nothing is read this frame (checked once the messenger is polled).
    virtual bool PumpHeld() { return false; }
    virtual void SeePacket(intptr_t packet) = 0;
    // The UI manager's turn; true: it took the packet.
    virtual bool UiTakes(intptr_t packet) = 0;
    // The scene's handlers; false: nobody takes the type.
    virtual bool Dispatch(uint16_t type, const unsigned char* record, size_t length, intptr_t packet) = 0;
    // Asked once the packet is freed.
    virtual bool EndsPump(uint16_t type) = 0;
    virtual void ConnectionLost() = 0;
};

void PumpGamePackets(CKelGameClient* client, IPacketPumpScene& scene);
