// "IEngine": the owner of the configuration, the clock and the devices.
#pragma once
#include "include/IAudio.h"
#include "include/IClockTimer.h"
#include "include/IDebugReport.h"
#include "include/IInput.h"
#include "include/ISysConfig.h"
#include "include/IVideo.h"

class IEngine : public IEngineObject {
public:
    virtual int Init(const char* configPath) = 0;
    virtual int Reserved() = 0;  // always 0
    // The getters lend the member: no reference is taken.
    virtual IClockTimer* GetClockTimer() = 0;
    virtual IVideo* GetVideo() = 0;
    virtual IInput* GetInput() = 0;
    virtual IAudio* GetAudio() = 0;
    virtual ISysConfig* GetConfig() = 0;
    virtual IDebugReport* GetReport() = 0;

protected:
    ~IEngine() = default;
};
