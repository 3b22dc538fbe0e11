// The victory windows of a won battle: "PlayerFVictory" shows what the
// player and the pet gained and up to eight items of booty,
// "PlayerPetFVictory" the same numbers when there is no booty. Both are
// 182 x 270 at one place at the right edge; the one shown closes after
// 7 seconds or at a left click. CUIFightVictor makes, fills and destroys
// the pair; the fight UI manager owns it and publishes it while its UI
// is up, so that the map UI manager can clear and hide it too.
#pragma once
#include <cstdint>

#include "ui/core/wsDialogBase.h"

class FightResultView;
class wsIconSlotList;
class wsLabel;

// What both windows share: eight labels, the result shown, whether it
// was filled and how long it has been shown.
class FightVictoryDlgBase : public wsDialogBase {
public:
    enum { kShowMs = 7000 };
    // The names show at most this many bytes, never half a character.
    enum { kNameBytes = 15 };

    // Closes the window once it has been shown for kShowMs.
    void Update(unsigned deltaMs) override;
    // A left press on the shown window closes it (consumed); nothing
    // else is handled.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // The eight labels, texts empty; 0 when one cannot be made.
    virtual int Build();
    // Empties the labels; nothing before they exist.
    virtual void ClearTexts();
    // Clears the texts, then shows the result's names and numbers; the pet
    // part only when the result has one. Nothing for a null result.
    virtual void Fill(const FightResultView* result);
    // Clears the texts and hides the window.
    void Close();

    wsLabel* m_pPlayerName = nullptr;
    wsLabel* m_pPlayerName2 = nullptr;
    wsLabel* m_pPlayerExp = nullptr;
    wsLabel* m_pPlayerSkillPoint = nullptr;
    wsLabel* m_pPetName = nullptr;
    wsLabel* m_pPetName2 = nullptr;
    wsLabel* m_pPetExp = nullptr;
    wsLabel* m_pPetSP = nullptr;
    const FightResultView* m_pResult = nullptr;
    int32_t m_bFilled = 0;
    uint32_t m_nElapsedMs = 0;
};

// Without booty.
class PlayerPetFVictoryDlg : public FightVictoryDlgBase {};

// With the booty list "Item": a grid of 4 x 2 cells holding 8 items.
class PlayerFVictoryDlg : public FightVictoryDlgBase {
public:
    enum { kBootyColumns = 4, kBootyRows = 2, kBootyItems = kBootyColumns * kBootyRows };

    int Build() override;
    // Also empties the booty list.
    void ClearTexts() override;
    // Also the used item entries, in order, as far as the list holds them.
    void Fill(const FightResultView* result) override;

    wsIconSlotList* m_pItems = nullptr;
};

class CUIFightVictor {
public:
    enum { kWidth = 182, kHeight = 270 };

    // Both windows, hidden, top-most, at their place for the desktop; 0 at
    // the first failure (what was made is destroyed).
    int Create(wsWndMgr* manager);
    // "PlayerFVictory" for a result with booty, else "PlayerPetFVictory",
    // filled and shown from its first millisecond; the other is closed.
    // Nothing for a null result.
    void Show(const FightResultView* result);
    // Clears both windows' texts and hides them (a battle begins, the map
    // UI is left).
    void ClearAndHide();
    // Clears both windows' label pointers and destroys them.
    void Destroy();

    // Where the pair stands on a desktop of that size.
    static void Place(int desktopWidth, int desktopHeight, int* x, int* y);

    wsWndMgr* m_pManager = nullptr;
    PlayerPetFVictoryDlg* m_pPetVictory = nullptr;
    PlayerFVictoryDlg* m_pVictory = nullptr;
};

// The pair of the fight UI while it is up (set and cleared by the fight UI
// manager); null otherwise.
extern CUIFightVictor* g_pFightVictor;
