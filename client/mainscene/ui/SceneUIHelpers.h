// Small routines the UI managers and their handlers share: whether a window
// is up, telling the chat windows apart, the own player's look after equipment changes, and the
// shortcut bar's layout as the server keeps it (request 7937).
#pragma once
#include <cstddef>
#include <cstdint>

class CKelGameClient;
class CPlayerEquip;
class IOwnPlayerLook;
class SceneDialogs;
class ShortcutSlots;
class wsDialogBase;
class wsWndMgr;

// A live window of the manager that is visible; false for null.
bool IsWindowShown(wsWndMgr* manager, wsDialogBase* window);

// The chat output, channel select, channel filter, face select and chat
// input windows; not the system-information pane.
bool IsChatWindow(const wsDialogBase* window);

// The worn items of slots 0, 1, 2 and 8 become the own player's look
// (slots 3 to 7 and 9 are not shown on the figure); an appearance mode of
// 1 or less is applied again, the state effects rebuilt, the equipment
// dialog's model updated (map scene: the mode the mask 3 picks; fight: the
// equipment mode) and the durability icons refreshed. Nothing without the
// equipment or the look.
void EquipmentToAppearance(SceneDialogs& dialogs, CPlayerEquip* equipment, IOwnPlayerLook* look);

enum { kShortcutLayoutLength = 120 };

// The thirty four-letter codes of the shortcut slots: "I", "S" or "M" and
// a sub letter, then two digits; "E000" for an empty slot.
void BuildShortcutLayout(ShortcutSlots& slots, unsigned char (&record)[kShortcutLayoutLength]);
// Sends the layout as request 7937 unless the own player's record has not
// arrived yet (ownPlayerWord 0) or there are no slots or no client; 1 when
// it went out.
int SendShortcutLayout(CKelGameClient* client, int32_t ownPlayerWord, ShortcutSlots* slots);
