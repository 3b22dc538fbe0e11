// The description window of a pet's skill slots, shared by every pet view
// with slot lists: hovering a slot fills and shows it once; hovering the
// same slot again leaves it as it is until another slot or list is
// hovered.
#pragma once
#include <cstdint>

class ItemDescDlg;
class wsIconSlotList;

struct PetSkillSlotTip {
    ItemDescDlg* desc = nullptr;
    int32_t* list = nullptr;  // the list whose slot is described, -1 none
    int32_t* item = nullptr;  // that slot's item, -1 none

    void Forget() { *list = *item = -1; }
    void Hide();
    // The hovered slot of list (control id listId).
    void OnHover(int listId, wsIconSlotList* slots);
    void OnLeave() {
        Hide();
        Forget();
    }
};
