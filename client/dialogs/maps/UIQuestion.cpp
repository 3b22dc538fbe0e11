/*
 * Holds one picture question at a time and returns the index the player picks. OnQuestion parses
 * the server's record, fills the cell row, marks the question pending and opens the window. Clicks
 * and arrow keys move m_nChosen; Ok or Enter runs Confirm, which sends the answer and hides the
 * window. m_bPending is the gate between these steps: Show refuses to open without it, and
 * SendAnswer clears it after handing over the packet. Init has to supply the client before an
 * answer can go out.
 */
#include "client/dialogs/maps/UIQuestion.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCellItem.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWinMessage.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The picture folders by answer category.
const char* const kQuestionCategoryNames[] = {"衣服", "裤子", "鞋子", "面具", "武器", "帽子", "瓶子", "图纸", "宠物宝宝"};
// kAnswerHeader counts the bytes before the first answer pair: the 16-bit length and three bytes
// that OnQuestion skips.
enum { kCell = 40, kColumnGap = 16, kNoticeMs = 5000, kAnswerHeader = 5 };

}  // namespace

UIQuestion::UIQuestion() = default;

UIQuestion::~UIQuestion() = default;

int UIQuestion::Init(CKelGameClient* client) {
    m_Client = ekRef<CKelGameClient>::Share(client);
    return 1;
}

// The tip text is set once here, because a question record changes only the pictures. Failure
// returns 0 before any control pointer is used.
int UIQuestion::OnCreate() {
    wsDialogBase::OnCreate();
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Ok", {132, 183, 52, 24}, kOkId, nullptr, 0, &m_pOk),
        ControlRowOf<QuestionTipOutput>("Tip", {23, 72, 276, 69}, -1, nullptr, 0, &m_pTip),
        ControlRowOf<FramedCellList>("QI", {21, 124, 280, 40}, kAnswersId, nullptr, 0, &m_pAnswers),
    };
    if (!BuildControls(this, rows) || !m_pOk || !m_pTip || !m_pAnswers) {
        ekReport(kLevelError, "控件创建失败");
        ekReport(kLevelError, "反外挂问题窗口创建失败");
        return 0;
    }
    SetBackImage("UIGame\\UIQuestion\\bg.mgff");
    m_pOk->SetImages("UIGame\\UIQuestion\\确认(normal).mgff", "UIGame\\UIQuestion\\确认(pass).mgff",
                     "UIGame\\UIQuestion\\确认(down).mgff", nullptr);
    m_pTip->AppendText(GAME_TEXT("STR_ANIT_SPEM"));
    m_pAnswers->m_matrix.SetGap(kColumnGap, 0);
    m_pAnswers->m_matrix.SetCellSize(kCell, kCell);
    m_pAnswers->ReloadCells({}, kMaxAnswers);
    m_pAnswers->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                               "UIGame\\UIQuestion\\选中.mgff");
    return 1;
}

// Emptying the cells goes together with m_nChosen = -1, so a choice made for the previous question
// cannot be confirmed for the next one.
void UIQuestion::Reset() {
    if (m_pAnswers) {
        m_pAnswers->ReloadCells({}, 0);
        m_pAnswers->m_matrix.SetFirstVisible(0, 0);
        m_pAnswers->SetSelected(-1);
    }
    m_nAnswerCount = 0;
    m_nChosen = -1;
    m_bPending = 0;
}

// The category indexes the folder table, so the table's order is part of the protocol: category 4,
// picture 2 gives the file 2.mgff in the folder 武器. The picture number itself is not checked.
std::string UIQuestion::AnswerImagePath(int category, int picture) {
    if (category < 0 || category >= int(std::size(kQuestionCategoryNames)))
        return {};
    return ekFormat("UIGame\\QuestionImage\\分类图标\\%s\\%d.mgff", kQuestionCategoryNames[category], picture);
}

void UIQuestion::OnQuestion(const uint8_t* record, size_t length) {
    Reset();
    PacketReader in(record, length);
    uint16_t answerBytes = 0;
    if (!in.U16(&answerBytes) || !in.Skip(kAnswerHeader - 2)) {
        ekReport(kLevelError, "question record too short: %d bytes", int(length));
        return;
    }
    // The length covers one extra byte plus two bytes per answer: 9 gives (9 - 1) / 2 = 4 answers,
    // and 0 gives 0, which the range check then drops.
    const int count = (int(answerBytes) - 1) / 2;
    m_nAnswerCount = count;
    if (count < kMinAnswers || count > kMaxAnswers)
        return;
    // The buffer holds kMaxAnswers pairs, so the range check above must stay ahead of this read.
    uint8_t pairs[2 * kMaxAnswers] = {};
    if (!in.Bytes(pairs, size_t(2 * count))) {
        ekReport(kLevelError, "question record holds fewer than %d answers: %d bytes", count, int(length));
        m_nAnswerCount = 0;
        return;
    }
    std::vector<std::unique_ptr<wsCellItem>> cells;
    for (int i = 0; i < count; ++i) {
        // A cell is added even when its category has no folder, so the cell index stays equal to
        // the answer index that is sent back.
        auto cell = std::make_unique<wsOwnImageCell>();
        const std::string path = AnswerImagePath(pairs[2 * i], pairs[2 * i + 1]);
        if (!path.empty() && m_pAnswers)
            cell->SetImage(m_pAnswers->m_pImageSource, path.c_str());
        cells.push_back(std::move(cell));
    }
    if (m_pAnswers) {
        m_pAnswers->ReloadCells(std::move(cells), count);
        m_pAnswers->m_matrix.SetFirstVisible(0, 0);
    }
    // Pending has to be set before Show, which otherwise returns without opening the window.
    m_bPending = 1;
    Show(this, 1);
}

// The caller must have checked m_nChosen, as Confirm does; the cast would send -1 as 255.
void UIQuestion::SendAnswer() {
    if (!m_Client)
        return;
    unsigned char record[5];
    PacketWriter out(record, sizeof record);
    out.U16(1);
    out.U16(0);
    out.U8(uint8_t(m_nChosen));
    m_Client->SendPacket(record, PacketType::KELGP_C_TYPE_ANSWERQUESTION, int(sizeof record));
    m_bPending = 0;
}

void UIQuestion::Choose(int index) {
    m_nChosen = index;
    if (m_pAnswers)
        m_pAnswers->SetSelected(index);
}

// Shared by the Ok button and the Enter key. Without a valid choice the player gets a notice and
// the window stays open. Without a client the window still hides, but the question remains pending
// and can be shown again.
void UIQuestion::Confirm() {
    if (m_nChosen < 0 || m_nChosen >= m_nAnswerCount) {
        const char* text = GAME_TEXT("STR_SEL_ANSWER");
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(text, IChatChannels::kSystemChannel);
        wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
        return;
    }
    SendAnswer();
    Show(this, 0);
}

void UIQuestion::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (ctrlId == kOkId) {
        Confirm();
        return;
    }
    if (ctrlId != kAnswersId || code != CellListCtrl::kNotifyClick || !m_pAnswers)
        return;
    // A click outside the answers has already changed the list's selection, so the earlier choice
    // is highlighted again instead of being lost.
    const int cell = m_pAnswers->m_nSelected;
    if (cell != -1 && cell < m_nAnswerCount)
        m_nChosen = cell;
    else if (m_nChosen >= 0 && m_nChosen < m_nAnswerCount)
        m_pAnswers->SetSelected(m_nChosen);
}

// The arrows move an existing choice and stop at both ends. With nothing chosen (-1) they do
// nothing, so the first pick needs the mouse. Both keys count as handled either way.
int UIQuestion::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const int handled = wsDialogBase::OnEvent(code, data, modifiers);
    if (code == wsKeyDown(kScanLeft)) {
        if (m_nChosen > 0 && m_nChosen < m_nAnswerCount)
            Choose(m_nChosen - 1);
        return 1;
    }
    if (code == wsKeyDown(kScanRight)) {
        if (m_nChosen >= 0 && m_nChosen < m_nAnswerCount - 1)
            Choose(m_nChosen + 1);
        return 1;
    }
    return handled;
}

int UIQuestion::OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const int handled = wsDialogBase::OnWinMessage(hwnd, message, wParam, lParam);
    if (message != kWsMsgChar || wParam != kWsCharEnter)
        return handled;
    Confirm();
    return 1;
}

// Both coordinates come from the same r. On 1024 x 768 the ranges are 649 and 469, so r = 1000
// gives x = 50 + 351 = 401 and y = 61 + 62 = 123. The largest x is then 698, and 698 + 315 still
// fits the width.
void UIQuestion::RandomPlace(uint32_t r, int width, int height, int* x, int* y) {
    // A desktop too small for the range would divide by zero or less.
    const int64_t xRange = int64_t(width) - 375, yRange = int64_t(height) - 299;
    *x = 50 + (xRange > 0 ? int(r % uint64_t(xRange)) : 0);
    *y = 61 + (yRange > 0 ? int(r % uint64_t(yRange)) : 0);
}

void UIQuestion::Show(UIQuestion* dialog, int show) {
    if (!dialog)
        return;
    if (show) {
        if (!dialog->m_bPending)
            return;
        // Without a manager the window opens where it already is.
        if (dialog->m_pManager) {
            const ekRect& desk = dialog->m_pManager->GetDesktopRect();
            int x = 0, y = 0;
            RandomPlace(uint32_t(std::rand()), desk.right - desk.left, desk.bottom - desk.top, &x, &y);
            dialog->m_pManager->MoveWindow(dialog, x, y, kWidth, kHeight, -1);
        }
    }
    ShowDialogWindow(dialog, show);
}
