// Every window the two scenes' dialog creators make, by scene: name,
// place, size, anchor, background and caption, and whether the creator
// gives the scene's listener, takes W x H from the screen size and
// destroys the scene's other dialogs before it fails (WindowTable.h).
// Several windows share a name (three "PlayerHeadDlg"), so rows are found
// by their id.
#pragma once
#include <cstddef>

#include "client/dialogs/common/WindowTable.h"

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
};

struct DialogRow {
    DialogId id;
    WindowRow window;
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
