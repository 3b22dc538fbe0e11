// Every window the two scenes' dialog creators make, by scene: name,
// place, size, anchor, background and caption, and whether the creator
// gives the scene's listener, takes W x H from the screen size and
// destroys the scene's other dialogs before it fails (WindowTable.h);
// then where the record keeps the window and what the UI manager does
// with it beyond making it. Several windows share a name (three
// "PlayerHeadDlg"), so rows are found by their id.
//
// Adding a dialog is its class, its creator (called from its UI manager's
// set-up) and its row: destroying, the close-window key, hiding,
// remembering and the busy test loop over the rows.
#pragma once
#include <cstddef>

#include "client/dialogs/common/WindowTable.h"

class SceneDialogs;
class wsDialogBase;

enum class DialogId {
    // Both scenes.
    EquipDlg,
    MagicSkill,
    ItemDesc,
    HeadImage,
    PetHeadImage,
    PropertyDlg,
    PetBaseProperty,
    HelpDlg,
    // The map scene.
    CityFightIcon,
    NPCTrade,
    NPCTradeSale,
    TradeDlg,
    TaskDlg,
    ShortcutBar,        // 800 pixels wide or more
    ShortcutBarNarrow,  // narrower
    Bank,
    StudyDlg,
    RequestPK,
    ReceivePK,
    PlayerPK,
    Endurance,
    PetDlg,
    DescryDlg,
    SystemSet,
    RecipeDlg,
    Board,
    ProtectPassword,
    DeleteRoleProtect,
    Question,
    Repair,
    StatusDlg,
    Store,
    AccountItemBar,
    Letter,
    PetBank,
    Relation,
    RelationConfirm,
    Statistics,
    Market,
    AccountServer,
    QuitLock,
    LockSuccess,
    // The fight scene.
    FightDesktop,
    PetFightDesktop,
    FightDesktopStartUp,
    QQSys,
    EffectList,
    SelfEffectList,
    CoolDown,
    Count,  // not a window: the number of ids
};

// The record's pointer of a row's window, whatever its class; null for the
// windows a manager keeps outside the record.
struct DialogSlot {
    wsDialogBase* (*get)(const SceneDialogs&);
    void (*clear)(SceneDialogs&);
};

// What is done with a row's window beyond making it: the map UI manager's
// loops (the bar, the task dialog, the property and pet dialogs come back
// after a battle in their own ways), and the teardown of both scenes.
enum : unsigned {
    kDialogCloseGroup = 0x01,  // the close-window key closes it
    kDialogHideOnLeave = 0x02, // hidden when the map is left, and once set up
    kDialogMapBar = 0x04,      // shown on entering the map, hidden on leaving
    kDialogRemembered = 0x08,  // open again after a battle if it was open
    kDialogBusy = 0x10,        // the player is busy with it while it is shown
    // Other dialogs keep it until they go: destroyed after them (both scenes).
    kDialogDestroyLast = 0x20,
};

struct DialogRow {
    DialogId id;
    WindowRow window;
    DialogSlot slot;
    unsigned roles;

    // The row's window in the record; null when it is not made or the
    // record does not keep it.
    wsDialogBase* Window(const SceneDialogs& dialogs) const { return slot.get ? slot.get(dialogs) : nullptr; }
};

struct DialogRows {
    const DialogRow* rows;
    size_t count;
    const DialogRow* begin() const { return rows; }
    const DialogRow* end() const { return rows + count; }
};

// The rows of a scene (SceneDialogs::kMapScene or kFightScene), in the
// order its UI manager makes them; empty for another scene.
DialogRows SceneDialogRows(int sceneKind);
// Null when the scene has no such window.
const DialogRow* FindDialogRow(int sceneKind, DialogId id);

// The backgrounds the creators set through the windows' own operations.
extern const char* const kShortcutBarBackground;
extern const char* const kSystemSetBackground;
