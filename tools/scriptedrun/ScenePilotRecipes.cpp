// The scripted player's look at the recipe dialog and the help browser:
// "ALT+K" opens the recipes, a click on the first recipe of no branch
// shows its materials and its production is asked for; "ALT+H" opens the
// help, a query and Enter select the topic that holds it.
#include <string>

#include "client/dialogs/common/TreeCtrl.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "client/dialogs/trade/RecipeMaterialList.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/text/CHotKeyTable.h"
#include "engine/core/IEventHandle.h"
#include "platform/TextCodec.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The main table's "KEY_MANUFACTURE_UI" and "KEY_HELP_UI".
constexpr int kRecipeUiHotKey = 14;
constexpr int kHelpUiHotKey = 17;
// What the help search types: the walking topic's text holds it.
constexpr const char* kHelpQuery = "TAB";
constexpr int kAnswerFrames = 60;

}  // namespace

bool ScenePilot::RecipesAndHelp(ekPixelBuffer* surface) {
    auto* recipes = static_cast<UIRecipe*>(m_pWindows->FindWindow("RecipeDlg"));
    // The battle's UI has a help window of the same name: the map's own.
    clMapUIMgr* ui = MapUI();
    UIHelpDlg* help = ui ? ui->m_pHelpDlg : nullptr;
    const HotKeyEntry recipeKey = CHotKeyTable::GetMainTable().GetEntry(kRecipeUiHotKey);
    const HotKeyEntry helpKey = CHotKeyTable::GetMainTable().GetEntry(kHelpUiHotKey);
    switch (m_nRecipeStep) {
    case 0:
        if (CloseTalk())
            return true;
        Say("opening the recipes");
        Post(kEventKeyboard, recipeKey.keyCode, intptr_t(recipeKey.keyCode), int(recipeKey.modifiers));
        m_nWait = kActionFrames;
        m_nRecipeStep = 1;
        return true;
    case 1: {
        if (!wsIsWindowVisible(recipes) || !recipes->m_pTree) {
            Say("the recipes did not open");
            m_nRecipeStep = 5;
            return true;
        }
        // The recipes come with the answer to the list's request.
        TreeNode* first = nullptr;
        int row = 0;
        for (TreeNode* n = recipes->m_pTree->GetRoot()->firstChild; n; n = n->next, ++row)
            if (!n->firstChild) {
                first = n;
                break;
            }
        if (!first) {
            if (++m_nRecipeFrames < kAnswerFrames)
                return true;
            Say("no recipe in the tree");
            m_nRecipeStep = 5;
            return true;
        }
        const ekRect& r = recipes->m_pTree->m_tWndRect;
        Say("clicking the recipe " + first->text);
        ClickAt(r.left + 40, r.top + row * TreeCtrl::kRowHeight + TreeCtrl::kRowHeight / 2);
        m_nRecipeFrames = 0;
        m_nRecipeStep = 2;
        return true;
    }
    case 2:
        if (++m_nRecipeFrames < kSettleFrames)
            return true;
        if (!recipes->m_pMaterials->m_bVisible) {
            Say("the recipe shows no materials");
            m_nRecipeStep = 5;
            return true;
        }
        Dump(surface, "Recipe");
        Say("the recipe shows its materials");
        Say("producing");
        Click(recipes->m_pProduce);
        m_nRecipeFrames = 0;
        m_nRecipeStep = 3;
        return true;
    case 3:
        if (++m_nRecipeFrames < kSettleFrames)
            return true;
        Say("closing the recipes");
        Post(kEventKeyboard, recipeKey.keyCode, intptr_t(recipeKey.keyCode), int(recipeKey.modifiers));
        m_nWait = kActionFrames;
        m_nRecipeStep = 5;
        return true;
    case 5:
        Say("opening the help");
        Post(kEventKeyboard, helpKey.keyCode, intptr_t(helpKey.keyCode), int(helpKey.modifiers));
        m_nWait = kActionFrames;
        m_nRecipeFrames = 0;
        m_nRecipeStep = 6;
        return true;
    case 6:
        if (!wsIsWindowVisible(help) || !help->m_pSearch) {
            Say("the help did not open");
            m_nRecipeStep = 9;
            return false;
        }
        Click(help->m_pSearch);
        m_nRecipeStep = 7;
        return true;
    case 7:
        Type(kHelpQuery);
        Key(wsKeyDown(kScanEnter));
        m_nRecipeFrames = 0;
        m_nRecipeStep = 8;
        return true;
    case 8: {
        if (++m_nRecipeFrames < kSettleFrames)
            return true;
        const TreeNode* chosen = help->m_pTree ? help->m_pTree->GetSelectedNode() : nullptr;
        Dump(surface, "Help");
        // The topic is the game's GBK text; the terminal reads UTF-8.
        Say(chosen ? "the help shows the topic " + platform::GbkToUtf8(chosen->text) : std::string("the help found nothing"));
        Post(kEventKeyboard, helpKey.keyCode, intptr_t(helpKey.keyCode), int(helpKey.modifiers));
        m_nWait = kActionFrames;
        m_nRecipeStep = 9;
        return true;
    }
    default:
        return false;
    }
}
