// The inspected player's window read from the server's answer: the level
// cap, the item table, the entries' offsets, the cells, counts of 0, worn
// positions past the ten slots, a record cut short, and a player who left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/dialogs/character/CUIPlayerDescry.h"
#include "tests/client/data/ModelFixture.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/RecordingMessenger.h"
#include "tests/support/ReportCapture.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"

namespace {

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

struct Entry {
    int32_t item;
    uint8_t position, count, props;
};

// An answer: player id 77, the level and profession, then the entries,
// each with props property records of 16 bytes.
std::string Answer(uint16_t level, const std::vector<Entry>& entries) {
    std::string r = U32(0) + U32(77) + U32(5) + U32(6) + U16(level) + std::string(1, char(10)) +
                    std::string(1, char(entries.size()));
    for (const Entry& e : entries) {
        r += U32(uint32_t(e.item)) + U32(900) + char(e.position) + char(e.count) + char(e.props) + '\0';
        for (int p = 0; p < e.props; ++p)
            r += U32(1) + U32(2) + U32(3) + "\4\5\6" + '\0';
    }
    return r;
}

class PlayerDescryTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Load();
        dlg = mgr().TCreateWindow<CUIPlayerDescry>("PlayerDescry", 0, 0, 0, 240, 430);
        ASSERT_EQ(1, dlg->BuildPlayerDescryDlg(&tooltip));
    }
    void Fill(const std::string& r) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
        ASSERT_TRUE(dlg->FillEquipment(bytes, r.size()));
        dlg->FillFromPacket(bytes, r.size());
    }
    CUIPlayerDescry* dlg = nullptr;
};

TEST_F(PlayerDescryTest, TheLevelIsCutTo70AndUnknownItemsAreSkippedAtTheirLength) {
    Fill(Answer(85, {{424242, 1, 1, 2}, {1001, 2, 1, 1}}));
    EXPECT_EQ(70, dlg->m_Info.m_nValues[PlayerDescryInfo::kLevel]);
    EXPECT_EQ(77, dlg->m_Info.m_nValues[PlayerDescryInfo::kId]);
    EXPECT_FALSE(dlg->m_Equipment[1].filled) << "not in the item table";
    ASSERT_TRUE(dlg->m_Equipment[2].filled) << "read after the skipped entry's two properties";
    EXPECT_EQ(1001, dlg->m_Equipment[2].itemId);
    ASSERT_EQ(1u, dlg->m_Equipment[2].props.size());
    EXPECT_EQ(3, dlg->m_Equipment[2].props[0].value);
    EXPECT_EQ(6, dlg->m_Equipment[2].props[0].group);
    EXPECT_FALSE(dlg->m_Equipment[2].tooltip.empty());
}

TEST_F(PlayerDescryTest, PositionsGoToTheirCellsAndACountOf0LeavesTheCellEmpty) {
    std::vector<Entry> entries;
    for (uint8_t p = 0; p < 10; ++p)
        entries.push_back({1001, p, uint8_t(p == 3 ? 0 : 1), 0});
    Fill(Answer(20, entries));
    const int cells[10] = {0, 5, 10, 11, 12, 13, 14, 9, 4, 8};
    for (int p = 0; p < 10; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(dlg->m_Equipment[p].filled);
        EXPECT_EQ(p == 3 ? -1 : 1001, dlg->m_nCellItem[cells[p]]);
    }
    int shown = 0;
    for (int c = 0; c < CUIPlayerDescry::kCells; ++c)
        shown += dlg->m_nCellItem[c] != -1;
    EXPECT_EQ(9, shown);
}

TEST_F(PlayerDescryTest, APositionPastTheTenSlotsAndACutRecordAreDroppedSafely) {
    Fill(Answer(20, {{1001, 10, 1, 0}, {1001, 255, 1, 0}, {1001, 4, 1, 0}}));
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(p == 4, dlg->m_Equipment[p].filled) << p;

    ektest::ReportCapture log;
    const std::string whole = Answer(20, {{1001, 1, 1, 3}, {1001, 2, 1, 0}});
    const std::string cut = whole.substr(0, 20 + 12 + 16 * 2);  // inside the first entry's properties
    Fill(cut);
    EXPECT_FALSE(dlg->m_Equipment[1].filled);
    EXPECT_FALSE(dlg->m_Equipment[2].filled);
    EXPECT_TRUE(log.has("past the record's end"));
    const std::string head = whole.substr(0, 19);
    EXPECT_FALSE(dlg->FillEquipment(reinterpret_cast<const uint8_t*>(head.data()), head.size()));
}

TEST_F(PlayerDescryTest, APlayerOffTheMapGetsEquipmentAndTextsButNoName) {
    Fill(Answer(20, {{1001, 0, 1, 0}}));
    EXPECT_EQ(1001, dlg->m_nCellItem[0]);
    EXPECT_STREQ("FMF_LEVEL_D", dlg->m_pLevel->Name()) << "the key's text, formatted";
    EXPECT_STREQ("", dlg->m_pName->Name());

    DescryLinks links;
    links.findPlayer = [](uint32_t id, std::string* name, std::string* family) {
        *name = id == 77 ? "Bob" : "";
        *family = "fam";
        return id == 77;
    };
    dlg->SetLinks(links);
    Fill(Answer(20, {}));
    EXPECT_STREQ("Bob", dlg->m_pName->Name());
    EXPECT_STREQ("Bob", dlg->m_pNameTop->Name());
    EXPECT_STREQ("fam", dlg->m_pFamily->Name());
}

TEST_F(PlayerDescryTest, MovingWithinACellDoesNotReopenTheDescriptionAndAMissingRemarkIsAsked) {
    GetRecordingMessenger().Clear();
    DescryLinks links;
    links.findPlayer = [](uint32_t, std::string* name, std::string*) {
        *name = "Bob";
        return true;
    };
    dlg->SetLinks(links);
    Fill(Answer(20, {{1001, 0, 1, 0}}));
    EXPECT_NE(std::find(GetRecordingMessenger().calls.begin(), GetRecordingMessenger().calls.end(),
                        "SendUserQuery Bob"),
              GetRecordingMessenger().calls.end());
    const struct {
        int cell, code;
        int opened;
    } moves[] = {{0, CUIPlayerDescry::kNotifyCellHover, 1}, {0, CUIPlayerDescry::kNotifyCellHover, 1},
                 {3, CUIPlayerDescry::kNotifyCellHover, 1}, {0, CUIPlayerDescry::kNotifyCellHover, 2},
                 {0, CUIPlayerDescry::kNotifyLeft, 2},      {0, CUIPlayerDescry::kNotifyCellHover, 3}};
    for (const auto& m : moves) {
        dlg->m_pEquip->SetCurrentCell(m.cell);
        dlg->OnCtrlNotify(m.code, CUIPlayerDescry::kEquipId, dlg->m_pEquip);
        EXPECT_EQ(m.opened, dlg->m_nDescOpened) << m.cell;
    }
    // A known remark is shown without asking.
    GetRecordingMessenger().Clear();
    GetRecordingMessenger().remark = "hello";
    Fill(Answer(20, {}));
    EXPECT_EQ("hello", dlg->m_strText);
    GetRecordingMessenger().remark.clear();
}

}  // namespace
