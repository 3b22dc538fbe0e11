// The frame task "default": clears the video surface (unless the first
// sink fills it itself), calls every render sink in order and presents. A turn in which every sink steps on its own
// and keeps its picture is not drawn at all: the surface keeps the last
// picture and is shown again only where the window lost it. Under the
// still check such a turn is drawn anyway and held against that picture.
#pragma once
#include <cstdint>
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
    void SetClearColor(int colour) override {
        if (colour != m_nClearColor)
            m_bPictureKept = 0;
        m_nClearColor = colour;
    }
    int AddSink(IVideoTask* sink, const char* name) override;
    IVideoTask* FindSink(const char* name) override;
    int RemoveSink(const char* name) override;
    void SetStillCheck(int on) override { m_bStillCheck = on != 0; }
    int GetStillMisses() override { return m_nStillMisses; }

private:
    friend class ekObjectImpl<ekFrameTask, IFrameTask>;
    ~ekFrameTask();

    struct Sink {
        IVideoTask* sink;  // one reference
        const char* name;  // the caller's text
    };

    // However still the sinks, a frame is drawn at least this often.
    static constexpr int kMaxStillMs = 1000;

    // Steps the sinks that split their turn; true when every one keeps its
    // picture.
    bool StepPass(int time, int delta);
    void RenderPass(ekPixelBuffer* surface, int time, int delta);
    void RecoveryPass(ekPixelBuffer* surface, int time, int delta);
    void KeepForCheck(const ekPixelBuffer& surface);
    // After a still turn drawn for the check: logs the sinks when the
    // drawing differs from the kept picture.
    void CompareWithKept(const ekPixelBuffer& surface);

    int m_nClearColor = 0;
    IVideo* m_pVideo = nullptr;
    std::vector<Sink> m_Sinks;
    int m_bListChanged = 0;
    std::vector<int> m_Steps;  // each sink's Step answer this turn
    // The surface holds the picture the sinks drew last, shown at m_nDrawnAt.
    int m_bPictureKept = 0;
    int m_nDrawnAt = 0;
    bool m_bStillCheck = false;
    int m_nStillMisses = 0;
    std::vector<uint16_t> m_Kept;  // the picture a still turn under the check kept
    int m_nKeptWidth = 0, m_nKeptHeight = 0;
};
