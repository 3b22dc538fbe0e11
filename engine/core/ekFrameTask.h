// The frame task "default": clears the video surface, calls every render
// sink in order and presents.
#pragma once
#include <vector>

#include "base/ekObjectImpl.h"
#include "engine/core/ITaskMgr.h"

class ekFrameTask final : public ekObjectImpl<ekFrameTask, IFrameTask> {
public:
    static constexpr const char* kInterfaceName = "IFrameTask";
    static constexpr int kVersion = 1;

    ekFrameTask() = default;

    void RunTask(int time, int delta) override { RenderFrame(time, delta); }
    void SetVideo(IVideo* video) override;
    IVideo* GetVideo() override;
    void RenderFrame(int time, int delta) override;
    int GetClearColor() override { return m_nClearColor; }
    void SetClearColor(int colour) override { m_nClearColor = colour; }
    int AddSink(IVideoTask* sink, const char* name) override;
    IVideoTask* FindSink(const char* name) override;
    int RemoveSink(const char* name) override;

private:
    friend class ekObjectImpl<ekFrameTask, IFrameTask>;
    ~ekFrameTask();

    struct Sink {
        IVideoTask* sink;  // one reference
        const char* name;  // the caller's text
    };

    void RenderPass(ekPixelBuffer* surface, int time, int delta);
    void RecoveryPass(ekPixelBuffer* surface, int time, int delta);

    int m_nClearColor = 0;
    IVideo* m_pVideo = nullptr;
    std::vector<Sink> m_Sinks;
    int m_bListChanged = 0;
};
