// The engine object: opens "config.ini", loads the video, audio and input
// plug-ins it names, creates the clock and the three devices and publishes
// them. The devices are initialised later, by the task manager's Run.
#pragma once
#include "base/ekObjectImpl.h"
#include "engine/core/IEngine.h"

// Makes the configuration object the engine opens (tests put in one that
// refuses to be written); null: an ekSysConfig.
typedef ISysConfig* (*ekConfigFactory)();
void ekSetConfigFactory(ekConfigFactory factory);

class ekEngine final : public ekObjectImpl<ekEngine, IEngine> {
public:
    static constexpr const char* kInterfaceName = "IEngine";
    static constexpr int kVersion = 1;

    ekEngine() = default;

    int Init(const char* configPath) override;
    int Reserved() override { return 0; }
    IClockTimer* GetClockTimer() override { return m_pClock; }
    IVideo* GetVideo() override { return m_pVideo; }
    IInput* GetInput() override { return m_pInput; }
    IAudio* GetAudio() override { return m_pAudio; }
    ISysConfig* GetConfig() override { return m_pConfig; }
    IDebugReport* GetReport() override { return m_pReport; }

private:
    friend class ekObjectImpl<ekEngine, IEngine>;
    ~ekEngine();

    int Fail();
    void ReleaseAll();

    IAudio* m_pAudio = nullptr;
    IInput* m_pInput = nullptr;
    IVideo* m_pVideo = nullptr;
    IClockTimer* m_pClock = nullptr;
    ISysConfig* m_pConfig = nullptr;
    IDebugReport* m_pReport = nullptr;
};
