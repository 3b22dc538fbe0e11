// The scripted player's account server: the invitation that comes with the
// bag, "1234" on the keypad and its confirm, the points shown, 100 of them
// withdrawn with OK, and the gold they bring.
#include <string>

#include "client/data/CGameDataSet.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "tools/testserver/WorldScript.h"
#include "ui/core/wsWndMgr.h"

namespace {

// One budget for the whole exchange, not for each step: m_nAccountFrames is not reset between
// steps, so the 901st working call gives up.
constexpr int kAccountFrameBudget = 900;
constexpr const char* kPassword = "1234";
constexpr const char* kAmount = "100";

}  // namespace

// A state machine that does at most one step's work a call and keeps its place in m_nAccountStep:
// 0 waits for the query page, 1 types the password, 2 waits for the points, 3 writes the frame, 4
// types the amount, 5 waits for the gold. Step 6 is done and -1 given up; both return false from
// then on.
bool ScenePilot::AccountServer(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    UIAccountServer* as = ui ? ui->m_pAccountServer : nullptr;
    if (!as || m_nAccountStep < 0 || m_nAccountStep == 6)
        return false;
    if (++m_nAccountFrames > kAccountFrameBudget) {
        Say("the account server stopped at step " + std::to_string(m_nAccountStep));
        m_nAccountStep = -1;
        return false;
    }
    const bool shown = m_pWindows && m_pWindows->IsWindow(as) && as->IsVisible();
    auto key = [&](int id) {
        Click(as->GetControl(id));
        m_nWait = kActionFrames;
    };
    switch (m_nAccountStep) {
    case 0:
        if (!shown || as->GetPage() != UIAccountServer::kQueryPage)
            return true;
        Say("the account server opened");
        m_nAccountKey = 0;
        m_nAccountStep = 1;
        m_nWait = kSettleFrames;
        return true;
    // Both entries share the typing, one key a call. At '1' of "1234" the id is kFirstDigitId + 1;
    // the fifth call meets the terminating null and presses confirm instead.
    case 1:
    case 4: {
        const char* digits = m_nAccountStep == 1 ? kPassword : kAmount;
        if (digits[m_nAccountKey]) {
            key(NumericSoftKeyboard::kFirstDigitId + (digits[m_nAccountKey++] - '0'));
            return true;
        }
        if (m_nAccountStep == 1) {
            Say("querying the points");
            key(NumericSoftKeyboard::kConfirmId);
            m_nAccountStep = 2;
        } else {
            Say(std::string("withdrawing ") + kAmount);
            // Taken before OK is clicked, since step 5 takes the first gold that differs from it
            // as the server's answer.
            m_nGoldBefore = ui->Data() ? ui->Data()->m_Bag.GetGold() : 0;
            key(UIAccountServer::kOkId);
            m_nAccountStep = 5;
        }
        return true;
    }
    case 2:
        if (!shown || as->GetPage() != UIAccountServer::kWithdrawPage)
            return true;
        Say("the account shows " + std::to_string(as->GetPoints()) + " points");
        m_nAccountStep = 3;
        m_nWait = kSettleFrames;
        return true;
    // A step of its own, so that the settle wait set in step 2 comes before the picture. The key
    // index goes back to 0 for the amount's digits.
    case 3:
        Dump(surface, "AccountServer");
        m_nAccountKey = 0;
        m_nAccountStep = 4;
        return true;
    case 5:
        if (!ui->Data() || ui->Data()->m_Bag.GetGold() == m_nGoldBefore)
            return true;
        Say("the gold rose by " + std::to_string(ui->Data()->m_Bag.GetGold() - m_nGoldBefore));
        m_nAccountStep = 6;
        return false;
    default: return false;
    }
}
