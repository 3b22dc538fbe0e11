// Pointing at fighters in a battle: the hovered fighter (the scene's hit
// test sets it), the selection moved with the arrow keys, the pick cursor
// that tells whether the hovered fighter suits the waiting command, and
// the mouse buttons over the battle view. The battle scene forwards its
// events here; the selection itself is the target markers' hover.
#pragma once
#include <vector>

class CmdManager;
class CursorPickState;
class IFightDesktop;
class ekCursor;

// What the selection asks of the fight UI manager.
class IFightSelectionViews {
public:
    // The selected fighter's and the own effect lists show the selection.
    virtual void RefreshEffectLists() = 0;
    // The magic dialog's selections and the equipment dialog's highlights
    // cleared, the effect lists refreshed (a right click in the battle).
    virtual void ResetSelections() = 0;

protected:
    ~IFightSelectionViews() = default;
};

class FightTargetSelection {
public:
    // Any may be null; what needs it is then left out.
    void Bind(CmdManager* commands, IFightDesktop* desktop, IFightSelectionViews* views, CursorPickState* pick,
              ekCursor* cursor);

    // The fighter under the mouse, -1 for none.
    void SetHovered(int position) { m_nHovered = position; }

    // After every change of the hovered fighter: 1 when it switched into
    // click-to-attack (or stays there), else 0.
    int UpdatePickCursor();
    // Left press or drag over the battle view: selects the hovered fighter
    // unless the battle is targeting, then the click itself.
    int OnBattleLeftPress();
    // 1 when the click was used.
    int OnBattleLeftClick();
    // 1 when something was cancelled or the pet attacks.
    int OnBattleRightPress();
    // The arrow keys: 0 when a fighter was selected or there is no
    // selection, 1 when no fighter qualified.
    int MoveSelectionLeftKey();
    int MoveSelectionRightKey();
    int MoveSelectionUpKey();
    int MoveSelectionDownKey();
    // The selected fighter left the battle: the four moves in turn until
    // one selects a fighter.
    void ReselectAfterLoss();

    // Occupied, and alive or a player or pet (a fallen NPC is never chosen).
    static bool IsSelectable(int position);

private:
    // The first selectable candidate becomes the selection: 0; 1 when
    // none is selectable.
    int SelectFirst(const std::vector<int>& candidates);
    void RefreshLists();

    CmdManager* m_pCommands = nullptr;
    IFightDesktop* m_pDesktop = nullptr;
    IFightSelectionViews* m_pViews = nullptr;
    CursorPickState* m_pPick = nullptr;
    ekCursor* m_pCursor = nullptr;
    int m_nHovered = -1;
};
