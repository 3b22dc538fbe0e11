// The inspected player's window read from the server's answer: the level
// cap, the item table, the entries' offsets, the cells and their icons,
// counts of 0, worn positions past the ten slots, a record cut short, a
// player who left or has no costar record, the family line, the model,
// the remark and the buttons' sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "client/shell/core/MessengerAccess.h"
#include "engine/actors/ekCharPartDB.h"
#include "engine/actors/ekPlayerModel.h"
#include "tests/client/dialogs/character/ModelFiles.h"
#include "tests/engine/FakeImages.h"
#include "tools/unitdata/UnitDataWriter.h"
#include "tests/support/client/RecordingMessenger.h"
#include "tests/support/ReportCapture.h"
#include "ui/controls/wsIconSlotList.h"
#include "tools/samplefolder/SampleEquipment.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"

namespace {

// Builds the server's answer about an inspected player byte by byte and feeds it to the window,
// then checks the parsed values, equipment cells, texts, model and button sounds. U32, U16 and
// Answer produce the record; Fill passes it first to FillEquipment and then to FillFromPacket.
// What the window must learn from outside the record, such as the player's name, family and model
// kind, comes through DescryLinks, which OnMap replaces with fixed answers. The recording
// messenger is shared by the tests, so a test that sets a remark clears it again.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// One worn item as a test describes it. props is a number of property records, not their content;
// Answer writes the same content for each.
struct Entry {
    int32_t item;
    uint8_t position, count, props;
};

// An answer: player id 77, the level and profession, then the entries,
// each with props property records of 16 bytes.
std::string Answer(uint16_t level, const std::vector<Entry>& entries) {
    // The header takes 20 bytes: four 32-bit fields, the level in two bytes, the profession and
    // the number of entries in one byte each. Tests that cut the record count from this size.
    std::string r = U32(0) + U32(77) + U32(5) + U32(6) + U16(level) + std::string(1, char(10)) +
                    std::string(1, char(entries.size()));
    for (const Entry& e : entries) {
        // An entry has 12 fixed bytes, and its properties follow directly. A reader must therefore
        // use the property count to find the next entry, even for an item it does not keep.
        r += U32(uint32_t(e.item)) + U32(900) + char(e.position) + char(e.count) + char(e.props) + '\0';
        for (int p = 0; p < e.props; ++p)
            r += U32(1) + U32(2) + U32(3) + "\4\5\6" + '\0';
    }
    return r;
}

// Sets up the window with texts, images and sounds, and leaves the links unset, so the inspected
// player counts as off the map until a test calls OnMap.
class PlayerDescryTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The texts are written before Load is called. Most keys stand for themselves, so a test
        // can compare with the key; the family format gets a real %s to show that the name is
        // filled in.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts() + "FMT_FAMILY_NAME_S=family %s\r\n");
        Load();
        bartest::WriteBarImages(dir());
        std::vector<ekArchiveItem> equipment;
        samplefolder::AddEquipmentImages(&equipment);
        for (const ekArchiveItem& item : equipment) {
            std::string name = item.name;
            // Item names use backslashes as in the archive, while the files are written under
            // paths with forward slashes.
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
        sound.Publish();
        dlg = mgr().TCreateWindow<CUIPlayerDescry>("PlayerDescry", 0, 0, 0, 240, 430);
        ASSERT_EQ(1, dlg->BuildPlayerDescryDlg(&tooltip));
        mgr().ShowWindow(dlg, 1);
    }
    // Player 77 ("Bob") on the map in family familyId, with a costar
    // record of model kind (-1: none).
    void OnMap(int familyId, int kind) {
        DescryLinks links;
        links.findPlayer = [familyId](uint32_t id, std::string* name, int* family) {
            *name = "Bob";
            *family = familyId;
            // The name and family are filled in for any id, so the window has to go by the result,
            // which is true for 77 alone.
            return id == 77;
        };
        links.costarModel = [kind](uint32_t) { return kind; };
        links.familyName = [](int family) -> const char* { return family == 5 ? "Oaks" : nullptr; };
        links.dressModel = [this](uint32_t id, int k, PlayerModelView* view) {
            // Packs the id and kind into one number for easy comparison: player 77 with kind 1 is
            // noted as 771.
            dressed.push_back(int(id) * 10 + k);
            EXPECT_EQ(dlg->m_pPortrait, view);
        };
        dlg->SetLinks(links);
    }
    void Fill(const std::string& r) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
        // The equipment is parsed before FillFromPacket runs. A failed assertion here leaves Fill
        // early, so FillFromPacket is not given a record that was turned down.
        ASSERT_TRUE(dlg->FillEquipment(bytes, r.size()));
        dlg->FillFromPacket(bytes, r.size());
    }
    CUIPlayerDescry* dlg = nullptr;
    uitest::RecordingSound sound;
    std::vector<int> dressed;
};

// Item 424242 has no entry in the item table, yet its 12 + 2 x 16 = 44 bytes must be passed over.
// The next entry then starts at 20 + 44 = 64; a wrong step would read its fields from the middle
// of a property.
TEST_F(PlayerDescryTest, TheLevelIsCutTo70AndUnknownItemsAreSkippedAtTheirLength) {
    Fill(Answer(85, {{424242, 1, 1, 2}, {1001, 2, 1, 1}}));
    EXPECT_EQ(70, dlg->m_Info.m_nValues[PlayerDescryInfo::kLevel]);
    EXPECT_EQ(77, dlg->m_Info.m_nValues[PlayerDescryInfo::kId]);
    EXPECT_FALSE(dlg->m_Equipment[1].filled) << "not in the item table";
    ASSERT_TRUE(dlg->m_Equipment[2].filled) << "read after the skipped entry's two properties";
    EXPECT_EQ(1001, dlg->m_Equipment[2].itemId);
    ASSERT_EQ(1u, dlg->m_Equipment[2].props.size());
    // The value is the property's third 32-bit field and the group the third of its small bytes, 3
    // and 6 as Answer writes them.
    EXPECT_EQ(3, dlg->m_Equipment[2].props[0].value);
    EXPECT_EQ(6, dlg->m_Equipment[2].props[0].group);
    EXPECT_FALSE(dlg->m_Equipment[2].tooltip.empty());
}

// Position 3 has a count of 0: its equipment record is still filled, but cell 11 stays at -1. Code
// that asks what is visible must therefore look at the cells, not at filled.
TEST_F(PlayerDescryTest, PositionsGoToTheirCellsAndACountOf0LeavesTheCellEmpty) {
    std::vector<Entry> entries;
    for (uint8_t p = 0; p < 10; ++p)
        entries.push_back({1001, p, uint8_t(p == 3 ? 0 : 1), 0});
    Fill(Answer(20, entries));
    // Indexed by worn position, giving the grid cell: position 1 goes to cell 5, position 7 to
    // cell 9.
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
    // Positions 10 and 255 would index past the ten slots. They are dropped one by one, and the
    // valid entry for position 4 behind them is still read.
    Fill(Answer(20, {{1001, 10, 1, 0}, {1001, 255, 1, 0}, {1001, 4, 1, 0}}));
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(p == 4, dlg->m_Equipment[p].filled) << p;

    ektest::ReportCapture log;
    const std::string whole = Answer(20, {{1001, 1, 1, 3}, {1001, 2, 1, 0}});
    // That is 64 bytes, while the first entry with its three properties ends at 80. The entry must
    // not be kept half read, and nothing after it can be located, so both slots stay empty.
    const std::string cut = whole.substr(0, 20 + 12 + 16 * 2);  // inside the first entry's properties
    Fill(cut);
    EXPECT_FALSE(dlg->m_Equipment[1].filled);
    EXPECT_FALSE(dlg->m_Equipment[2].filled);
    EXPECT_TRUE(log.has("past the record's end"));
    // One byte short of the 20-byte header, where even the number of entries is missing. This is
    // the case in which FillEquipment returns false; a cut further on is reported but still
    // returns true.
    const std::string head = whole.substr(0, 19);
    EXPECT_FALSE(dlg->FillEquipment(reinterpret_cast<const uint8_t*>(head.data()), head.size()));
}

// Equipment and level come from the record itself and appear in any case. The name, family and
// model depend on the links, and are left out together when one of the lookups fails.
TEST_F(PlayerDescryTest, APlayerOffTheMapGetsEquipmentAndTextsButNoName) {
    Fill(Answer(20, {{1001, 0, 1, 0}}));
    EXPECT_EQ(1001, dlg->m_nCellItem[0]);
    EXPECT_STREQ("FMF_LEVEL_D", dlg->m_pLevel->Name()) << "the key's text, formatted";
    EXPECT_STREQ("", dlg->m_pName->Name());
    EXPECT_STREQ("", dlg->m_pFamily->Name());
    EXPECT_TRUE(dressed.empty());

    // On the map but without a costar record: the same.
    OnMap(5, -1);
    Fill(Answer(20, {}));
    EXPECT_STREQ("", dlg->m_pName->Name());
    EXPECT_STREQ("", dlg->m_pFamily->Name());
    EXPECT_TRUE(dressed.empty());
}

// A family that is unknown, here 6 or -1, gets the fallback text and does not hold back the name
// or model. Kinds 0 and 1 are dressed; kind 2 keeps the texts but calls no dressModel.
TEST_F(PlayerDescryTest, APlayerOnTheMapGetsHisNameFamilyLineAndModel) {
    const struct {
        const char* name;
        int familyId, kind;
        const char* family;
        std::vector<int> dressed;
    } cases[] = {
        {"known family, woman", 5, 0, "family Oaks", {770}},
        {"known family, man", 5, 1, "family Oaks", {771}},
        {"family not loaded", 6, 1, "STR_FAMILY_UNKONW", {771}},
        {"no family", -1, 0, "STR_FAMILY_UNKONW", {770}},
        {"no model of that kind", 5, 2, "family Oaks", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fill appends to this list, so without clearing it a case would also see the models of
        // the cases before it.
        dressed.clear();
        OnMap(c.familyId, c.kind);
        Fill(Answer(20, {}));
        EXPECT_STREQ("Bob", dlg->m_pName->Name());
        EXPECT_STREQ("Bob", dlg->m_pNameTop->Name());
        EXPECT_STREQ(c.family, dlg->m_pFamily->Name());
        EXPECT_EQ(c.dressed, dressed);
    }
}

// The window is reused from one player to the next, so a player without a model must clear the
// portrait, or the previous player's figure would stay under the new answer.
TEST_F(PlayerDescryTest, TheModelOfAnEarlierPlayerGoesWhenTheNextShowsNone) {
    FakeImages images;
    modelfiles::WriteModel(dir(), &images, 0, 1);
    ASSERT_EQ(1, modelfiles::WritePartTable(dir()));
    ekPlayerModel model(&images);
    ASSERT_EQ(1, model.Initialize(1 << 20, "NPC\\MLib000", 5, 0));

    OnMap(5, 0);
    // SetLinks takes a full set, so the current links are copied and one member is exchanged; this
    // keeps the name and family answers of OnMap.
    DescryLinks links = dlg->m_Links;
    links.dressModel = [&model](uint32_t, int kind, PlayerModelView* view) { view->LoadPlayer(kind, &model); };
    dlg->SetLinks(links);
    Fill(Answer(20, {}));
    EXPECT_NE(nullptr, dlg->m_pPortrait->GetModel()->GetActionRecord());
    links.costarModel = [](uint32_t) { return -1; };
    dlg->SetLinks(links);
    Fill(Answer(20, {}));
    EXPECT_EQ(nullptr, dlg->m_pPortrait->GetModel()->GetActionRecord());
}

// The expected cells follow from the positions: 0 to cell 0, 8 to cell 4 and 2 to cell 10, the
// last one empty because its count is 0. A kind of -1 marks an empty cell.
TEST_F(PlayerDescryTest, WornItemsShowTheirIconCountAndTipInTheGrid) {
    Fill(Answer(20, {{1001, 0, 3, 0}, {1001, 8, 1, 1}, {1001, 2, 0, 0}}));
    const struct {
        int cell;
        bool shown;
        int count;
    } cells[] = {{0, true, 3}, {4, true, 1}, {10, false, 0}, {1, false, 0}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.cell);
        const IconSlotItem* item = dlg->m_pEquip->GetItem(c.cell);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.shown ? 1 : -1, item->kind);
        if (!c.shown)
            continue;
        EXPECT_EQ(c.count, item->count);
        EXPECT_NE(-1, item->images[0]) << "the sword's icon";
        // Goes back from cell to worn position: cell 0 is position 0, cell 4 is position 8.
        EXPECT_EQ(dlg->m_Equipment[c.cell == 0 ? 0 : 8].tooltip, item->tip);
    }
    // A second answer empties the grid first.
    Fill(Answer(20, {}));
    EXPECT_EQ(-1, dlg->m_pEquip->GetItem(0)->kind);

    OnMap(5, 1);
    GetRecordingMessenger().remark = "hello";
    Fill(Answer(85, {{1001, 0, 1, 0}, {1001, 5, 1, 0}, {1001, 9, 2, 0}}));
    GetRecordingMessenger().remark.clear();
    Render(240);
    DumpFrame();
}

// The window remembers the hovered cell and opens the description only when that cell changes to
// one with an item.
TEST_F(PlayerDescryTest, MovingWithinACellDoesNotReopenTheDescriptionAndAMissingRemarkIsAsked) {
    GetRecordingMessenger().Clear();
    OnMap(5, 1);
    Fill(Answer(20, {{1001, 0, 1, 0}}));
    EXPECT_NE(std::find(GetRecordingMessenger().calls.begin(), GetRecordingMessenger().calls.end(),
                        "SendUserQuery Bob"),
              GetRecordingMessenger().calls.end());
    // The second hover on cell 0 adds nothing. Moving to the empty cell 3 opens nothing but
    // forgets cell 0, so coming back counts 2; leaving the grid forgets it as well, and the next
    // hover counts 3.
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
    EXPECT_NE(std::string::npos, dlg->m_pExplain->GetText().find("hello"));
    EXPECT_TRUE(GetRecordingMessenger().calls.empty()) << "not asked";
    GetRecordingMessenger().remark.clear();

    // The messenger's later answer: only the inspected player's remark.
    dlg->ShowRemark("Ann", "not his");
    EXPECT_NE(std::string::npos, dlg->m_pExplain->GetText().find("hello"));
    dlg->ShowRemark("Bob", "later");
    EXPECT_EQ("later", dlg->m_strText);
    EXPECT_EQ(std::string::npos, dlg->m_pExplain->GetText().find("hello"));
    EXPECT_NE(std::string::npos, dlg->m_pExplain->GetText().find("later"));
}

// Something held in the hand silences the buttons, but it does not stop all of them: adding a
// friend still works, while closing is refused.
TEST_F(PlayerDescryTest, TheButtonsSoundOnlyWithNothingHeldAndEscapeCloses) {
    OnMap(5, 1);
    Fill(Answer(20, {}));
    bool holding = false;
    DescryLinks links = dlg->m_Links;
    // The flag is captured by reference, so the loop can change it for each case without setting
    // the links again.
    links.holdsNothing = [&holding] { return !holding; };
    dlg->SetLinks(links);
    GetRecordingMessenger().Clear();
    const struct {
        const char* name;
        bool held;
        int id;
        std::vector<std::string> sounds;
        size_t friends, chats;  // the messenger's calls after the press
    } cases[] = {
        {"add", false, CUIPlayerDescry::kAddFriendId, {"sound\\8050126.wav"}, 1, 0},
        {"add held", true, CUIPlayerDescry::kAddFriendId, {}, 1, 0},
        {"send", false, CUIPlayerDescry::kSendMessageId, {"sound\\8050126.wav"}, 0, 1},
        {"close held", true, CUIPlayerDescry::kCloseId, {}, 0, 0},
        {"close", false, CUIPlayerDescry::kCloseId, {"sound\\8050101.wav"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holding = c.held;
        // An earlier case may have closed the window. It is shown before the sounds are taken, so
        // that a sound made by showing it is not counted for the button.
        mgr().ShowWindow(dlg, 1);
        sound.Take();
        GetRecordingMessenger().Clear();
        dlg->OnCtrlNotify(1, c.id, dlg->GetControl(c.id));
        EXPECT_EQ(c.sounds, sound.Take());
        const RecordingMessenger& m = GetRecordingMessenger();
        EXPECT_EQ(c.friends, m.friendsAdded.size());
        EXPECT_EQ(c.chats, m.chatsOpened.size());
        for (const std::string& name : m.friendsAdded) EXPECT_EQ("Bob", name);
        for (const std::string& name : m.chatsOpened) EXPECT_EQ("Bob", name);
        // The window may be hidden in one case alone, the close button with nothing held; every
        // other case must leave it open.
        EXPECT_EQ(c.id == CUIPlayerDescry::kCloseId && !c.held, !dlg->IsVisible());
    }
    holding = false;
    mgr().ShowWindow(dlg, 1);
    EXPECT_EQ(1, dlg->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_FALSE(dlg->IsVisible());
}

}  // namespace
