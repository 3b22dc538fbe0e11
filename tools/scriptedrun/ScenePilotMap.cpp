// The scripted player's actions on the map: talking to the first NPC
// standing there, and a look at the equipment dialog and the skill book.
#include <string>

#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/world/GameNpc.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/core/ILogicTask.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The main table's "KEY_ITEM_UI" (the equipment dialog) and its "Tidy";
// its entry 5 is the skill book's.
constexpr int kItemUiHotKey = 4;
// An index into the main table, not a key code: the key and its modifiers are read from the entry
// at each call.
constexpr int kSkillUiHotKey = 5;
constexpr int kTidyId = 121;

}  // namespace

// Returns true while at work and false once step 3 is reached, whether the dialog was seen or
// never opened. The same hot key is posted to open and to close the dialog.
bool ScenePilot::LookAtEquipment(ekPixelBuffer* surface) {
    // The battle's UI has windows of the same names: the map's own.
    clMapUIMgr* ui = MapUI();
    wsDialogBase* equipment = ui ? ui->m_pEquipDlg : nullptr;
    const HotKeyEntry key = CHotKeyTable::GetMainTable().GetEntry(kItemUiHotKey);
    switch (m_nEquipStep) {
    case 0:
        Say("opening the equipment");
        Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
        m_nEquipStep = 1;
        m_nWait = kActionFrames;
        return true;
    case 1:
        // There is no second key press: a dialog not visible at this point ends the look at step
        // 3, which also skips the closing key, as that would open it instead.
        if (!wsIsWindowVisible(equipment)) {
            Say("the equipment did not open");
            m_nEquipStep = 3;
            return false;
        }
        // Counts only calls that find the dialog visible, so the frame is taken after it has stood
        // open for a while.
        if (++m_nEquipFrames < kSettleFrames)
            return true;
        Dump(surface, "Equipment");
        Say("tidying the bag");
        Click(equipment->GetControl(kTidyId));
        m_nEquipStep = 2;
        return true;
    case 2:
        // WearSword() keeps its own step and is called again until it returns false. It reuses
        // m_nEquipFrames, which is free by now because step 1 is over.
        if (m_script.evening && WearSword(equipment, surface))
            return true;
        Say("closing the equipment");
        Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
        m_nEquipStep = 3;
        m_nWait = kActionFrames;
        return true;
    default:
        return false;
    }
}

// Runs the same course as LookAtEquipment(), but with its own step and frame count, so both looks
// can be taken in one session without disturbing each other.
bool ScenePilot::LookAtSkillBook(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    wsDialogBase* book = ui ? ui->m_pMagicSkill : nullptr;
    const HotKeyEntry key = CHotKeyTable::GetMainTable().GetEntry(kSkillUiHotKey);
    switch (m_nBookStep) {
    case 0:
        Say("opening the skill book");
        Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
        m_nBookStep = 1;
        m_nWait = kActionFrames;
        return true;
    case 1:
        if (!wsIsWindowVisible(book)) {
            Say("the skill book did not open");
            m_nBookStep = 3;
            return false;
        }
        if (++m_nBookFrames < kSettleFrames)
            return true;
        Dump(surface, "SkillBook");
        m_nBookStep = 2;
        return true;
    case 2:
        Say("closing the skill book");
        Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
        m_nBookStep = 3;
        m_nWait = kActionFrames;
        return true;
    default:
        return false;
    }
}

// Keeps no step: one call finds an NPC, posts the whole double click and returns true without
// waiting for the talk to open. A further call would click again, so the caller must remember that
// it has talked.
bool ScenePilot::TalkToNpc() {
    GameNpc* npcs = m_pMain ? m_pMain->GetWorld().npcs : nullptr;
    const clGameMap* map = m_pMain ? m_pMain->GetWorld().map : nullptr;
    if (!npcs || !map)
        return false;
    // The lowest index with a pixel that can be hit wins, not the nearest NPC.
    for (int index = 0; index < GameNpc::kMaxNpcs; ++index) {
        const ekUnitObj* actor = npcs->GetActor(index);
        const SGameNpcRecord* npc = npcs->GetRecord(index);
        if (!actor || !npc || npc->m_nKind != GameNpc::kKindNpc)
            continue;
        // A pixel of its figure, wherever its image puts it.
        const int x0 = int(actor->GetX()), y0 = int(actor->GetY());
        // Searches a box around the actor's position in map coordinates, reaching further up than
        // down. For an actor at 500,400 it covers x 436 to 564 and y 272 to 464, row by row from
        // the top, and stops at the first pixel that HitTest() accepts.
        for (int y = y0 - 128; y <= y0 + 64; ++y)
            for (int x = x0 - 64; x <= x0 + 64; ++x) {
                if (!npcs->HitTest(index, x, y))
                    continue;
                const clGameCamera& camera = map->GetCamera();
                // The mouse events need view coordinates, so the camera's position is taken off:
                // map x 500 with the camera at 300 gives 200.
                const intptr_t at = intptr_t(wsPackPoint(x - int(camera.GetX()), y - int(camera.GetY())));
                Post(kEventMouse, kMouseMoved, at);
                // A full double click in order, with the second press posted both as a plain
                // button down and as a double click before the last release.
                for (uint32_t code : {kLButtonDown, kLButtonUp, kLButtonDown, kLButtonDblClk, kLButtonUp})
                    Post(kEventMouse, code, at);
                Say("double-clicked the NPC " + std::to_string(npcs->GetId(index)));
                m_nWait = kSettleFrames;
                return true;
            }
    }
    // Reached when no record is of the NPC kind or none of them has a pixel to hit; nothing has
    // been posted then.
    return false;
}
