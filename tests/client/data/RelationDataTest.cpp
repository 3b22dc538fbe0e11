// The relations model: teacher and student records, buddies, the confirm
// boxes and their answers, the student-list refresh and the marriage-skill
// tips.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/data/RelationData.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using scenetest::Record;
using Box = IRelationDialog::Source;

// The relations dialog and the boxes, recorded.
class FakeDialog final : public IRelationDialog {
public:
    // Refreshes are counted apart from calls, so the tests can compare the exact sequence of boxes
    // shown and hidden whatever the number of list refreshes in between.
    void RefreshList() override { ++refreshes; }
    void Hide() override { calls.push_back("hide"); }
    // Only the box number and the text go into calls. The name is kept per box for GetConfirmName,
    // and showing the same box again replaces it.
    void ShowConfirm(Source box, const char* text, const char* name) override {
        calls.push_back("show " + std::to_string(box) + " " + text);
        names[box] = name;
    }
    void HideConfirm(Source box) override { calls.push_back("hide " + std::to_string(box)); }
    // The pointer leads into the string held in names, so it is good only until that box is shown
    // again. A box that was never shown answers an empty string, not null.
    const char* GetConfirmName(Source box) const override {
        auto it = names.find(box);
        return it == names.end() ? "" : it->second.c_str();
    }
    int GetSelectedBuddyRow() const override { return selected; }
    // The size is taken after the push, so the first image gets 101 and the second 102. Clearing
    // images starts the numbers at 101 again, which the marriage-skill test relies on.
    int LoadImage(const char* path) override {
        images.push_back(path);
        return int(images.size()) + 100;
    }

    int refreshes = 0;
    // A value of -1 stands for no selected row; the tests set 0 to select the first buddy.
    int selected = -1;
    std::vector<std::string> calls;
    std::map<int, std::string> names;
    std::vector<std::string> images;
};

struct MoralityLog final : IRelationListener {
    explicit MoralityLog(std::vector<int>* seen, int* deleted = nullptr) : m_pSeen(seen), m_pDeleted(deleted) {}
    // Counts destructions through the optional pointer. This is how a test sees that the model
    // deleted a listener, since the object itself can't be asked afterwards.
    ~MoralityLog() override {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    void OnRelationChanged(int32_t points) override { m_pSeen->push_back(points); }
    std::vector<int>* m_pSeen;
    int* m_pDeleted;
};

class RelationTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the text and table files are written into the
        // directory it provides. Both files have to be in place before Load.
        ModelFixture::SetUp();
        // Formats that show their arguments, over the keys as texts.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts() +
                                                 "STR_RELATION_ACCEPT=ask %s\r\n"
                                                 "STR_CONGRAT_STUD_OUT_S=%s graduated\r\n"
                                                 "STR_STUD_OUT_S=%s left\r\n"
                                                 "STR_TEACH_OUT_S=left %s\r\n"
                                                 "STR_TOP_MARRY_SKILL_TIP=top %s %d %s\r\n"
                                                 "STR_NEXT_MARRY_SKILL_TIP=next %s %d %s %d %s\r\n"
                                                 "STR_NEXT_MARRY_SKILL_TIP2=lock %s %d %s %d\r\n");
        // The columns are skill id, name, level, points needed and description. Skill 1 has two
        // levels, reached at 100 and 200 points, and skill 2 has a single level at 50, so a tip
        // can be locked, have a next level or be at the top.
        WriteRows("MarrySkill.csv", {{"1", "同心", "1", "100", "d1"}, {"1", "同心", "2", "200", "d2"},
                                     {"2", "比翼", "1", "50", "e1"}});
        Load();
        relations.BindDialog(&dialog);
        relations.BindTables(&tables);
        // The recording messenger is reached through a global function and not owned by the
        // fixture, so it is emptied here to keep one test's chats and friends out of the next.
        GetRecordingMessenger().Clear();
    }
    // OnPacket answers 1 for a record it handled. A mismatch is reported but the test goes on.
    void On(uint16_t type, const Record& r) { EXPECT_EQ(1, relations.OnPacket(type, r.data(), r.size())); }
    // Student entries of 28 bytes from offset 8.
    Record StudentList(const std::vector<std::pair<int32_t, std::string>>& students) {
        // The first four bytes stay zero and the byte at 4 holds the number of students. Bytes 5
        // to 7 are padding before the entries; the second entry starts at 8 + 28 = 36.
        Record r(8);
        r.U8(4, uint32_t(students.size()));
        for (size_t i = 0; i < students.size(); ++i) {
            const size_t at = 8 + 28 * i;
            // The three 16-bit values and the byte all differ, so a model that swapped two fields
            // would fail the list test.
            r.U32(at, uint32_t(students[i].first)).U16(at + 4, 11).U16(at + 6, 12).U16(at + 8, 13).U8(at + 10, 4);
            // The name has the 17 bytes from 11 to 27 of its entry. Text grows the record only to
            // the end of the name, so Resize fills the rest with zeros; without it a short last
            // name would leave the record shorter than its count promises. A name over 17 bytes
            // would be cut.
            r.Text(at + 11, students[i].second).Resize(at + 28);
        }
        return r;
    }
    // Kind 1 gives the own player a student and so the teacher's role, kind 2 gives a teacher and
    // the student's role. The 21 is read back as the join level and the 22 as the points. The name
    // has no terminator and runs to the end of the record.
    Record Made(int kind, int32_t id, const std::string& name) {
        return Record(17).U8(4, uint32_t(kind)).U32(8, uint32_t(id)).U16(12, 21).U16(14, 22).U8(16, 3).Text(17, name);
    }
    // With notify 0 the registered listeners are called, with -1 they are not; the message on the
    // screen appears either way. The graduated byte chooses between the graduation text and the
    // leaving text.
    Record Ended(int32_t id, int32_t notify, int graduated) {
        return Record(13).U32(4, uint32_t(id)).U32(8, uint32_t(notify)).U8(12, uint32_t(graduated));
    }
    // Kind 1 is announced as a new friend, kind 2 as a marriage, and kind 3 without any message.
    // The name again ends with the record.
    Record Added(int32_t id, int32_t points, int level, int profession, int kind, const std::string& name) {
        return Record(16).U32(4, uint32_t(id)).U32(8, uint32_t(points)).U16(12, uint32_t(level))
            .U8(14, uint32_t(profession)).U8(15, uint32_t(kind)).Text(16, name);
    }
    // The swap empties the recorder, so each call returns just the lines added since the one
    // before.
    std::vector<std::pair<std::string, int>> Chat() {
        std::vector<std::pair<std::string, int>> lines;
        lines.swap(scenes.chat.lines);
        return lines;
    }

    // Members are destroyed in reverse order, so relations goes first, while the dialog it points
    // to and the scene pointers set by scenes are still valid. Keep relations last.
    scenetest::SceneHooksScope scenes;
    FakeDialog dialog;
    RelationData relations;
};

TEST_F(RelationTest, StudentListAndItsEmptyForm) {
    // The role is set by hand first, so that the check below proves the empty list took it away
    // and not that it was never there.
    relations.m_nRole = RelationData::kTeacher;
    On(PacketType::KELGP_G_TYPE_STUDENTLIST, StudentList({}));
    EXPECT_EQ(RelationData::kNoRole, relations.m_nRole);
    // An empty list still counts as received, which is what later lets a new student be added. The
    // dialog isn't refreshed for it.
    EXPECT_EQ(1, relations.m_bStudentListReceived);
    EXPECT_EQ(0, dialog.refreshes);

    // The second name fills its 17-byte field completely and leaves no room for a terminator, so
    // the model has to stop at the field's end.
    On(PacketType::KELGP_G_TYPE_STUDENTLIST, StudentList({{7, "甲"}, {8, std::string(17, 's')}}));
    ASSERT_EQ(2u, relations.m_Students.size());
    const RelationEntry& s = relations.m_Students[0];
    EXPECT_EQ(7, s.m_nId);
    EXPECT_EQ("甲", s.m_strName);
    EXPECT_EQ(11, s.m_nJoinLevel);
    EXPECT_EQ(12, s.m_nLevel);
    EXPECT_EQ(13, s.m_nPoints);
    EXPECT_EQ(4, s.m_nProfession);
    EXPECT_EQ(std::string(17, 's'), relations.m_Students[1].m_strName);  // ends with its field
    EXPECT_EQ(1, dialog.refreshes);
    // A type this model does not handle gives 0, here even with a null pointer and length 0.
    EXPECT_EQ(0, relations.OnPacket(PacketType::KELGP_G_TYPE_WATCHBATTLE, nullptr, 0));
}

TEST_F(RelationTest, RelationsMadeAndEnded) {
    On(PacketType::KELGP_G_TYPE_RELATIONMADE, Made(1, 7, "甲"));  // before the list: announced, not added
    EXPECT_EQ(RelationData::kTeacher, relations.m_nRole);
    EXPECT_TRUE(relations.m_Students.empty());
    EXPECT_EQ(std::vector<std::string>{"STR_GET_STUD_SUCCESSED"}, Notices());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_GET_STUD_SUCCESSED", 7}}), Chat());
    EXPECT_EQ(0, dialog.refreshes);

    // The teacher loses a student before the list came: still a teacher.
    On(PacketType::KELGP_G_TYPE_RELATIONENDED, Ended(7, 0, 0));
    // Student 7 was announced but never added, so there is no name to put into a format and the
    // plain text without a name is used.
    EXPECT_EQ(std::vector<std::string>{"STR_STUD_OUT"}, Notices());
    EXPECT_EQ(RelationData::kTeacher, relations.m_nRole);
    EXPECT_EQ(1, dialog.refreshes);

    // Once this list has arrived, the same kind of record that was only announced above also adds
    // a student.
    On(PacketType::KELGP_G_TYPE_STUDENTLIST, StudentList({{7, "甲"}}));
    On(PacketType::KELGP_G_TYPE_RELATIONMADE, Made(1, 8, "乙"));
    ASSERT_EQ(2u, relations.m_Students.size());
    EXPECT_EQ(21, relations.m_Students[1].m_nJoinLevel);
    EXPECT_EQ(22, relations.m_Students[1].m_nPoints);
    // Drops the message about the new student, so that the comparison further down holds just the
    // two departures.
    Notices();

    std::vector<int> seen;
    MoralityLog listener(&seen);
    // The 0 leaves the listener with the test, as it is a local object the model must not delete.
    relations.RegisterListener(&listener, 0);
    relations.m_nMoralityPoints = 9;
    On(PacketType::KELGP_G_TYPE_RELATIONENDED, Ended(7, 0, 1));
    On(PacketType::KELGP_G_TYPE_RELATIONENDED, Ended(8, -1, 0));  // no notification
    EXPECT_EQ((std::vector<std::string>{"甲 graduated", "乙 left"}), Notices());
    // A single 9 for two departures: student 7 ended with notify 0 and reached the listener,
    // student 8 with -1 did not, though both gave a message.
    EXPECT_EQ(std::vector<int>{9}, seen);
    EXPECT_EQ(1, relations.m_nGraduatedCount);
    EXPECT_EQ(RelationData::kNoRole, relations.m_nRole);  // the last student left
    // The model is a fixture member and outlives the local listener, so the listener has to be
    // taken out before the test body ends. It also keeps the endings below from adding to seen.
    relations.ClearListeners();

    On(PacketType::KELGP_G_TYPE_RELATIONMADE, Made(2, 3, "师父"));
    EXPECT_EQ(RelationData::kStudent, relations.m_nRole);
    EXPECT_EQ("师父", relations.m_Teacher.m_strName);
    EXPECT_EQ(21, relations.m_Teacher.m_nJoinLevel);
    // The teacher's side is gone through twice, once without and once with graduation. Leaving
    // uses the format with the teacher's name, graduating a fixed text.
    On(PacketType::KELGP_G_TYPE_RELATIONENDED, Ended(3, 0, 0));
    On(PacketType::KELGP_G_TYPE_RELATIONMADE, Made(2, 3, "师父"));
    On(PacketType::KELGP_G_TYPE_RELATIONENDED, Ended(3, 0, 1));
    EXPECT_EQ((std::vector<std::string>{"STR_GET_TEACH_SUCCESSED", "left 师父", "STR_GET_TEACH_SUCCESSED",
                                        "STR_STUD_OUT_SUCCESSED"}),
              Notices());
    EXPECT_EQ(RelationData::kNoRole, relations.m_nRole);
}

TEST_F(RelationTest, BuddiesChangeOnlyOnceTheListWasAskedFor) {
    // Each buddy takes 32 bytes from offset 8: id, points, a 16-bit level, two single bytes and a
    // 20-byte name. Resize(40) pads the first name, so the second entry starts at 8 + 32 = 40. The
    // second name fills all its 20 bytes and has no terminator.
    Record list(8);
    list.U8(4, 2);
    list.U32(8, 5).U32(12, 300).U16(16, 40).U8(18, 2).U8(19, 2).Text(20, "伴侣").Resize(40);
    list.U32(40, 6).U32(44, 10).U16(48, 20).U8(50, 1).U8(51, 1).Text(52, std::string(20, 'f'));
    On(PacketType::KELGP_G_TYPE_BUDDYLIST, list);
    ASSERT_EQ(2u, relations.m_Buddies.size());
    EXPECT_EQ(300, relations.m_Buddies[0].m_nPoints);
    EXPECT_EQ(2, relations.m_Buddies[0].m_nKind);
    EXPECT_EQ(std::string(20, 'f'), relations.m_Buddies[1].m_strName);

    // An update, an addition and a removal arrive in turn while the request flag is still 0. The
    // list must stay as it is, yet the addition is announced.
    On(PacketType::KELGP_G_TYPE_BUDDYUPDATE, Record(13).U32(4, 6).U32(8, 99).U8(12, 2));
    On(PacketType::KELGP_G_TYPE_BUDDYADDED, Added(9, 1, 1, 1, 1, "新"));
    On(PacketType::KELGP_G_TYPE_BUDDYREMOVED, Record(8).U32(4, 5));
    EXPECT_EQ(2u, relations.m_Buddies.size());  // not asked for yet: only announced
    EXPECT_EQ(10, relations.m_Buddies[1].m_nPoints);
    EXPECT_EQ((std::vector<std::string>{"#FF8CF8#新#00FF00#STR_ALERY_BUDY"}), Notices());

    // The flag is set by hand in place of a real request. From here on the same kinds of record
    // change the list.
    relations.m_bBuddyListRequested = 1;
    // Counted from here because the earlier records may have refreshed the dialog too. Of the two
    // updates below, the one for id 6 adds a refresh and the one for the unknown id 77 doesn't.
    const int before = dialog.refreshes;
    On(PacketType::KELGP_G_TYPE_BUDDYUPDATE, Record(13).U32(4, 6).U32(8, 99).U8(12, 2));
    On(PacketType::KELGP_G_TYPE_BUDDYUPDATE, Record(13).U32(4, 77).U32(8, 1).U8(12, 1));  // nobody: no refresh
    EXPECT_EQ(99, relations.m_Buddies[1].m_nPoints);
    EXPECT_EQ(before + 1, dialog.refreshes);
    On(PacketType::KELGP_G_TYPE_BUDDYADDED, Added(6, 500, 60, 7, 2, "f"));  // known: kind and profession only
    // The record brought 500 points and level 60, but the points stay at the 99 of the last update
    // and the level at the 20 of the list.
    EXPECT_EQ(99, relations.m_Buddies[1].m_nPoints);
    EXPECT_EQ(20, relations.m_Buddies[1].m_nLevel);
    EXPECT_EQ(7, relations.m_Buddies[1].m_nProfession);
    EXPECT_EQ(2, relations.m_Buddies[1].m_nKind);
    EXPECT_EQ((std::vector<std::string>{"#00FF00#STR_YOU_AND#FF8CF8#fSTR_AND_MARRY"}), Notices());
    On(PacketType::KELGP_G_TYPE_BUDDYADDED, Added(9, 1, 8, 1, 3, "新"));
    ASSERT_EQ(3u, relations.m_Buddies.size());
    EXPECT_EQ(8, relations.m_Buddies[2].m_nLevel);
    EXPECT_TRUE(Notices().empty());  // kind 3 is not announced
    On(PacketType::KELGP_G_TYPE_BUDDYREMOVED, Record(8).U32(4, 5));
    EXPECT_EQ(2u, relations.m_Buddies.size());
    // Removing id 5 erases the first row, so id 6 moves from index 1 to 0. Row numbers taken
    // before a removal no longer fit.
    EXPECT_EQ(6, relations.m_Buddies[0].m_nId);
}

TEST_F(RelationTest, ConfirmBoxesAndTheirAnswers) {
    // The answers are checked as records that reached the test server, so a connection is needed.
    Connect();
    // Names without a terminator end with the record.
    On(PacketType::KELGP_G_TYPE_RELATIONREQUEST, Record(4).Text(4, "师父"));
    On(PacketType::KELGP_G_TYPE_BUDDYREQUEST, Record(4).Text(4, "朋友"));
    On(PacketType::KELGP_G_TYPE_MARRIAGEREQUEST, Record(4).Text(4, "爱人"));
    // Three requests came in, yet the requester's name is still the one from the relation request;
    // the buddy and marriage requests leave it alone.
    EXPECT_EQ("师父", relations.m_strRequesterName);
    EXPECT_EQ((std::vector<std::string>{"show 3 ask 师父", "show 1 #FFFF00#朋友#FFFFFF# STR_REQUEST_BUDDY",
                                        "show 2 #FFFF00#爱人#FFFFFF# STR_REQUEST_MARRAYING"}),
              dialog.calls);
    // Leaves just the hide calls for the second comparison.
    dialog.calls.clear();

    relations.OnControlEvent(Box::kMarriageBox, 0, RelationData::kAccept);
    relations.OnControlEvent(Box::kMarriageBox, 0, RelationData::kReject);
    relations.OnControlEvent(Box::kBuddyBox, 0, RelationData::kAccept);
    relations.OnControlEvent(Box::kBuddyBox, 0, RelationData::kReject);
    relations.OnControlEvent(Box::kRelationBox, 0, RelationData::kAccept);  // no client bound: not sent
    // The marriage and buddy answers above went out without this binding; the answer to the
    // relation request needs it.
    relations.BindClient(&client);
    relations.OnControlEvent(Box::kRelationBox, 0, RelationData::kAccept);
    relations.OnControlEvent(Box::kRelationBox, 0, RelationData::kReject);
    // An answer is five bytes: four zeros, then 1 for yes or 0 for no. The type tells the box: 455
    // for marriage, 454 for the buddy and 407 for the relation.
    auto answer = [](uint16_t type, int yes) { return testserver::Record{type, std::string(4, '\0') + char(yes)}; };
    EXPECT_EQ((std::vector<testserver::Record>{answer(455, 1), answer(455, 0), answer(454, 1), answer(454, 0),
                                               answer(407, 1), answer(407, 0)}),
              Requests());
    // Seven events give seven hides but only six records, since the box closes even when its
    // answer could not be sent.
    EXPECT_EQ((std::vector<std::string>{"hide 2", "hide 2", "hide 1", "hide 1", "hide 3", "hide 3", "hide 3"}),
              dialog.calls);
    // Accepting a buddy or a relation adds a messenger friend; accepting a marriage and rejecting
    // add none. The second name appears twice because the accept that was not sent added it as
    // well.
    EXPECT_EQ((std::vector<std::string>{"朋友", "师父", "师父"}), GetRecordingMessenger().friendsAdded);
}

TEST_F(RelationTest, ListEventsOpenChatsAndTheCloseButtonHides) {
    On(PacketType::KELGP_G_TYPE_STUDENTLIST, StudentList({{7, "甲"}}));
    relations.m_nRole = RelationData::kTeacher;
    // The role decides what a row means. For a teacher it is an index into the students, while for
    // a student row 0 is the teacher.
    relations.OnControlEvent(Box::kDialog, 0, RelationData::kListRow);
    relations.OnControlEvent(Box::kDialog, 1, RelationData::kListRow);  // no such row
    relations.m_nRole = RelationData::kStudent;
    relations.m_Teacher.m_strName = "师父";
    relations.OnControlEvent(Box::kDialog, 0, RelationData::kListRow);
    relations.m_Buddies.push_back(RelationEntry{});
    relations.m_Buddies.back().m_strName = "友";
    // The row comes from the dialog's selection and not from the event, so with -1 selected no
    // chat opens.
    relations.OnControlEvent(Box::kDialog, 256, RelationData::kBuddyList96);  // nothing selected
    dialog.selected = 0;
    relations.OnControlEvent(Box::kDialog, 256, RelationData::kBuddyList96);
    EXPECT_EQ((std::vector<std::string>{"甲", "师父", "友"}), GetRecordingMessenger().chatsOpened);
    relations.OnControlEvent(Box::kDialog, 0, RelationData::kClose);
    // Control 12 has no action here, so the single hide comes from the close button.
    relations.OnControlEvent(Box::kDialog, 0, 12);
    EXPECT_EQ(std::vector<std::string>{"hide"}, dialog.calls);
}

TEST_F(RelationTest, StudentListIsAskedForAtMostOnceAMinute) {
    Connect();
    relations.RequestRefresh();  // not a teacher
    relations.m_nRole = RelationData::kTeacher;
    Advance(60000);
    relations.RequestRefresh();
    // The first request started the minute. At 59999 ms the next one is dropped, and one
    // millisecond later, at exactly 60000, it goes out. So the limit itself already counts, and
    // the dropped try did not start the minute again.
    Advance(59999);
    relations.RequestRefresh();
    Advance(1);
    relations.RequestRefresh();
    const testserver::Record ask{PacketType::KELGP_C_TYPE_QUERYRELATIONS, std::string(4, '\0')};
    EXPECT_EQ((std::vector<testserver::Record>{ask, ask}), Requests());
}

TEST_F(RelationTest, MarriageSkillTipsFollowTheCouplesPoints) {
    // Buddy 0 is the spouse, kind 2. Buddy 1 has 500 points, enough for every level in the table,
    // but is kind 1 and must not unlock anything.
    relations.m_Buddies.resize(2);
    relations.m_Buddies[0].m_nKind = 2;
    relations.m_Buddies[1].m_nKind = 1;
    relations.m_Buddies[1].m_nPoints = 500;
    // With 10 points both skills are locked and show level 1 with the points it needs. With 150,
    // skill 1 has passed 100 but not 200, so its tip names level 2, and skill 2 is at its top.
    // With exactly 200, skill 1 reaches level 2, so a threshold counts as soon as it is met.
    struct Case {
        int points;
        std::vector<std::string> tips;
        std::vector<int> locked, levels;
    } cases[] = {
        {10, {"lock 同心 1 d1 100", "lock 比翼 1 e1 50"}, {1, 1}, {1, 1}},
        {150, {"next 同心 1 d1 200 d2", "top 比翼 1 e1"}, {0, 0}, {1, 1}},
        {200, {"top 同心 2 d2", "top 比翼 1 e1"}, {0, 0}, {2, 1}},
    };
    for (const Case& c : cases) {
        relations.m_Buddies[0].m_nPoints = c.points;
        // Without this the image numbers would run on from the previous case and the checks for
        // 101 and 102 would fail.
        dialog.images.clear();
        relations.BuildMarrySkillTip(0);
        // An assertion that stops the test, because the loop below indexes both slots.
        ASSERT_EQ(2u, relations.m_MarriageSkillSlots.size()) << c.points;
        for (size_t i = 0; i < 2; ++i) {
            const MarriageSkillSlot& slot = relations.m_MarriageSkillSlots[i];
            EXPECT_EQ(c.tips[i], slot.m_strTip) << c.points;
            EXPECT_EQ(c.locked[i], slot.m_bLocked) << c.points;
            EXPECT_EQ(c.levels[i], slot.m_nLevel) << c.points;
            EXPECT_EQ(int(i) + 1, slot.m_nIcon);
            EXPECT_EQ(101 + int(i), slot.m_nImage);
        }
        EXPECT_EQ((std::vector<std::string>{"UIGame\\ICON\\1.mgff", "UIGame\\ICON\\2.mgff"}), dialog.images);
    }
    EXPECT_EQ(-1, relations.GetCouplePoints(1));  // an intimate friend
    // The slots of the last case are still there, so this also shows that a buddy who isn't the
    // spouse clears them.
    relations.BuildMarrySkillTip(1);
    EXPECT_TRUE(relations.m_MarriageSkillSlots.empty());
    // Row 0 is the spouse and would give tips, so the slots staying empty is due to the missing
    // dialog alone.
    dialog.selected = 0;
    relations.BindDialog(nullptr);
    relations.OnControlEvent(Box::kDialog, 257, RelationData::kBuddyList96);  // no dialog: no row
    EXPECT_TRUE(relations.m_MarriageSkillSlots.empty());
    // Called directly with a row, the tips are built without a dialog too; just the image can't be
    // loaded and stays -1.
    relations.BuildMarrySkillTip(0);
    EXPECT_EQ(-1, relations.m_MarriageSkillSlots.at(0).m_nImage);
}

TEST_F(RelationTest, ListenersAndReset) {
    std::vector<int> seen;
    int deleted = 0;
    MoralityLog kept(&seen);
    relations.RegisterListener(&kept, 0);
    // The 1 hands the listener over to the model, which deletes it in ClearListeners. Only heap
    // objects may be registered this way; the local one above is passed with 0.
    relations.RegisterListener(new MoralityLog(&seen, &deleted), 1);
    relations.m_nMoralityPoints = 40;
    relations.NotifyListeners();
    // Both listeners get the current points, one entry each in the shared vector.
    EXPECT_EQ((std::vector<int>{40, 40}), seen);
    relations.ClearListeners();
    EXPECT_EQ(1, deleted);

    // Every field gets a value other than its cleared one, so the checks after Reset can tell kept
    // from cleared. The role and the teacher survive; the points, still 40 from above, the
    // students, the buddies, the request flag and the requester's name do not.
    relations.m_nRole = RelationData::kStudent;
    relations.m_Teacher.m_strName = "师父";
    relations.m_Students.resize(1);
    relations.m_Buddies.resize(1);
    relations.m_bBuddyListRequested = 1;
    relations.m_strRequesterName = "x";
    relations.Reset();
    EXPECT_EQ(RelationData::kStudent, relations.m_nRole);
    EXPECT_EQ("师父", relations.m_Teacher.m_strName);
    EXPECT_EQ(0, relations.m_nMoralityPoints);
    EXPECT_TRUE(relations.m_Students.empty());
    EXPECT_TRUE(relations.m_Buddies.empty());
    EXPECT_EQ(0, relations.m_bBuddyListRequested);
    EXPECT_EQ("", relations.m_strRequesterName);
}

}  // namespace
