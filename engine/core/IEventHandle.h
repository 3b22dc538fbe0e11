// Events and the handlers that receive them ("IEventHandle").
#pragma once
#include <cstdint>

#include "include/ekObject.h"

class ILogicTask;
class IEventHandle;

// The event classes in use.
enum GameEventClass : uint32_t {
    kEventKeyboard = 1,  // code and param: the input code
    kEventMouse = 2,     // param: x | y << 16
    kEventSystem = 3,
    kEventGameStep = 5,  // code 1, param: the step
    kEventLogin = 6,
    kEventRoleSel = 7,
    kEventMain = 8,
    kEventFight = 9,
};

// Codes of the system class.
enum : uint32_t {
    kSystemQuit = 1,
    kSystemToggleFullScreen = 2,
    kSystemCloseRequest = 0xFFFFFFFFu,
};

struct ekEvent {
    uint32_t eventClass;
    uint32_t code;
    intptr_t param;  // pointer-sized: some events carry one
    int flags;       // input modifiers: 1 Ctrl, 0x100 Shift, 0x10000 Alt
    IEventHandle* target;  // null: everyone
};

class IEventHandle : public IEngineObject {
public:
    // Seen by every subscribed handler first; 1 consumes the event.
    virtual int OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) = 0;
    // The one handler subscribed to the event's (class, code).
    virtual int OnSubscribedEvent(const ekEvent* event) = 0;

    // The event manager that subscribed this handler (no reference); the
    // handler posts through it.
    ILogicTask* m_pLogicTask = nullptr;

protected:
    ~IEventHandle() = default;
};
