// The hall of fame "UIStatistics": the wealth, honour, pet training,
// master and apprentice and marriage ranking pages. Each ranking record
// the server sends (0x4400) fills one page, shows it and shows the
// dialog. The record below is the shape of a sub-window it and the team
// controller keep.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "include/ekObject.h"
#include "ui/core/wsDialogBase.h"

class wsListView;
class wsPicture;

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
    enum { kCloseId = 512 };
    enum Page { kWealth, kHonour, kPet, kTeach, kMarriage, kPages, kNoPage = -1 };
    // The record's kinds.
    enum { kKindPet = 1, kKindWealth = 2, kKindTeach = 3, kKindMarriage = 4, kKindHonour = 5 };
    enum { kListAt = 4, kRankSize = 24, kPairSize = 40 };

    ~UIStatistics() override;

    // The close button, the tip and the five hidden pages; 0 on a failed
    // control.
    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // The ranking record: fills the page of its kind, shows it, shows the
    // dialog; 1. Entries stop at the record's end.
    int OnPacket(const uint8_t* record, size_t length);
    // Hides the page shown before and shows this one.
    void ShowPage(int page);
    int GetShownPage() const { return m_nShownPage; }
    wsListView* GetList(int page) const { return page >= 0 && page < kPages ? m_Pages[page].list : nullptr; }
    // Destroys the record's window, gives its interface back and zeroes its
    // words.
    static void Destroy(UIStatisticsRecord& record);

    struct PageControls {
        wsPicture* title = nullptr;
        wsPicture* back = nullptr;
        wsListView* list = nullptr;
    };
    PageControls m_Pages[kPages];
    UIStatisticsRecord m_Record;

private:
    void FillRanks(wsListView* list, const uint8_t* record, size_t length, int count);
    void FillPets(wsListView* list, const uint8_t* record, size_t length, int count);
    void FillCouples(wsListView* list, const uint8_t* record, size_t length, int count);

    int m_nShownPage = kNoPage;
};
