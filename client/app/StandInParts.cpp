/*
 * Draws only the fade and answers two events: a close request is posted on as a quit, and entering
 * the world ends in a logged copy of the entry block.
 */
#include "client/app/StandInParts.h"

#include "base/ekReport.h"
#include "engine/image/ekScreenFx.h"

void StandInScene::Render(ekPixelBuffer* surface, int, int delta) {
    // A negative delta counts as 0: cast straight to uint32_t, -1 would become 4294967295.
    ekScreenFx::DrawFade(uint32_t(delta > 0 ? delta : 0), surface);
}

int StandInScene::OnSubscribedEvent(const ekEvent* event) {
    if (!event)
        return 0;
    if (event->eventClass == kEventSystem && event->code == kSystemCloseRequest && m_pLogicTask)
        m_pLogicTask->PostEvent(kEventSystem, kSystemQuit, 0, 0, nullptr);
    if (event->eventClass == kEventMain && event->code == kMainEnterWorld && event->param) {
        // Copied whole: param is only an address and must point at a complete SWorldEntryBlock.
        m_WorldEntry = *reinterpret_cast<const SWorldEntryBlock*>(event->param);
        ++m_nWorldEntries;
        ekReport(kLevelWarning, "%s: the world is not built yet; the game stops here (entry %u %u %u %u %u %u)",
                 m_name.c_str(), m_WorldEntry.values[0], m_WorldEntry.values[1], m_WorldEntry.values[2],
                 m_WorldEntry.values[3], m_WorldEntry.values[4], unsigned(m_WorldEntry.flag));
    }
    return 0;
}
