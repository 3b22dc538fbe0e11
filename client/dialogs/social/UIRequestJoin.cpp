/*
 * Builds the invitation box into a caller's SmallBoxRecord and later writes the inviter's name
 * into it. Build has to succeed before SetInviter has an effect, because it stores the window,
 * both labels and the button ids in the record. The struct keeps no state of its own, and the
 * labels are fetched back from the record on each call.
 */
#include "client/dialogs/social/UIRequestJoin.h"

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WrapLabel.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kFolder[] = "UIGame\\UIRequestJoin\\";

// The stem "agree" gives "agree-(normal).mgff", "agree-(pass).mgff" and "agree-(down).mgff" in the
// folder; there is no fourth picture.
void SetButtonImages(wsButton* button, const char* stem) {
    const std::string s = std::string(kFolder) + stem;
    button->SetImages((s + "-(normal).mgff").c_str(), (s + "-(pass).mgff").c_str(), (s + "-(down).mgff").c_str(),
                      nullptr);
    button->SetPressOffset(0);
}

}  // namespace

int UIRequestJoin::Build(SmallBoxRecord* r) {
    if (!r || !r->m_pManager)
        return 0;
    // The position is measured back from the desktop's right and bottom edges as they are at this
    // moment.
    const ekRect& desk = r->m_pManager->GetDesktopRect();
    auto* box = r->m_pManager->TCreateWindow<SmallBoxDlg>("RequestJoin", 0, desk.right - NoteBox::kRightGap,
                                                          desk.bottom - NoteBox::kBottomGap, NoteBox::kWidth,
                                                          NoteBox::kHeight);
    if (!box) {
        ekReport(kLevelError, "UIRequestJoin::Build failed");
        return 0;
    }
    // Stored before the controls are built, so that the Destroy call on a failure finds the window
    // in the record.
    r->m_pBox = box;
    box->m_nAnchor = NoteBox::kAnchor;
    box->m_nEscapeId = kRefuseId;
    box->SetBackImage("UIGame\\UIRequestJoin\\requestbg.mgff");
    wsButton *agree = nullptr, *refuse = nullptr;
    WrapLabel *sentence = nullptr, *name = nullptr;
    // BuildControls writes each new control to the pointer at the end of its row. Both labels have
    // the same rectangle.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("RequestJoinK", {27, 62, 46, 19}, kAgreeId, nullptr, 0, &agree),
        ControlRowOf<wsButton>("RequestJoinC", {136, 62, 46, 19}, kRefuseId, nullptr, 0, &refuse),
        ControlRowOf<WrapLabel>("PlayerName", {26, 22, 150, 40}, -1, nullptr, 0, &sentence),
        ControlRowOf<WrapLabel>("PlayerName2", {26, 22, 150, 40}, -1, nullptr, 0, &name),
    };
    if (!BuildControls(box, rows)) {
        ekReport(kLevelError, "UIRequestJoin::Build failed");
        r->Destroy();
        return 0;
    }
    SetButtonImages(agree, "agree");
    SetButtonImages(refuse, "refuse");
    // The names given at creation are no lines of theirs.
    sentence->Clear();
    name->Clear();
    sentence->SetLineChars(kSentenceLineChars);
    name->SetTextColor(kNameColour);
    r->m_pText = sentence;
    r->m_pName = name;
    r->m_nOkId = kAgreeId;
    r->m_nCancelId = kRefuseId;
    // The box starts hidden.
    box->ShowWindow(0);
    return 1;
}

// The record holds a general pointer, so the cast yields null for a missing label or a control of
// another type, as well as for a null record.
WrapLabel* UIRequestJoin::Sentence(SmallBoxRecord* r) { return r ? dynamic_cast<WrapLabel*>(r->m_pText) : nullptr; }
WrapLabel* UIRequestJoin::Name(SmallBoxRecord* r) { return r ? dynamic_cast<WrapLabel*>(r->m_pName) : nullptr; }

void UIRequestJoin::SetInviter(SmallBoxRecord* r, const char* name) {
    WrapLabel* sentence = Sentence(r);
    WrapLabel* coloured = Name(r);
    // Both labels or neither: a missing one, or a null name, leaves the old texts in place.
    if (!sentence || !coloured || !name)
        return;
    char text[kSentenceBytes];
    // The buffer's size bounds the sentence as a whole, so a long name may be cut there while the
    // coloured label still receives it in full.
    ekFormatTo(text, sizeof text, GAME_TEXT("FMT_INVIST_JOIN_TEAM_S"), name);
    sentence->Clear();
    sentence->SetText(text);
    coloured->Clear();
    coloured->SetText(name);
}
