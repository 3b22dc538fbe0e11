#include "client/dialogs/social/RelationDialogs.h"

#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsWndMgr.h"

int UIRelationConfirm::OnCreate() { return wsDialogBase::OnCreate(); }

UIRelationConfirm* CreateRelationAskBox(wsWndMgr* manager, const char* name) {
    if (!manager)
        return nullptr;
    const ekRect& desk = manager->GetDesktopRect();
    UIRelationConfirm* box =
        manager->TCreateWindow<UIRelationConfirm>(name, 0, desk.right - desk.left - 215, desk.bottom - desk.top - 150,
                                                  UIRelationConfirm::kWidth, UIRelationConfirm::kHeight);
    if (box)
        box->m_nAnchor = kAnchorRight | kAnchorBottom;
    return box;
}

UIRelation::~UIRelation() {
    for (UIRelationConfirm** box : {&m_pAskMarry, &m_pAskRelation}) {
        wsDialogBase* w = *box;
        *box = nullptr;
        DestroyHeldWindow(m_pManager, w);
    }
}

int UIRelation::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_pAskMarry = CreateRelationAskBox(m_pManager, "AskMarryConfirm");
    m_pAskRelation = CreateRelationAskBox(m_pManager, "AskRelationConfirm");
    return m_pAskMarry && m_pAskRelation ? 1 : 0;
}

void UIRelation::RefreshList() { m_Calls.StandIn("RefreshList"); }

int UIRelation::CloseByKey() { return 0; }

int UIRelationConfirm::CloseByKey() { return 0; }
