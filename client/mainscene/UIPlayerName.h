// The name tag lives with the dialogs, which show it over the maps too.
#pragma once
#include "client/dialogs/common/UIPlayerName.h"
