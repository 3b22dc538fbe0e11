// A task manager that runs nothing and keeps no tasks, for tests and
// benchmarks that need one to exist: it lends the main window and the
// event manager it is given (the event manager with a reference, as the
// real one does). They add the object protocol and override only what
// they record.
#pragma once

#include "engine/core/ITaskMgr.h"

namespace devices {

class QuietTaskMgr : public ITaskMgr {
public:
    int Init(const char*, int, int, int) override { return 1; }
    int SetWindow(platform::Window*, platform::Window*, int) override { return 1; }
    void Run() override {}
    platform::Window* GetMainWnd() override { return mainWnd; }
    int Exit() override { return 1; }
    void Step(ITask*) override {}
    int PumpMessages() override { return 1; }
    ILogicTask* GetLogicTask() override {
        if (events)
            events->AddRef();
        return events;
    }
    int AddTask(const char*, ITask*) override { return 1; }
    ITask* FindTask(const char*) override { return nullptr; }
    int RemoveTask(const char*) override { return 1; }
    int AddMessageFilter(platform::MessageFilter*) override { return 1; }
    int RemoveMessageFilter(platform::MessageFilter*) override { return 1; }
    int IsFullScreen() override { return 0; }
    void GetScreenSize(ekSize* size) override {
        if (size)
            *size = ekSize{800, 600};
    }
    const char* GetCommandLine() override { return ""; }

    platform::Window* mainWnd = nullptr;
    ILogicTask* events = nullptr;
};

}  // namespace devices
