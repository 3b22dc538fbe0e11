/*
 * Builds and runs two windows: a board that shows a local text file with clickable web links, and
 * a letter window that shows text passed in by its caller. The board's controls are created first
 * and the file is read into them afterwards, so a missing file still leaves a usable, empty board.
 * A click on a link goes through an address check before a launcher gets it. The letter text is
 * cut at its first "$" into a title line and a body, and each new letter replaces the last one.
 */
#include "client/dialogs/social/UIBoard.h"

#include <vector>

#include "base/ekFile.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "platform/Launcher.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsScrollBar.h"

namespace {

const char kBoardFile[] = "Message.txt";
constexpr int kTextSize = 14;

}  // namespace

// ---- the notice board ----

int UIBoard::Init() {
    if (!Build())
        return 0;
    // The result is not tested here: Init returns 1 even when no text was loaded, and IsLoaded
    // tells the two cases apart.
    LoadText();
    return 1;
}

int UIBoard::Build() {
    SetBackImage("UIGame\\UIBoard\\公告界面bg.mgff");
    // Each row carries the address of a member pointer, which BuildControls fills; the test after
    // it relies on those members starting as null.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("关闭", {118, 381, 88, 18}, kCloseId, nullptr, 0, &m_pClose),
        ControlRowOf<wsChatOutput>("公告", {15, 35, 272, 337}, kTextId, nullptr, 0, &m_pText),
        ControlRowOf<wsScrollBar>("滚动条", {297, 35, 15, 337}, -1, nullptr, 0, &m_pScroll),
    };
    if (!BuildControls(this, rows) || !m_pClose || !m_pText || !m_pScroll) {
        ekReport(kLevelError, "创建控件失败");
        ekReport(kLevelError, "公告对话框创建失败");
        return 0;
    }
    const std::string stem = "UIGame\\UIBoard\\玩家购买按钮-关闭";
    m_pClose->SetImages((stem + "(normal).mgff").c_str(), (stem + "(pass).mgff").c_str(),
                        (stem + "(down).mgff").c_str(), (stem + "(disable).mgff").c_str());
    m_pText->m_nTextSize = kTextSize;
    m_pText->SetLineGap(2);
    m_pText->SetAutoScroll(0);
    m_pScroll->SetTarget(m_pText);
    return 1;
}

void UIBoard::LoadText() {
    // Cleared first, so each early return below leaves it 0. The control is emptied only after a
    // successful read, so a failed reload keeps the text shown before.
    m_bLoaded = 0;
    ekFile file;
    if (!file.OpenRead(kBoardFile)) {
        ekReport(kLevelError, "找不到公告文件");
        return;
    }
    const int size = file.GetSize();
    if (size <= 0) {
        ekReport(10, "公告文件无内容");
        return;
    }
    // One byte more than the file, preset to zero, ends the text for AppendText: a 10-byte file
    // gets an 11-byte buffer.
    std::vector<char> text(size_t(size) + 1, '\0');
    if (!file.Read(text.data(), size)) {
        ekReport(kLevelError, "读取公告文件失败");
        return;
    }
    if (!m_pText)
        return;
    m_pText->Clear();
    m_pText->AppendText(text.data());
    m_pText->SetScrollPos(0);
    m_bLoaded = 1;
}

void UIBoard::Show(UIBoard* dialog, int show) {
    if (!dialog)
        return;
    if (dialog->m_pText)
        dialog->m_pText->SetScrollPos(0);
    ShowDialogWindow(dialog, show);
}

int UIBoard::CloseByKey() {
    Show(this, 0);
    return 1;
}

void UIBoard::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // The link code counts only together with the text control's id, while the close button reacts
    // to any code.
    if (ctrlId == kCloseId)
        Show(this, 0);
    else if (ctrlId == kTextId && code == kLinkClicked)
        OpenLink();
}

void UIBoard::OpenLink() {
    // Without a text control the link is the empty string, which the next test drops silently.
    const std::string link = m_pText ? m_pText->GetClickedLinkText() : std::string();
    if (link.empty())
        return;
    // The file is data: only a web address leaves the client, never a
    // program, a path or a command.
    if (!platform::isWebAddress(link)) {
        ekReport(kLevelWarning, "board link is no http:// or https:// address; not opened");
        return;
    }
    platform::Launcher& launcher = m_pLauncher ? *m_pLauncher : platform::systemLauncher();
    if (!launcher.openAddress(link))
        ekReport(kLevelWarning, "board link could not be opened");
}

// ---- the letter ----

LetterText SplitLetter(const char* text, size_t length) {
    LetterText letter;
    if (!text)
        return letter;
    // The length bounds the copy, so no closing zero byte is needed in the source.
    const std::string all(text, length);
    const size_t mark = all.find('$');
    if (mark == std::string::npos) {
        letter.title = all;
    } else {
        letter.title = all.substr(0, mark);
        // Later marks stay in the body: "Hi$a$b" gives the title "Hi" and the body "a$b", and
        // "Hi$" gives an empty body.
        letter.body = all.substr(mark + 1);
    }
    return letter;
}

int UILetter::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    wsButton* close = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Close", {298, 6, 19, 19}, kCloseId, nullptr, 0, &close),
        ControlRowOf<wsLabel>("Title", {15, 15, 273, 20}, -1, nullptr, 0, &m_pTitle),
        ControlRowOf<wsChatOutput>("Content", {12, 37, 302, 159}, -1, nullptr, 0, &m_pContent),
    };
    if (!BuildControls(this, rows))
        return 0;
    close->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                     "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
    close->SetPressOffset(0);
    m_pTitle->Clear();
    m_pTitle->m_nTextSize = kTextSize;
    m_pTitle->SetTextColor(0xFF12);  // RGB 0xFFE292
    m_pContent->m_nTextSize = kTextSize;
    m_pContent->SetLineGap(2);
    return 1;
}

void UILetter::OnCtrlNotify(int, int ctrlId, wsControl*) {
    if (ctrlId == kCloseId)
        ShowDialogWindow(this, 0);
}

void UILetter::SetContent(const char* text, size_t length) {
    const LetterText letter = SplitLetter(text, length);
    if (m_pTitle) {
        m_pTitle->Clear();
        if (!letter.title.empty())
            m_pTitle->AddLine(letter.title.c_str());
    }
    if (m_pContent) {
        // Cleared even when the letter has no body, or the previous letter's body would stay under
        // the new title.
        m_pContent->Clear();
        m_pContent->AppendText(letter.body.c_str());
    }
}
