// The small two-button boxes at the desktop's bottom-right corner: the
// team's kick-out, leave-team and make-leader boxes, the equipment dialog's
// fly point record and fly return boxes, (the battle's pet-replaces-
// player box is its own confirm box). A box only reports its two buttons to its listener; the
// owner decides what they do. Every box is shown and hidden by one rule:
// showing a hidden box plays the opening sound, hiding or showing a
// visible one the closing sound.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class wsChatOutput;
class wsLabel;

// What the owner keeps of one box.
struct SmallBoxRecord {
    SmallBoxRecord() = default;
    ~SmallBoxRecord() { Destroy(); }
    SmallBoxRecord(const SmallBoxRecord&) = delete;
    SmallBoxRecord& operator=(const SmallBoxRecord&) = delete;

    // The box goes through its manager; the record is as new, its sound
    // released.
    void Destroy();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pBox = nullptr;
    wsLabel* m_pText = nullptr;  // the whole sentence
    wsLabel* m_pName = nullptr;  // the name drawn over it in its colour
    int32_t m_nOkId = -1;
    int32_t m_nCancelId = -1;
    ekRef<I3DAudio> m_pSound;
    // The make-leader box: the client and the member to become leader.
    CKelGameClient* m_pClient = nullptr;
    int32_t m_nTarget = 0;
};

// A box's class: Escape that no control uses reports its cancel button to
// the listener, when the box has a button of that id.
class SmallBoxDlg : public wsDialogBase {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int, int, wsControl*) override {}

    int32_t m_nEscapeId = -1;
};

struct NoteBox {
    enum { kWidth = 211, kHeight = 95, kRightGap = 215, kBottomGap = 150, kPetBottomGap = 170 };
    enum { kAnchor = 12 };
    static constexpr const char* kOpenSound = "sound\\8050102.wav";
    static constexpr const char* kCloseSound = "sound\\8050103.wav";
    // The show rule; nothing but the visibility call without sounds.
    static void Show(SmallBoxRecord* record, int show);
};
using SoundedDialog = NoteBox;

struct KickBox {
    enum { kOkId = 401, kCancelId = 402, kNameLimit = 49 };
    static int Build(SmallBoxRecord* record);
    // "FMT_FIRE_PLAYER_S" with the name (at most 49 characters) and the
    // name alone; both labels cleared first.
    static void SetName(SmallBoxRecord* record, const char* name);
};

struct LeaveBox {
    enum { kOkId = 403, kCancelId = 404 };
    static int Build(SmallBoxRecord* record);
};

struct LeaderBox {
    enum { kOkId = 407, kCancelId = 408, kTextLimit = 259 };
    static int Create(CKelGameClient* client, wsWndMgr* manager, SmallBoxRecord* record, IDlgListener* listener);
    // A name writes "FMT_ISLEADER_S" (at most 259 characters) and the name;
    // the id is kept in every case.
    static void SetTarget(SmallBoxRecord* record, const char* name, int32_t playerId);
    // OK sends request 53 with the kept id and hides the box; cancel hides it.
    static void OnCommand(SmallBoxRecord* record, int ctrlId);
};

struct FlyNoteBox {
    enum { kOkId = 662, kCancelId = 663, kTextLimit = 49 };
    static int Create(wsWndMgr* manager, SmallBoxRecord* record, IDlgListener* listener);
    // "%s(%d,%d)" (at most 49 characters) and the map name; nothing
    // without a map name.
    static void SetText(SmallBoxRecord* record, const char* mapName, int x, int y);
    static void Destroy(SmallBoxRecord* record) { record->Destroy(); }
};

struct FlyRecordBox {
    enum { kOkId = 664, kCancelId = 665 };
    static int Create(wsWndMgr* manager, SmallBoxRecord* record, IDlgListener* listener);
};
