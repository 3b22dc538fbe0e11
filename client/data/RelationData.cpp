/*
 * Keeps the player's teacher, students and buddies in step with the server and carries the
 * player's answers back. OnPacket hands each record to a handler, which checks its length, changes
 * the lists or the role, announces the event and redraws the dialog. Requests from others only
 * open a confirm box; the answer comes back later through OnControlEvent, which sends it. Two
 * flags decide whether single changes are applied to the lists: one for the student list, one for
 * the buddy list. The role tells which of the teacher or student data counts. The dialog may be
 * missing, so each use of it is guarded.
 */
#include "client/data/RelationData.h"

#include <algorithm>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/RequestRecord.h"
#include "client/data/SceneHooks.h"
#include "client/data/WorldTables.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The name offsets follow from the fields before them: 4 + 2 + 2 + 2 + 1 = 11 for a student and 4
// + 4 + 2 + 1 + 1 = 12 for a buddy. That leaves 17 and 20 bytes for the names. Both lists start at
// 8, after four skipped bytes, the count and three unread bytes.
enum : size_t { kStudentSize = 28, kStudentNameAt = 11, kBuddySize = 32, kBuddyNameAt = 12, kListAt = 8 };
enum { kTipLength = 511 };

// A text from offset at up to its terminator or the end of the field (the
// record's end when the field has no size of its own).
std::string TextAt(const unsigned char* record, size_t length, size_t at, size_t field = SIZE_MAX) {
    // Must come before the subtraction below, which would wrap to a huge size for an offset past
    // the end.
    if (at >= length)
        return std::string();
    const size_t most = std::min(length - at, field);
    const char* text = reinterpret_cast<const char*>(record + at);
    // strnlen stops at the limit, so a name that fills its field without a terminator is still
    // read within bounds.
    return std::string(text, strnlen(text, most));
}

// A timed notice and a line in the system chat.
void Announce(const char* text) {
    wsMessageBoxDlg::ShowNotice(text, RelationData::kNoticeMs, 0);
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, IChatChannels::kSystemChannel);
}

void AddFriend(const std::string& name) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->AddFriend(name.c_str());
}

void OpenChatWith(const std::string& name) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->OpenChatWith(name.c_str());
}

}  // namespace

// Returns 1 for a type handled here, even when its record turns out too short, and 0 for every
// other type.
int RelationData::OnPacket(uint16_t type, const unsigned char* record, size_t length) {
    switch (type) {
    case PacketType::KELGP_G_TYPE_STUDENTLIST: OnStudentList(record, length); return 1;
    case PacketType::KELGP_G_TYPE_RELATIONMADE: OnRelationMade(record, length); return 1;
    case PacketType::KELGP_G_TYPE_RELATIONREQUEST: OnRelationRequest(record, length); return 1;
    case PacketType::KELGP_G_TYPE_RELATIONENDED: OnRelationEnded(record, length); return 1;
    case PacketType::KELGP_G_TYPE_BUDDYLIST: OnBuddyList(record, length); return 1;
    case PacketType::KELGP_G_TYPE_BUDDYUPDATE: OnBuddyUpdate(record, length); return 1;
    case PacketType::KELGP_G_TYPE_BUDDYADDED: OnBuddyAdded(record, length); return 1;
    case PacketType::KELGP_G_TYPE_BUDDYREMOVED: OnBuddyRemoved(record, length); return 1;
    case PacketType::KELGP_G_TYPE_BUDDYREQUEST: OnAskRequest(record, length, IRelationDialog::kBuddyBox); return 1;
    case PacketType::KELGP_G_TYPE_MARRIAGEREQUEST:
        OnAskRequest(record, length, IRelationDialog::kMarriageBox);
        return 1;
    default: return 0;
    }
}

// Handlers call this after their change is complete, because the dialog redraws from the lists as
// they then stand.
void RelationData::Refresh() {
    if (m_pDialog)
        m_pDialog->RefreshList();
}

// The pointer leads into m_Buddies and is good only until an entry is added or removed.
RelationEntry* RelationData::FindBuddy(int32_t id) {
    for (RelationEntry& buddy : m_Buddies)
        if (buddy.m_nId == id)
            return &buddy;
    return nullptr;
}

// Replaces the whole student list. A record too short to hold the count changes nothing.
void RelationData::OnStudentList(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint8_t count = 0;
    if (!r.Skip(4) || !r.U8(&count))
        return PacketReader::ReportShort("RelationData::OnStudentList", PacketType::KELGP_G_TYPE_STUDENTLIST, length);
    // Set before the count is looked at, so an empty list counts as received too. OnRelationMade
    // and OnRelationEnded depend on this flag.
    m_bStudentListReceived = 1;
    m_Students.clear();
    // A count of 0 clears the role as well, as OnRelationEnded does when the last student leaves a
    // received list.
    if (count == 0) {
        m_nRole = kNoRole;
        return;
    }
    for (size_t i = 0, at = kListAt; i < count; ++i, at += kStudentSize) {
        // The first test keeps length - at from wrapping. Complete entries are kept when the
        // record ends early: a count of 3 in 70 bytes reads the entries at 8 and 36, then finds
        // only 6 bytes at 64 and stops with two students.
        if (at > length || length - at < kStudentSize) {
            ekReport(kLevelError, "RelationData::OnStudentList: the record holds %zu of its %d students", i,
                     int(count));
            break;
        }
        // The reader covers exactly one entry, whose 28 bytes were just checked, so the reads
        // below need no tests.
        PacketReader e(record + at, kStudentSize);
        RelationEntry student;
        uint16_t joinLevel = 0, level = 0, points = 0;
        uint8_t profession = 0;
        e.I32(&student.m_nId);
        e.U16(&joinLevel);
        e.U16(&level);
        e.U16(&points);
        e.U8(&profession);
        student.m_nJoinLevel = joinLevel;
        student.m_nLevel = level;
        student.m_nPoints = points;
        student.m_nProfession = profession;
        student.m_strName = TextAt(record + at, kStudentSize, kStudentNameAt);
        m_Students.push_back(std::move(student));
    }
    Refresh();
}

// Kind 1 makes the player a teacher and adds a student; kind 2 makes the player a student and
// stores the teacher. Another kind changes nothing.
void RelationData::OnRelationMade(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint8_t kind = 0, profession = 0;
    uint16_t level = 0, points = 0;
    RelationEntry entry;
    r.Skip(4);
    r.U8(&kind);
    // Jumps over the three bytes after the kind. From 8 on come id, level, points and profession,
    // which end at 17, where the name starts.
    r.Seek(8);
    r.I32(&entry.m_nId);
    r.U16(&level);
    r.U16(&points);
    r.U8(&profession);
    // One test stands for all the reads above; nothing of the object has been changed yet.
    if (!r.Ok())
        return PacketReader::ReportShort("RelationData::OnRelationMade", PacketType::KELGP_G_TYPE_RELATIONMADE, length);
    // The relation begins now, so the current level is also the level at joining.
    entry.m_nLevel = entry.m_nJoinLevel = level;
    entry.m_nPoints = points;
    entry.m_nProfession = profession;
    entry.m_strName = TextAt(record, length, 17);
    if (kind == 1) {
        m_nRole = kTeacher;
        Announce(GAME_TEXT("STR_GET_STUD_SUCCESSED"));
        // Before the list has arrived the student is only announced. OnStudentList replaces the
        // list as a whole, so nothing is gained by starting it here.
        if (m_bStudentListReceived) {
            m_Students.push_back(std::move(entry));
            Refresh();
        }
    } else if (kind == 2) {
        m_nRole = kStudent;
        Announce(GAME_TEXT("STR_GET_TEACH_SUCCESSED"));
        m_Teacher = std::move(entry);
        Refresh();
    }
}

// Shows who asks and remembers the name; no relation changes until the server reports one through
// OnRelationMade.
void RelationData::OnRelationRequest(const unsigned char* record, size_t length) {
    // A record of exactly 4 bytes passes and gives an empty name.
    if (length < 4)
        return PacketReader::ReportShort("RelationData::OnRelationRequest", PacketType::KELGP_G_TYPE_RELATIONREQUEST,
                                         length);
    const std::string name = TextAt(record, length, 4);
    char text[128];
    ekFormatTo(text, sizeof text, GAME_TEXT("STR_RELATION_ACCEPT"), name.c_str());
    if (m_pDialog)
        m_pDialog->ShowConfirm(IRelationDialog::kRelationBox, text, name.c_str());
    // Kept for OnControlEvent, which adds this name to the messenger's friends when the player
    // accepts.
    m_strRequesterName = name;
}

// Handles the end of a relation from either side, with the role deciding which. Graduation only
// changes the texts and the count; the entry or role goes in both cases.
void RelationData::OnRelationEnded(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    int32_t id = 0, notify = 0;
    uint8_t graduated = 0;
    if (!r.Skip(4) || !r.I32(&id) || !r.I32(&notify) || !r.U8(&graduated))
        return PacketReader::ReportShort("RelationData::OnRelationEnded", PacketType::KELGP_G_TYPE_RELATIONENDED,
                                         length);
    const bool graduate = graduated == 1;
    char text[256];
    if (m_nRole == kTeacher) {
        // Without the list the student's name is unknown, so a general text is shown. With it, the
        // text below names the student.
        if (!m_bStudentListReceived)
            Announce(graduate ? GAME_TEXT("STR_CONGRAT_STUD_OUT") : GAME_TEXT("STR_STUD_OUT"));
        auto it = std::find_if(m_Students.begin(), m_Students.end(),
                               [&](const RelationEntry& s) { return s.m_nId == id; });
        if (it != m_Students.end()) {
            // The text must be made before the erase, which destroys the name it uses.
            ekFormatTo(text, sizeof text, graduate ? GAME_TEXT("STR_CONGRAT_STUD_OUT_S") : GAME_TEXT("STR_STUD_OUT_S"),
                       it->m_strName.c_str());
            Announce(text);
            m_Students.erase(it);
            // A value of -1 in the record removes the student without telling the listeners.
            if (notify != -1)
                NotifyListeners();
            // Counts only a graduate found in the list, so one who leaves before the list arrives
            // is not added.
            if (graduate)
                ++m_nGraduatedCount;
        }
        // Without the list the teacher may still have students.
        if (m_bStudentListReceived && m_Students.empty())
            m_nRole = kNoRole;
    } else if (m_nRole == kStudent) {
        // The id is not compared here, since a student has just one teacher.
        if (graduate) {
            Announce(GAME_TEXT("STR_STUD_OUT_SUCCESSED"));
        } else {
            ekFormatTo(text, sizeof text, GAME_TEXT("STR_TEACH_OUT_S"), m_Teacher.m_strName.c_str());
            Announce(text);
        }
        // m_Teacher keeps its old content; readers must check the role first, as the list row in
        // OnControlEvent does.
        m_nRole = kNoRole;
    }
    Refresh();
}

// Replaces all buddies, with the same rule for a short record as the student list: complete
// entries stay and the rest is logged.
void RelationData::OnBuddyList(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    uint8_t count = 0;
    if (!r.Skip(4) || !r.U8(&count))
        return PacketReader::ReportShort("RelationData::OnBuddyList", PacketType::KELGP_G_TYPE_BUDDYLIST, length);
    m_Buddies.clear();
    // Entries of 32 bytes lie at 8, 40, 72 and so on.
    for (size_t i = 0, at = kListAt; i < count; ++i, at += kBuddySize) {
        if (at > length || length - at < kBuddySize) {
            ekReport(kLevelError, "RelationData::OnBuddyList: the record holds %zu of its %d buddies", i, int(count));
            break;
        }
        PacketReader e(record + at, kBuddySize);
        RelationEntry buddy;
        uint16_t level = 0;
        uint8_t profession = 0, kind = 0;
        e.I32(&buddy.m_nId);
        // A buddy's points take four bytes, where a student's take two, so the two entry layouts
        // can't share one reader.
        e.I32(&buddy.m_nPoints);
        e.U16(&level);
        e.U8(&profession);
        e.U8(&kind);
        buddy.m_nLevel = level;
        buddy.m_nProfession = profession;
        buddy.m_nKind = kind;
        buddy.m_strName = TextAt(record + at, kBuddySize, kBuddyNameAt);
        m_Buddies.push_back(std::move(buddy));
    }
    Refresh();
}

// Changes points and kind of a listed buddy; an unknown id is ignored, because the record has no
// name to make an entry from.
void RelationData::OnBuddyUpdate(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    int32_t id = 0, points = 0;
    uint8_t kind = 0;
    if (!r.Skip(4) || !r.I32(&id) || !r.I32(&points) || !r.U8(&kind))
        return PacketReader::ReportShort("RelationData::OnBuddyUpdate", PacketType::KELGP_G_TYPE_BUDDYUPDATE, length);
    // While the flag is off, the list is not kept up to date by single changes. Adding and
    // removing follow the same rule.
    if (!m_bBuddyListRequested)
        return;
    RelationEntry* buddy = FindBuddy(id);
    if (!buddy)
        return;
    buddy->m_nPoints = points;
    buddy->m_nKind = kind;
    Refresh();
}

// Announces the new buddy or spouse, then updates the list if it is in use. The fixed fields end
// at 16, where the name starts.
void RelationData::OnBuddyAdded(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    RelationEntry entry;
    uint16_t level = 0;
    uint8_t profession = 0, kind = 0;
    if (!r.Skip(4) || !r.I32(&entry.m_nId) || !r.I32(&entry.m_nPoints) || !r.U16(&level) || !r.U8(&profession) ||
        !r.U8(&kind))
        return PacketReader::ReportShort("RelationData::OnBuddyAdded", PacketType::KELGP_G_TYPE_BUDDYADDED, length);
    entry.m_nLevel = level;
    entry.m_nProfession = profession;
    entry.m_nKind = kind;
    entry.m_strName = TextAt(record, length, 16);
    // Kind 1 and kind 2 each have their own announcement; another kind is listed without one.
    if (kind == 1) {
        Announce(ekFormat("#FF8CF8#%s#00FF00#%s", entry.m_strName, GAME_TEXT("STR_ALERY_BUDY")).c_str());
    } else if (kind == 2) {
        Announce(ekFormat("#00FF00#%s#FF8CF8#%s%s", GAME_TEXT("STR_YOU_AND"), entry.m_strName,
                          GAME_TEXT("STR_AND_MARRY"))
                     .c_str());
    }
    // The test comes after the announcement, so the player hears the news even when the list is
    // not in use.
    if (!m_bBuddyListRequested)
        return;
    // A buddy already listed is changed in place, so one who becomes the spouse, kind 2, does not
    // take a second row.
    if (RelationEntry* buddy = FindBuddy(entry.m_nId)) {
        buddy->m_nKind = kind;
        buddy->m_nProfession = profession;
    } else {
        m_Buddies.push_back(std::move(entry));
    }
    Refresh();
}

void RelationData::OnBuddyRemoved(const unsigned char* record, size_t length) {
    PacketReader r(record, length);
    int32_t id = 0;
    if (!r.Skip(4) || !r.I32(&id))
        return PacketReader::ReportShort("RelationData::OnBuddyRemoved", PacketType::KELGP_G_TYPE_BUDDYREMOVED, length);
    if (!m_bBuddyListRequested)
        return;
    // remove_if moves the entries to keep to the front and erase cuts off the rest. An id not in
    // the list leaves it as it is.
    m_Buddies.erase(std::remove_if(m_Buddies.begin(), m_Buddies.end(),
                                   [&](const RelationEntry& b) { return b.m_nId == id; }),
                    m_Buddies.end());
    Refresh();
}

// Serves buddy and marriage requests, which share one layout: four bytes, then the name. The box
// chooses the question and later tells OnControlEvent which answer to send.
void RelationData::OnAskRequest(const unsigned char* record, size_t length, IRelationDialog::Source box) {
    if (length < 4)
        return PacketReader::ReportShort("RelationData::OnAskRequest",
                                         box == IRelationDialog::kBuddyBox ? PacketType::KELGP_G_TYPE_BUDDYREQUEST
                                                                           : PacketType::KELGP_G_TYPE_MARRIAGEREQUEST,
                                         length);
    const std::string name = TextAt(record, length, 4);
    const char* ask = box == IRelationDialog::kBuddyBox ? GAME_TEXT("STR_REQUEST_BUDDY")
                                                        : GAME_TEXT("STR_REQUEST_MARRAYING");
    char text[256];
    ekFormatTo(text, sizeof text, "#FFFF00#%s#FFFFFF# %s", name.c_str(), ask);
    if (m_pDialog)
        m_pDialog->ShowConfirm(box, text, name.c_str());
}

// A bound client comes before the global one.
CKelGameClient* RelationData::Client() const { return m_pClient ? m_pClient : g_pGameClient; }

// The answer is a single byte at offset 4, behind four leading bytes, so the record has 5 bytes.
void RelationData::SendAnswer(CKelGameClient* client, uint16_t type, int answer) {
    RequestRecord record(5);
    record.Seek(4);
    record.U8(uint8_t(answer));
    SendRequest(client, type, record);
}

// The marriage and buddy boxes are settled in the first switch and return there. Events of the
// dialog and the relation box go on to the second switch, which looks at the control.
void RelationData::OnControlEvent(IRelationDialog::Source source, int value, int control) {
    const bool answer = control == kAccept || control == kReject;
    // Only meaningful when answer is set: a reject and an unrelated control both give 0.
    const int yes = control == kAccept ? 1 : 0;
    switch (source) {
    case IRelationDialog::kMarriageBox:
        // Other controls of the box must not pass, since they would be sent as a refusal.
        if (!answer)
            return;
        SendAnswer(Client(), PacketType::KELGP_C_TYPE_MARRIAGEANSWER, yes);
        if (m_pDialog)
            m_pDialog->HideConfirm(source);
        return;
    case IRelationDialog::kBuddyBox:
        if (!answer)
            return;
        SendAnswer(Client(), PacketType::KELGP_C_TYPE_BUDDYANSWER, yes);
        // The name is fetched while the box is still shown, before HideConfirm below.
        if (yes && m_pDialog)
            AddFriend(m_pDialog->GetConfirmName(source));
        if (m_pDialog)
            m_pDialog->HideConfirm(source);
        return;
    case IRelationDialog::kDialog:
    case IRelationDialog::kRelationBox: break;
    }
    switch (control) {
    case kClose:
        if (m_pDialog)
            m_pDialog->Hide();
        return;
    case kAccept:
    case kReject:
        // The master-apprentice answer goes only through the bound client.
        if (m_pClient)
            SendAnswer(m_pClient, PacketType::KELGP_C_TYPE_RELATIONANSWER, yes);
        if (m_pDialog)
            m_pDialog->HideConfirm(IRelationDialog::kRelationBox);
        // The name comes from OnRelationRequest, not from the box as with buddies.
        if (yes)
            AddFriend(m_strRequesterName);
        return;
    case kListRow:
        // For a teacher the value is a row of the student list. A student has one row, the
        // teacher, so only 0 counts.
        if (m_nRole == kTeacher && value >= 0 && size_t(value) < m_Students.size())
            OpenChatWith(m_Students[size_t(value)].m_strName);
        else if (m_nRole == kStudent && value == 0)
            OpenChatWith(m_Teacher.m_strName);
        return;
    case kBuddyList96: {
        // Without a dialog the row is -1: no chat opens, and the tip builder only clears its
        // slots.
        const int row = m_pDialog ? m_pDialog->GetSelectedBuddyRow() : -1;
        // Here the value is a command, 256 for chat and 257 for the skill tip; the row comes from
        // the dialog.
        if (value == 256 && row >= 0 && size_t(row) < m_Buddies.size())
            OpenChatWith(m_Buddies[size_t(row)].m_strName);
        else if (value == 257)
            BuildMarrySkillTip(row);
        return;
    }
    default: return;
    }
}

// Asks the server for the relations again, at most once in kRefreshMs and only for a teacher.
void RelationData::RequestRefresh() {
    if (m_nRole != kTeacher)
        return;
    const uint32_t now = ekGetTime();
    // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 10 gives 16 ms.
    if (now - m_nLastRefreshTime < uint32_t(kRefreshMs))
        return;
    RequestRecord record(4);
    SendRequest(Client(), PacketType::KELGP_C_TYPE_QUERYRELATIONS, record);
    // Set only when a request goes out, so calls turned away above don't lengthen the wait.
    m_nLastRefreshTime = now;
}

// Only a buddy of kind 2 has couple points. The -1 covers a bad row as well as another kind, and
// BuildMarrySkillTip takes it as nothing to show.
int RelationData::GetCouplePoints(int row) const {
    if (row < 0 || size_t(row) >= m_Buddies.size() || m_Buddies[size_t(row)].m_nKind != 2)
        return -1;
    return m_Buddies[size_t(row)].m_nPoints;
}

// Makes one slot per marriage skill from the couple's points: the level reached, or the first
// level as locked when none is reached yet.
void RelationData::BuildMarrySkillTip(int row) {
    // Cleared before any return, so choosing another buddy doesn't leave the spouse's skills on
    // show.
    m_MarriageSkillSlots.clear();
    const int points = GetCouplePoints(row);
    if (points == -1 || !m_pTables)
        return;
    for (const auto& skill : m_pTables->GetMarrySkillTable()) {
        const std::vector<SMarrySkill>& levels = skill.second;
        const SMarrySkill* current = nullptr;
        const SMarrySkill* next = nullptr;
        // Depends on the levels rising by value, because it stops at the first one out of reach.
        // With levels at 100 and 300, 150 points give current 100 and next 300; 50 points give no
        // current and next 100; 300 points give current 300 and no next.
        for (const SMarrySkill& level : levels) {
            if (level.value > points) {
                next = &level;
                break;
            }
            current = &level;
        }
        MarriageSkillSlot slot;
        // The reached level is preferred; the next one stands in only when none is reached.
        if (const SMarrySkill* shown = current ? current : next) {
            slot.m_nIcon = shown->id;
            slot.m_nLevel = shown->order;
            slot.m_strName = shown->text1;
            slot.m_strDescription = shown->text2;
            slot.m_nRequiredPoints = shown->value;
        }
        // No next level means the top is reached, so this tip names no further requirement.
        if (current && !next) {
            slot.m_strTip = ekFormat(GAME_TEXT("STR_TOP_MARRY_SKILL_TIP"), slot.m_strName, slot.m_nLevel,
                                     slot.m_strDescription);
        } else if (current) {
            // The tip describes the current level and adds the points and text of the one to come.
            slot.m_strTip = ekFormat(GAME_TEXT("STR_NEXT_MARRY_SKILL_TIP"), slot.m_strName, slot.m_nLevel,
                                     slot.m_strDescription, next->value, next->text2);
        } else if (next) {
            // Nothing is reached yet, so the slot already holds the first level and its value is
            // what the couple still needs.
            slot.m_bLocked = 1;
            slot.m_strTip = ekFormat(GAME_TEXT("STR_NEXT_MARRY_SKILL_TIP2"), slot.m_strName, slot.m_nLevel,
                                     slot.m_strDescription, slot.m_nRequiredPoints);
        }
        // Cuts by bytes: a tip of 600 loses its last 89.
        if (slot.m_strTip.size() > kTipLength)
            slot.m_strTip.resize(kTipLength);
        slot.m_strIconPath = ekFormat("%s%d.mgff", "UIGame\\ICON\\", slot.m_nIcon);
        // The image is -1 when there is no dialog to load it.
        slot.m_nImage = m_pDialog ? m_pDialog->LoadImage(slot.m_strIconPath.c_str()) : -1;
        m_MarriageSkillSlots.push_back(std::move(slot));
    }
}

void RelationData::NotifyListeners() {
    // A copy, so each listener gets the same number even if one of them causes the field to change
    // during the round.
    const int32_t points = m_nMoralityPoints;
    m_Listeners.Notify([points](IRelationListener* listener) { listener->OnRelationChanged(points); });
}

// Empties the lists along with the flags that vouch for them. With both flags at 0, new students
// and single buddy changes stay out of the lists until the flags are set again.
void RelationData::Reset() {
    m_nMoralityPoints = 0;
    m_nGraduatedCount = 0;
    m_bStudentListReceived = 0;
    m_bBuddyListRequested = 0;
    m_nLastRefreshTime = 0;
    m_Students.clear();
    m_Buddies.clear();
    m_strRequesterName.clear();
}
