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
