/*
 * Brings the engine up in one pass and takes it down again. Init creates the report, configuration
 * and registry, reads the configuration, loads the three driver libraries it names, creates the
 * clock and devices, and publishes them all at the end. A failing step goes through Fail, which
 * releases whatever the members hold by then.
 */
#include "engine/core/ekEngine.h"

#include <cstring>

#include "base/ekClock.h"
#include "base/ekFile.h"
#include "base/ekReport.h"
#include "engine/core/ekSysConfig.h"
#include "platform/LastError.h"

namespace {

ekConfigFactory g_configFactory = nullptr;

// Asked only when Init has no configuration yet, so a factory must be set before that. The engine
// releases the object it returns.
ISysConfig* MakeConfig() {
    if (g_configFactory)
        return g_configFactory();
    return new ekSysConfig;
}

template <class T>
void ReleaseMember(T*& member) {
    if (member) {
        // The member is cleared before Release, so code run by the release finds null and not a
        // dying object.
        T* object = member;
        member = nullptr;
        object->Release();
    }
}

// Copies a string value out of the configuration's shared buffer at once.
bool ReadString(ISysConfig* config, const char* section, const char* key, char* out) {
    // out must hold kMaxPath characters; it is left empty when the value is missing, and a longer
    // value is cut.
    out[0] = '\0';
    const char* value = static_cast<const char*>(config->GetValue(section, key, kConfigString));
    if (!value)
        return false;
    std::strncpy(out, value, kMaxPath - 1);
    out[kMaxPath - 1] = '\0';
    return true;
}

}  // namespace

void ekSetConfigFactory(ekConfigFactory factory) { g_configFactory = factory; }

ekEngine::~ekEngine() { ReleaseAll(); }

// May run twice, as when Fail is followed by the destructor: the second pass finds only null
// members.
void ekEngine::ReleaseAll() {
    ReleaseMember(m_pAudio);
    ReleaseMember(m_pInput);
    ReleaseMember(m_pVideo);
    ReleaseMember(m_pClock);
    ReleaseMember(m_pConfig);
    ReleaseMember(m_pReport);
}

int ekEngine::Fail() {
    ReleaseAll();
    return 0;
}

int ekEngine::Init(const char* configPath) {
    if (!m_pReport)
        m_pReport = ekCreateDebugReport();
    if (!m_pConfig)
        m_pConfig = MakeConfig();
    ekCreateRegistry();
    IICF* registry = ekGetRegistry();
    if (!m_pReport || !m_pConfig || !registry)
        return Fail();

    // Tries writable first; a file that opens only for reading still starts the engine, but its
    // changes are not saved.
    if (!m_pConfig->Open(configPath, 1)) {
        if (!m_pConfig->Open(configPath, 0)) {
            ekReport(100, "ekEngine init failed: Open config file(config.ini) returned false!");
            return Fail();
        }
        ekReport(50, "ekEngine init: Open config file(config.ini) as read only,modification won't be save!");
    }
    if (!m_pConfig->Load()) {
        ekReport(100, "ekEngine init failed: config load data failed!");
        return Fail();
    }

    char text[kMaxPath];
    // The result is kept because text is reused for the driver names below.
    const bool haveSearchPath = ReadString(m_pConfig, "io", "searchpath", text);
    if (haveSearchPath)
        ekSetSearchPath(text);

    const bool haveVideo = ReadString(m_pConfig, nullptr, "videodriver", text);
    if (!haveVideo || !ekLoadLib(text)) {
        ekReport(100, "ekEngine init failed: ekLoadLib(%s) want to load videodriver but returned false!.error(%d)",
                 haveVideo ? text : "(null)", static_cast<int>(platform::GetLastError()));
        return Fail();
    }
    const bool haveAudio = ReadString(m_pConfig, nullptr, "audiodriver", text);
    if (!haveAudio || !ekLoadLib(text)) {
        ekReport(100, "ekEngine init failed: ekLoadLib(%s) want to load audiodriver but returned false!",
                 haveAudio ? text : "(null)");
        return Fail();
    }
    const bool haveInput = ReadString(m_pConfig, nullptr, "inputdriver", text);
    if (!haveInput || !ekLoadLib(text)) {
        ekReport(100, "ekEngine init failed: ekLoadLib(%s) want to load inputdriver but returned false!",
                 haveInput ? text : "(null)");
        return Fail();
    }

    m_pClock = ekCreateClockTimer();
    if (!m_pClock)
        return Fail();
    // The clock is handed out paused, so whoever runs the engine has to start it.
    m_pClock->Pause();

    m_pVideo = static_cast<IVideo*>(registry->CreateObject("video", "IVideo", 1));
    if (!m_pVideo)
        return Fail();
    m_pAudio = static_cast<IAudio*>(registry->CreateObject("audio", "IAudio", 1));
    if (!m_pAudio)
        return Fail();
    m_pInput = static_cast<IInput*>(registry->CreateObject("input", "IInput", 2));
    if (!m_pInput)
        return Fail();

    m_pAudio->SetSearchPath(haveSearchPath ? ekGetSearchPath() : "");

    // Published only after every step has succeeded, so a failed Init leaves none of these objects
    // registered by this code.
    registry->RegisterObject(m_pReport, "IDebugReport");
    registry->RegisterObject(m_pClock, "IClockTimer");
    registry->RegisterObject(m_pConfig, "ISysConfig");
    registry->RegisterObject(m_pVideo, "IVideo");
    registry->RegisterObject(m_pAudio, "IAudio");
    registry->RegisterObject(m_pInput, "IInput");
    return 1;
}
