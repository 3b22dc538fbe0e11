#include "ui/core/DialogGroup.h"

#include "ui/core/wsWndMgr.h"

int DialogGroup::Add(wsDialogBase* dialog) {
    if (!m_pManager || !m_pManager->IsWindow(dialog))
        return 0;
    m_members.insert(dialog);
    return 1;
}

wsDialogBase* DialogGroup::FindFirstVisible() const {
    if (!m_pManager)
        return nullptr;
    for (wsDialogBase* d : m_members)
        if (m_pManager->IsWindow(d) && d->IsVisible())
            return d;
    return nullptr;
}

wsDialogBase* DialogGroup::FindTopVisible() const {
    wsDialogBase* top = FindFirstVisible();
    if (!top)
        return nullptr;
    // Walk towards the front from the first open member; the last member
    // met is the front-most. Windows met are remembered so that an odd
    // order (a child leading back into the top-most list) cannot loop.
    std::set<wsDialogBase*> seen{top};
    for (wsDialogBase* w = m_pManager->GetNextWindow(top, 0); w && seen.insert(w).second;
         w = m_pManager->GetNextWindow(w, 0))
        if (m_members.count(w))
            top = w;
    return top;
}
