// The scene's own answer of the action checks: its action judge and its
// NPC talk range.
#pragma once
#include "client/mainscene/ISceneActionChecks.h"

class clMainGameRender;

class SceneOwnChecks final : public ISceneActionChecks {
public:
    explicit SceneOwnChecks(clMainGameRender* scene) : m_pScene(scene) {}
    int CanChallengePlayer(int target) override;
    int CanAttackPlayer(int target) override;
    int CanRobDart(int target) override;
    void CloseTalkOnLeave() override;

private:
    clMainGameRender* m_pScene;
};
