// "IClockTimer": the engine's frame clock.
#pragma once
#include "include/ekObject.h"

// Abstract clock that callers step, pause and read as integers.
class IClockTimer : public IEngineObject {
public:
    virtual int Tick() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual int GetDelta() = 0;
    virtual int GetTime() = 0;

protected:
    // Protected, so outside callers cannot delete a clock through this interface.
    ~IClockTimer() = default;
};
