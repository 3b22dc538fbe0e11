// The family controller's test fixture: the family model on the player
// data, the scene's players, the emblem cache and its map side, the chat,
// the sound, the sample folder's family pictures and system emblems, a
// string table whose texts are the keys (some with formats of their own),
// and helpers that build the family records and read the windows.
#pragma once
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
#include "tests/support/client/RecordingMessenger.h"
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

namespace familytest {

using uitest::RecordingSound;
using Lines = std::vector<std::string>;

// Sets up a complete family controller with its model, scene players, emblem cache and recorders,
// and feeds it hand-built server records. Tests call Join for a family, Select and Command to act
// as the user, and Packet to act as the server, and then read the windows through the small text
// helpers. SetUp publishes members of the fixture through global pointers, and TearDown takes them
// back before the members are destroyed. The ids run on from kOwn in the order of the names in
// Join, so the constants and that list have to change together. Gil is in the scene but beyond the
// largest family Join can build.
constexpr int32_t kOwn = 10, kBob = 11, kCid = 12, kDan = 13, kEve = 14, kFay = 15, kGil = 20, kFamilyId = 5;

// Level and profession have defaults, so a member can be listed with just id, rights, online state
// and name.
struct Member {
    int32_t id;
    uint32_t rights;
    int online;
    std::string name;
    int level = 30;
    int profession = 10;
};

// Builds the member list record: the kind at byte 4, then the number of members and the board's
// length in one byte each, so neither may pass 255. Kind 1 adds the family id and the master and
// moves the first member from byte 8 to byte 40.
inline scenetest::Record FamilyInfo(const std::vector<Member>& members, int32_t master, const std::string& board = "",
                             int kind = 1) {
    scenetest::Record r(8);
    r.U8(4, uint32_t(kind)).U8(5, uint32_t(members.size())).U8(6, uint32_t(board.size()));
    size_t at = 8;
    if (kind == 1) {
        r.U32(8, uint32_t(kFamilyId)).U32(12, uint32_t(master)).Resize(40);
        at = 40;
    }
    // An entry takes 48 bytes, with the name from its byte 12. Six members after the 40-byte head
    // end at 40 + 6 * 48 = 328, where the board text begins.
    for (const Member& m : members) {
        r.U32(at, uint32_t(m.id)).U32(at + 4, m.rights).U16(at + 8, uint32_t(m.level)).U8(at + 10, uint32_t(m.online));
        r.U8(at + 11, uint32_t(m.profession)).Text(at + 12, m.name).Resize(at + 48);
        at += 48;
    }
    if (kind == 1)
        r.Text(at, board);
    return r;
}

inline scenetest::Record Id(int32_t id) { return scenetest::Record(4).U32(0, uint32_t(id)); }

// Keeps each line with its channel in front, as in "7 Gil far", so one comparison covers both.
struct Chat final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override {
        lines.push_back(std::to_string(channel) + " " + text);
    }
    // The swap empties the store while handing it over, so the next call returns only newer lines.
    Lines Take() {
        Lines out;
        out.swap(lines);
        return out;
    }
    Lines lines;
};

// The keys' own texts, some replaced.
inline std::string Table(const std::vector<std::pair<std::string, std::string>>& texts) {
    // The added line break gives the first key one in front as well. Searching for break, key and
    // "=" then finds whole keys and not the tail of a longer one.
    std::string table = "\r\n" + tooltiptest::KeysAsTexts();
    for (const auto& [key, text] : texts) {
        const size_t at = table.find("\r\n" + key + "=");
        if (at == std::string::npos) {
            table += key + "=" + text + "\r\n";
            continue;
        }
        // Skips the two break characters, the key and the "=": for "STR_PRO_ID1" the text starts 2
        // + 11 + 1 = 14 characters after the match.
        const size_t start = at + 2 + key.size() + 1, end = table.find("\r\n", start);
        table.replace(start, end - start, text);
    }
    // Drops the line break that was added for the search.
    return table.substr(2);
}

// Writes each value as four bytes, lowest first: 77 becomes 4D 00 00 00.
inline std::string U32s(std::initializer_list<uint32_t> values) {
    std::string out;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
    return out;
}

class FamilyFixture : public modeltest::ModelFixture {
protected:
    // The files have to be in the folder and the global pointers set before Build, which comes
    // last and initialises the controller.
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
            // The sample items are named with backslashes; forward slashes put them into folders
            // on the test machine.
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
        sound.Publish();
        g_pChatChannels = &chat;
        Connect();
        // The own id is set twice, in the player data that the model reads and in the scene's list
        // of players.
        player.m_Info.m_nId = kOwn;
        players.SetOwnPlayerId(kOwn);
        // Dan and Eve are left out, so they can be family members without standing in the scene.
        // Everyone here starts with family id -1, meaning none.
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
        // Throws away the sounds of the start, so that tests hear just their own.
        sound.Take();
    }
    // The controller is released while its model and client still exist. The global pointers are
    // cleared because they point at members of this fixture.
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
    // Takes raw bytes, so a test can send a record that is too short or has a wrong length in it.
    int Packet(uint16_t type, const std::string& r) {
        return family.OnPacket(type, reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // A family of the own player (with these rights) and count - 1 others,
    // its emblem entry loaded under the name "Clan".
    void Join(uint32_t ownRights, int count = 6, int32_t master = kOwn) {
        // The own player is the first entry and counts towards count.
        std::vector<Member> members = {{kOwn, ownRights, 1, "Own"}};
        // Seven names allow a count of at most 8. Odd positions are online, so Bob, Dan and Fay
        // are, while Cid and Eve are not.
        const char* names[] = {"Bob", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal"};
        for (int i = 1; i < count; ++i)
            members.push_back({kOwn + i, 0, i % 2, names[i - 1], 20 + i});
        ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYLIST, FamilyInfo(members, master, "hello")));
        const std::string emblem = samplefolder::SystemEmblems().substr(256, 256);
        emblems.AddIcon(kFamilyId, "Clan", reinterpret_cast<const uint8_t*>(emblem.data()));
        // The emblem arrives after the list record, so the window is refreshed to pick up its name
        // and picture.
        family.m_pMain->Refresh();
        // Joining itself leaves chat lines and notices; dropping them here lets a test compare
        // only what it causes.
        chat.Take();
        Notices();
    }
    // Goes straight to the controller, so a disabled button does not stop the command and the
    // controller's own checks are tested.
    void Command(wsDialogBase* dialog, int id) { family.OnDlgCommand(dialog, wsButton::kNotifyClick, id, nullptr); }
    // The selection is a member id and not a row number; -1 selects nobody.
    void Select(int32_t member) { family.m_pMain->m_pList->m_nSelected = member; }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (int i = 0; i < family.m_pMain->m_pList->GetRowCount(); ++i)
            keys.push_back(std::to_string(family.m_pMain->m_pList->KeyAt(i)));
        return keys;
    }
    // Gives position and size, so edges 480 and 666 read as a left of 480 and a width of 186.
    std::string Rect(const wsObject* w) const {
        const ekRect& r = w->m_tWndRect;
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
               std::to_string(r.bottom - r.top);
    }
    // Joins the wrapped lines with "/", so a test sees where the text breaks.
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
    // Holds pointers to the two members above, which therefore have to be declared before it and
    // are destroyed after it.
    FamilyWorld world{&players, &emblems};
    FamilyMemberList model;
    CursorPickState pick;
    CUIFamily family;
};

}  // namespace familytest
