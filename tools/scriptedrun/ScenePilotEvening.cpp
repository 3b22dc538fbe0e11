// The scripted evening: the separate runs' steps one after the other in
// one session, from the chat to the battle and the way out through the
// system menu.
#include <string>

#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerBag.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/StallWindows.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/FamilyMainDlg.h"
#include "client/login/LoginDlg.h"
#include "client/login/UILogoDlg.h"
#include "client/login/clGameLoginRender.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/text/CHotKeyTable.h"
#include "engine/core/ILogicTask.h"
#include "ui/core/DialogGroup.h"
#include "platform/TextCodec.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "tools/testserver/Evening.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Frames a step may take before the evening goes on without it, and the
// frames between the walks into the battle.
constexpr int kStepFrameBudget = 1800;
constexpr int kWalkFrames = 240;
// The bag grid's cells.
constexpr int kBagColumns = 5, kBagCell = 40;
// The help browser's steps of RecipesAndHelp, the look at another's
// stall of Stall.
constexpr int kHelpStep = 5, kStallViewStep = 6;
constexpr int kSystemButton = 508, kLeaveGameId = 1113;
// The main table's "KEY_MENU", which closes the front-most window, and
// the presses a step's leftovers may take.
constexpr int kMenuHotKey = 1, kMaxCloses = 8;

}  // namespace

void ScenePilot::Evening(ekPixelBuffer* surface) {
    struct Step {
        const char* name;
        // True while the step is at work.
        bool (*atWork)(ScenePilot& p, ekPixelBuffer* s);
    };
    static const Step kSteps[] = {
        {"the chat", [](ScenePilot& p, ekPixelBuffer* s) { return p.ReadGreeting() || !p.Chat(s); }},
        {"the bag", [](ScenePilot& p, ekPixelBuffer* s) { return p.LookAtEquipment(s); }},
        {"the NPC",
         [](ScenePilot& p, ekPixelBuffer*) {
             if (p.m_bTalked)
                 return false;
             p.m_bTalked = true;
             return p.TalkToNpc();
         }},
        {"the shop", [](ScenePilot& p, ekPixelBuffer* s) { return p.Shop(s); }},
        {"the trade", [](ScenePilot& p, ekPixelBuffer* s) { return p.Trade(s); }},
        {"the team", [](ScenePilot& p, ekPixelBuffer* s) { return !p.TeamUp(s); }},
        {"the property", [](ScenePilot& p, ekPixelBuffer* s) { return p.PropertyAndInspect(s); }},
        {"the skills", [](ScenePilot& p, ekPixelBuffer* s) { return p.LookAtSkillBook(s); }},
        {"the pets", [](ScenePilot& p, ekPixelBuffer* s) { return p.Pets(s); }},
        {"the family",
         [](ScenePilot& p, ekPixelBuffer* s) {
             if (!p.ShowFamily(s))
                 return true;
             // Its board's edit takes the keys: the window's own close.
             clMapUIMgr* ui = p.MapUI();
             if (ui && ui->Family() && ui->Family()->m_pMain)
                 p.Click(ui->Family()->m_pMain->m_pClose);
             return false;
         }},
        {"the tasks", [](ScenePilot& p, ekPixelBuffer* s) { return p.Tasks(s); }},
        {"the map", [](ScenePilot& p, ekPixelBuffer* s) { return p.AreaMap(s); }},
        {"the help",
         [](ScenePilot& p, ekPixelBuffer* s) {
             if (p.m_nRecipeStep < kHelpStep)
                 p.m_nRecipeStep = kHelpStep;
             return p.RecipesAndHelp(s);
         }},
        {"the stall",
         [](ScenePilot& p, ekPixelBuffer* s) {
             if (p.m_nStallStep >= 0 && p.m_nStallStep < kStallViewStep)
                 p.m_nStallStep = kStallViewStep;
             if (p.Stall(s))
                 return true;
             // The stall's window stands over the map until its close.
             clMapUIMgr* ui = p.MapUI();
             StallManager* stall = ui ? ui->Stall() : nullptr;
             if (stall && wsIsWindowVisible(stall->m_pGetStallDlg))
                 p.Click(stall->m_pGetStallDlg->GetControl(kStallViewCloseId));
             return false;
         }},
        {"the battle",
         [](ScenePilot& p, ekPixelBuffer*) {
             if (p.m_bBackAgain)
                 return false;
             if (p.CloseTalk())
                 return true;
             // A walk that brought no battle (it met a window, or its way
             // was barred) goes again.
             if (p.m_nEveningFrames % kWalkFrames == 1 && !p.WalkIntoTheBattle())
                 return false;
             return true;
         }},
        {"the way out",
         [](ScenePilot& p, ekPixelBuffer*) {
             wsDialogBase* desktop = p.m_pWindows->FindWindow("MapDesktop");
             wsDialogBase* settings = p.m_pWindows->FindWindow("SystemSet");
             if (!desktop || !settings)
                 return false;
             if (!wsIsWindowVisible(settings)) {
                 if (p.m_nEveningFrames % kWalkFrames == 1) {
                     p.Say("pressing the system button");
                     desktop->Notify(0, kSystemButton, desktop->GetControl(kSystemButton));
                     p.m_nWait = kSettleFrames * 3;
                 }
                 return true;
             }
             return false;
         }},
    };
    constexpr size_t kCount = sizeof kSteps / sizeof kSteps[0];
    if (m_nEveningStep == kCount) {
        // The settings show: their frame and "leave the game"; with a
        // messenger server the lock box asks first, and leaves unlocked.
        clMapUIMgr* ui = MapUI();
        if (!m_bLeaving) {
            wsDialogBase* settings = m_pWindows->FindWindow("SystemSet");
            Dump(surface, "Settings");
            Say("leaving the game");
            m_bLeaving = true;
            Click(settings ? settings->GetControl(kLeaveGameId) : nullptr);
            m_nEveningFrames = 0;
            return;
        }
        if (!ui || !wsIsWindowVisible(ui->m_pQuitLock) || ++m_nEveningFrames != kSettleFrames)
            return;
        Dump(surface, "QuitLock");
        Say("leaving without the lock");
        Click(ui->m_pQuitLock->GetControl(UIQuitLock::kQuitId));
        return;
    }
    const Step& step = kSteps[m_nEveningStep];
    if (m_nEveningFrames == 0) {
        // What the last step left open goes first, closed with the menu
        // key one window at a time, front-most first.
        clMapUIMgr* ui = MapUI();
        if (ui && ui->Group().FindTopVisible()) {
            if (++m_nEveningCloses <= kMaxCloses) {
                const HotKeyEntry key = CHotKeyTable::GetMainTable().GetEntry(kMenuHotKey);
                Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
                m_nWait = kActionFrames;
                return;
            }
        }
        m_nEveningCloses = 0;
        Say(std::string("evening: ") + step.name);
    }
    if (++m_nEveningFrames <= kStepFrameBudget && step.atWork(*this, surface))
        return;
    if (m_nEveningFrames > kStepFrameBudget)
        Say(std::string("evening: ") + step.name + " did not end; going on");
    ++m_nEveningStep;
    m_nEveningFrames = 0;
}

// The line the server says near the player as he enters, read in the chat
// window before he says his own; true while it has not come.
bool ScenePilot::ReadGreeting() {
    auto* chat = static_cast<CChatDlg*>(CUIChat::s_pChatOutput);
    if (m_bGreetingRead || !chat || !chat->m_pOutput)
        return false;
    if (chat->m_pOutput->GetText().find(testserver::kEveningGreeting) == std::string::npos)
        return true;
    Say("the chat shows the greeting");
    m_bGreetingRead = true;
    return false;
}

bool ScenePilot::WearSword(wsDialogBase* equipment, ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    auto* dlg = dynamic_cast<CUIEquipDlg*>(equipment);
    ItemGridCtrl* grid = dlg ? dlg->m_pBagGrid : nullptr;
    if (!ui || !ui->Data() || !grid)
        return false;
    const CPlayerBag& bag = ui->Data()->m_Bag;
    switch (m_nWearStep) {
    case 0: {
        if (!bag.IsSlotUsed(testserver::kEveningSwordSlot))
            return false;
        const int cell = testserver::kEveningSwordSlot;
        const intptr_t at =
            intptr_t(wsPackPoint(grid->m_tWndRect.left + cell % kBagColumns * kBagCell + kBagCell / 2,
                                 grid->m_tWndRect.top + cell / kBagColumns * kBagCell + kBagCell / 2));
        Post(kEventMouse, kMouseMoved, at);
        Post(kEventMouse, kRButtonDown, at);
        Post(kEventMouse, kRButtonUp, at);
        Say("wearing the sword of bag slot " + std::to_string(cell));
        m_nWait = kActionFrames;
        m_nWearStep = 1;
        m_nEquipFrames = 0;
        return true;
    }
    case 1:
        if (bag.IsSlotUsed(testserver::kEveningSwordSlot)) {
            if (++m_nEquipFrames < kStepFrameBudget / 4)
                return true;
            Say("the sword stayed in the bag");
            m_nWearStep = 3;
            return false;
        }
        Say("the sword is worn");
        m_nWait = kSettleFrames;
        m_nWearStep = 2;
        return true;
    case 2:
        Dump(surface, "Equipped");
        m_nWearStep = 3;
        return false;
    default: return false;
    }
}

// The mouse over the monster marks it, and the command bar's attack button
// strikes the marked one (the bar's window leaves the mark as it is).
bool ScenePilot::AttackByCommandBar(int target) {
    wsDialogBase* bar = m_pWindows->FindWindow("FightDesktop");
    wsControl* attack = bar ? bar->GetControl(UIFightDesktop::kFirstPlayerId) : nullptr;
    if (!wsIsWindowVisible(bar) || !attack)
        return false;
    const FighterSlot* slot = m_pFight->GetSlots().GetSlot(target);
    Say("attacking the " + platform::GbkToUtf8(slot->m_szName) + " at " + std::to_string(target) +
        " with the command bar");
    Post(kEventMouse, kMouseMoved, intptr_t(wsPackPoint(slot->m_nScreenX, slot->m_nScreenY - 12)));
    Click(attack);
    m_bAttacked = true;
    return true;
}

// The log-in scene again once the world is left: its frame, and the end.
void ScenePilot::BackAtTheLogin(ekPixelBuffer* surface) {
    if (++m_nLeftFrames < kSettleFrames * 3)
        return;
    Dump(surface, "LoggedOut");
    Say("back at the log-in");
    Quit(kLeftTheWorld);
}
