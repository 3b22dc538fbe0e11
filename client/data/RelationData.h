// The player's social relations: the teacher or the students, the buddies
// with their intimate-friend or couple status, the morality points, the
// graduated students and the marriage skills a couple has reached. It
// decodes the relation records, answers the relation requests for the
// confirm boxes and tells its listeners of the morality points.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/ChangeListeners.h"

class CIDParseTool;
class CKelGameClient;

class IRelationListener {
public:
    virtual void OnRelationChanged(int32_t moralityPoints) = 0;
    virtual ~IRelationListener() = default;
};

// The relations dialog and the confirm boxes as the model drives them (the
// map scene's UI manager implements it over its windows).
class IRelationDialog {
public:
    // Where a control event comes from; kDialog is the relations dialog
    // itself, kRelationBox the map scene's master-apprentice box.
    enum Source { kDialog, kBuddyBox, kMarriageBox, kRelationBox };

    // Rebuilds the lists from the model.
    virtual void RefreshList() = 0;
    virtual void Hide() = 0;
    // The box's text replaced, the name remembered, the box shown.
    virtual void ShowConfirm(Source box, const char* text, const char* name) = 0;
    virtual void HideConfirm(Source box) = 0;
    // The name the box remembers ("" when none).
    virtual const char* GetConfirmName(Source box) const = 0;
    // The selected row of the buddy list, -1 when none.
    virtual int GetSelectedBuddyRow() const = 0;
    // The dialog's image handle of a path, -1 without an image loader.
    virtual int LoadImage(const char* path) = 0;

protected:
    ~IRelationDialog() = default;
};

struct RelationEntry {
    int32_t m_nId = 0;
    std::string m_strName;
    int32_t m_nLevel = 0;
    int32_t m_nConnected = 1;  // 0 greys the name; no record tells it
    int32_t m_nProfession = 0;
    int32_t m_nPoints = 0;     // for a couple: the marriage points
    int32_t m_nJoinLevel = 0;  // students: the level when they joined
    int32_t m_nKind = 0;       // buddies: 1 intimate friend, 2 couple
};

// One icon of the dialog's marriage-skill control.
struct MarriageSkillSlot {
    int32_t m_nImage = -1;
    int32_t m_nIcon = 0;
    int32_t m_nRequiredPoints = 0;
    int32_t m_nLevel = 0;
    std::string m_strIconPath;
    std::string m_strTip;
    std::string m_strDescription;
    std::string m_strName;
    int32_t m_nAlways1 = 1;
    int32_t m_bLocked = 0;  // the points are below the first level
    int32_t m_nZero = 0;
};

class RelationData {
public:
    enum Role { kNoRole = 0, kTeacher = 1, kStudent = 2 };
    enum { kRefreshMs = 60000, kNoticeMs = 5000 };
    enum { kAccept = 64, kReject = 65, kClose = 48, kListRow = 80, kBuddyList96 = 96 };

    RelationData() = default;
    ~RelationData() { ClearListeners(); }

    // The dialog the model drives, the tables of the marriage skills and
    // the client the master-apprentice answer goes through (nulls unbind).
    void BindDialog(IRelationDialog* dialog) { m_pDialog = dialog; }
    void BindTables(CIDParseTool* tables) { m_pTables = tables; }
    void BindClient(CKelGameClient* client) { m_pClient = client; }

    // The relation records: 1 when the type is one of them (handled).
    int OnPacket(uint16_t type, const unsigned char* record, size_t length);
    // A control event of the dialog or a confirm box.
    void OnControlEvent(IRelationDialog::Source source, int value, int control);
    // Asks for the student list (request 406) as a teacher, at most once
    // a minute.
    void RequestRefresh();
    // The marriage-skill slots of the buddy in that row.
    void BuildMarrySkillTip(int row);
    // The buddy's points when the row is a couple, else -1.
    int GetCouplePoints(int row) const;

    // An owned listener is deleted when it leaves.
    void RegisterListener(IRelationListener* listener, int owned) { m_Listeners.Register(listener, owned); }
    void UnregisterListener(IRelationListener* listener) { m_Listeners.Unregister(listener); }
    void ClearListeners() { m_Listeners.Clear(); }
    void NotifyListeners();
    // What one stay in the world gathered; role and teacher stay.
    void Reset();

    RelationEntry m_Teacher;
    std::vector<RelationEntry> m_Students;
    int32_t m_bStudentListReceived = 0;
    int32_t m_bBuddyListRequested = 0;
    int32_t m_nRole = kNoRole;
    int32_t m_nGraduatedCount = 0;
    std::vector<RelationEntry> m_Buddies;
    std::vector<MarriageSkillSlot> m_MarriageSkillSlots;
    int32_t m_nMoralityPoints = 0;
    uint32_t m_nLastRefreshTime = 0;
    std::string m_strRequesterName;

    size_t GetListenerCount() const { return m_Listeners.Size(); }

    RelationData(const RelationData&) = delete;
    RelationData& operator=(const RelationData&) = delete;

private:
    void OnStudentList(const unsigned char* record, size_t length);
    void OnRelationMade(const unsigned char* record, size_t length);
    void OnRelationRequest(const unsigned char* record, size_t length);
    void OnRelationEnded(const unsigned char* record, size_t length);
    void OnBuddyList(const unsigned char* record, size_t length);
    void OnBuddyUpdate(const unsigned char* record, size_t length);
    void OnBuddyAdded(const unsigned char* record, size_t length);
    void OnBuddyRemoved(const unsigned char* record, size_t length);
    // The buddy and marriage requests: the box asks the player.
    void OnAskRequest(const unsigned char* record, size_t length, IRelationDialog::Source box);

    void Refresh();
    RelationEntry* FindBuddy(int32_t id);
    // A request {4 zero bytes, answer}.
    void SendAnswer(CKelGameClient* client, uint16_t type, int answer);
    CKelGameClient* Client() const;

    ListenerRegistry<IRelationListener> m_Listeners;
    IRelationDialog* m_pDialog = nullptr;
    CKelGameClient* m_pClient = nullptr;
    CIDParseTool* m_pTables = nullptr;
};
