#include "client/data/PlayerBuffs.h"

PlayerBuffs* g_pPlayerBuffs = nullptr;
