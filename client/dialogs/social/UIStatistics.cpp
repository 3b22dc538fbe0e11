#include "client/dialogs/social/UIStatistics.h"

#include "client/dialogs/common/WindowHolders.h"

UIStatisticsRecord::~UIStatisticsRecord() { UIStatistics::Destroy(*this); }

UIStatistics::~UIStatistics() { Destroy(m_Record); }

int UIStatistics::OnPacket(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnPacket", {static_cast<long long>(length)});
    ShowDialogWindow(this, 1);
    return 1;
}

void UIStatistics::Destroy(UIStatisticsRecord& record) {
    DestroyHeldWindow(record.m_pManager, record.m_pWindow);
    record.m_Interface.reset();
    for (int32_t& word : record.m_nWords)
        word = 0;
}

int UIStatistics::CloseByKey() { return wsDialogBase::CloseByKey(); }
