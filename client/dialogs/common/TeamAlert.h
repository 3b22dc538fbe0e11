// The blinking alert of the map desktop's team button, as the team
// controller switches it when applications arrive or go.
#pragma once

class ITeamAlert {
public:
    virtual void SetTeamAlert(int on) = 0;

protected:
    ~ITeamAlert() = default;
};
