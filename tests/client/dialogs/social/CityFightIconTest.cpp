// The city-fight panel: its column of icons as notices come and go, the
// tips of the four kinds counting down each second, the fighters of a
// fight in progress, the state queries while the mouse rests on an icon,
// and records that are too short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/social/UICityFightIcon.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "ui/controls/wsButton.h"

namespace {

using dialogtest::Rect;
using scenetest::Record;

// Maps 100 "Alpha", 200 "Beta", 300 "Gamma"; the player stands on 200.
constexpr int32_t kHere = 200;

// Twelve bytes: the map id, a second map id that the tip also names, and the time left in
// milliseconds.
Record GoToMap(uint32_t id, uint32_t second, uint32_t ms) { return Record(12).U32(0, id).U32(4, second).U32(8, ms); }
// Has no second id of its own; the handler gets the player's map as a separate argument and the
// tip names both.
Record Team(uint32_t id, uint32_t ms) { return Record(8).U32(0, id).U32(4, ms); }
Record SignUp(uint32_t id, uint32_t second, uint32_t ms, const std::string& family) {
    // The family name starts right after the 17 fixed bytes and ends with a zero. An empty family
    // is therefore a single zero byte.
    return Record(17).U32(0, id).U32(4, second).U32(8, ms).Text(17, family + '\0');
}
// Fighters {name, value}, each in a 20-byte field.
Record FightStart(uint32_t id, uint32_t ms, const std::vector<std::pair<std::string, uint32_t>>& fighters) {
    // The head is 12 bytes with the count at offset 8. Each fighter takes 24 bytes, a u32 value
    // and then the name, so the second one has its value at 36 and its name at 40.
    Record r(12);
    r.U32(0, id).U32(4, ms).U8(8, uint32_t(fighters.size()));
    // Resize pads a short name to its full field and sets the end where the next fighter begins. A
    // name of 20 characters fills the field and leaves no room for a closing zero.
    for (size_t k = 0; k < fighters.size(); ++k)
        r.U32(12 + 24 * k, fighters[k].second).Text(16 + 24 * k, fighters[k].first).Resize(12 + 24 * (k + 1));
    return r;
}

// Builds the panel over a small map table and one plain colour per icon kind, so a pixel tells
// which icon is drawn. The scene holds the panel pointer, and panel is a second copy of it for the
// tests.
class CityFightIconTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The rows must be on disk before Load reads the tables; the tips take their map names
        // from them.
        WriteRows("MapNameLib.csv", {{"100", "Alpha"}, {"200", "Beta"}, {"300", "Gamma"}});
        Load();
        // The order follows the kind numbers, sign-up 0, go to map 1, team 2, fight started 3, so
        // kNormal can be indexed by kind. The pass image is white for all four, which marks
        // hovering.
        const char* const stems[] = {"icoSignup", "icoGotoMap", "icoTeam", "icoStartFight"};
        for (int k = 0; k < 4; ++k) {
            const std::string stem = std::string("UIGame/UICityFight/") + stems[k];
            ImageAt(stem + "(normal).mgff", stems[k], 29, 29, kNormal[k]);
            ImageAt(stem + "(pass).mgff", std::string(stems[k]) + "pass", 29, 29, uitest::kWhite);
        }
        scene.m_pWndMgr = &mgr();
        ASSERT_EQ(1, CreateCityFightIcon(scene, &tables));
        panel = scene.m_pCityFightIcon;
    }
    // Returns the ids in the order of m_Entries, which is also the order of the icons from top to
    // bottom.
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const CityFightStatusItem& e : panel->m_Entries)
            ids.push_back(e.m_nId);
        return ids;
    }
    // The id must be present: FindEntry answers an unknown one with an entry whose icon is null.
    std::string Tip(int32_t id) const { return panel->FindEntry(id).m_pIcon->GetTipText(); }

    static constexpr uint16_t kNormal[4] = {uitest::kRed, uitest::kGreen, uitest::kBlue, uitest::kYellow};
    dialogtest::TestScene scene;
    UICityFightIcon* panel = nullptr;
};

TEST_F(CityFightIconTest, IconsStandInAColumnAndANewNoticeForAnIdGoesToItsEnd) {
    ASSERT_EQ(1, panel->OnNotice42E0(GoToMap(100, 300, 60000).data(), 12));
    ASSERT_EQ(1, panel->OnNotice42E1(Team(200, 60000).data(), 8, kHere));
    const Record s = SignUp(300, 100, 60000, "Lions");
    ASSERT_EQ(1, panel->OnNotice42E3(s.data(), s.size()));
    EXPECT_EQ((std::vector<int32_t>{100, 200, 300}), Ids());
    // Icons are 29 high and stand 33 apart, which leaves a gap of 4. The first one is at 176, the
    // second at 209 and the third at 242.
    EXPECT_EQ(Rect(7, 176 + 33, 29, 29), Rect(panel->FindEntry(200).m_pIcon->m_tWndRect));
    EXPECT_EQ(Rect(7, 176 + 66, 29, 29), Rect(panel->FindEntry(300).m_pIcon->m_tWndRect));
    Render(300);
    EXPECT_EQ(kNormal[1], Pixel(7 + 5, 176 + 5)) << "go to the map";
    EXPECT_EQ(kNormal[2], Pixel(7 + 5, 176 + 33 + 5)) << "the team";
    EXPECT_EQ(kNormal[0], Pixel(7 + 5, 176 + 66 + 5)) << "the sign-up";
    Move(7 + 5, 176 + 66 + 5);
    Render();
    EXPECT_EQ(uitest::kWhite, Pixel(7 + 5, 176 + 66 + 5)) << "hovered";

    // The team call of 200 becomes a call to the map: the others close up.
    ASSERT_EQ(1, panel->OnNotice42E0(GoToMap(200, 100, 60000).data(), 12));
    EXPECT_EQ((std::vector<int32_t>{100, 300, 200}), Ids());
    EXPECT_EQ(3, panel->GetControlCount()) << "the old icon went";
    EXPECT_EQ(UICityFightIcon::kGoToMap, panel->FindEntry(200).m_nKind);
    EXPECT_EQ(Rect(7, 176 + 33, 29, 29), Rect(panel->FindEntry(300).m_pIcon->m_tWndRect));
    EXPECT_EQ(Rect(7, 176 + 66, 29, 29), Rect(panel->FindEntry(200).m_pIcon->m_tWndRect));

    // Id and kind must both match for a removal, and -1 in either place matches anything. So 100
    // stays for the wrong kind and goes for any kind, and the call with id -1 takes the sign-up
    // 300 but leaves 200, now a call to the map.
    panel->RemoveEntry(100, UICityFightIcon::kFightStarted);
    EXPECT_EQ(3u, panel->m_Entries.size()) << "another kind: it stays";
    panel->RemoveEntry(100, -1);
    EXPECT_EQ((std::vector<int32_t>{300, 200}), Ids());
    EXPECT_EQ(Rect(7, 176, 29, 29), Rect(panel->FindEntry(300).m_pIcon->m_tWndRect));
    EXPECT_EQ(Rect(7, 176 + 33, 29, 29), Rect(panel->FindEntry(200).m_pIcon->m_tWndRect));
    panel->RemoveEntry(-1, UICityFightIcon::kSignUp);
    EXPECT_EQ(std::vector<int32_t>{200}, Ids());

    // An unknown id gives a blank entry by value, with -1 for id and kind, so callers test m_nId
    // and not a pointer.
    const CityFightStatusItem none = panel->FindEntry(999);
    EXPECT_EQ(-1, none.m_nId);
    EXPECT_EQ(-1, none.m_nKind);
    EXPECT_EQ(nullptr, none.m_pIcon);
    panel->Clear();
    EXPECT_TRUE(panel->m_Entries.empty());
    EXPECT_EQ(0, panel->GetControlCount());
}

TEST_F(CityFightIconTest, EachKindsTipCountsItsTimeDownOnceASecond) {
    const Record s = SignUp(300, 100, 125000, "Lions");
    ASSERT_EQ(1, panel->OnNotice42E3(s.data(), s.size()));
    const std::string before = "#00FF0C#LionsSTR_FFS_TIP2GammaSTR_FFS_TIP3STR_FFS_TIP4";
    // 125000 ms is 2 minutes 5 seconds. Each key is its own text here, so
    // "2STR_FFS_TIP55STR_FFS_TIP6" reads as 2, TIP5, 5, TIP6.
    EXPECT_EQ(before + "2STR_FFS_TIP55STR_FFS_TIP6", Tip(300));
    Render(500);
    EXPECT_EQ(before + "2STR_FFS_TIP55STR_FFS_TIP6", Tip(300)) << "not before a second has gone";
    // 500 and 501 ms add up to 1001, so a full second has gone by and the 5 becomes 4.
    Render(501);
    EXPECT_EQ(before + "2STR_FFS_TIP54STR_FFS_TIP6", Tip(300));
    Render(1000);
    EXPECT_EQ(before + "2STR_FFS_TIP53STR_FFS_TIP6", Tip(300));

    // The other kinds, with their map names and without them.
    const struct {
        // The kind picks the handler for the record. Maps 7 and 8 aren't in the table, so their
        // names are simply left out of the tip. The team call reuses id 100 and takes the place of
        // the go-to-map entry before it.
        Record record;
        int kind;
        int32_t id;
        std::string tip;
    } cases[] = {
        {GoToMap(100, 300, 61000), 1, 100,
         "#29EDFF#AlphaSTR_FFS_TIP3STR_FFS_TIP111STR_FFS_TIP51STR_FFS_TIP7GammaSTR_FFS_TIP8"},
        {GoToMap(7, 8, 5000), 1, 7, "#29EDFF#STR_FFS_TIP110STR_FFS_TIP55STR_FFS_TIP7STR_FFS_TIP8"},
        {Team(100, 1000), 2, 100,
         "STR_FFS_TIP9BetaSTR_FFS_TIP10STR_FFS_TIP12AlphaSTR_FFS_TIP3STR_FFS_TIP130STR_FFS_TIP51STR_FFS_TIP6"},
        {SignUp(9, 0, 0, ""), 0, 9, "#00FF0C#STR_FFS_TIP2STR_FFS_TIP40STR_FFS_TIP50STR_FFS_TIP6"},
    };
    for (const auto& c : cases) {
        const int added = c.kind == 1   ? panel->OnNotice42E0(c.record.data(), c.record.size())
                          : c.kind == 2 ? panel->OnNotice42E1(c.record.data(), c.record.size(), kHere)
                                        : panel->OnNotice42E3(c.record.data(), c.record.size());
        ASSERT_EQ(1, added);
        EXPECT_EQ(c.tip, Tip(c.id)) << c.id;
    }

    // Entries whose time is over go, and the icons below close up.
    Render(16);
    EXPECT_EQ(-1, panel->FindEntry(9).m_nId) << "no time at all";
    Render(1000);
    EXPECT_EQ(-1, panel->FindEntry(100).m_nId) << "the team call's second is over";
    EXPECT_EQ((std::vector<int32_t>{300, 7}), Ids());
    EXPECT_EQ(Rect(7, 176 + 33, 29, 29), Rect(panel->FindEntry(7).m_pIcon->m_tWndRect));
}

TEST_F(CityFightIconTest, AFightListsItsFightersFromTwoOnAndStopsAtTheRecord) {
    // With a single fighter the tip gives the count and the time, 1 minute 30 seconds, but no list
    // of names.
    const Record one = FightStart(300, 90000, {{"Ann", 5}});
    ASSERT_EQ(1, panel->OnNotice42E2(one.data(), one.size(), kHere));
    EXPECT_EQ("STR_FFS_TIP20STR_FFS_TIP211STR_FFS_TIP221STR_FFS_TIP530STR_FFS_TIP23", Tip(300));
    EXPECT_EQ(kHere, panel->FindEntry(300).m_nSecondId);

    const std::string sixteen = "ABCDEFGHIJKLMNOP", twenty = "ABCDEFGHIJKLMNOPQRST";
    Record three = FightStart(300, 90000, {{"Ann", 5}, {sixteen, 12}, {twenty, 7}});
    // Overwrites the count after the record is built. Its 84 bytes less the head of 12 make 72,
    // room for three fighters of 24, so reading has to stop at three and report the difference.
    three.U8(8, 5);  // claims five
    ASSERT_EQ(1, panel->OnNotice42E2(three.data(), three.size(), kHere));
    EXPECT_TRUE(report().has("5 fighters, the record holds 3"));
    const CityFightStatusItem e = panel->FindEntry(300);
    ASSERT_EQ(3u, e.m_Fighters.size());
    EXPECT_EQ(twenty, e.m_Fighters[2].m_strName) << "a name ends inside its 20 bytes";
    // Names are padded to 16 and followed by one space, so "Ann" gets 14 spaces in all. The name
    // of 20 isn't cut; it just pushes its value to the right.
    EXPECT_EQ("STR_FFS_TIP20STR_FFS_TIP213STR_FFS_TIP221STR_FFS_TIP530STR_FFS_TIP23------------\nSTR_FFS_TIP24"
              "#00FF0C#Ann " + std::string(13, ' ') + "#00FF0C#5\n"
              "#00FF0C#" + sixteen + " #00FF0C#12\n"
              "#00FF0C#" + twenty + " #00FF0C#7\n",
              Tip(300));
    EXPECT_EQ(1u, panel->m_Entries.size());
}

TEST_F(CityFightIconTest, RestingOnAnIconAsksForTheFightsStateEveryTenSeconds) {
    Connect();
    const Record fight = FightStart(300, 600000, {{"Ann", 5}});
    ASSERT_EQ(1, panel->OnNotice42E2(fight.data(), fight.size(), kHere));
    // 250 frames of 100 ms are 25 seconds, well inside the fight's 10 minutes, so the entry is
    // still there and silence can't come from its having expired.
    for (int i = 0; i < 250; ++i)
        Render(100);
    EXPECT_TRUE(Requests().empty()) << "without the mouse on it nothing is asked";

    // Sending the notice again replaces the entry, so the second run starts from a new one. Of the
    // 25 seconds under the mouse, the marks at 10 and 20 each bring a query, hence two.
    ASSERT_EQ(1, panel->OnNotice42E2(fight.data(), fight.size(), kHere));
    Move(7 + 5, 176 + 5);
    for (int i = 0; i < 250; ++i)
        Render(100);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    for (const testserver::Record& r : sent) {
        EXPECT_EQ(PacketType::KELGP_C_TYPE_QUERYBATTLESTATE, r.type);
        EXPECT_EQ(std::string(4, '\0'), r.bytes);
    }
    EXPECT_TRUE(report().has("正在发送查询争夺战状态包..."));

    // The mouse still rests on the icon, and 101 frames are 10.1 seconds, so another query is
    // bound to fall due. With no client it is reported as failed.
    g_pGameClient = nullptr;
    for (int i = 0; i < 101; ++i)
        Render(100);
    EXPECT_TRUE(report().has("Send Packet KELGP_C_TYPE_QUERYBATTLESTATE Failed!"));
}

TEST_F(CityFightIconTest, ARecordTooShortAddsNothingAndKeepsTheEntries) {
    ASSERT_EQ(1, panel->OnNotice42E0(GoToMap(100, 300, 60000).data(), 12));
    const Record go = GoToMap(100, 300, 60000);
    // The handlers go by the length they are given, not by the buffer behind it, so one full
    // record serves for all four. Lengths 11 and 7 are one byte short of the go-to-map and team
    // records.
    EXPECT_EQ(0, panel->OnNotice42E0(go.data(), 11));
    EXPECT_EQ(0, panel->OnNotice42E1(go.data(), 7, kHere));
    EXPECT_EQ(0, panel->OnNotice42E2(go.data(), 8, kHere));
    EXPECT_EQ(0, panel->OnNotice42E3(go.data(), 12));
    EXPECT_TRUE(report().has("UICityFightIcon::OnNotice42E0(0x42E0): a record of 11 bytes is too short; dropped"));
    EXPECT_EQ(std::vector<int32_t>{100}, Ids());

    // An id of all ones is one fight, not every entry.
    ASSERT_EQ(1, panel->OnNotice42E0(GoToMap(0xFFFFFFFFu, 300, 60000).data(), 12));
    ASSERT_EQ(1, panel->OnNotice42E0(GoToMap(0xFFFFFFFFu, 300, 60000).data(), 12));
    EXPECT_EQ((std::vector<int32_t>{100, -1}), Ids());
}

TEST_F(CityFightIconTest, ItStartsWithNoEntryAndItsEntriesGoWithIt) {
    EXPECT_TRUE(panel->m_Entries.empty());
    EXPECT_EQ(0, panel->GetControlCount());
    ASSERT_EQ(1, panel->OnNotice42E0(GoToMap(100, 300, 60000).data(), 12));
    ASSERT_EQ(1, panel->OnNotice42E0(GoToMap(200, 300, 60000).data(), 12));
    EXPECT_EQ(2, panel->GetControlCount());
    // Counted while the panel is still listed, so that its removal shows as exactly one window
    // less.
    const size_t windows = mgr().GetNormalList().size();
    wsDialogBase* w = panel;
    // Both pointers to the panel are cleared before it is destroyed, so neither is left pointing
    // at a dead window; w keeps the address for the call.
    scene.m_pCityFightIcon = nullptr;
    panel = nullptr;
    mgr().TDestroyWindow(w);
    EXPECT_EQ(windows - 1, mgr().GetNormalList().size());
}

}  // namespace
