/*
 * Holds the mouse's pick mode with its parameters, a drag image and up to three owned objects. Set
 * leaves m_nMode to the caller, while the methods that are given objects take ownership of them
 * and delete what they replace. Reset and ResetDragImage each undo one half; together they restore
 * the initial state.
 */
#include "client/world/CursorPickState.h"

CursorPickState::~CursorPickState() {
    ClearDragImage();
    ReleaseOwned();
}

void CursorPickState::ClearParameters() {
    m_nKind = m_nCount = m_nFlag = 0;
    m_Source = {0, 0, 0};
}

void CursorPickState::ReleaseOwned() {
    delete m_pTargetMode;
    delete m_pCancelHandler;
    m_pTargetMode = m_pCancelHandler = nullptr;
}

// Hands the object over undeleted: the caller must delete it, and a later Reset no longer reaches
// it.
CursorPickObject* CursorPickState::ReleaseTargetMode() {
    CursorPickObject* mode = m_pTargetMode;
    m_pTargetMode = nullptr;
    return mode;
}

void CursorPickState::SetTargetMode(CursorPickObject* targetMode) {
    if (targetMode == m_pTargetMode)
        return;
    delete m_pTargetMode;
    m_pTargetMode = targetMode;
}

void CursorPickState::DropCancelHandler() {
    delete m_pCancelHandler;
    m_pCancelHandler = nullptr;
}

void CursorPickState::Set(int kind, int count, int flag, const SPickSource* source) {
    if (!source)
        return;
    ClearParameters();
    m_nKind = kind;
    m_nCount = count;
    m_nFlag = flag;
    m_Source = *source;
}

void CursorPickState::Reset() {
    m_nMode = kModeNone;
    ClearParameters();
    ReleaseOwned();
}

void CursorPickState::Clear() {
    // 0 is not kModeNone, which is 1.
    m_nMode = 0;
    ClearParameters();
    m_nExtra = 0;
    ClearDragImage();
    ReleaseOwned();
}

void CursorPickState::ResetDragImage() {
    m_nMode = kModeNone;
    m_nExtra = 0;
    ClearDragImage();
}

void CursorPickState::ClearDragImage() {
    m_DragImage = {};
    delete m_pDragObject;
    m_pDragObject = nullptr;
}

// Pass objects not already held here: the held ones are deleted before the new pointers are
// stored.
void CursorPickState::SetOwnedObjects(CursorPickObject* targetMode, CursorPickObject* cancelHandler) {
    ReleaseOwned();
    m_pTargetMode = targetMode;
    m_pCancelHandler = cancelHandler;
}

void CursorPickState::SetDragImage(const SDragImageRecord& record, CursorPickObject* image) {
    ClearDragImage();
    m_DragImage = record;
    m_pDragObject = image;
}
