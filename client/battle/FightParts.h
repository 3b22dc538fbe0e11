// What the battle scene asks of the parts around it that are built
// elsewhere: the fight UI manager with its dialogs and desktop, the
// command manager, and the map scene (which owns the detached chat
// window, the trade dialog and the map music's dialogs). Each has a
// stand-in that only notes its calls, which the scene uses until the
// real part is given.
#pragma once
#include <string>
#include <vector>

class CKelGameClient;
class wsWndMgr;

class IFightUI {
public:
    virtual ~IFightUI() = default;
    // 0 on failure.
    virtual int Init(wsWndMgr* windows, CKelGameClient* client, int screenWidth, int screenHeight) = 0;
    // Shows and refreshes the dialogs for a new battle.
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual void Release() = 0;
    // The own position as the record gives it, then as it is shown.
    virtual void SetOwnFightPosition(int raw) = 0;
    virtual void SetOwnDisplayPosition(int pos) = 0;
    // The own fighting pet's name with its command controls on; null: no
    // pet, its controls off and its command target cleared.
    virtual void SetFightPet(const char* name) = 0;
};

class IFightCommands {
public:
    virtual ~IFightCommands() = default;
    virtual int Init() = 0;
    virtual void Clear() = 0;
};

class IFightMapScene {
public:
    virtual ~IFightMapScene() = default;
    virtual bool HasDetachedChat() = 0;
    // The detached chat window reports to the battle while it lasts.
    virtual void LendDetachedChat() = 0;
    virtual void DestroyDetachedChat() = 0;
    virtual void HideTradeDialog() = 0;
    // The map dialog the map scene also hides when a battle starts.
    virtual void HideBattleHiddenDialog() = 0;
};

// Notes every call as its name (with the argument where it has one).
class RecordingFightUI final : public IFightUI {
public:
    int Init(wsWndMgr*, CKelGameClient*, int w, int h) override {
        calls.push_back("Init " + std::to_string(w) + "x" + std::to_string(h));
        return initResult;
    }
    void Enter() override { calls.push_back("Enter"); }
    void Leave() override { calls.push_back("Leave"); }
    void Release() override { calls.push_back("Release"); }
    void SetOwnFightPosition(int raw) override { calls.push_back("OwnFightPosition " + std::to_string(raw)); }
    void SetOwnDisplayPosition(int pos) override { calls.push_back("OwnDisplayPosition " + std::to_string(pos)); }
    void SetFightPet(const char* name) override { calls.push_back(std::string("FightPet ") + (name ? name : "-")); }

    int initResult = 1;
    std::vector<std::string> calls;
};

class RecordingFightCommands final : public IFightCommands {
public:
    int Init() override {
        calls.push_back("Init");
        return initResult;
    }
    void Clear() override { calls.push_back("Clear"); }

    int initResult = 1;
    std::vector<std::string> calls;
};
