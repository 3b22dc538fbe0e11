/*
 * Builds the small two-button boxes for kicking a member, leaving a team, naming a leader and fly
 * points, and fills in their texts. A creator runs Begin for the manager and sound, BuildBox for
 * the window and buttons, then the label helpers; a failed step ends in Failed, which tears the
 * record down. SmallBoxRecord carries the window, labels, ids and target from one call to the
 * next. Boxes start hidden, and NoteBox::Show opens and closes them with a sound. LeaderBox also
 * handles its own buttons here and sends the request.
 */
#include "client/dialogs/common/SmallBoxes.h"

#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kKickFolder[] = "UIGame\\UIKickout\\";
const char kLeaveFolder[] = "UIGame\\UILeaveTeam\\";
const uint16_t kNameColour = ekRgb888To565(0x92E2FF);

struct BoxShape {
    const char* window;
    const char* background;
    const char* folder;  // of the buttons' pictures
    const char* okName;
    int okId;
    const char* cancelName;
    int cancelId;
    // Need not belong to a button of the box: SmallBoxDlg::OnEvent then finds no control and
    // leaves Escape unhandled.
    int escapeId;
};

// The window at the bottom-right corner, its picture and its two buttons.
bool BuildBox(SmallBoxRecord* r, const BoxShape& shape) {
    if (!r || !r->m_pManager)
        return false;
    const ekRect& desk = r->m_pManager->GetDesktopRect();
    auto* box = r->m_pManager->TCreateWindow<SmallBoxDlg>(shape.window, 0, desk.right - NoteBox::kRightGap,
                                                          desk.bottom - NoteBox::kBottomGap, NoteBox::kWidth,
                                                          NoteBox::kHeight);
    if (!box)
        return false;
    // Stored before the buttons are built, so that Failed can destroy a window whose controls did
    // not all get made.
    r->m_pBox = box;
    box->m_nAnchor = NoteBox::kAnchor;
    box->m_nEscapeId = shape.escapeId;
    box->SetBackImage(shape.background);
    const ControlRow rows[] = {
        ControlRowOf<wsButton>(shape.okName, {27, 62, 46, 19}, shape.okId, "ok-",
                               kLayoutDistableImage | kLayoutNoPressOffset),
        ControlRowOf<wsButton>(shape.cancelName, {136, 62, 46, 19}, shape.cancelId, "cancel-", kLayoutNoPressOffset),
    };
    if (!BuildControls(box, rows, shape.folder))
        return false;
    r->m_nOkId = shape.okId;
    r->m_nCancelId = shape.cancelId;
    box->ShowWindow(0);
    return true;
}

// The sentence label and the coloured name label over it.
bool BuildLabels(SmallBoxRecord* r, const char* textName, const char* nameName, LayoutRect text, LayoutRect name) {
    // BuildControls fills m_pText and m_pName through these addresses, so m_pName may be used only
    // once it has succeeded.
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>(textName, text, -1, nullptr, 0, &r->m_pText),
        ControlRowOf<wsLabel>(nameName, name, -1, nullptr, 0, &r->m_pName),
    };
    if (!BuildControls(r->m_pBox, rows))
        return false;
    r->m_pName->SetTextColor(kNameColour);
    return true;
}

bool AddFixedLabel(SmallBoxRecord* r, const char* name, LayoutRect at, const char* text) {
    // The label is not kept in the record, so its text stays as set here for the life of the box.
    wsLabel* label = r->m_pBox->TCreateControl<wsLabel>(name, at.x, at.y, at.w, at.h);
    if (!label)
        return false;
    label->AddLine(text);
    return true;
}

// Server and table names are cut to what the box's line holds, never
// inside a double-byte character.
template <size_t N>
void SetLabel(wsLabel* label, const char* text) {
    // A record has no labels after Destroy, and the callers check m_pText but not m_pName.
    if (!label)
        return;
    char line[N + 1];
    // The text is passed as an argument and not as the format, so a percent sign in a name stays
    // literal.
    ekFormatTo(line, sizeof line, "%s", text);
    label->Clear();
    label->AddLine(line);
}

// A box whose building failed goes with its sound.
int Failed(SmallBoxRecord* r, const char* what) {
    // Returns 0 so that a creator can report, clean up and fail in one statement.
    ekReport(kLevelError, "%s failed", what);
    r->Destroy();
    return 0;
}

int Begin(wsWndMgr* manager, SmallBoxRecord* r) {
    if (!manager || !r)
        return 0;
    r->m_pManager = manager;
    // The sound is a requirement: when no I3DAudio is published, Begin fails and no box is built.
    r->m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    return r->m_pSound ? 1 : 0;
}

}  // namespace

void SmallBoxRecord::Destroy() {
    DestroyHeldWindow(m_pManager, m_pBox);
    // The labels were controls of the window just destroyed. With m_pText null, the functions that
    // set texts leave them alone until the box is built again.
    m_pText = m_pName = nullptr;
    m_nOkId = m_nCancelId = -1;
    m_pSound.reset();
}

int SmallBoxDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    // The dialog base has had the event first. A negative escape id switches this handling off.
    if (code != wsKeyDown(kScanEscape) || m_nEscapeId < 0)
        return 0;
    wsControl* cancel = GetControl(m_nEscapeId);
    if (!cancel)
        return 0;
    // Escape acts as a press of that button: the listener gets the button's id and control. The
    // key counts as handled even when there is no listener.
    if (m_pListener)
        m_pListener->OnDlgCommand(this, 1, m_nEscapeId, cancel);
    return 1;
}

void NoteBox::Show(SmallBoxRecord* r, int show) {
    if (!r)
        return;
    // The sound depends on whether the box is visible now, so it must be chosen before
    // ShowDialogWindow changes that. Hiding a hidden box is silent.
    if (r->m_pBox && r->m_pSound) {
        if (show && !r->m_pBox->IsVisible())
            r->m_pSound->PlaySound(kOpenSound, 0);
        else if (r->m_pBox->IsVisible())
            r->m_pSound->PlaySound(kCloseSound, 0);
    }
    ShowDialogWindow(r->m_pBox, show);
}

int KickBox::Build(SmallBoxRecord* r) {
    // The caller puts the manager into the record beforehand; without it the build fails with a
    // log line. A null record returns 0 with none.
    if (!Begin(r ? r->m_pManager : nullptr, r))
        return r ? Failed(r, "KickBox::Build") : 0;
    const BoxShape shape{"Kickout",  "UIGame\\UIKickout\\takeoutbgl.mgff", kKickFolder, "Kickouta", kOkId,
                         "Kickout", kCancelId,                          kCancelId};
    if (!BuildBox(r, shape) || !BuildLabels(r, "PlayerName", "PlayerName2", {26, 33, 120, 10}, {89, 33, 120, 10}))
        return Failed(r, "KickBox::Build");
    return 1;
}

void KickBox::SetName(SmallBoxRecord* r, const char* name) {
    if (!r || !r->m_pText || !name)
        return;
    // The name is written twice, inside the sentence and alone in the coloured label. The limit
    // applies to the whole sentence, not just to the name in it.
    SetLabel<kNameLimit>(r->m_pText, ekFormat(GAME_TEXT("FMT_FIRE_PLAYER_S"), name).c_str());
    SetLabel<kNameLimit>(r->m_pName, name);
}

int LeaveBox::Build(SmallBoxRecord* r) {
    if (!Begin(r ? r->m_pManager : nullptr, r))
        return r ? Failed(r, "LeaveBox::Build") : 0;
    const BoxShape shape{"LeaveTeam", "UIGame\\UILeaveTeam\\leaveteambg.mgff", kLeaveFolder, "LeaveTeama", kOkId,
                         "Leave",     kCancelId,                               kCancelId};
    // Only a fixed label is made, so m_pText and m_pName stay null for this box.
    if (!BuildBox(r, shape) || !AddFixedLabel(r, "dsd", {64, 35, 50, 15}, GAME_TEXT("STR_LEVEL_TEAM")))
        return Failed(r, "LeaveBox::Build");
    return 1;
}

int LeaderBox::Create(CKelGameClient* client, wsWndMgr* manager, SmallBoxRecord* r, IDlgListener* listener) {
    // Null arguments return before the record is touched, with no log line and no Destroy.
    if (!client || !manager || !r)
        return 0;
    r->m_pClient = client;
    // The leave-team box's class: Escape would report 404, which this box
    // does not have.
    const BoxShape shape{"", "UIGame\\UILeaveTeam\\leaveteambg.mgff", kLeaveFolder, "", kOkId, "", kCancelId,
                         LeaveBox::kCancelId};
    if (!Begin(manager, r) || !BuildBox(r, shape) ||
        !AddFixedLabel(r, "", {64, 15, 50, 15}, GAME_TEXT("STR_SURE_UPLEVEL")) ||
        !BuildLabels(r, "", "", {64, 35, 50, 15}, {64, 35, 50, 15}))
        return Failed(r, "LeaderBox::Create");
    // Set last, so the listener is attached only to a box that was built completely.
    r->m_pBox->m_pListener = listener;
    return 1;
}

void LeaderBox::SetTarget(SmallBoxRecord* r, const char* name, int32_t playerId) {
    if (!r)
        return;
    // Without a name the labels keep their old text, but the target below still changes.
    if (name && r->m_pText) {
        SetLabel<kTextLimit>(r->m_pText, ekFormat(GAME_TEXT("FMT_ISLEADER_S"), name).c_str());
        SetLabel<kTextLimit>(r->m_pName, name);
    }
    // This id, not the name shown, is what OnCommand sends, so it must be set before the player
    // confirms.
    r->m_nTarget = playerId;
}

void LeaderBox::OnCommand(SmallBoxRecord* r, int ctrlId) {
    if (!r || !r->m_pBox)
        return;
    if (ctrlId == kOkId) {
        // Eight bytes: four of zero, then the target's id as a signed 32-bit number. The size must
        // match these two writes.
        unsigned char record[8];
        PacketWriter w(record, sizeof record);
        w.U32(0);
        w.I32(r->m_nTarget);
        // With no client nothing is sent, yet the box still closes. It is hidden and not
        // destroyed, so it can be shown again for another target.
        if (r->m_pClient)
            r->m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_MAKELEADER, int(sizeof record));
        NoteBox::Show(r, 0);
    } else if (ctrlId == kCancelId) {
        NoteBox::Show(r, 0);
    }
}

namespace {

// Shared by both fly boxes, which differ only in button ids, title and the name used in the log.
// The two labels get the same rectangle, which SetText relies on.
int CreateFlyBox(wsWndMgr* manager, SmallBoxRecord* r, IDlgListener* listener, int okId, int cancelId,
                 const char* title, const char* what) {
    if (!manager || !r)
        return 0;
    const BoxShape shape{"NoteFlyPos", "UIGame\\UIKickout\\takeoutbgl.mgff", kKickFolder, "noteok", okId,
                         "notece",     cancelId,                          cancelId};
    if (!Begin(manager, r) || !BuildBox(r, shape) || !AddFixedLabel(r, "PlayerFlg", {25, 20, 164, 15}, title) ||
        !BuildLabels(r, "PlayercurPos1", "PlayercurPos2", {25, 35, 164, 15}, {25, 35, 164, 15}))
        return Failed(r, what);
    r->m_pBox->m_pListener = listener;
    return 1;
}

}  // namespace

int FlyNoteBox::Create(wsWndMgr* manager, SmallBoxRecord* r, IDlgListener* listener) {
    return CreateFlyBox(manager, r, listener, kOkId, kCancelId, GAME_TEXT("STR_RECORD_FLY_POINT"),
                        "FlyNoteBox::Create");
}

int FlyRecordBox::Create(wsWndMgr* manager, SmallBoxRecord* r, IDlgListener* listener) {
    return CreateFlyBox(manager, r, listener, kOkId, kCancelId, GAME_TEXT("STR_RET_FLY"), "FlyRecordBox::Create");
}

void FlyNoteBox::SetText(SmallBoxRecord* r, const char* mapName, int x, int y) {
    if (!r || !mapName || !r->m_pText)
        return;
    // For a map "Town" at 12, 34 the labels get "Town(12,34)" and "Town". Both start at the same
    // point, so the coloured name falls on the start of the longer text.
    SetLabel<kTextLimit>(r->m_pText, ekFormat("%s(%d,%d)", mapName, x, y).c_str());
    SetLabel<kTextLimit>(r->m_pName, mapName);
}
