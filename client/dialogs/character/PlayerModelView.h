// The control that shows an animated character model: the player's
// portrait in the equipment dialog, the inspected player, the vehicle
// picture. It holds the model; its playing and drawing come with the
// equipment dialog.
#pragma once
#include "engine/actors/ekPlayerObj.h"
#include "ui/core/wsControl.h"

class PlayerModelView : public wsControl {
public:
    void Draw(ekPixelBuffer*) override {}
    void Update(unsigned) override {}

    ekPlayerObj* GetModel() { return &m_Model; }

    int m_nOriginX = 55;
    int m_nOriginY = 75;
    int m_nMode = 1;  // 1 the player model, 2 a unit image

private:
    ekPlayerObj m_Model;
};
