// The figures the scene adds beside players: the shown pet walking with
// its owner and the escort cart.
#include <cstdlib>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// kPetModels is an exclusive upper bound: models 0 to 1999 are looked up, anything else counts as
// having no unit.
enum { kNormalCartUnit = 1521, kSuperCartUnit = 1522, kCompanionSpeed = 100, kPetModels = 2000 };
// Draw option of a player robbing a cart.
constexpr uint32_t kRobbingOption = 0x10000;

}  // namespace

// Builds a unit actor for the pet on its owner's spot, enters it in the NPC set as a companion and
// stores its index in the owner's record, where RemoveCompanion finds it. Returns 0 with nothing
// added when the owner has no actor, the model has no unit or the set refuses the actor.
int clMainGameRender::ShowPetActor(int playerIndex, int petModel, const char* name) {
    GamePlayer* players = m_World.players;
    GameNpc* npcs = m_World.npcs;
    ekPlayerObj* owner = players ? players->GetActor(playerIndex) : nullptr;
    if (!owner || !npcs)
        return 0;
    const int unit = petModel >= 0 && petModel < kPetModels && m_World.tables
                         ? m_World.tables->GetMonsterImgID(petModel)
                         : -1;
    auto* actor = new ekUnitObj();
    // The unit test comes first, so Initialize is not called with -1.
    if (unit < 0 || !actor->Initialize(m_World.units, unit)) {
        ekReport(kLevelWarning, "宠物(%d)初始化失败", petModel);
        delete actor;
        return 0;
    }
    actor->SetDirection(4);
    actor->SetSpeed(kCompanionSpeed);
    actor->SetPosition(owner->GetX(), owner->GetY());
    const int index = npcs->AddNpc(players->GetId(playerIndex), name, actor, GameNpc::kKindCompanion);
    if (index < 0) {
        // Refused: the actor is still ours.
        delete actor;
        return 0;
    }
    players->SetCostarNpcIndex(playerIndex, index);
    npcs->SetStandAtPathEnd(index, 0);
    return 1;
}

// Safe to call for a player without a companion: the record is then only marked as having none.
void clMainGameRender::RemoveCompanion(int playerIndex) {
    GamePlayer* players = m_World.players;
    GameNpc* npcs = m_World.npcs;
    if (!players || !players->GetRecord(playerIndex))
        return;
    const int companion = players->GetCostarNpcIndex(playerIndex);
    if (npcs && npcs->GetActor(companion))
        npcs->RemoveWithDrawEntry(companion);
    // Cleared even when the actor was already gone, so that the record does not keep an index
    // which no longer stands for this companion.
    players->SetCostarNpcIndex(playerIndex, -1);
}

// Each call starts from a clean state: flags and cart of the former mode go first, then modes 1
// and 2 bring a normal or super cart, 3 marks a robber, and any other value leaves the player in
// no mode.
int clMainGameRender::SetEscortMode(int playerIndex, int mode) {
    GamePlayer* players = m_World.players;
    GameNpc* npcs = m_World.npcs;
    if (!players || !players->GetRecord(playerIndex))
        return 0;
    // All three flags are cleared together, so a change from mode 1 to mode 2 cannot leave both
    // escort flags set.
    players->SetStateFlag(playerIndex, kStateEscort | kStateSuperEscort | kStateRobbing, 0);
    players->SetLookFlag(playerIndex, kRobbingOption, 0);
    // A new mode never leaves the old cart behind.
    const int oldCart = players->GetDartNpcIndex(playerIndex);
    if (npcs && npcs->GetRecord(oldCart))
        npcs->RemoveWithDrawEntry(oldCart);
    players->SetDartNpcIndex(playerIndex, -1);
    if (mode == 1 || mode == 2) {
        players->SetStateFlag(playerIndex, mode == 1 ? kStateEscort : kStateSuperEscort, 1);
        const int unit = mode == 1 ? kNormalCartUnit : kSuperCartUnit;
        const char* name = mode == 1 ? GAME_TEXT("STR_NORMAL_DART") : GAME_TEXT("STR_SUPER_DART");
        auto* actor = new ekUnitObj();
        if (!actor->Initialize(m_World.units, unit)) {
            delete actor;
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CANT_INIT_DART"), kCreateErrorMs, 0);
            ekReport(kLevelError, "clMainGameRender::NetEventInitPlayer2():Create Player %d failed!无法初始镖车数据",
                     playerIndex);
            return 0;
        }
        int x = 0, y = 0, z = 0;
        players->GetPosition(playerIndex, &x, &y, &z);
        actor->SetPosition(float(x), float(y));
        // A missing NPC set is turned into -1, so it takes the same way out as a refused actor and
        // the actor is deleted there.
        const int cart = npcs ? npcs->AddNpc(players->GetId(playerIndex), name, actor, GameNpc::kKindNpc) : -1;
        if (cart < 0) {
            delete actor;
            return 0;
        }
        players->SetDartNpcIndex(playerIndex, cart);
        m_pUI->RefreshRobDartMode();
        return 1;
    }
    if (mode == 3) {
        players->SetLookFlag(playerIndex, kRobbingOption, 1);
        players->SetStateFlag(playerIndex, kStateRobbing, 1);
    }
    const int cart = players->GetDartNpcIndex(playerIndex);
    if (npcs && npcs->GetRecord(cart))
        npcs->RemoveWithDrawEntry(cart);
    players->SetDartNpcIndex(playerIndex, -1);
    m_pUI->RefreshRobDartMode();
    return 1;
}

// Sends a companion towards its owner: action 1 when a path was found, otherwise action 0. With no
// path list the search is skipped, and only the distance rule at the end can move it.
void clMainGameRender::FollowOwner(int ownerX, int ownerY, ekUnitObj* companion, int64_t squaredDistance,
                                   tPathList* path) {
    if (!companion || !m_World.map)
        return;
    clMapBar& bar = m_World.map->GetBar();
    // Picks a random point around the owner so that the companion does not aim at the same spot.
    // rand() % 100 is 0 to 99, so an owner at 400 gives a target from 351 to 450.
    const int tx = ownerX + 50 - std::rand() % 100;
    const int ty = ownerY + 50 - std::rand() % 100;
    bool found = false;
    if (path) {
        // The nodes go back to the bar before the list forgets them; the other way round there
        // would be nothing left to free them by.
        bar.FreePathNodes(path);
        path->first = nullptr;
        path->count = 0;
        int fx = int(companion->GetX()), fy = int(companion->GetY());
        CPathFinder& finder = bar.GetPathFinder();
        if (finder.FindPath(&fx, &fy, tx, ty, path)) {
            int ex = 0, ey = 0;
            found = PlayerMove::GetPathEnd(path, &ex, &ey) && ex - tx < 17 && ey - ty < 9;
        }
        // A target beside the owner that cannot be reached, or is reached
        // only far from where it was asked: the owner's own position.
        if (!found) {
            bar.FreePathNodes(path);
            path->first = nullptr;
            path->count = 0;
            // The start is read from the actor again because the first search took it by pointer
            // and may have changed it.
            fx = int(companion->GetX());
            fy = int(companion->GetY());
            found = finder.FindPath(&fx, &fy, ownerX, ownerY, path) != 0;
        }
    }
    if (found) {
        companion->ChangeAction(1);
        return;
    }
    // 90000 is 300 squared. Without a path, a companion further away than 300 is put straight onto
    // its owner, while a nearer one stays where it is.
    if (squaredDistance > 90000)
        companion->SetPosition(float(ownerX), float(ownerY));
    companion->ChangeAction(0);
}
