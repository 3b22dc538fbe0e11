// The engine's top object: owns the engine, the event manager, the named
// tasks and the thread's message loop, and runs the main loop.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ekFile.h"
#include "base/ekObjectImpl.h"
#include "engine/core/IEngine.h"
#include "engine/core/ITaskMgr.h"
#include "platform/window/Message.h"

class ekMainWnd;

class ekTaskMgr final : public ekObjectImpl<ekTaskMgr, ITaskMgr> {
public:
    static constexpr const char* kInterfaceName = "ITaskMgr";
    static constexpr int kVersion = 1;

    ekTaskMgr();

    int Init(const char* commandLine, int windowed, int showCommand, int commonControlClasses) override;
    int SetWindow(platform::Window* mainWindow, platform::Window* videoWindow, int windowed) override;
    void Run() override;
    // Whether the last Run ended before its loop because the video, audio
    // or input device could not start.
    bool DevicesFailed() const { return m_bDevicesFailed; }
    platform::Window* GetMainWnd() override;
    int Exit() override;
    void Step(ITask* task) override;
    int PumpMessages() override;
    ILogicTask* GetLogicTask() override;
    int AddTask(const char* name, ITask* task) override;
    ITask* FindTask(const char* name) override;
    int RemoveTask(const char* name) override;
    int AddMessageFilter(platform::MessageFilter* filter) override;
    int RemoveMessageFilter(platform::MessageFilter* filter) override;
    int IsFullScreen() override { return m_bWindowed ? 0 : 1; }
    void GetScreenSize(ekSize* size) override;
    const char* GetCommandLine() override { return m_pCommandLine; }

    // Seams, set before Init. The queue the message loop reads (not owned;
    // default: the SDL event queue); the folder "config.ini" is read from
    // and made current (default: the program's folder); how the loop
    // sleeps (default: the platform's sleep).
    void SetMessageQueue(platform::MessageQueue* queue) { m_pQueue = queue; }
    void SetModuleFolder(const char* folder);
    void SetSleep(std::function<void(uint32_t)> sleep) { m_sleep = std::move(sleep); }
    // The host's main window is gone (the run loop ends when inactive).
    void MainWindowDestroyed() { m_hMainWnd = nullptr; }
    IEngine* GetEngine() const { return m_pEngine; }

private:
    friend class ekObjectImpl<ekTaskMgr, ITaskMgr>;
    ~ekTaskMgr();

    struct TaskRecord {
        char name[kMaxPath];
        ITask* task;  // one reference
    };

    void ModuleStartUp();
    bool MainWindowExists() const;
    void ReadScreenSize();
    void Sleep(uint32_t ms);

    IEngine* m_pEngine = nullptr;
    ILogicTask* m_pLogicTask = nullptr;
    std::vector<TaskRecord> m_Tasks;
    int m_bWindowed = 1;
    int m_nBitDepth = 16;
    int m_nWidth = 0;
    int m_nHeight = 0;
    const char* m_pCommandLine = nullptr;
    int m_nShowCommand = 1;
    int m_nExitCode = 0;
    platform::Window* m_hMainWnd = nullptr;
    platform::Window* m_hVideoWnd = nullptr;
    std::unique_ptr<ekMainWnd> m_pOwnWnd;
    std::unique_ptr<platform::MessageQueue> m_pOwnQueue;
    platform::MessageQueue* m_pQueue = nullptr;
    std::unique_ptr<platform::MessageLoop> m_pMessageLoop;
    int m_nFramesPerSecond = 60;
    char m_szModuleFolder[kMaxPath] = {};
    std::string m_presetFolder;
    int m_bModuleStarted = 0;
    bool m_bDevicesFailed = false;
    std::function<void(uint32_t)> m_sleep;
};
