// A fight UI for the watching tests: real spectator lists, hidden until a
// battle shows them as the fight UI manager leaves them; it notes the
// desktop's commands being turned off.
#pragma once
#include "client/battle/FightParts.h"
#include "client/battle/ui/WatcherLists.h"
#include "ui/core/wsWndMgr.h"

namespace fighttest {

class WatchingFightUI final : public IFightUI {
public:
    int Init(wsWndMgr* windows, CKelGameClient*, int w, int h) override {
        if (!lists.Init(windows, w, h, nullptr))
            return 0;
        windows->ShowWindow(lists.m_pNormal, 0);
        return 1;
    }
    void Enter() override {}
    void Leave() override {}
    void Release() override { lists.Destroy(); }
    void SetOwnFightPosition(int) override {}
    void SetOwnDisplayPosition(int) override {}
    void SetFightPet(const char*) override {}
    WatcherLists* GetWatcherLists() override { return &lists; }
    void DisableAllCommands() override { ++disabled; }

    WatcherLists lists;
    int disabled = 0;
};

}  // namespace fighttest
