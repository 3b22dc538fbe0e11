// What every control does through its dialog and its image source: report,
// take the focus, load and release images by path.
#pragma once
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageSource.h"

inline int wsNotifyParent(wsControl* ctrl, int code) {
    return ctrl->m_pParent ? ctrl->m_pParent->Notify(code, ctrl->m_nCtrlId, ctrl) : 0;
}

inline void wsFocusSelf(wsControl* ctrl) {
    if (ctrl->m_pParent)
        ctrl->m_pParent->SetFocusCtrl(ctrl);
}

// The keys without Tab cycling: for controls that answer CanFocus 0.
inline void wsTakeKeys(wsControl* ctrl) {
    if (ctrl->m_pParent)
        ctrl->m_pParent->SetKeyFocusCtrl(ctrl);
}

// -1 without a path or an image source.
inline int wsLoadImage(wsControl* ctrl, const char* path) {
    return path && ctrl->m_pImageSource ? ctrl->m_pImageSource->LoadImage(path, nullptr) : -1;
}

// Releases the image and leaves -1.
inline void wsReleaseImage(wsControl* ctrl, int* id) {
    if (ctrl->m_pImageSource)
        ctrl->m_pImageSource->ReleaseImage(*id);
    *id = -1;
}

inline bool wsInRect(const ekRect& r, int x, int y) { return wsRect::Contains(x, y, &r) != 0; }

// Whether the screen point lies in a part of the control (a cell, a tab,
// an icon) whose rectangle is kept from the control's top-left corner.
inline bool wsInLocalRect(const wsControl* ctrl, const ekRect& local, int x, int y) {
    const ekRect& origin = ctrl->m_tWndRect;
    const ekRect r{origin.left + local.left, origin.top + local.top, origin.left + local.right,
                   origin.top + local.bottom};
    return wsInRect(r, x, y);
}
