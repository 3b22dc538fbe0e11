// Clicks on the map's figures, what the cursor holds, and the arrow keys,
// on the real resources and the test server.
#include <gtest/gtest.h>

#include "client/mainscene/ISceneDialogs.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "include/IInput.h"
#include "ui/core/wsInput.h"
#include "platform/window/Clipboard.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

using maintest::MainSceneFixture;

class RecordingDialogs final : public ISceneDialogs {
public:
    int IsTalkDialogShown(int) override { return 0; }
    void HideTalkDialog(int) override {}
    int OpenNpcTalk(uint32_t npcId, const char* shownName) override {
        talks.push_back({npcId, shownName});
        return 1;
    }
    void SetTitleList(const std::vector<std::string>&) override {}
    void RefreshTitle() override {}
    void AddNpcMarker(int, uint32_t, const char*, int, int) override {}
    void MoveNpcMarker(uint32_t, int, int) override {}
    void RemoveNpcMarker(uint32_t) override {}
    void BindTeamLeaderPath() override {}
    void RefreshPetViews() override {}
    void RefreshSkillStudy(const unsigned char*, size_t) override {}
    void SetEquipModelView(int) override {}
    int IsPopMenuShown() override { return 0; }
    int PopMenuContains(int, int) override { return 0; }
    void HidePopMenu() override {}
    void ShowPopMenu(int, int, uint64_t) override {}
    void DiscardHeldItem() override { ++discarded; }
    void SendTeamRequest(const char*) override {}
    void InviteToFamily(uint64_t) override {}
    void AddMessengerFriend(const char*) override {}
    void RequestTrade(uint64_t) override {}
    void QueryStall(uint64_t) override {}

    std::vector<std::pair<uint32_t, std::string>> talks;
    int discarded = 0;
};

class FakeClipboard final : public platform::ClipboardBackend {
public:
    bool SetText(const std::string& utf8) override {
        text = utf8;
        return true;
    }
    bool HasText() override { return !text.empty(); }
    std::string GetText() override { return text; }
    std::string text;
};

class WorldClicksTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        EnterMap();
        scene->SetDialogs(&dialogs);
        previousClipboard = platform::SetClipboardBackend(&clipboard);
        Requests();
    }
    void TearDown() override {
        platform::SetClipboardBackend(previousClipboard);
        if (scene)
            scene->SetDialogs(nullptr);
        MainSceneFixture::TearDown();
    }
    int Click(int kind, int index, int x = 100, int y = 100) {
        scene->m_Hover = {kind, index};
        return scene->OnWorldClick(x, y, 0);
    }
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
            for (const auto& n : box->GetNotices()) out.push_back(n.text);
        return out;
    }
    CursorPickState& Pick() { return res->m_CursorPick; }

    RecordingDialogs dialogs;
    FakeClipboard clipboard;
    platform::ClipboardBackend* previousClipboard = nullptr;
};

TEST_F(WorldClicksTest, PlayerClicksInPkModeByDistanceAndId) {
    ui->pkMode = 1;
    scene->m_nCurrentMapId = 2;  // off the PK map list: no PK areas asked for
    const struct {
        uint32_t id;
        int offset;
        bool attacked;
    } cases[] = {{200001, 150, true}, {200002, 250, false}, {99999, 150, false}};
    for (const auto& c : cases) {
        const int index = AddPlayer(c.id, float(kStartX + c.offset), float(kStartY));
        EXPECT_EQ(1, Click(2, index));
        const std::vector<testserver::Record> sent = Requests();
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.offset);
        if (!c.attacked) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(384, sent[0].type);
        EXPECT_EQ(std::string("\x41\x0D\x03\x00", 4), sent[0].bytes);
    }
}

TEST_F(WorldClicksTest, CtrlClickOnAnNpcCopiesItsNameAndStillTalks) {
    const int npc = AddNpc(55, 450, 404, GameNpc::kKindNpc, "Smith");
    input.keys.insert(kScanLeftCtrl);
    EXPECT_EQ(1, Click(1, npc));
    EXPECT_EQ("Smith", clipboard.text);
    ASSERT_EQ(1u, dialogs.talks.size());
    EXPECT_EQ(55u, dialogs.talks[0].first);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(80, sent[0].type);
    EXPECT_EQ(std::string("\0\0\0\0\x37\0\0\0", 8), sent[0].bytes);
}

TEST_F(WorldClicksTest, ABagItemOnAFigureShowsTheTipAndStaysHeld) {
    const int npc = AddNpc(56, 450, 404);
    Pick().m_nMode = CursorPickState::kModeApply;
    Pick().m_nKind = 1;
    EXPECT_EQ(1, Click(1, npc));
    EXPECT_EQ(std::vector<std::string>{GAME_TEXT("STR_MOUSE_MOVE_TIP")}, Notices());
    EXPECT_EQ(CursorPickState::kModeApply, Pick().m_nMode);
    EXPECT_EQ(1, Pick().m_nKind);
    EXPECT_EQ(0, dialogs.discarded);
}

TEST_F(WorldClicksTest, RegionItemsAndItemsOnPlayersSendTheirRequests) {
    const int other = AddPlayer(200003, 450, 404);
    const struct {
        int kind, hover, index;
        uint16_t type;
        size_t size;
    } cases[] = {{7, -1, -1, 75, 13}, {8, 2, other, 74, 9}};
    for (const auto& c : cases) {
        Pick().m_nMode = CursorPickState::kModeApply;
        Pick().m_nKind = c.kind;
        Pick().m_nCount = 3;
        Pick().m_Source.slot = 4;
        EXPECT_EQ(1, Click(c.hover, c.index, 10, 20));
        const std::vector<testserver::Record> sent = Requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.type, sent[0].type);
        ASSERT_EQ(c.size, sent[0].bytes.size());
        EXPECT_EQ(3, sent[0].bytes[0]);
        EXPECT_EQ(4, sent[0].bytes[c.size - 1]);  // the bag slot last
        EXPECT_EQ(CursorPickState::kModeNone, Pick().m_nMode);
    }
}

TEST_F(WorldClicksTest, UpAndLeftStepUpLeftEveryThreeHundredMillisecondsAndNotWithShift) {
    scene->m_bArrowKeys[0] = scene->m_bArrowKeys[2] = 1;
    input.keys = {kScanLeft, kScanUp, kScanLeftShift};
    scene->UpdateKeyboardWalk(300);
    EXPECT_EQ(0, Own()->GetAction());
    input.keys.erase(kScanLeftShift);
    scene->UpdateKeyboardWalk(299);
    EXPECT_EQ(0, Own()->GetAction());
    scene->UpdateKeyboardWalk(1);
    EXPECT_EQ(1, Own()->GetAction());
    int x = 0, y = 0;
    ASSERT_TRUE(PlayerMove::GetPathEnd(Players().GetPathList(scene->GetOwnIndex()), &x, &y));
    // Up-left, to the cell of (-48, -36).
    EXPECT_NEAR(kStartX - 48, x, 8);
    EXPECT_NEAR(kStartY - 36, y, 8);
}

}  // namespace
