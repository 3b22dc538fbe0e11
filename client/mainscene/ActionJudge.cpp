/*
 * Judges whether the player may act on another player, a team or a family, using the state held by
 * the scene's world. A judgement opens with Begin and its kind, then tests in a fixed order, and
 * the first test that fails decides. 1 means allowed, 0 that needed data is missing, and Refuse
 * turns a numbered reason into the answer. GetFailureText supplies the words for such a number.
 */
#include "client/mainscene/ActionJudge.h"

#include <array>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/text/GameString.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameMap.h"

namespace {

// Lists the reasons that have a string; a gap such as 20 is never looked up and keeps an empty
// text.
bool HasText(int code) {
    return (code >= 0 && code <= 7) || (code >= 11 && code <= 19) || (code >= 22 && code <= 27) || code == 29 ||
           (code >= 32 && code <= 37) || (code >= 41 && code <= 43);
}

}  // namespace

// All texts are fetched at the first call, code 17 from "STR_JUDGE_FAILED17", and kept until the
// program ends, so the returned pointer stays valid. A code in range without a string gives an
// empty text; one out of range gives null.
const char* ActionJudge::GetFailureText(int code) {
    static const std::array<std::string, kTextCount> texts = [] {
        std::array<std::string, kTextCount> t;
        for (int c = 0; c < kTextCount; ++c)
            if (HasText(c))
                t[size_t(c)] = GetGameStringCopy(("STR_JUDGE_FAILED" + std::to_string(c)).c_str());
        return t;
    }();
    return code >= 0 && code < kTextCount ? texts[size_t(code)].c_str() : nullptr;
}

// True only for a member who is not the leader. No team, or no data to tell by, counts as not
// following.
bool ActionJudge::FollowsInTeam() const {
    const CGameDataSet* data = m_pScene->GetWorld().data;
    GamePlayer* players = m_pScene->GetWorld().players;
    if (!data || !players || data->m_Team.IsEmpty())
        return false;
    return data->m_Team.GetLeaderId() != int64_t(players->GetOwnPlayerId());
}

// What challenging and robbing ask first of the two players: -1 to go on
// with both state words, else the answer.
int ActionJudge::CheckFightTarget(int target, const uint32_t** mine, const uint32_t** theirs) {
    GamePlayer* players = m_pScene->GetWorld().players;
    const int own = m_pScene->GetOwnIndex();
    if (!players || target < 0 || own < 0)
        return 0;
    if (target == own)
        return Refuse(1);
    *mine = players->GetStateFlags(own);
    *theirs = players->GetStateFlags(target);
    // Only past this test are both state pointers certain to be set; an earlier answer may leave
    // them null.
    if (!*mine || !*theirs)
        return 0;
    if (FollowsInTeam())
        return Refuse(18);
    if (**theirs & kStateBattleMark)
        return Refuse(22);
    return -1;
}

// Both sides must have the city-fight state and belong to different families. The reasons for the
// player and the target lie 20 apart: 17 and 37 for the state, 16 and 36 for the family.
int ActionJudge::CanChallengePlayer(int target) {
    Begin(kChallenge);
    const uint32_t* mine = nullptr;
    const uint32_t* theirs = nullptr;
    if (const int answer = CheckFightTarget(target, &mine, &theirs); answer >= 0)
        return answer;
    if (!(*mine & kStateCityFight))
        return Refuse(17);
    if (!(*theirs & kStateCityFight))
        return Refuse(37);
    GamePlayer* players = m_pScene->GetWorld().players;
    int ownFamily = -1, targetFamily = -1;
    // A failed lookup answers 0; a successful one with a negative id means that player has no
    // family and gets a reason of its own.
    if (!players->GetFamilyId(m_pScene->GetOwnIndex(), &ownFamily) || !players->GetFamilyId(target, &targetFamily))
        return 0;
    if (ownFamily < 0)
        return Refuse(16);
    if (targetFamily < 0)
        return Refuse(36);
    if (ownFamily == targetFamily)
        return Refuse(41);
    return 1;
}

// Goes by where the two players stand instead of the city-fight state, so it does not use
// CheckFightTarget.
int ActionJudge::CanAttackPlayer(int target) {
    Begin(kAttack);
    SMainSceneWorld& world = m_pScene->GetWorld();
    GamePlayer* players = world.players;
    const int own = m_pScene->GetOwnIndex();
    if (!players || target < 0 || own < 0)
        return 0;
    if (target == own)
        return Refuse(1);
    ekPlayerObj* mine = players->GetActor(own);
    ekPlayerObj* theirs = players->GetActor(target);
    if (!mine || !theirs)
        return 0;
    // On a PK zone map both players must stand inside a PK area, the attacker being tested first.
    // On other maps, or with no map loaded, position does not matter.
    if (IsPkZoneMap(m_pScene->m_nCurrentMapId) && world.map) {
        const clMapBar& bar = world.map->GetBar();
        if (!bar.IsPkArea(int(mine->GetX()), int(mine->GetY())))
            return Refuse(17);
        if (!bar.IsPkArea(int(theirs->GetX()), int(theirs->GetY())))
            return Refuse(37);
    }
    if (FollowsInTeam())
        return Refuse(18);
    // Missing state flags count as unmarked here, whereas CheckFightTarget answers 0 for them.
    const uint32_t* flags = players->GetStateFlags(target);
    if (flags && (*flags & kStateBattleMark))
        return Refuse(22);
    return 1;
}

// Busy means the city-fight state; the player's own is tested first, so if both have it the answer
// is reason 7, not 27.
int ActionJudge::CheckNeitherBusy(int target) {
    Begin(kNeitherBusy);
    GamePlayer* players = m_pScene->GetWorld().players;
    const int own = m_pScene->GetOwnIndex();
    const uint32_t* mine = players ? players->GetStateFlags(own) : nullptr;
    const uint32_t* theirs = players ? players->GetStateFlags(target) : nullptr;
    if (!mine || !theirs)
        return 0;
    if (target == own)
        return Refuse(1);
    if (*mine & kStateCityFight)
        return Refuse(7);
    if (*theirs & kStateCityFight)
        return Refuse(27);
    return 1;
}

int ActionJudge::CheckNeitherBusyById(uint64_t id) {
    // Without a player table the index is -1, and the judgement then answers 0.
    GamePlayer* players = m_pScene->GetWorld().players;
    return CheckNeitherBusy(players ? players->FindIndex(id) : -1);
}

int ActionJudge::CheckSelfNotBusy() {
    Begin(kSelfNotBusy);
    GamePlayer* players = m_pScene->GetWorld().players;
    const uint32_t* mine = players ? players->GetStateFlags(m_pScene->GetOwnIndex()) : nullptr;
    if (!mine)
        return 0;
    return *mine & kStateCityFight ? Refuse(7) : 1;
}

// A player without a team may always invite. In a team only the leader may, and only up to a count
// of 4; at 5 the answer is reason 43.
int ActionJudge::CanInviteToTeam() {
    Begin(kInviteTeam);
    const CGameDataSet* data = m_pScene->GetWorld().data;
    if (!data || data->m_Team.IsEmpty())
        return 1;
    if (FollowsInTeam())
        return Refuse(42);
    if (data->m_Team.GetCount() > 4)
        return Refuse(43);
    return 1;
}

// Looks only at whether the team list has entries; missing data counts as an empty list and is
// allowed.
int ActionJudge::CheckNoPendingList() {
    Begin(kNoPendingList);
    const CGameDataSet* data = m_pScene->GetWorld().data;
    return data && !data->m_Team.IsEmpty() ? Refuse(4) : 1;
}

int ActionJudge::CanInviteToFamily() {
    Begin(kInviteFamily);
    const CPlayerData* player = m_pScene->GetWorld().playerData;
    // Missing player data is answered like having no family, with reason 16 and not 0.
    if (!player || player->m_Family.m_nId < 0)
        return Refuse(16);
    // Inviting needs bit 0x2 of the rights: 3 includes it, 5 does not.
    if (!(player->m_Family.m_nOwnRights & 0x2))
        return Refuse(42);
    return 1;
}

int ActionJudge::CanRobDart(int target) {
    Begin(kRobDart);
    const uint32_t* mine = nullptr;
    const uint32_t* theirs = nullptr;
    if (const int answer = CheckFightTarget(target, &mine, &theirs); answer >= 0)
        return answer;
    if (!(*mine & kStateRobbing))
        return Refuse(17);
    // Tested before the plain escort state, so a target with both bits is refused; one with
    // neither ends at reason 37.
    if (*theirs & kStateSuperEscort)
        return Refuse(40);
    if (*theirs & kStateEscort)
        return 1;
    return Refuse(37);
}

// Either mark is enough. An unknown id gives false, the same as an unmarked player.
bool ActionJudge::IsTargetRestricted(uint64_t id) {
    GamePlayer* players = m_pScene->GetWorld().players;
    const uint32_t* flags = players ? players->FindStateFlags(id) : nullptr;
    return flags && (*flags & (kStateBattleMark | kStateSecondMark));
}

// Compares squared distances, so no root is needed, and the edge counts as inside: offsets 3 and 4
// with range 5 give 25 <= 25. Doubles keep large squares from overflowing, as 50000 squared would
// in a 32-bit int. If either actor is not found, the answer is false.
bool IsObjectInRange(clMainGameRender& scene, uint64_t a, uint64_t b, int range) {
    GamePlayer* players = scene.GetWorld().players;
    const ekPlayerObj* first = players ? players->FindActorById(a) : nullptr;
    const ekPlayerObj* second = players ? players->FindActorById(b) : nullptr;
    if (!first || !second)
        return false;
    const double dx = double(first->GetX()) - double(second->GetX());
    const double dy = double(first->GetY()) - double(second->GetY());
    return dx * dx + dy * dy <= double(range) * double(range);
}
