// "IPlay" (version 1): the media object answers this name with the same
// operation table as "IAudio".
#pragma once
#include "include/IAudio.h"

using IPlay = IAudio;
