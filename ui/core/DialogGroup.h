// A set of dialogs that belong together (every dialog a scene can open),
// so that the scene can find the front-most open one and close it. It only
// points at them: it never creates, shows or destroys a dialog, and every
// find checks that a member is still a live window first.
#pragma once
#include <set>

class wsWndMgr;
class wsDialogBase;

class DialogGroup {
public:
    void Clear() { m_members.clear(); }
    // 0 without a manager or for a dialog that is not a live window of it.
    int Add(wsDialogBase* dialog);
    void Remove(wsDialogBase* dialog) { m_members.erase(dialog); }
    // The first live, visible member in set order; null when none.
    wsDialogBase* FindFirstVisible() const;
    // The front-most live, visible member as the manager orders windows.
    wsDialogBase* FindTopVisible() const;
    bool Contains(wsDialogBase* dialog) const { return m_members.count(dialog) != 0; }

    wsWndMgr* m_pManager = nullptr;

private:
    std::set<wsDialogBase*> m_members;
};
