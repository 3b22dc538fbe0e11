// The hall of fame's ranking records: each kind's page filled and shown,
// the pet property texts, the page shown before hidden, an empty honour
// page, entries and names that stop at the record's and their fields'
// ends, and an unknown kind that still shows the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/social/UIStatistics.h"
#include "tests/client/dialogs/social/SocialFixture.h"
#include "ui/controls/wsListView.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsWndMgr.h"

namespace {

// A record {kind, N, 2 zero bytes} and its entries.
struct Fame {
    std::string b;
    Fame(int kind, int count) : b({char(kind), char(count), 0, 0}) {}
    Fame& u8(int v) { return b += char(v), *this; }
    Fame& u16(int v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
    Fame& u32(uint32_t v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
    // A text field of that width, cut or padded with zeros.
    Fame& text(const std::string& s, size_t width) {
        b += s.substr(0, width) + std::string(width > s.size() ? width - s.size() : 0, '\0');
        return *this;
    }
    Fame& rank(uint32_t value, int level, const std::string& name) { return u32(value).u8(level).u8(0).text(name, 18); }
    Fame& pet(int level, int property, const std::string& a, const std::string& b2) {
        return u16(level).u8(property).text(a, 17).text(b2, 20);
    }
    Fame& couple(uint32_t value, const std::string& a, const std::string& b2) {
        return u32(value).text(a, 17).text(b2, 19);
    }
};

class HallOfFameTest : public socialtest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        SetUpSocial("");
        PutImage(std::string("UIGame/UIProfessionIcon/") + GetProfessionName(0), 22, 22, uitest::kGreen);
        fame = mgr().TCreateWindow<UIStatistics>("UIStatistics", 0, 198, 120, 404, 372);
        ASSERT_NE(nullptr, fame);
        fame->SetBackImage("UIGame\\UIStatis\\名人堂bg.mgff");
        fame->ShowWindow(0);
    }
    void Packet(const Fame& f) {
        EXPECT_EQ(1, fame->OnPacket(reinterpret_cast<const uint8_t*>(f.b.data()), f.b.size()));
        EXPECT_TRUE(fame->IsVisible());
    }
    std::vector<std::string> Row(int page, int row) const {
        std::vector<std::string> texts;
        wsListView* list = fame->GetList(page);
        for (int c = 0; c < list->GetColumnCount(); ++c)
            texts.push_back(list->GetCell(row, c)->image != -1 ? "<icon>" : list->GetCell(row, c)->text);
        return texts;
    }
    bool PageShown(int page) const {
        const UIStatistics::PageControls& c = fame->m_Pages[page];
        return c.title->IsVisible() && c.back->IsVisible() && c.list->IsVisible();
    }
    bool PageHidden(int page) const {
        const UIStatistics::PageControls& c = fame->m_Pages[page];
        return !c.title->IsVisible() && !c.back->IsVisible() && !c.list->IsVisible();
    }

    UIStatistics* fame = nullptr;
};

TEST_F(HallOfFameTest, EachKindFillsAndShowsItsPage) {
    for (int page = 0; page < UIStatistics::kPages; ++page) EXPECT_TRUE(PageHidden(page));
    Packet(Fame(1, 3).pet(45, 2, "Rex", "Owner").pet(44, 7, "Odd", "Who").pet(43, 0, "Nil", "Me"));
    EXPECT_EQ(UIStatistics::kPet, fame->GetShownPage());
    EXPECT_TRUE(PageShown(UIStatistics::kPet));
    EXPECT_EQ((std::vector<std::string>{"1", "Rex", "Owner", "45", "STR_PET_PROP_2"}), Row(UIStatistics::kPet, 0));
    EXPECT_EQ("STR_P_UNKONW", Row(UIStatistics::kPet, 1)[4]);
    EXPECT_EQ("STR_P_UNKONW", Row(UIStatistics::kPet, 2)[4]);

    Packet(Fame(2, 2).rank(123456, 60, "Rich").rank(99, 59, "Poor"));
    EXPECT_TRUE(PageHidden(UIStatistics::kPet)) << "the pet page goes";
    EXPECT_TRUE(PageShown(UIStatistics::kWealth));
    EXPECT_EQ((std::vector<std::string>{"2", "Poor", "59", "<icon>", "99"}), Row(UIStatistics::kWealth, 1));

    Packet(Fame(3, 1).rank(5, 70, "Teacher"));
    EXPECT_EQ((std::vector<std::string>{"1", "Teacher", "70", "<icon>", "5"}), Row(UIStatistics::kTeach, 0));
    Packet(Fame(4, 1).couple(777, "Him", "Her"));
    EXPECT_EQ((std::vector<std::string>{"1", "Him", "Her", "777"}), Row(UIStatistics::kMarriage, 0));
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();

    // Kind 5 shows the honour page empty; N = 0 an empty list.
    Packet(Fame(5, 4).rank(1, 1, "ignored"));
    EXPECT_TRUE(PageShown(UIStatistics::kHonour));
    EXPECT_EQ(0, fame->GetList(UIStatistics::kHonour)->GetRowCount());
    Packet(Fame(2, 0));
    EXPECT_TRUE(PageShown(UIStatistics::kWealth));
    EXPECT_EQ(0, fame->GetList(UIStatistics::kWealth)->GetRowCount());
}

TEST_F(HallOfFameTest, EntriesAndNamesStopAtTheirEnds) {
    // Names that fill their fields keep to them; N beyond the record stops
    // at the last whole entry.
    const std::string long20(20, 'x');
    Fame wealth(2, 200);
    wealth.rank(1, 1, long20).rank(2, 2, "two");
    wealth.b += std::string(10, 'y');  // half an entry
    Packet(wealth);
    EXPECT_EQ(2, fame->GetList(UIStatistics::kWealth)->GetRowCount());
    EXPECT_EQ(std::string(18, 'x'), Row(UIStatistics::kWealth, 0)[1]);
    Fame pets(1, 9);
    pets.pet(1, 1, long20, long20);
    Packet(pets);
    EXPECT_EQ((std::vector<std::string>{"1", std::string(17, 'x'), std::string(20, 'x'), "1", "STR_PET_PROP_1"}),
              Row(UIStatistics::kPet, 0));
    Fame couples(4, 2);
    couples.couple(3, long20, long20);
    Packet(couples);
    EXPECT_EQ((std::vector<std::string>{"1", std::string(17, 'x'), std::string(19, 'x'), "3"}),
              Row(UIStatistics::kMarriage, 0));

    // An unknown kind, a record of one byte and none at all: the dialog
    // shows, the page stays.
    for (const std::string& odd : {std::string("\x09\x01\0\0", 4), std::string("\x02", 1), std::string()}) {
        fame->ShowWindow(0);
        EXPECT_EQ(1, fame->OnPacket(reinterpret_cast<const uint8_t*>(odd.data()), odd.size()));
        EXPECT_TRUE(fame->IsVisible());
        EXPECT_EQ(UIStatistics::kMarriage, fame->GetShownPage());
    }
    // The close button and the close-window key hide it.
    fame->Notify(1, UIStatistics::kCloseId, nullptr);
    EXPECT_FALSE(fame->IsVisible());
    ShowDialogWindow(fame, 1);
    EXPECT_EQ(1, fame->CloseByKey());
    EXPECT_FALSE(fame->IsVisible());
}

}  // namespace
