// The battle scene's fight UI and command manager for its tests: each
// notes every call as its name (with the argument where it has one), and
// what they answer can be set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/battle/FightParts.h"

// Writes each noted call as one line of text, the name followed by its numbers with spaces
// between, so a test can compare calls with plain strings in order. OnPacket and IsAutoFight leave
// no line and only return their field. Pointers to engine objects and packet contents are not
// recorded, and a null name becomes "-".
class RecordingFightUI final : public IFightUI {
public:
    int Init(wsWndMgr*, CKelGameClient*, int w, int h) override {
        // A size of 800 by 600 gives "Init 800x600". The line is added even when initResult is set
        // to report failure.
        calls.push_back("Init " + std::to_string(w) + "x" + std::to_string(h));
        return initResult;
    }
    void Enter() override { calls.push_back("Enter"); }
    void Leave() override { calls.push_back("Leave"); }
    void Release() override { calls.push_back("Release"); }
    void SetOwnFightPosition(int raw) override { calls.push_back("OwnFightPosition " + std::to_string(raw)); }
    void SetOwnDisplayPosition(int pos) override { calls.push_back("OwnDisplayPosition " + std::to_string(pos)); }
    // The null check has to come before the name is appended, since a std::string cannot be built
    // from a null pointer.
    void SetFightPet(const char* name) override { calls.push_back(std::string("FightPet ") + (name ? name : "-")); }
    // One answer for every packet, whatever its type, until the test changes takePackets.
    int OnPacket(intptr_t) override { return takePackets; }
    // Keeps the type only and answers 1 each time; the bytes and their length are dropped.
    int OnDialogPacket(uint16_t type, const unsigned char*, size_t) override {
        calls.push_back("DialogPacket " + std::to_string(type));
        return 1;
    }
    void ConfirmSentRequest() override { calls.push_back("Confirm"); }
    void ClearCurrentRequest(int who) override { calls.push_back("ClearRequest " + std::to_string(who)); }
    int IsAutoFight() override { return autoFight; }
    // The argument is dropped, so steps can be counted but not told apart.
    void AutoFightStep(int) override { calls.push_back("AutoFightStep"); }
    void OnFighterReady(int who, int points) override {
        // Fighter 3 with 50 points gives "Ready 3 50".
        calls.push_back("Ready " + std::to_string(who) + " " + std::to_string(points));
    }
    // Answers 0 for every code, as PetCommand does, so the result says nothing about whether the
    // code is known.
    int PlayerCommand(int code) override {
        calls.push_back("Player " + std::to_string(code));
        return 0;
    }
    int PetCommand(int code) override {
        calls.push_back("Pet " + std::to_string(code));
        return 0;
    }
    void UseShortcut(int slot) override { calls.push_back("Shortcut " + std::to_string(slot)); }
    void SetShortcutPage(int page) override { calls.push_back("Page " + std::to_string(page)); }
    void UsePetShortcut(int slot) override { calls.push_back("PetShortcut " + std::to_string(slot)); }
    void SetEffectState(int pos, int a, int b) override {
        calls.push_back("EffectState " + std::to_string(pos) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    // The third argument is not recorded: (5, -20, 1) gives "OwnStatus 5 -20".
    void ApplyOwnStatus(int key, int value, int) override {
        calls.push_back("OwnStatus " + std::to_string(key) + " " + std::to_string(value));
    }
    void ToggleSystemSettings() override { calls.push_back("SystemSettings"); }
    void ShowBattleHelp() override { calls.push_back("BattleHelp"); }
    void ClearStatusBonuses() override { calls.push_back("ClearStatusBonuses"); }
    void ApplyBattleResult() override { calls.push_back("Result"); }
    void SetFighterInfo(const char* name, int pos, int level, int type) override {
        // The name comes before the numbers here, but after the position in EffectEntry. A null
        // name at position 2, level 10, type 1 gives "FighterInfo - 2 10 1".
        calls.push_back(std::string("FighterInfo ") + (name ? name : "-") + " " + std::to_string(pos) + " " +
                        std::to_string(level) + " " + std::to_string(type));
    }
    void SetEffectListEntry(int pos, const char* name, int level) override {
        calls.push_back("EffectEntry " + std::to_string(pos) + " " + (name ? name : "-") + " " +
                        std::to_string(level));
    }
    void SetEffectStat(int pos, int word, int32_t value) override {
        calls.push_back("EffectStat " + std::to_string(pos) + " " + std::to_string(word) + " " +
                        std::to_string(value));
    }

    // Must be set before the call that returns it, since each method reads its field at that
    // moment.
    int initResult = 1;
    int takePackets = 0;
    int autoFight = 0;
    // Grows without a limit; a test that checks one phase clears it in between.
    std::vector<std::string> calls;
};

// Keeps a list of its own, so the order of calls between this object and the fight UI cannot be
// read from the two lists.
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
