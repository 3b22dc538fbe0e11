// The map scene's packet pump: the shared pump (shell/core/GamePacketPump.h)
// with the scene's movement module, UI manager, handler table below and
// the stall. A closed connection shows the notice that ends the game; the
// battle-start packet ends the frame's pump too (the client holds the rest
// for the battle).
//
// The handler table lists every type the scene answers: a row with a
// handler runs it with the record and the record length of the frame
// header; a row without one is freed without a word (the movement module
// or the UI manager acted on it, or the scene has no use for it). Later
// parts give their rows a handler in MainPacketTable.cpp. The battle
// scene runs the same handlers for the map's packets during a battle
// (DispatchMainPacket).
#pragma once
#include <cstddef>
#include <cstdint>

class clMainGameRender;

using MainPacketHandler = void (*)(clMainGameRender& scene, const unsigned char* record, size_t length);

struct MainPacketRow {
    uint16_t type;
    MainPacketHandler handler;  // null: nothing to do in the scene
};

// The row of a type; null for a type the table does not list.
const MainPacketRow* FindMainPacketRow(uint16_t type);
// Runs the type's handler; 1 when the table lists the type.
int DispatchMainPacket(clMainGameRender& scene, uint16_t type, const unsigned char* record, size_t length);

// One frame's pump.
void ScenePacketPump(clMainGameRender& scene);
