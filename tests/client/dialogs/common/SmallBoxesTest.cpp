// The small team and fly-position boxes: the show rule's sounds, their
// buttons and Escape, the place at the desktop's corner, the make-leader
// request and the names cut to the labels' room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/common/SmallBoxes.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

using uitest::NotifyLog;
using uitest::RecordingSound;

// Tests five boxes that share one record type, SmallBoxRecord, and one show rule, NoteBox::Show.
// Each builder fills the record with its dialog, labels and button id; Build takes the manager
// from the record, while Create is handed the manager and a listener. SetUp writes the text table
// and publishes the sound device before a box is made, because creation fails without the sound.
// The tests then read the sounds, notes, label lines and requests that come out.
const std::string kOpen = "sound\\8050102.wav", kClose = "sound\\8050103.wav";

class SmallBoxesTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The two formats give the labels readable sentences, such as "Make Ann leader?", for the
        // tests to compare. The base SetUp has to run first.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts() +
                                                 "FMT_FIRE_PLAYER_S=Remove %s?\r\nFMT_ISLEADER_S=Make %s leader?\r\n");
        if (publish)
            sound.Publish();
    }
    // The text label's line, "" without one.
    static std::string Line(wsLabel* label) {
        // A label that has had no text may hold no lines, so the first is read only after the
        // check.
        return label && !label->m_vecLines.empty() ? label->m_vecLines[0] : "";
    }

    bool publish = true;
    RecordingSound sound;
    NotifyLog listener;
};

struct SmallBoxesWithoutSoundTest : SmallBoxesTest {
    // The test framework constructs the fixture before it calls SetUp, so the flag is cleared in
    // time.
    SmallBoxesWithoutSoundTest() { publish = false; }
};

TEST_F(SmallBoxesTest, ShowingAndHidingPlayTheBoxSounds) {
    SmallBoxRecord kick;
    kick.m_pManager = &mgr();
    ASSERT_EQ(1, KickBox::Build(&kick));
    const struct {
        int show;
        std::vector<std::string> played;
        bool visible;
    } steps[] = {
        {0, {}, false},  // hiding a hidden box
        {1, {kOpen}, true},
        {1, {kClose}, true},  // showing a visible one
        {0, {kClose}, false},
    };
    // The rows run in order on one box, each starting from the visibility the row before left.
    // Take empties the list, so each row sees only its own sounds.
    for (const auto& s : steps) {
        NoteBox::Show(&kick, s.show);
        EXPECT_EQ(s.played, sound.Take()) << s.show;
        EXPECT_EQ(s.visible, kick.m_pBox->IsVisible() != 0);
    }
}

TEST_F(SmallBoxesTest, ButtonsEscapeAndPlace) {
    SmallBoxRecord kick, leave, leader, note, back;
    kick.m_pManager = leave.m_pManager = &mgr();
    ASSERT_EQ(1, KickBox::Build(&kick));
    ASSERT_EQ(1, LeaveBox::Build(&leave));
    ASSERT_EQ(1, LeaderBox::Create(&client, &mgr(), &leader, &listener));
    ASSERT_EQ(1, FlyNoteBox::Create(&mgr(), &note, &listener));
    ASSERT_EQ(1, FlyRecordBox::Create(&mgr(), &back, &listener));
    // Build sets no listener of the test's, so it is added by hand; without it the Escape notes of
    // these two boxes would not arrive here.
    kick.m_pBox->m_pListener = leave.m_pBox->m_pListener = &listener;
    const struct {
        SmallBoxRecord* box;
        int ok, cancel, escape;  // escape: the id Escape reports, -1 none
    } cases[] = {
        {&kick, 401, 402, 402}, {&leave, 403, 404, 404}, {&leader, 407, 408, -1},
        {&note, 662, 663, 663}, {&back, 664, 665, 665},
    };
    const ekRect& desk = mgr().GetDesktopRect();
    for (const auto& c : cases) {
        wsDialogBase* box = c.box->m_pBox;
        EXPECT_FALSE(box->IsVisible());
        EXPECT_EQ(c.ok, c.box->m_nOkId);
        EXPECT_NE(nullptr, box->GetControl(c.ok));
        EXPECT_NE(nullptr, box->GetControl(c.cancel));
        EXPECT_EQ(12, box->m_nAnchor);
        EXPECT_EQ(desk.right - 215, box->m_tWndRect.left);
        EXPECT_EQ(desk.bottom - 150, box->m_tWndRect.top);
        NoteBox::Show(c.box, 1);
        // Cleared after showing, so that what follows comes from Escape alone.
        listener.clear();
        Key(wsKeyDown(kScanEscape));
        std::vector<int> ids;
        for (const auto& n : listener.notes) ids.push_back(n.id);
        EXPECT_EQ(c.escape < 0 ? std::vector<int>{} : std::vector<int>{c.escape}, ids) << c.ok;
        // Hidden again, so that the next round has only its own box on show.
        NoteBox::Show(c.box, 0);
    }
}

TEST_F(SmallBoxesTest, MakeLeaderSendsTheKeptIdAndHides) {
    Connect();
    SmallBoxRecord leader;
    ASSERT_EQ(1, LeaderBox::Create(&client, &mgr(), &leader, &listener));
    LeaderBox::SetTarget(&leader, "Ann", 0x01020304);
    EXPECT_EQ("Make Ann leader?", Line(leader.m_pText));
    EXPECT_EQ("Ann", Line(leader.m_pName));
    // A null name leaves the labels but still replaces the id: 7 is what goes out below, not
    // 0x01020304.
    LeaderBox::SetTarget(&leader, nullptr, 7);  // the labels stay
    EXPECT_EQ("Ann", Line(leader.m_pName));
    NoteBox::Show(&leader, 1);
    LeaderBox::OnCommand(&leader, 408);
    EXPECT_FALSE(leader.m_pBox->IsVisible());
    // 408 only hides the box, and 409 is neither of its buttons, so 407 accounts for the single
    // request.
    LeaderBox::OnCommand(&leader, 409);
    LeaderBox::OnCommand(&leader, 407);
    const auto sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_MAKELEADER, sent[0].type);
    // Four zero bytes, then 7 with its low byte first. The explicit length keeps the zero bytes,
    // which would otherwise end the string at once.
    EXPECT_EQ(std::string("\0\0\0\0\x07\0\0\0", 8), sent[0].bytes);
}

TEST_F(SmallBoxesTest, NamesAreCutToTheLabelsWithoutSplittingACharacter) {
    SmallBoxRecord note, kick;
    kick.m_pManager = &mgr();
    ASSERT_EQ(1, FlyNoteBox::Create(&mgr(), &note, &listener));
    ASSERT_EQ(1, KickBox::Build(&kick));
    FlyNoteBox::SetText(&note, "Town", 12, 34);
    EXPECT_EQ("Town(12,34)", Line(note.m_pText));
    EXPECT_EQ("Town", Line(note.m_pName));
    FlyNoteBox::SetText(&note, nullptr, 1, 2);
    // The whole call is ignored for a null name, so the old coordinates stay as well.
    EXPECT_EQ("Town(12,34)", Line(note.m_pText));

    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "\xB0\xA1";
    FlyNoteBox::SetText(&note, wide.c_str(), 1, 2);
    EXPECT_EQ(wide.substr(0, 48), Line(note.m_pText));  // 49 bytes would split one
    EXPECT_EQ(wide.substr(0, 48), Line(note.m_pName));
    KickBox::SetName(&kick, ("A" + wide).c_str());
    // "Remove A" takes 8 bytes and the characters 2 each, so 20 of them reach 48 and another would
    // pass 49.
    EXPECT_EQ(("Remove A" + wide).substr(0, 48), Line(kick.m_pText));
    // One byte for "A" and 24 whole characters make exactly 49, so here the full room is used.
    EXPECT_EQ(("A" + wide).substr(0, 49), Line(kick.m_pName));
}

TEST_F(SmallBoxesWithoutSoundTest, BoxesAreNotMade) {
    SmallBoxRecord note;
    EXPECT_EQ(0, FlyNoteBox::Create(&mgr(), &note, &listener));
    EXPECT_EQ(nullptr, note.m_pBox);
}

}  // namespace
