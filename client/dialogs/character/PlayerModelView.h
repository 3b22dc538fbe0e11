// The control that shows an animated character model (the player's
// portrait in the equipment dialog, the inspected player, the vehicle
// picture) or a unit image in its place. It plays the current action one
// frame per 100 ms, reports enter (1), leave (2) and click (3, press and
// release inside) to its dialog, and lets the mouse through excluded
// rectangles to the controls under them.
#pragma once
#include <vector>

#include "engine/actors/ekPlayerObj.h"
#include "ui/core/wsControl.h"

class ekUnitImageMgr;

class PlayerModelView : public wsControl {
public:
    enum { kFramePeriod = 100, kStandAction = 4, kFacing = 4 };
    enum { kNotifyEnter = 1, kNotifyLeave = 2, kNotifyClick = 3 };
    enum { kModelMode = 1, kUnitMode = 2 };

    int CanFocus() override { return 1; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // Inside the control and in none of the excluded rectangles.
    int PtInCtrl(int x, int y) override;

    // Loads the model of kind from model: standing, and facing 4 when it
    // has more than 4 directions. 0 (and no model) on failure.
    int LoadPlayer(int modelKind, ekPlayerModel* model);
    // 2 shows unit image 120 (model kind 1) or 291 through units; 1 brings
    // the model back with its worn pieces. The frame counter restarts.
    void SetMode(int mode, ekUnitImageMgr* units = nullptr);
    // A rectangle relative to the control where it does not take the mouse.
    void AddPart(const ekRect& rect) { m_parts.push_back(rect); }
    void ResetState();

    ekPlayerObj* GetModel() { return &m_Model; }
    int GetFrameCounter() const { return m_nCounter; }

    int m_nOriginX = 55;
    int m_nOriginY = 75;
    int m_nMode = kModelMode;

private:
    ekPlayerObj m_Model;
    unsigned m_nClock = 0;
    int m_nCounter = 0;
    int m_bPressed = 0;
    std::vector<ekRect> m_parts;
};
