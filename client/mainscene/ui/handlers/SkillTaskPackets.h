// Skill, magic, career, recipe and task packets, and the shortcut layout
// the server keeps (the answer to request 7936).
#pragma once
#include "client/mainscene/ui/handlers/MapUIContext.h"

class ShortcutSlots;

const MapUIHandlerTable& SkillTaskHandlers();

// One four-byte layout code for a slot: kind, list and index (1 when the
// code is one of the known ones), else 0 and the slot stays as it was.
int DecodeShortcutCode(const unsigned char code[4], int* kind, int* list, int* index);
