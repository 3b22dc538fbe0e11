/*
 * Asks the player to confirm an action on a pet and sends the matching request to the server.
 * PetBoxBase builds the window, the two buttons and the labels from the Layout its subclass
 * returns, and BuildMore adds what only one box needs. The caller runs Init once, then sets the
 * content and the pet or slot numbers, then calls Show. OnCommand turns the OK button into Send,
 * which packs those stored numbers into a fixed-size record, and hides the box. The free functions
 * at the end build the rename and release requests.
 */
#include "client/dialogs/character/PetBoxes.h"

#include <cstring>

#include "base/ekFormat.h"
#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "base/ekWipe.h"
#include "client/data/RequestRecord.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kOpenSound[] = "sound\\8050102.wav";
const char kCloseSound[] = "sound\\8050103.wav";
const uint32_t kNameColour = 0xFFE292;

const char kOkStem[] = "UIGame\\UIPetProperty\\按钮－确定";
const char kCancelStem[] = "UIGame\\UIPetProperty\\按钮－取消";

std::string Stem(const char* stem, const char* form) { return std::string(stem) + form + ".mgff"; }

const char* Text(const char* key) { return GetGameStringByKey(key); }

// The first n bytes of text, NUL-padded, into a record field.
void PutField(RequestRecord& record, const char* text, size_t n) {
    // The n must not exceed these 32 bytes. A text of n or more bytes fills the field with no NUL
    // after it; a null text gives all zeros.
    char field[32] = {};
    if (text)
        std::strncpy(field, text, n);
    record.Bytes(field, n);
    // One caller passes a password through here, so the local copy is wiped.
    ekWipeMemory(field, sizeof field);
}

}  // namespace

int PetConfirmWnd::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The dialog and its controls see the event first; Escape counts only when they did not use
    // it.
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code != wsKeyDown(kScanEscape) || !m_nCancelId)
        return 0;
    // Escape is reported as a press of the cancel button, so it takes the same path through the
    // listener. A cancel id of 0 turns this off.
    Notify(1, m_nCancelId, GetControl(m_nCancelId));
    return 1;
}

PetBoxBase::~PetBoxBase() { Destroy(); }

void PetBoxBase::Destroy() {
    // The window is destroyed only if the manager still knows it. The pointers are cleared in
    // either case, the labels because they belong to the window.
    if (m_pManager && m_pWindow && m_pManager->IsWindow(m_pWindow))
        m_pManager->TDestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    for (wsLabel*& label : m_pLabels)
        label = nullptr;
    m_pSound.reset();
}

int PetBoxBase::Init(wsWndMgr* manager, IDlgListener* listener, CKelGameClient* client, wsDialogBase* parent) {
    // Init may be called again: the earlier window goes first, even when the arguments then turn
    // out to be null.
    Destroy();
    if (!manager || !listener)
        return 0;
    m_pManager = manager;
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    // GetLayout, OkId, CancelId and BuildMore come from the subclass, so Init has to be called on
    // the finished object and not from a base constructor.
    const Layout& l = GetLayout();
    m_pWindow = manager->TCreateWindow<PetConfirmWnd>(l.name, 0, l.x, l.y, l.w, l.h, parent);
    if (!m_pSound || !m_pWindow) {
        ekReport(kLevelError, "PetBoxBase::Init(%s): the window cannot be made", l.name);
        Destroy();
        return 0;
    }
    m_pWindow->m_nCancelId = CancelId();
    m_pWindow->SetBackImage(l.background);
    auto* ok = m_pWindow->TCreateControl<wsButton>("OK", l.okX, l.okY, 46, 19, OkId());
    auto* cancel = m_pWindow->TCreateControl<wsButton>("CANCEL", l.cancelX, l.cancelY, 46, 19, CancelId());
    // A missing button is only noted here. The one check further down handles it together with the
    // labels and BuildMore.
    int made = ok && cancel;
    if (ok)
        ok->SetImages(Stem(kOkStem, "(normal)").c_str(), Stem(kOkStem, "(pass)").c_str(),
                      Stem(kOkStem, "(down)").c_str(), Stem(kOkStem, "(distable)").c_str());
    if (cancel)
        cancel->SetImages(Stem(kCancelStem, "(normal)").c_str(), Stem(kCancelStem, "(pass)").c_str(),
                          Stem(kCancelStem, "(down)").c_str(), Stem(kCancelStem, "(normal)").c_str());
    // The labels end at the first entry without a name, so a layout with an empty list makes none.
    // A colour of 0 leaves the label's own colour.
    for (int i = 0; i < kMaxLabels && l.labels[i].name; ++i) {
        const LabelSpec& s = l.labels[i];
        m_pLabels[i] = m_pWindow->TCreateControl<wsLabel>(s.name, s.x, s.y, s.w, s.h);
        if (!m_pLabels[i])
            made = 0;
        else if (s.rgb)
            m_pLabels[i]->m_dwTextColor = ekRgb888To565(s.rgb);
    }
    // BuildMore runs last, when the window and the shared controls exist, and is skipped if one of
    // those is missing.
    if (!made || !BuildMore()) {
        ekReport(kLevelError, "PetBoxBase::Init(%s): a control cannot be made", l.name);
        Destroy();
        return 0;
    }
    // The listener is attached only when everything has been made, so it hears nothing from a
    // half-built window.
    m_pWindow->m_pListener = listener;
    m_pClient = client;
    manager->ShowWindow(m_pWindow, 0);
    return 1;
}

int PetBoxBase::IsShown() const { return m_pWindow && m_pWindow->IsVisible(); }

void PetBoxBase::Show(int flag) {
    if (!m_pWindow || !m_pManager)
        return;
    // Read before ShowWindow changes it. Hiding a box that is already hidden makes no sound.
    const int shown = IsShown();
    if (flag)
        Play(shown ? kCloseSound : kOpenSound);
    else if (shown)
        Play(kCloseSound);
    m_pManager->ShowWindow(m_pWindow, flag ? 1 : 0);
}

int PetBoxBase::OnCommand(int ctrlId) {
    if (ctrlId == OkId()) {
        // The request is built from the stored numbers before the box is hidden. A return of 0
        // below tells the caller that the id is not one of this box's buttons.
        Send();
        Show(0);
        return 1;
    }
    if (ctrlId == CancelId()) {
        Show(0);
        return 1;
    }
    return 0;
}

void PetBoxBase::Play(const char* sound) {
    if (m_pSound)
        m_pSound->PlaySound(sound, 0);
}

void PetBoxBase::ClearLabels() {
    for (wsLabel* label : m_pLabels)
        if (label)
            label->Clear();
}

void PetBoxBase::SetLabel(int index, const std::string& text) {
    if (index >= 0 && index < kMaxLabels && m_pLabels[index]) {
        // AddLine appends, so without the Clear an old text would stay above the new one.
        m_pLabels[index]->Clear();
        m_pLabels[index]->AddLine(text.c_str());
    }
}

// ---- rename

const PetBoxBase::Layout& PetRenameBox::GetLayout() const {
    static const Layout l{"PETNAME", 73, 73, 65, 164, 84, "UIGame\\UIPetProperty\\宠物更名输入bg.mgff",
                          16, 51, 102, 51, {}};
    return l;
}

int PetRenameBox::BuildMore() {
    m_pEdit = m_pWindow->TCreateControl<wsEdit>("PetName", 17, 25, 136, 21);
    if (!m_pEdit)
        return 0;
    // The same 16 bytes as the name field in the rename request, so a typed name is not cut when
    // it is sent.
    m_pEdit->SetMaxLength(16);
    m_pEdit->SetCaretColor(0xFFFF);
    m_pEdit->SetAllowDbcs(1);
    m_pWindow->SetFocusCtrl(m_pEdit);
    return 1;
}

int PetRenameBox::IsNameFree(const char* name) {
    if (!name || !*name)
        return 0;
    // Only the letters A to Z in either case pass; a digit, a space or a byte of a double-byte
    // character refuses the name.
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return 0;
    }
    // Room for 16 letters and the closing NUL. The search runs on capitals and finds the words
    // inside longer names too: "Sigma" becomes "SIGMA", contains "GM" and is refused.
    char upper[17] = {};
    for (size_t i = 0; i < 16 && name[i]; ++i)
        upper[i] = char(name[i] >= 'a' ? name[i] - 'a' + 'A' : name[i]);
    return std::strstr(upper, "GM") || std::strstr(upper, "OVASO") ? 0 : 1;
}

int PetRenameBox::OnCommand(int ctrlId) {
    if (ctrlId != kOkId)
        return PetBoxBase::OnCommand(ctrlId);
    const char* name = m_pEdit ? m_pEdit->GetText() : nullptr;
    // IsNameFree comes first because it refuses a null or empty name, so the word filter is never
    // handed one.
    if (!IsNameFree(name) || !GetWordFilter().IsNameAllowed(name))
        wsMessageBoxDlg::ShowNotice(Text("STR_PET_NAME_INVALID"), 2000, 7);
    else
        Send();
    // The box closes after a refused name as well; the player has to open it again to try another.
    Show(0);
    return 1;
}

void PetRenameBox::Send() { SendPetRenameReq(m_pClient, m_nPet, m_pEdit ? m_pEdit->GetText() : nullptr); }

// ---- study and replace

const PetBoxBase::Layout& PetStudyBox::GetLayout() const {
    // Labels 1 and 2 share one position: the first takes a whole line, the second only the pet's
    // name in its own colour. Both are called "Resb", which does no harm here because SetLabel
    // goes by index. Label 4 repeats the ability name in the same way, 42 pixels to the right of
    // where label 3 starts.
    static const Layout l{"study", 330, 330, 50, 250, 95, "UIGame\\UIPetProperty\\确定窗口bg.mgff", 27, 62, 175, 62,
                          {{"Res", 33, 16, 180, 11, 0},
                           {"Resb", 33, 30, 144, 11, 0},
                           {"Resb", 33, 30, 144, 11, kNameColour},
                           {"Des", 33, 44, 172, 11, 0},
                           {"Desb", 75, 44, 148, 11, kNameColour}}};
    return l;
}

void PetStudyBox::SetContent(const char* petName, int petLevel, const char* abilityName, int stoneLevel) {
    // Emptied first, since the labels are filled one by one by their index in the layout. Null
    // names are shown as empty text.
    ClearLabels();
    SetLabel(0, Text("FMT_SURE_LEVEL_SD"));
    SetLabel(1, ekFormat(Text("FMT_SURE_LEVEL_SD2"), petName ? petName : "", petLevel));
    SetLabel(2, petName ? petName : "");
    SetLabel(3, ekFormat(Text("FMF_STUD_LEVEL_SD"), abilityName ? abilityName : "", stoneLevel));
    SetLabel(4, abilityName ? abilityName : "");
}

void PetStudyBox::Send() {
    // Seven bytes: four of zero, then one each for bag slot, pet and skill slot. The caller must
    // have set these members, as SetContent does not.
    RequestRecord record(7);
    record.U32(0);
    record.U8(uint8_t(m_nBagSlot));
    record.U8(uint8_t(m_nPet));
    record.U8(uint8_t(m_nSkillSlot));
    SendRequest(m_pClient, PacketType::KELGP_C_TYPE_PETUSESTONE, record);
}

const PetBoxBase::Layout& PetReplaceBox::GetLayout() const {
    // Four labels in two pairs; the coloured name of each pair starts 36 pixels to the right of
    // its sentence. The empty fifth entry ends the list.
    static const Layout l{"Replace", 330, 330, 50, 250, 95, "UIGame\\UIPetProperty\\确定窗口bg.mgff", 27, 62, 175, 62,
                          {{"Res", 33, 26, 174, 11, 0},
                           {"Resb", 69, 26, 144, 11, kNameColour},
                           {"Des", 33, 44, 184, 11, 0},
                           {"Desb", 69, 44, 148, 11, kNameColour},
                           {}}};
    return l;
}

void PetReplaceBox::SetContent(const char* oldName, int oldLevel, const char* abilityName, int stoneLevel) {
    ClearLabels();
    SetLabel(0, ekFormat(Text("FMT_REP_SURE_SD"), oldName ? oldName : "", oldLevel));
    SetLabel(1, oldName ? oldName : "");
    SetLabel(2, ekFormat(Text("FMT_REP_SD"), abilityName ? abilityName : "", stoneLevel));
    SetLabel(3, abilityName ? abilityName : "");
}

// ---- release and pet card

namespace {
// Shared by the two layouts below. "Res" and "Resb" lie on the same spot, the one for name and
// level, the other for the name alone in colour.
const PetBoxBase::LabelSpec kAlertLabels[] = {
    {"T", 61, 26, 154, 11, 0}, {"Res", 61, 44, 154, 11, 0}, {"Resb", 61, 44, 154, 11, kNameColour}};
}

const PetBoxBase::Layout& PetReleaseBox::GetLayout() const {
    static const Layout l{"Unlay", 330, 330, 50, 250, 95, "UIGame\\UIPetProperty\\确定窗口alert版本bg.mgff", 27, 62,
                          175, 62, {kAlertLabels[0], kAlertLabels[1], kAlertLabels[2], {}, {}}};
    return l;
}

void PetReleaseBox::SetContent(const char* name, int level, int index) {
    ClearLabels();
    SetLabel(0, Text("STR_SURE_FIRE_PET"));
    SetLabel(1, ekFormat(Text("FMT_PET_LEVEL_SD"), name ? name : "", level));
    SetLabel(2, name ? name : "");
    // Remembers which pet the question is about, so the number always matches the name on display.
    m_nPet = index;
}

const PetBoxBase::Layout& PetCardConfirmBox::GetLayout() const {
    static const Layout l{"Unlay", 330, 330, 50, 250, 95, "UIGame\\UIPetProperty\\确定窗口alert版本bg.mgff", 27, 62,
                          175, 62, {kAlertLabels[0], kAlertLabels[1], kAlertLabels[2], {}, {}}};
    return l;
}

void PetCardConfirmBox::SetContent(const char* name, int level, int bagSlot) {
    ClearLabels();
    SetLabel(0, Text("STR_SURE_GET_PET"));
    SetLabel(1, ekFormat(Text("FMT_PET_LEVEL_SD"), name ? name : "", level));
    SetLabel(2, name ? name : "");
    m_nBagSlot = bagSlot;
}

int PetCardConfirmBox::OnCommand(int ctrlId) {
    // Tested first so that a foreign id neither hides the box nor plays the sound.
    if (ctrlId != kOkId && ctrlId != CancelId())
        return 0;
    if (ctrlId == kOkId)
        Send();
    // Hides the window directly instead of through Show, which would play the closing sound as
    // well as the Play below.
    if (m_pManager && m_pWindow)
        m_pManager->ShowWindow(m_pWindow, 0);
    Play(kCloseSound);
    return 1;
}

void PetCardConfirmBox::Send() {
    // Nineteen bytes: four fields of four bytes and three single bytes. Only the bag slot varies;
    // SetContent stored it.
    RequestRecord record(19);
    record.U32(0);
    record.U32(0);
    record.I32(-1);
    record.U32(0);
    record.U8(0);
    record.U8(uint8_t(m_nBagSlot));
    record.U8(1);
    SendRequest(m_pClient, PacketType::KELGP_C_TYPE_USEITEM, record);
}

// ---- requests

int SendPetRenameReq(CKelGameClient* client, int pet, const char* name) {
    // Twenty-two bytes: 4 of zero, 1 for the pet, 16 for the name and a closing 0. That last byte
    // ends the name even when it fills all 16.
    RequestRecord record(22);
    record.U32(0);
    record.U8(uint8_t(pet));
    PutField(record, name, 16);
    record.U8(0);
    return SendRequest(client, PacketType::KELGP_C_TYPE_PETRENAME, record);
}

int SendPetReleaseReq(CKelGameClient* client, int pet, const char* password) {
    RequestRecord record(22);
    record.U32(0);
    record.U8(uint8_t(pet));
    PutField(record, password, 16);
    record.U8(0);
    const int sent = SendRequest(client, PacketType::KELGP_C_TYPE_PETRELEASE, record);
    // The record still holds the password after sending, so it is wiped before the function
    // returns. The caller's own string is not touched.
    ekWipeMemory(record.Data(), record.Size());
    return sent;
}
