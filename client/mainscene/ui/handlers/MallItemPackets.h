// The item mall's pages and purchases, the account item bar, gift and
// experience items, equipment enhancement and the letter window.
#pragma once
#include "client/mainscene/ui/handlers/MapUIContext.h"

const MapUIHandlerTable& MallItemHandlers();

// The account model's list is fetched again; the bar refreshed when shown,
// else the little map's account button flashes.
void RefreshAccountBar(MapUIContext& ctx);
