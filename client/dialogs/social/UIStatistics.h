// The hall of fame "UIStatistics": the wealth, level, pet and other
// ranking pages the server sends (0x4400). The record below is the shape
// of a sub-window it and the team controller keep.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "include/ekObject.h"
#include "ui/core/wsDialogBase.h"

// A sub-window with an interface it works with and three words.
struct UIStatisticsRecord {
    UIStatisticsRecord() = default;
    ~UIStatisticsRecord();
    UIStatisticsRecord(const UIStatisticsRecord&) = delete;
    UIStatisticsRecord& operator=(const UIStatisticsRecord&) = delete;

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    ekRef<IEngineObject> m_Interface;
    int32_t m_nWords[3] = {};
};

class UIStatistics : public wsDialogBase {
public:
    // It closes itself: the close-window key leaves it open (0).
    int CloseByKey() override;

    ~UIStatistics() override;

    // The ranking record: fills a page, or clears the list, then shows the
    // dialog; 1.
    int OnPacket(const uint8_t* record, size_t length);
    // Destroys the record's window, gives its interface back and zeroes its
    // words.
    static void Destroy(UIStatisticsRecord& record);

    UIStatisticsRecord m_Record;
    DialogCalls m_Calls{"UIStatistics"};
};
