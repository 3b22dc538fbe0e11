/*
 * Reads the desktop rectangle afresh on each call, so the sizes follow the manager as soon as
 * m_pWndMgr is set.
 */
#include "client/dialogs/common/SceneDialogs.h"

#include "ui/core/wsWndMgr.h"

int SceneDialogs::DesktopWidth() const {
    if (!m_pWndMgr)
        return m_nScreenWidth;
    const ekRect& r = m_pWndMgr->GetDesktopRect();
    return r.right - r.left;
}

int SceneDialogs::DesktopHeight() const {
    if (!m_pWndMgr)
        return m_nScreenHeight;
    const ekRect& r = m_pWndMgr->GetDesktopRect();
    return r.bottom - r.top;
}
