/*
 * Turns a close request into a quit event once m_pLogicTask is set; other events are ignored.
 */
#include "client/shell/StandInParts.h"

int StandInScene::OnSubscribedEvent(const ekEvent* event) {
    if (event && event->eventClass == kEventSystem && event->code == kSystemCloseRequest && m_pLogicTask)
        m_pLogicTask->PostEvent(kEventSystem, kSystemQuit, 0, 0, nullptr);
    return 0;
}
