// What the chat, a social dialog, asks of the parts above it: the battle
// scene (the step, whether the player only watches, the yell bubbles) and
// the newbie help, which gives a tip when the chat input is first used.
// The program hands the chat its implementations where the UI managers
// are made.
#pragma once
#include <cstdint>

class IChatBattle {
public:
    virtual ~IChatBattle() = default;
    // 1 while the game is in its battle step.
    virtual int InFightStep() = 0;
    // 1 while the own fight position is -1: the player watches a battle.
    virtual int IsWatching() = 0;
    // The id of the battle watched.
    virtual int GetWatchedBattle() = 0;
    // The text in the yell bubble of the fighter with that id; 0 without
    // a battle scene.
    virtual int Yell(int64_t id, const char* text) = 0;
};

class IChatHelp {
public:
    virtual ~IChatHelp() = default;
    // The chat input gained the keyboard focus.
    virtual void OnChatEvent() = 0;
};
