/*
 * Fills and shows one description window for the hovered skill slot, using the list and item
 * stored behind pointers to tell whether the slot changed. Both pointers must be set before
 * OnHover or Forget runs, as neither checks them.
 */
#include "client/dialogs/character/PetSkillSlotTip.h"

#include "ui/controls/wsIconSlotList.h"
#include "ui/dialogs/ItemDescDlg.h"

void PetSkillSlotTip::Hide() {
    if (desc && desc->IsVisible())
        desc->RaiseAndShow(0);
}

void PetSkillSlotTip::OnHover(int listId, wsIconSlotList* slots) {
    const IconSlotCell* cell = slots ? slots->GetCell(slots->GetHoverInfo()->cell) : nullptr;
    if (!cell || cell->item == -1) {
        Hide();
        Forget();
        return;
    }
    if (cell->item < 0 || (*list == listId && *item == cell->item))
        return;
    *list = listId;
    if (cell->item != *item) {
        Hide();
        *item = cell->item;
    }
    IconSlotTipLayout* tip = slots->GetItemTipLayout(cell->item);
    const IconSlotHover* at = slots->GetHoverInfo();
    if (!desc || !tip || tip->laidOut != 1 ||
        !desc->SetContent(&tip->lines, &tip->extent, &tip->metrics, &tip->wrap, at->tipX, at->tipY)) {
        *item = -1;
        return;
    }
    desc->RaiseAndShow(1);
}
