// The task manager's interfaces: per-turn tasks, the frame task and its
// render sinks, and "ITaskMgr" itself.
#pragma once
#include "engine/core/ILogicTask.h"
#include "include/IVideo.h"
#include "include/ekPixelBuffer.h"

namespace platform {
class MessageFilter;
class Window;
}  // namespace platform

// An object run once per main-loop turn.
class ITask : public IEngineObject {
public:
    // time and delta: the frame clock's last tick.
    virtual void RunTask(int time, int delta) = 0;

protected:
    ~ITask() = default;
};

// A render sink: draws into the frame surface each turn (the scenes).
class IVideoTask : public IEngineObject {
public:
    // What Step answers.
    enum StepResult {
        kNotSplit = -1,  // Render steps and draws; the sink's frames are always drawn
        kMoved = 0,      // Draw would draw something else than it drew last
        kStill = 1,      // Draw would draw just what it drew last
    };

    virtual void Render(ekPixelBuffer* surface, int time, int delta) = 0;
    // A sink may split its turn: Step does all of it but the drawing and
    // says whether the picture stays; Draw then draws what Step left,
    // without stepping again. A sink that answers kStill must be sure: any
    // doubt (a timer, an animation, a change it cannot see) is kMoved.
    virtual int Step(int /*time*/, int /*delta*/) { return kNotSplit; }
    virtual void Draw(ekPixelBuffer* surface, int time, int delta) { Render(surface, time, delta); }
    // Asked of the first sink just before the surface would be cleared: a
    // sink that answers true takes the clear over, filling with colour
    // every pixel its coming Render or Draw does not cover, and the frame
    // task leaves the surface as it is.
    virtual bool TakeClear(int /*colour*/) { return false; }

protected:
    ~IVideoTask() = default;
};

// "IFrameTask": clears the video surface, lets every sink draw, presents.
// Its per-turn call is RenderFrame.
class IFrameTask : public ITask {
public:
    virtual void SetVideo(IVideo* video) = 0;
    // With a reference.
    virtual IVideo* GetVideo() = 0;
    virtual void RenderFrame(int time, int delta) = 0;
    virtual int GetClearColor() = 0;
    virtual void SetClearColor(int colour) = 0;
    // 1, also for a null sink (ignored); the name is kept, not copied.
    virtual int AddSink(IVideoTask* sink, const char* name) = 0;
    // Exact name match, with a reference.
    virtual IVideoTask* FindSink(const char* name) = 0;
    virtual int RemoveSink(const char* name) = 0;
    // The check of the sinks' keys: a turn in which every sink keeps its
    // picture is drawn all the same and compared with the kept picture; a
    // difference is logged and counted.
    virtual void SetStillCheck(int on) = 0;
    // The differences found so far.
    virtual int GetStillMisses() = 0;

protected:
    ~IFrameTask() = default;
};

class ITaskMgr : public IEngineObject {
public:
    virtual int Init(const char* commandLine, int windowed, int showCommand, int commonControlClasses) = 0;
    virtual int SetWindow(platform::Window* mainWindow, platform::Window* videoWindow, int windowed) = 0;
    virtual void Run() = 0;
    virtual platform::Window* GetMainWnd() = 0;
    virtual int Exit() = 0;
    // One extra turn of a task, for modal loops.
    virtual void Step(ITask* task) = 0;
    // 0 when a quit message was taken, else 1.
    virtual int PumpMessages() = 0;
    // With a reference.
    virtual ILogicTask* GetLogicTask() = 0;
    virtual int AddTask(const char* name, ITask* task) = 0;
    // Case-insensitive, with a reference.
    virtual ITask* FindTask(const char* name) = 0;
    virtual int RemoveTask(const char* name) = 0;
    virtual int AddMessageFilter(platform::MessageFilter* filter) = 0;
    virtual int RemoveMessageFilter(platform::MessageFilter* filter) = 0;
    virtual int IsFullScreen() = 0;
    virtual void GetScreenSize(ekSize* size) = 0;
    virtual const char* GetCommandLine() = 0;

protected:
    ~ITaskMgr() = default;
};
