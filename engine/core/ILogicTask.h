// "ILogicTask": the event manager's interface.
#pragma once
#include <cstdint>

#include "engine/core/IEventHandle.h"

class IEngine;

// Handlers keep their m_pLogicTask without a reference, so the manager must outlive every handler
// that still posts through it.
class ILogicTask : public IEngineObject {
public:
    virtual void Init(IEngine* engine) = 0;
    // Polls input and dispatches everything posted; time is not used.
    virtual void Update(int time) = 0;
    virtual int IsQuit() = 0;
    // Safe from any thread.
    virtual void PostEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags,
                           IEventHandle* target) = 0;
    // Takes the same five values as the fields of ekEvent, where a null target means everyone.
    virtual int SendEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags,
                          IEventHandle* target) = 0;
    virtual int AddEventRange(uint32_t eventClass, uint32_t first, uint32_t last, IEventHandle* handler) = 0;
    virtual int AddEvent(uint32_t eventClass, uint32_t code, IEventHandle* handler) = 0;
    virtual int RemoveEventRange(uint32_t eventClass, uint32_t first, uint32_t last, IEventHandle* handler) = 0;
    virtual int RemoveEvent(uint32_t eventClass, uint32_t code, IEventHandle* handler) = 0;
    virtual void RemoveAllEvents() = 0;

protected:
    // Protected, so users of the interface cannot delete through it; they give up their reference
    // instead.
    ~ILogicTask() = default;
};
