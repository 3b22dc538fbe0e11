#include "client/dialogs/character/CUIPlayerDescry.h"

void PlayerDescryInfo::Clear() {
    for (int32_t& v : m_nValues)
        v = 0;
    m_strName.clear();
    m_strFamily.clear();
}

CUIPlayerDescry::CUIPlayerDescry() { m_Info.Clear(); }

CUIPlayerDescry::~CUIPlayerDescry() { ResetControls(); }

int CUIPlayerDescry::BuildPlayerDescryDlg(ItemTooltip*) {
    m_Calls.StandIn("BuildPlayerDescryDlg");
    return 1;
}

void CUIPlayerDescry::FillEquipment() { m_Calls.StandIn("FillEquipment"); }

void CUIPlayerDescry::FillFromPacket(const uint8_t*, size_t length) {
    m_Calls.StandIn("FillFromPacket", {static_cast<long long>(length)});
}

void CUIPlayerDescry::ResetControls() { m_Calls.StandIn("ResetControls"); }
