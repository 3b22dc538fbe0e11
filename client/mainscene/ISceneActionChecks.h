// What the scene's hover and walking orders ask of the action judge and
// the NPC talk range: whether an action on another player is possible now
// (which picks the cursor over that player), and closing the NPC dialogs
// the own player walks away from. Without them (null) no action is
// possible and nothing is closed.
#pragma once

class ISceneActionChecks {
public:
    // The target's index in the player set; 1 allowed.
    virtual int CanChallengePlayer(int target) = 0;
    virtual int CanAttackPlayer(int target) = 0;
    virtual int CanRobDart(int target) = 0;
    // The own player starts walking, jumps or is taken elsewhere.
    virtual void CloseTalkOnLeave() = 0;

protected:
    ~ISceneActionChecks() = default;
};
