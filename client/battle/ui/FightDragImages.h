// The battle's drag pictures are the dialogs' image-cache adapter.
#pragma once
#include "client/dialogs/common/DragImageCache.h"

using FightDragImages = DragImageCache;
