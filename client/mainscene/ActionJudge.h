// Whether the own player may act on another player now (challenge,
// attack, rob an escort cart, invite), judged from what the client knows:
// each check answers 1 or 0 and leaves the reason of a refusal as a code
// whose text GetFailureText gives. IsObjectInRange is the distance test
// of the world clicks.
#pragma once
#include <cstdint>
#include <string>

class clMainGameRender;

class ActionJudge {
public:
    enum { kTextCount = 50 };
    enum CheckKind {
        kChallenge = 1,
        kAttack = 2,
        kNeitherBusy = 3,
        kTrade = 4,
        kSelfNotBusy = 5,
        kInviteTeam = 6,
        kNoPendingList = 7,
        kInviteFamily = 8,
        kRobDart = 9,
    };

    explicit ActionJudge(clMainGameRender* scene) : m_pScene(scene) {}

    // The target is its index in the player set.
    int CanChallengePlayer(int target);
    int CanAttackPlayer(int target);
    int CheckNeitherBusy(int target);
    int CheckNeitherBusyById(uint64_t id);
    int CheckSelfNotBusy();
    int CanInviteToTeam();
    int CheckNoPendingList();
    int CanInviteToFamily();
    int CanRobDart(int target);
    // The player carries a battle or second fight mark (false when unknown).
    bool IsTargetRestricted(uint64_t id);

    // Null outside 0-49; the empty text for codes without one.
    static const char* GetFailureText(int code);

    int32_t m_nFailureCode = -1;
    int32_t m_nCheckKind = 0;

private:
    int Begin(int kind) {
        m_nCheckKind = kind;
        m_nFailureCode = -1;
        return 0;
    }
    int Refuse(int code) {
        m_nFailureCode = code;
        return 0;
    }
    // In a team whose first member is not the own player.
    bool FollowsInTeam() const;
    int CheckFightTarget(int target, const uint32_t** mine, const uint32_t** theirs);

    clMainGameRender* m_pScene;
};

// Both players have actors and stand at most range pixels apart.
bool IsObjectInRange(clMainGameRender& scene, uint64_t a, uint64_t b, int range);
