// The family controller on the family model, the scene's players and the
// emblem cache: the window set and its boxes, the permission window, the
// information window with its emblems, the main window's member list, the
// commands and their checks, the requests as the test server receives
// them, and the server's family records. The checked frames are written
// as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/data/FamilyMemberList.h"
#include "client/data/SFamilyInfo.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/common/RowListCtrl.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUIFamilyInfo.h"
#include "client/dialogs/social/FamilyMainDlg.h"
#include "client/dialogs/social/FamilyPotenceDlg.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/RecordingMessenger.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/CursorPickState.h"
#include "client/world/FamilyWorld.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "tests/support/ManualTime.h"
#include "tools/samplefolder/SampleBoxes.h"
#include "tools/samplefolder/SampleFamily.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsWndMgr.h"

namespace {

using uitest::RecordingSound;
using Lines = std::vector<std::string>;

constexpr int32_t kOwn = 10, kBob = 11, kCid = 12, kDan = 13, kEve = 14, kFay = 15, kGil = 20, kFamilyId = 5;

struct Member {
    int32_t id;
    uint32_t rights;
    int online;
    std::string name;
    int level = 30;
    int profession = 10;
};

scenetest::Record FamilyInfo(const std::vector<Member>& members, int32_t master, const std::string& board = "",
                             int kind = 1) {
    scenetest::Record r(8);
    r.U8(4, uint32_t(kind)).U8(5, uint32_t(members.size())).U8(6, uint32_t(board.size()));
    size_t at = 8;
    if (kind == 1) {
        r.U32(8, uint32_t(kFamilyId)).U32(12, uint32_t(master)).Resize(40);
        at = 40;
    }
    for (const Member& m : members) {
        r.U32(at, uint32_t(m.id)).U32(at + 4, m.rights).U16(at + 8, uint32_t(m.level)).U8(at + 10, uint32_t(m.online));
        r.U8(at + 11, uint32_t(m.profession)).Text(at + 12, m.name).Resize(at + 48);
        at += 48;
    }
    if (kind == 1)
        r.Text(at, board);
    return r;
}

scenetest::Record Id(int32_t id) { return scenetest::Record(4).U32(0, uint32_t(id)); }

struct Chat final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override {
        lines.push_back(std::to_string(channel) + " " + text);
    }
    Lines Take() {
        Lines out;
        out.swap(lines);
        return out;
    }
    Lines lines;
};

// The keys' own texts, some replaced.
std::string Table(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::string table = "\r\n" + tooltiptest::KeysAsTexts();
    for (const auto& [key, text] : texts) {
        const size_t at = table.find("\r\n" + key + "=");
        if (at == std::string::npos) {
            table += key + "=" + text + "\r\n";
            continue;
        }
        const size_t start = at + 2 + key.size() + 1, end = table.find("\r\n", start);
        table.replace(start, end - start, text);
    }
    return table.substr(2);
}

std::string U32s(std::initializer_list<uint32_t> values) {
    std::string out;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
    return out;
}

class FamilyWindowsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        dir().write("ResLib/gamestring.txt",
                    Table({{"STR_FAMILY_DENY_TIP", "refused %s"}, {"STR_FAMILY_FIRE_TIP2", "%s fired"},
                           {"STR_FAMILY_INVIST", "invited %s"}, {"STR_PLAYER_FAR", "%s far"},
                           {"STR_ALERY_EXISTS", "%s here"}, {"STR_ALERY_JOIN_OTHER", "%s other"},
                           {"STR_FAMILY_INVIST_TIP", "%s asks you into %s"},
                           {"STR_ONLINE_TIP", "%d of %d members are online now"},
                           {"STR_MODIFYGRANT_TIP", "rights of %s"}, {"STR_FAMILY_INFO", "%s|%s|%s|%d|%s"},
                           {"STR_FAMILY_JOIN_TIP", "joined %s"}, {"STR_FAMILY_LEVAV_TIP", "%s left"},
                           {"STR_PRO_ID1", "Knight"}, {"STR_PRO_ID20", ""}}));
        std::vector<ekArchiveItem> files;
        samplefolder::AddFamilyImages(&files);
        samplefolder::AddCommonBoxImages(&files);
        for (const ekArchiveItem& item : files) {
            std::string name = item.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
        sound.Publish();
        g_pChatChannels = &chat;
        Connect();
        player.m_Info.m_nId = kOwn;
        players.SetOwnPlayerId(kOwn);
        for (auto [id, name] : std::vector<std::pair<int32_t, const char*>>{
                 {kOwn, "Own"}, {kBob, "Bob"}, {kCid, "Cid"}, {kFay, "Fay"}, {kGil, "Gil"}}) {
            players.AddPlayer(name, uint32_t(id), 0, new ekPlayerObj());
            players.SetFamilyId(players.FindIndex(uint32_t(id)), -1);
        }
        g_pFamilyWorld = &world;
        model.Init(&player);
        pick.m_nMode = CursorPickState::kModeNone;
        Build();
    }
    void Build() {
        ASSERT_EQ(1, family.Init(&mgr(), &model, &client, 7)) << ::testing::PrintToString(report().lines());
        FamilyScene scene;
        scene.players = &players;
        scene.pick = &pick;
        family.SetScene(scene);
        sound.Take();
    }
    void TearDown() override {
        family.Release();
        model.Init(nullptr);
        g_pFamilyWorld = nullptr;
        g_pChatChannels = nullptr;
        ModelFixture::TearDown();
    }

    int Packet(uint16_t type, const scenetest::Record& r) {
        return family.OnPacket(type, r.data(), r.size());
    }
    int Packet(uint16_t type, const std::string& r) {
        return family.OnPacket(type, reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // A family of the own player (with these rights) and count - 1 others,
    // its emblem entry loaded under the name "Clan".
    void Join(uint32_t ownRights, int count = 6, int32_t master = kOwn) {
        std::vector<Member> members = {{kOwn, ownRights, 1, "Own"}};
        const char* names[] = {"Bob", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal"};
        for (int i = 1; i < count; ++i)
            members.push_back({kOwn + i, 0, i % 2, names[i - 1], 20 + i});
        ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYLIST, FamilyInfo(members, master, "hello")));
        const std::string emblem = samplefolder::SystemEmblems().substr(256, 256);
        emblems.AddIcon(kFamilyId, "Clan", reinterpret_cast<const uint8_t*>(emblem.data()));
        family.m_pMain->Refresh();
        chat.Take();
        Notices();
    }
    void Command(wsDialogBase* dialog, int id) { family.OnDlgCommand(dialog, wsButton::kNotifyClick, id, nullptr); }
    void Select(int32_t member) { family.m_pMain->m_pList->m_nSelected = member; }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (int i = 0; i < family.m_pMain->m_pList->GetRowCount(); ++i)
            keys.push_back(std::to_string(family.m_pMain->m_pList->KeyAt(i)));
        return keys;
    }
    std::string Rect(const wsObject* w) const {
        const ekRect& r = w->m_tWndRect;
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
               std::to_string(r.bottom - r.top);
    }
    std::string LabelText(wsLabel* label) const {
        std::string all;
        for (const std::string& line : label->m_vecLines) all += (all.empty() ? "" : "/") + line;
        return all;
    }
    void Open(wsDialogBase* window) { mgr().ShowWindow(window, 1); }
    bool Shown(wsDialogBase* window) const { return window && window->IsVisible(); }

    RecordingSound sound;
    Chat chat;
    GamePlayer players;
    CFamilyIconCache emblems;
    FamilyWorld world{&players, &emblems};
    FamilyMemberList model;
    CursorPickState pick;
    CUIFamily family;
};

using testserver::Record;

TEST_F(FamilyWindowsTest, TheWindowSetStandsInItsPlacesHidden) {
    const struct {
        const char* name;
        std::string rect;
        int anchor;
        bool desktopChild;
    } rows[] = {
        {"Main", "382,88 378x424", 13, true},       {"Info", "221,70 261x258", 0, true},
        {"Potence", "480,232 186x177", 13, false},  {"Confirm", "585,450 211x95", 12, false},
        {"Dismiss", "585,450 211x95", 12, false},   {"LToD", "585,450 211x95", 12, false},
        {"ChangeMaster", "585,450 211x95", 12, false}, {"LeaveFamily", "585,450 211x95", 12, false},
        {"Board", "408,260 214x148", 0, false},     {"Title", "318,158 164x84", 15, false},
        {"JoinFamily", "585,450 211x95", 12, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wsDialogBase* w = mgr().FindWindow(row.name);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(row.rect, Rect(w));
        EXPECT_EQ(row.anchor, w->m_nAnchor);
        EXPECT_FALSE(w->IsVisible());
    }
    EXPECT_EQ(7, family.m_pMain->m_nListValue);
    // The confirm boxes' texts sit below their buttons' line or lower.
    EXPECT_EQ("649,472 150x28", Rect(family.m_pFireBox->m_pTip));
    EXPECT_EQ("649,485 150x28", Rect(family.m_pLeaveBox->m_pTip));
    EXPECT_EQ("STR_FAMILY_CR_TIP", LabelText(family.m_pLastMembersBox->m_pTip));
}

TEST_F(FamilyWindowsTest, AShortEmblemFileFailsTheWindowSet) {
    family.Release();
    dir().write("UIGame/UIFamily/FamilyInfo/SysIcon.dat", samplefolder::SystemEmblems().substr(0, 5119));
    CUIFamily other;
    EXPECT_EQ(0, other.Init(&mgr(), &model, &client));
    EXPECT_TRUE(report().has("加载家族默认图标出错"));
    EXPECT_TRUE(report().has("家族辅助对话框创建失败"));
    EXPECT_TRUE(report().has("创建家族对话框失败 CUIFamily::BuildDlg"));
    other.Release();
}

TEST_F(FamilyWindowsTest, TheFamilyButtonTogglesTheMainWindowWithItsSounds) {
    EXPECT_EQ(1, family.ToggleMain());
    EXPECT_TRUE(Shown(family.m_pMain));
    EXPECT_EQ(1, family.ToggleMain());
    EXPECT_FALSE(Shown(family.m_pMain));
    EXPECT_EQ((Lines{"sound\\8050100.wav", "sound\\8050101.wav"}), sound.Take());
    for (wsDialogBase* blocking : {static_cast<wsDialogBase*>(family.m_pPotence), static_cast<wsDialogBase*>(family.m_pInfo)}) {
        Open(blocking);
        EXPECT_EQ(0, family.ToggleMain());
        EXPECT_FALSE(Shown(family.m_pMain));
        mgr().ShowWindow(blocking, 0);
    }
    EXPECT_TRUE(sound.Take().empty());
}

TEST_F(FamilyWindowsTest, CancelRefusesAnInvitationAndOnlyHidesTheOtherBoxes) {
    const std::string invitation = U32s({33, 0}) + std::string("Bob").append(14, '\0') + std::string("Clan").append(13, '\0');
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invitation);
    ASSERT_TRUE(Shown(family.m_pInviteBox));
    Notices();
    Command(family.m_pInviteBox, CUIFamily::kBoxCancelId);
    EXPECT_FALSE(Shown(family.m_pInviteBox));
    EXPECT_EQ(Lines{"refused Bob"}, Notices());
    EXPECT_EQ(-1, family.m_nInvitation);
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYREFUSE, U32s({33, 0})}}), Requests());

    family.m_nPending = kBob;
    Open(family.m_pFireBox);
    Command(family.m_pFireBox, CUIFamily::kBoxCancelId);
    EXPECT_FALSE(Shown(family.m_pFireBox));
    EXPECT_EQ(-1, family.m_nPending);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FamilyWindowsTest, ResetKeepsTheMainWindowAndShowDialogsRestoresWhatWasOpen) {
    Open(family.m_pMain);
    Open(family.m_pBoardBox);
    family.m_nPending = kBob;
    family.Reset();
    EXPECT_TRUE(Shown(family.m_pMain));
    EXPECT_FALSE(Shown(family.m_pBoardBox));
    EXPECT_EQ(-1, family.m_nPending);

    Open(family.m_pPotence);
    Open(family.m_pInfo);
    family.ShowDialogs(0);
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(family.m_pMain), static_cast<wsDialogBase*>(family.m_pPotence),
                            static_cast<wsDialogBase*>(family.m_pInfo)})
        EXPECT_FALSE(Shown(w));
    family.ShowDialogs(1);
    EXPECT_TRUE(Shown(family.m_pMain));
    EXPECT_TRUE(Shown(family.m_pPotence));
    EXPECT_FALSE(Shown(family.m_pInfo));
}

TEST_F(FamilyWindowsTest, ThePermissionBoxesReadBackOnlyTheirFourBits) {
    FamilyPotenceDlg* p = family.m_pPotence;
    const struct {
        uint32_t bits;
        int add, del, set, board;
        uint32_t collected;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},          {2, 1, 0, 0, 0, 2},       {4, 0, 1, 0, 0, 4},
        {1, 0, 0, 1, 0, 8},          {16, 0, 0, 0, 1, 16},     {8, 0, 0, 0, 0, 0},
        {0xFFFFFFFF, 1, 1, 1, 1, 30}, {22, 1, 1, 0, 1, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        p->Fill(c.bits, "Bob");
        EXPECT_EQ(c.add, p->m_pAdd->GetState());
        EXPECT_EQ(c.del, p->m_pDel->GetState());
        EXPECT_EQ(c.set, p->m_pSet->GetState());
        EXPECT_EQ(c.board, p->m_pBoard->GetState());
        EXPECT_EQ(c.collected, p->Collect());
    }
    EXPECT_EQ("Bob", LabelText(p->m_pName));
}

TEST_F(FamilyWindowsTest, AnEditOfPermissionsSendsOnlyAChangedWord) {
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, scenetest::Record(12).U32(4, kCid).U32(8, 22));
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE, Id(kCid));
    Select(kCid);
    Command(family.m_pMain, CUIFamily::kPotenceId);
    ASSERT_TRUE(Shown(family.m_pPotence));
    EXPECT_EQ("480,232 186x177", Rect(family.m_pPotence));
    EXPECT_EQ(kCid, family.m_nPending);
    Command(family.m_pPotence, CUIFamily::kPotenceOkId);
    EXPECT_FALSE(Shown(family.m_pPotence));
    EXPECT_EQ(-1, family.m_nPending);
    EXPECT_TRUE(Requests().empty()) << "22 unchanged";
    EXPECT_EQ(Lines{"rights of Cid"}, Notices());

    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, scenetest::Record(12).U32(4, kCid).U32(8, 1));
    Command(family.m_pMain, CUIFamily::kPotenceId);
    EXPECT_EQ(1, family.m_pPotence->m_pSet->GetState());
    Command(family.m_pPotence, CUIFamily::kPotenceOkId);
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYRIGHTS, U32s({0, uint32_t(kCid), 8})}}), Requests());
    EXPECT_EQ(Lines{"rights of Cid"}, Notices());

    // An offline member is refused.
    Select(kEve);
    Command(family.m_pMain, CUIFamily::kPotenceId);
    EXPECT_FALSE(Shown(family.m_pPotence));
    EXPECT_EQ(Lines{"STR_FAMILY_OBJ_ERR"}, Notices());
}

TEST_F(FamilyWindowsTest, TheSystemEmblemsComeFromTheirFileAndTheOwnFromFicon) {
    CUIFamilyInfo* info = family.m_pInfo;
    ASSERT_EQ(20, info->m_pSysGrid->m_matrix.GetCount());
    EXPECT_EQ(10, info->m_pSysGrid->m_matrix.GetVisibleColumns());
    EXPECT_EQ(2, info->m_pSysGrid->m_matrix.GetVisibleRows());
    info->SetCreateMode();
    const std::string all = samplefolder::SystemEmblems();
    ASSERT_EQ(5120u, all.size());
    Open(info);
    EXPECT_EQ(0, info->OwnEmblemCount()) << "no FICON folder";
    EXPECT_EQ(0, info->m_pUserGrid->m_matrix.GetCount());
    ASSERT_NE(nullptr, info->GetSelectedEmblem());
    EXPECT_EQ(0, std::memcmp(all.data(), info->GetSelectedEmblem(), 256)) << "creation starts on emblem 0";
    mgr().ShowWindow(info, 0);

    for (int i = 0; i < 11; ++i) dir().write("FICON/e" + std::to_string(10 + i) + ".bmp", samplefolder::OwnEmblemBitmap(30 + i));
    dir().write("FICON/broken.bmp", "BM");
    Open(info);
    EXPECT_EQ(10, info->OwnEmblemCount()) << "the eleventh is left";
    EXPECT_EQ(10, info->m_pUserGrid->m_matrix.GetCount());
    // A click on own cell 3 selects 20 + 3, a system cell then replaces it.
    const ekRect& grid = info->m_pUserGrid->m_tWndRect;
    Click(grid.left + 3 * 21 + 2 + 8, grid.top + 8);
    EXPECT_EQ(23, info->m_nSelected);
    ASSERT_NE(nullptr, info->GetSelectedEmblem());
    const uint8_t* own = info->GetSelectedEmblem();
    EXPECT_TRUE(own[1] >= 30 && own[1] <= 40);
    const ekRect& sys = info->m_pSysGrid->m_tWndRect;
    Click(sys.left + 2 * 21 + 2 + 8, sys.top + 23 + 3 + 8);
    EXPECT_EQ(12, info->m_nSelected) << "row 1, column 2";
    EXPECT_EQ(0, std::memcmp(all.data() + 12 * 256, info->GetSelectedEmblem(), 256));
    EXPECT_EQ(-1, info->m_pUserGrid->m_nSelected);
    // Hiding drops the own emblems and a selection among them.
    Click(grid.left + 2 + 8, grid.top + 8);
    EXPECT_EQ(20, info->m_nSelected);
    mgr().ShowWindow(info, 0);
    EXPECT_EQ(0, info->OwnEmblemCount());
    EXPECT_EQ(nullptr, info->GetSelectedEmblem());
}

TEST_F(FamilyWindowsTest, AnEmblemChangeWithoutALoadedEntrySendsNothingUntilOneIsChosen) {
    ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYLIST, FamilyInfo({{kOwn, 0xFFFFFFFF, 1, "Own"}}, kOwn)));
    Command(family.m_pMain, CUIFamily::kEmblemId);
    CUIFamilyInfo* info = family.m_pInfo;
    ASSERT_TRUE(Shown(info));
    EXPECT_STREQ("", info->GetTypedName());
    EXPECT_EQ(nullptr, info->m_pIcon->m_Ref.Get());
    EXPECT_EQ(0, info->m_pName->m_bEnabled);
    Command(info, CUIFamily::kInfoOkId);
    EXPECT_FALSE(Shown(info));
    EXPECT_TRUE(Requests().empty());

    Command(family.m_pMain, CUIFamily::kEmblemId);
    const ekRect& sys = info->m_pSysGrid->m_tWndRect;
    Click(sys.left + 4 * 21 + 2 + 8, sys.top + 8);
    ASSERT_EQ(4, info->m_nSelected);
    Command(info, CUIFamily::kInfoOkId);
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYEMBLEM,
                                    U32s({0}) + samplefolder::SystemEmblems().substr(4 * 256, 256)}}),
              Requests());
}

TEST_F(FamilyWindowsTest, TheApplicationChecksItsNameAndSends304) {
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    CUIFamilyInfo* info = family.m_pInfo;
    ASSERT_TRUE(Shown(info));
    EXPECT_EQ(int(CUIFamilyInfo::kCreateMode), info->m_nMode);
    Command(info, CUIFamily::kInfoOkId);
    EXPECT_EQ(Lines{"STR_FAMILY_INPUT_NAME"}, Notices());
    EXPECT_TRUE(Shown(info)) << "stays open for the name";
    info->m_pName->AppendString("Clan");
    Command(info, CUIFamily::kInfoOkId);
    EXPECT_FALSE(Shown(info));
    EXPECT_EQ(1, family.m_bCreateRequested);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_FAMILYCREATE, sent[0].type);
    ASSERT_EQ(277u, sent[0].bytes.size());
    EXPECT_EQ(samplefolder::SystemEmblems().substr(0, 256), sent[0].bytes.substr(4, 256));
    EXPECT_EQ(std::string("Clan").append(13, '\0'), sent[0].bytes.substr(260));

    // The family that answers with five members greets its founder.
    std::vector<Member> five = {{kOwn, 0xFFFFFFFF, 1, "Own"}, {kBob, 0, 1, "Bob"}, {kCid, 0, 1, "Cid"},
                                {kDan, 0, 1, "Dan"}, {kEve, 0, 1, "Eve"}};
    const std::string emblem = samplefolder::SystemEmblems().substr(0, 256);
    emblems.AddIcon(kFamilyId, "Clan", reinterpret_cast<const uint8_t*>(emblem.data()));
    Packet(PacketType::KELGP_G_TYPE_FAMILYLIST, FamilyInfo(five, kOwn));
    EXPECT_EQ((Lines{"STR_FAMILY_CR_SCUESS", "STR_FAMILY_JOIN_SCUESS", "joined Clan"}), Notices());
    EXPECT_EQ(0, family.m_bCreateRequested);
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    EXPECT_EQ(Lines{"STR_ALERY_EXISTS_CR_TIP"}, Notices());
}

TEST_F(FamilyWindowsTest, TheMemberListSortsStablyAndGreysOfflineMembers) {
    Open(family.m_pMain);
    ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYLIST,
                        FamilyInfo({{kOwn, 0xFFFFFFFF, 1, "Own", 30}, {kBob, 0, 0, "Max", 20}, {kCid, 0, 1, "Max", 40},
                                    {kDan, 0, 1, "Amy", 20, 99}},
                                   kOwn)));
    FamilyMainDlg* main = family.m_pMain;
    EXPECT_EQ((Lines{"10", "11", "12", "13"}), Keys());
    const struct {
        int mode;
        Lines keys;
    } presses[] = {{5, {"11", "13", "10", "12"}}, {6, {"12", "10", "11", "13"}}, {5, {"11", "13", "10", "12"}}};
    for (const auto& p : presses) {
        main->OnCtrlNotify(1, FamilyMainDlg::kSortLevelId, nullptr);
        EXPECT_EQ(p.mode, main->m_nSortMode);
        EXPECT_EQ(p.keys, Keys()) << "equal levels keep their order both ways";
    }
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        main->m_nSortMode = mode == 1 ? 0 : 1;
        main->OnCtrlNotify(1, FamilyMainDlg::kSortNameId, nullptr);
        EXPECT_EQ(mode, main->m_nSortMode);
        const Lines keys = Keys();
        const auto bob = std::find(keys.begin(), keys.end(), "11"), cid = std::find(keys.begin(), keys.end(), "12");
        EXPECT_LT(bob, cid) << "the two of the same name keep their order";
    }

    RowListCtrl::Row* bob = main->m_pList->FindRow(kBob);
    RowListCtrl::Row* cid = main->m_pList->FindRow(kCid);
    ASSERT_TRUE(bob && cid);
    int size = 0;
    uint16_t colour = 0;
    bob->Cell(FamilyMainDlg::kNameColumn)->GetFont(&size, &colour);
    EXPECT_EQ(0x8410, colour);
    cid->Cell(FamilyMainDlg::kStateColumn)->GetFont(&size, &colour);
    EXPECT_EQ(0xFFFF, colour);
    EXPECT_STREQ("STR_OFFLINE", bob->Cell(FamilyMainDlg::kStateColumn)->GetText());
    EXPECT_NE(-1, main->m_pList->FindRow(kOwn)->Cell(FamilyMainDlg::kMarkColumn)->GetImage()) << "the master's mark";
    EXPECT_EQ(-1, bob->Cell(FamilyMainDlg::kMarkColumn)->GetImage());
    // A profession without a name: no icon, an empty profession in the tip.
    EXPECT_EQ(-1, main->m_pList->FindRow(kDan)->Cell(FamilyMainDlg::kProfessionColumn)->GetImage());
    EXPECT_EQ("Amy|STR_FAMILY_MEMBER||20|STR_YES", main->MemberTip(kDan));
    EXPECT_EQ("Max|STR_FAMILY_MEMBER|Knight|20|STR_NO", main->MemberTip(kBob));
    EXPECT_EQ("Own|STR_FAMILY_MASTER|Knight|30|STR_YES", main->MemberTip(kOwn));
    // The count is cut to 28 characters; "SetTitile" stays off.
    EXPECT_EQ("3 of 4 members are online no", LabelText(main->m_pPeople));
    EXPECT_EQ(0, main->CommandButton(FamilyMainDlg::kTitleId)->m_bEnabled);
    EXPECT_EQ(1, main->CommandButton(FamilyMainDlg::kDismissId)->m_bEnabled);
}

TEST_F(FamilyWindowsTest, ChangesWhileHiddenApplyAtTheNextShow) {
    Join(0xFFFFFFFF);
    FamilyMainDlg* main = family.m_pMain;
    EXPECT_EQ(0, main->m_pList->GetRowCount());
    Open(main);
    EXPECT_EQ(6, main->m_pList->GetRowCount());
    mgr().ShowWindow(main, 0);
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED, scenetest::Record(48).U32(0, 40).U16(4, 9).U8(6, 1).Text(8, "New").Resize(48));
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, Id(kBob));
    EXPECT_EQ(6, main->m_pList->GetRowCount());
    EXPECT_NE(nullptr, main->m_pList->FindRow(kBob));
    Open(main);
    EXPECT_EQ(6, main->m_pList->GetRowCount());
    EXPECT_EQ(nullptr, main->m_pList->FindRow(kBob));
    ASSERT_NE(nullptr, main->m_pList->FindRow(40));
    EXPECT_STREQ("New", main->m_pList->FindRow(40)->Cell(FamilyMainDlg::kNameColumn)->GetText());
    EXPECT_EQ((Lines{"2 STR_FAMILY_JOIN_TIP3", "2 Bob left"}), chat.Take());
}

TEST_F(FamilyWindowsTest, ADoubleClickOpensAChatOnlyInTheNormalCommandMode) {
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    GetRecordingMessenger().chatsOpened.clear();
    Select(kCid);
    for (int mode : {int(CursorPickState::kModeNone), int(CUIFamily::kInvitePick)}) {
        pick.m_nMode = mode;
        family.m_pMain->OnCtrlNotify(RowListCtrl::kNotifyDoubleClick, FamilyMainDlg::kListId, nullptr);
    }
    EXPECT_EQ(Lines{"Cid"}, GetRecordingMessenger().chatsOpened);
}

TEST_F(FamilyWindowsTest, FiringAndLeavingASmallFamilyAskTheLastMembersBoxFirst) {
    const struct {
        const char* what;
        int count;
        bool leave;
        bool asksLast;
    } cases[] = {
        {"fire in 5", 5, false, true}, {"fire in 6", 6, false, false},
        {"leave 5", 5, true, true},    {"leave 6", 6, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Join(0xFFFFFFFF, c.count, c.leave ? kBob : kOwn);
        Open(family.m_pMain);
        Select(kCid);
        Command(family.m_pMain, c.leave ? CUIFamily::kLeaveId : CUIFamily::kDelId);
        wsDialogBase* first = c.leave ? static_cast<wsDialogBase*>(family.m_pLeaveBox) : family.m_pFireBox;
        ASSERT_TRUE(Shown(first));
        if (!c.leave) {
            EXPECT_EQ("STR_FAMILY_FIRE_TIP/Cid?", LabelText(family.m_pFireBox->m_pTip));
        }
        Command(first, CUIFamily::kBoxOkId);
        EXPECT_FALSE(Shown(first));
        EXPECT_EQ(c.asksLast, Shown(family.m_pLastMembersBox));
        if (c.asksLast) {
            EXPECT_TRUE(Requests().empty());
            Command(family.m_pLastMembersBox, CUIFamily::kBoxOkId);
        }
        const uint32_t gone = c.leave ? uint32_t(kOwn) : uint32_t(kCid);
        EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYREMOVE, U32s({0, gone})}}), Requests());
        EXPECT_EQ(c.leave ? 1 : 0, family.m_bLeaveRequested);
        EXPECT_EQ(-1, family.m_nPending);
        family.m_bLeaveRequested = 0;
    }
}

TEST_F(FamilyWindowsTest, MemberCommandsPassThePermissionAndSelectionChecks) {
    const struct {
        const char* what;
        uint32_t rights;
        int32_t selected;
        int ctrl;
        std::string notice;
    } cases[] = {
        {"no right to fire", 0xFB, kCid, CUIFamily::kDelId, "STR_NO_POWER"},
        {"nobody chosen", 0xFF, -1, CUIFamily::kDelId, "STR_FAMILY_SEL2"},
        {"oneself", 0xFF, kOwn, CUIFamily::kDelId, "STR_FAMILY_NO_SELF"},
        {"not a member", 0xFF, 99, CUIFamily::kMasterId, "STR_FAMILY_INVALD_MEMBER"},
        {"the master", 0xFF, kBob, CUIFamily::kDelId, "STR_FAMILY_NO_FIRE_MASTER"},
        {"an offline heir", 0xFF, kCid, CUIFamily::kMasterId, "STR_FAMILY_OBJ_ERR2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Join(c.rights, 6, kBob);
        Select(c.selected);
        Command(family.m_pMain, c.ctrl);
        EXPECT_EQ(Lines{c.notice}, Notices());
        EXPECT_FALSE(Shown(family.m_pFireBox));
        EXPECT_FALSE(Shown(family.m_pMasterBox));
    }
    family.Reset();
    model.Reset();
    Command(family.m_pMain, CUIFamily::kDismissId);
    EXPECT_EQ(Lines{"STR_FAMILY_IS_FIRE"}, Notices());
    Command(family.m_pMain, CUIFamily::kLeaveId);
    EXPECT_EQ(Lines{"STR_FAMILY_NO_JOIN"}, Notices());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FamilyWindowsTest, TheBoardWaitsAMinuteBetweenPressesAndSendsOnlyANewText) {
    ektest::ManualTime time;
    CUIFamily::s_bBoardPressed = 0;
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    const struct {
        uint32_t after;
        bool opens;
    } presses[] = {{0, true}, {59999, false}, {60000, true}, {1, false}};
    for (const auto& p : presses) {
        time.Advance(p.after);
        Command(family.m_pMain, CUIFamily::kBoardId);
        EXPECT_EQ(p.opens, Shown(family.m_pBoardBox)) << p.after;
        EXPECT_EQ(p.opens ? Lines{} : Lines{"STR_FAMILY_UPDATE_TIME"}, Notices());
        if (p.opens) {
            EXPECT_EQ("408,260 214x148", Rect(family.m_pBoardBox));
        }
        mgr().ShowWindow(family.m_pBoardBox, 0);
    }
    wsMultiEdit* edit = family.m_pBoardBox->m_pContent;
    const struct {
        std::string typed;
        std::vector<Record> sent;
    } texts[] = {
        {"hello", {}},
        {"", {{PacketType::KELGP_C_TYPE_FAMILYBOARD, U32s({0}) + std::string("\x02 \0", 3)}}},
        {"news", {{PacketType::KELGP_C_TYPE_FAMILYBOARD, U32s({0}) + std::string("\x05news\0", 6)}}},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.typed);
        Open(family.m_pBoardBox);
        edit->Clear();
        edit->AppendString(t.typed.c_str());
        Command(family.m_pBoardBox, CUIFamily::kInputOkId);
        EXPECT_FALSE(Shown(family.m_pBoardBox));
        EXPECT_EQ(t.sent, Requests());
    }
}

TEST_F(FamilyWindowsTest, InvitationsGoOnlyToNearPlayersWithoutAFamily) {
    Join(0xFFFFFFFF);
    players.FindActorById(kGil)->SetPosition(401, 0);
    players.SetFamilyId(players.FindIndex(kCid), 8);
    const struct {
        uint32_t target;
        std::string notice;
    } cases[] = {{kGil, "Gil far"}, {kBob, "Bob here"}, {kCid, "Cid other"}, {99, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        family.InviteToFamily(c.target);
        EXPECT_EQ(c.notice.empty() ? Lines{} : Lines{c.notice}, Notices());
    }
    EXPECT_EQ((Lines{"7 Gil far", "7 Bob here", "7 Cid other", "7 STR_PLAYER_OUT"}), chat.Take())
        << "an unknown player: a line without a notice";
    EXPECT_TRUE(Requests().empty());
    players.FindActorById(kGil)->SetPosition(400, 0);
    family.InviteToFamily(kGil);
    EXPECT_EQ(Lines{"invited Gil"}, Notices());
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYINVITE, U32s({0, uint32_t(kGil)})}}), Requests());

    // The invite button starts the pick and hides the main window.
    Open(family.m_pMain);
    Command(family.m_pMain, CUIFamily::kAddId);
    EXPECT_EQ(int(CUIFamily::kInvitePick), pick.m_nMode);
    EXPECT_FALSE(Shown(family.m_pMain));
    model.Reset();
    family.InviteToFamily(kGil);
    EXPECT_EQ(Lines{"STR_NO_JOIN_INVIST"}, Notices());
}

TEST_F(FamilyWindowsTest, TheRequestsHaveTheirLayouts) {
    Join(0xFFFFFFFF, 6, kOwn);
    Open(family.m_pMain);
    Select(kBob);
    Command(family.m_pMain, CUIFamily::kMasterId);
    Command(family.m_pMasterBox, CUIFamily::kBoxOkId);
    Command(family.m_pMain, CUIFamily::kDismissId);
    EXPECT_EQ("STR_FAMILY_DISMISS", LabelText(family.m_pDismissBox->m_pTip));
    Command(family.m_pDismissBox, CUIFamily::kBoxOkId);
    const std::string invitation = U32s({77, 0}) + std::string("Bob").append(14, '\0') + std::string("Clan").append(13, '\0');
    model.Reset();
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invitation);
    Command(family.m_pInviteBox, CUIFamily::kBoxOkId);
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYMASTER, U32s({0, uint32_t(kBob)})},
                                   {PacketType::KELGP_C_TYPE_FAMILYDISSOLVE, U32s({0})},
                                   {PacketType::KELGP_C_TYPE_FAMILYACCEPT, U32s({77, 0})}}),
              Requests());
    EXPECT_EQ(-1, family.m_nInvitation);
    EXPECT_STREQ("", family.m_szInviter);
}

TEST_F(FamilyWindowsTest, InvitationsAreHeldOneAtATimeAndSplitAfter26Bytes) {
    auto invite = [&](int32_t id, const std::string& inviter, const std::string& clan) {
        std::string r = U32s({uint32_t(id), 0}) + inviter.substr(0, 17);
        r.resize(25, '\0');
        r += clan;
        return r;
    };
    std::string gbk;
    for (int i = 0; i < 8; ++i) gbk += "\xB0\xA1";
    const struct {
        std::string inviter, clan;
        Lines lines;
    } cases[] = {
        {"Bo", "Clan", {"Bo asks you into Clan"}},
        {"Bobby", "Clan", {"Bobby asks you into Clan"}},
        {"Bobbyb", "Clanx", {"Bobbyb asks you into Clanx"}},
        {"Bobbyb", "Clanxy", {"Bobbyb asks you into Clanx", "y"}},
        {"Bobby", "\xB0\xA1\xB0\xA1", {"Bobby asks you into \xB0\xA1\xB0\xA1"}},
        {"Bobbybobb", "\xB0\xA1\xB0\xA1", {"Bobbybobb asks you into \xB0\xA1", "\xB0\xA1"}},
        {"Bobbybobby", "\xB0\xA1\xB0\xA1", {"Bobbybobby asks you into ", "\xB0\xA1\xB0\xA1"}},
        {std::string(20, 'x'), gbk + gbk + "zz", {std::string(16, 'x') + " asks you ", "into " + gbk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(5, c.inviter, c.clan));
        EXPECT_EQ(c.lines, family.m_pInviteBox->m_pTip->m_vecLines);
        family.Reset();
    }
    Notices();
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(5, "Bob", "Clan"));
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(6, "Cid", "Other"));
    EXPECT_EQ(5, family.m_nInvitation) << "one held at a time";
    EXPECT_EQ(Lines{"Bob asks you into Clan"}, Notices());
    family.Reset();
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(-1, "Bob", "Clan"));
    EXPECT_EQ(-1, family.m_nInvitation);
    Join(0);
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(5, "Bob", "Clan"));
    EXPECT_EQ(-1, family.m_nInvitation) << "with a family";
    EXPECT_FALSE(Shown(family.m_pInviteBox));
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, std::string("\1\0", 2)));
    EXPECT_TRUE(report().has("CUIFamily::OnInvitation"));
}

TEST_F(FamilyWindowsTest, TheBoardRecordKeepsItsTextInsideTheRecordAndTheLimit) {
    Join(0xFFFFFFFF);
    const struct {
        std::string record;
        std::string board;
        Lines posted;
    } cases[] = {
        {std::string("\x04news", 5), "news", {"2 news"}},
        {std::string(1, char(133)) + std::string(133, 'y'), "news", {"2 news"}},
        {std::string(1, char(132)) + std::string(132, 'z'), std::string(132, 'z'), {"2 " + std::string(132, 'z')}},
        {std::string("\x09short", 6), std::string(132, 'z'), {}},
    };
    for (const auto& c : cases) {
        Packet(PacketType::KELGP_G_TYPE_FAMILYBOARD, c.record);
        EXPECT_EQ(c.board, model.GetFamily()->m_szNotice);
        EXPECT_EQ(c.posted, chat.Take());
    }
    EXPECT_TRUE(report().has("CUIFamily::OnBoard"));
}

TEST_F(FamilyWindowsTest, TheOwnRemovalTellsTheFreedomOnlyWhenNotAsked) {
    const struct {
        bool asked;
        bool emblem;
        bool told;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + std::to_string(c.emblem));
        Join(0xFFFFFFFF);
        if (!c.emblem)
            emblems.Remove(kFamilyId);
        family.m_bLeaveRequested = c.asked ? 1 : 0;
        Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, Id(kOwn));
        EXPECT_EQ(c.told ? Lines{"STR_FAMILY_FREE"} : Lines{}, Notices());
        EXPECT_EQ(0, family.m_bLeaveRequested);
        EXPECT_EQ(-1, model.GetFamily()->m_nId);
        EXPECT_EQ(0, family.m_pMain->m_pList->GetRowCount());
        EXPECT_EQ(0, family.m_pMain->m_pLeave->m_bEnabled);
    }
}

TEST_F(FamilyWindowsTest, TheWindowsAsTheyShow) {
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    family.m_pMain->OnCtrlNotify(1, FamilyMainDlg::kSortLevelId, nullptr);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    mgr().ShowWindow(family.m_pMain, 0);
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    model.Reset();
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    mgr().ShowWindow(family.m_pInfo, 0);
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    Command(family.m_pMain, CUIFamily::kEmblemId);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    mgr().ShowWindow(family.m_pInfo, 0);
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE, Id(kCid));
    Select(kCid);
    Command(family.m_pMain, CUIFamily::kPotenceId);
    ASSERT_TRUE(Shown(family.m_pPotence));
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
}

}  // namespace
