// The scripted player's family: "ALT+B" once the server's family has
// arrived, and the family window's frame.
#include "client/data/CPlayerData.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/text/CHotKeyTable.h"
#include "engine/core/ILogicTask.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/core/wsInput.h"

namespace {

// The main table's "KEY_FAMILY_UI".
constexpr int kFamilyUiHotKey = 10;
// Frames to wait for the family to arrive.
constexpr int kFamilyFrames = 300;

}  // namespace

// Here true means done, the reverse of Duel() and MallAndBank(), so a caller has to negate it to
// ask whether the step is still at work. Missing player data counts as done too.
bool ScenePilot::ShowFamily(ekPixelBuffer* surface) {
    const CPlayerData* player = m_pMain->GetWorld().playerData;
    if (!player)
        return true;
    ++m_nFamilyFrames;
    switch (m_nFamilyStep) {
    case 0:
        // A negative id means that no family has come yet. The wait lasts 300 calls; the 301st
        // sets step 2, which turns the return value below to true.
        if (player->m_Family.m_nId < 0) {
            if (m_nFamilyFrames > kFamilyFrames) {
                Say("no family arrived");
                m_nFamilyStep = 2;
            }
            return m_nFamilyStep == 2;
        }
        if (CloseTalk())
            return false;
        {
            const HotKeyEntry key = CHotKeyTable::GetMainTable().GetEntry(kFamilyUiHotKey);
            Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
        }
        Say("opened the family window");
        m_nFamilyStep = 1;
        // Starts the count afresh, so that step 1 measures its settling time from the key press
        // and not from the wait for the family.
        m_nFamilyFrames = 0;
        return false;
    case 1:
        if (m_nFamilyFrames < kSettleFrames * 3)
            return false;
        Dump(surface, "Family");
        Say("the family shows " + std::to_string(player->m_Family.m_Members.size()) + " members");
        m_nFamilyStep = 2;
        return true;
    default: return true;
    }
}
