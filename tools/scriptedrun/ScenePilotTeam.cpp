// The scripted player's team: the team pick ("ALT+T") on the first other
// player standing on the map, and the team dialog once he has joined.
#include <string>

#include "client/data/CGameDataSet.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"
#include "engine/core/ILogicTask.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The main table's "KEY_TEAM_UI".
constexpr int kTeamUiHotKey = 9;
// Frames to wait for a player to stand there, and for the team to form.
constexpr int kPlayerFrames = 300, kTeamFrames = 300;

}  // namespace

// The return value runs the other way from Tasks: true means the team scene is over, whether or
// not a team formed, and false asks for another call. Missing world data also ends it. Step 4 is
// the finished state that the failures and the success share.
bool ScenePilot::TeamUp(ekPixelBuffer* surface) {
    const SMainSceneWorld& world = m_pMain->GetWorld();
    GamePlayer* players = world.players;
    if (!players || !world.map || !world.data)
        return true;
    const HotKeyEntry key = CHotKeyTable::GetMainTable().GetEntry(kTeamUiHotKey);
    // Set back to zero at each change of step up to step 3, so the limits below measure the time
    // spent in the current step, not in the whole scene. Calls spent closing a talk count too.
    ++m_nTeamFrames;
    switch (m_nTeamStep) {
    case 0:
        if (CloseTalk())
            return false;
        // Any other actor is enough to start the pick; which one gets clicked is decided anew in
        // step 1, as players may come and go in between.
        for (int index = 0; index < GamePlayer::kMaxPlayers; ++index)
            if (players->GetActor(index) && index != m_pMain->GetOwnIndex()) {
                Say("picking a team mate");
                Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
                m_nTeamStep = 1;
                m_nTeamFrames = 0;
                m_nWait = kActionFrames;
                return false;
            }
        if (m_nTeamFrames > kPlayerFrames) {
            Say("no other player stands on the map");
            m_nTeamStep = 4;
        }
        return m_nTeamStep == 4;
    case 1:
        for (int index = 0; index < GamePlayer::kMaxPlayers; ++index) {
            const ekPlayerObj* actor = players->GetActor(index);
            if (!actor || index == m_pMain->GetOwnIndex())
                continue;
            // A pixel of his figure, nearest the point he stands on.
            const int x0 = int(actor->GetX()), y0 = int(actor->GetY());
            // Searches upward from his feet, 96 rows up and 16 columns to either side. With his
            // point at (400, 500) it covers x 384 to 416 and y 500 down to 404, and the first hit
            // is taken.
            for (int y = y0; y >= y0 - 96; --y)
                for (int x = x0 - 16; x <= x0 + 16; ++x) {
                    if (!players->HitTest(index, x, y))
                        continue;
                    const clGameCamera& camera = world.map->GetCamera();
                    // The hit test works in map coordinates and the mouse in window coordinates,
                    // so the camera's corner is taken off: map x 1000 with the camera at 700 gives
                    // 300.
                    const intptr_t at = intptr_t(wsPackPoint(x - int(camera.GetX()), y - int(camera.GetY())));
                    Post(kEventMouse, kMouseMoved, at);
                    Post(kEventMouse, kLButtonDown, at);
                    Post(kEventMouse, kLButtonUp, at);
                    Say("asked the player " + std::to_string(players->GetId(index)) + " to join the team");
                    m_nTeamStep = 2;
                    m_nTeamFrames = 0;
                    m_nWait = kActionFrames;
                    return false;
                }
        }
        // Other actors without a pixel in the searched box, or none left at all, end the scene at
        // once rather than after a wait.
        Say("no figure of the player to click");
        m_nTeamStep = 4;
        return true;
    case 2:
        if (world.data->m_Team.GetCount() >= 2) {
            Say("the team formed");
            // The same key that began the pick now brings up the team dialog, since the team
            // exists.
            Post(kEventKeyboard, key.keyCode, intptr_t(key.keyCode), int(key.modifiers));
            m_nTeamStep = 3;
            m_nTeamFrames = 0;
            return false;
        }
        if (m_nTeamFrames > kTeamFrames) {
            Say("no team formed");
            m_nTeamStep = 4;
        }
        return m_nTeamStep == 4;
    case 3:
        // Lets the dialog settle by the step's own counter before the frame is written.
        if (m_nTeamFrames < kSettleFrames)
            return false;
        Dump(surface, "Team");
        m_nTeamStep = 4;
        return true;
    default: return true;
    }
}
