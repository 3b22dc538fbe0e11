/*
 * Prepares the image cache and fills the action records from the folders ACT00, ACT01 and so on.
 * Initialize goes on after a failed step and only remembers it in its result, so the actions that
 * did load stay usable.
 */
#include "engine/actors/ekPlayerModel.h"

#include <cstdio>

#include "base/ekFile.h"
#include "base/ekReport.h"

int ekPlayerModel::Initialize(uint32_t poolBytes, const char* folder, int actionCount, int modelIndex) {
    if (actionCount < 0)
        return 0;
    int result = 1;
    if (actionCount > kUnitActionCount) {
        actionCount = kUnitActionCount;
        result = 0;
    }
    Clear();
    if (!m_pImages || !m_pImages->Init(poolBytes, kHandleCount)) {
        ekReport(kLevelError, "ekPlayerModel::Initialize(memory = %u bytes) faild,not enough memory!", poolBytes);
        result = 0;
    }
    for (int i = 0; i < actionCount; ++i) {
        char path[kMaxPath];
        std::snprintf(path, sizeof path, "%s\\%s%02d", folder ? folder : "", "ACT", i);
        if (!m_actions[i].Load(m_pImages, path, modelIndex))
            result = 0;
    }
    m_cModel = int8_t(modelIndex);
    m_nActionCount = actionCount;
    // Set even if a step above failed; the return value, not this flag, tells whether everything
    // loaded.
    m_bInitialized = 1;
    return result;
}

void ekPlayerModel::Clear() {
    // The actions let go of their pieces before the cache they came from is reset.
    for (auto& a : m_actions) a.Clear();
    if (m_pImages && m_bInitialized)
        m_pImages->Reset();
    m_bInitialized = 0;
    m_nActionCount = 0;
}

ekPlayerAction* ekPlayerModel::GetAction(int action) {
    return action >= 0 && action < m_nActionCount ? &m_actions[action] : nullptr;
}

void ekPlayerModel::CheckRelease() {
    // Goes through all the records, not just the first m_nActionCount.
    for (int a = 0; a < kUnitActionCount; ++a)
        for (int p = 0; p < kPlayerPartCount; ++p) m_actions[a].GetSet(p).ReleaseAll();
    ekReport(0, "ekPlayerModel::CheckRelease():Memory unloaded!");
}
