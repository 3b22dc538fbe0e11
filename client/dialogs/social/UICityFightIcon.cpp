#include "client/dialogs/social/UICityFightIcon.h"

void UICityFightIcon::Clear() {
    m_Calls.Note("Clear");
    DestroyAllCtrl();
    m_Entries.clear();
}

void UICityFightIcon::RemoveEntry(int32_t id, int32_t kind) {
    m_Calls.Note("RemoveEntry", {id, kind});
}

CityFightStatusItem UICityFightIcon::FindEntry(int32_t id) const {
    for (const CityFightStatusItem& e : m_Entries)
        if (e.m_nFirstId == id)
            return e;
    return CityFightStatusItem();
}
