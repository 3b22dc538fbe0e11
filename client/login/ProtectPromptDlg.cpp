/*
 * Adapts the role deletion's password dialog to the IProtectPrompt interface. The factory creates
 * the window hidden, gives it the owner to report to and wraps it; the wrapper serves the typed
 * text and destroys the window along with itself. The window may already be gone by then, so the
 * wrapper asks the manager whether it still exists before touching it.
 */
#include "client/login/ProtectPromptDlg.h"

#include "client/login/SecretText.h"
#include "client/login/UIProtectDlg.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsWndMgr.h"

namespace {

class ProtectPromptDlg final : public IProtectPrompt {
public:
    ProtectPromptDlg(wsWndMgr* manager, UIDeleteRoleProtectDlg* window) : m_pManager(manager), m_pWindow(window) {}
    // Clear has to come before the window is destroyed, while the edit still exists to be wiped.
    ~ProtectPromptDlg() override {
        Clear();
        if (m_pManager && m_pWindow && m_pManager->IsWindow(m_pWindow))
            m_pManager->TDestroyWindow(m_pWindow);
    }
    wsDialogBase* GetWindow() override { return Live() ? m_pWindow : nullptr; }
    const char* GetText() override {
        // A vanished window or a missing edit reads as an empty string, so callers never receive
        // null.
        const char* text = Live() && m_pWindow->m_pEdit ? m_pWindow->m_pEdit->GetText() : nullptr;
        return text ? text : "";
    }
    void Clear() override {
        if (Live() && m_pWindow->m_pEdit)
            WipeEditText(m_pWindow->m_pEdit);
    }

private:
    bool Live() const { return m_pManager && m_pWindow && m_pManager->IsWindow(m_pWindow); }

    wsWndMgr* m_pManager;
    UIDeleteRoleProtectDlg* m_pWindow;
};

}  // namespace

std::unique_ptr<IProtectPrompt> MakeProtectPromptDlg(wsWndMgr* manager, const char* name, int, const ekRect& rect,
                                                     wsDialogBase* parent, IDlgListener* owner) {
    if (!manager)
        return nullptr;
    auto* window = manager->TCreateWindow<UIDeleteRoleProtectDlg>(name, 0, rect.left, rect.top,
                                                                  rect.right - rect.left, rect.bottom - rect.top, parent);
    if (!window)
        return nullptr;
    window->SetClient(nullptr, owner);
    manager->ShowWindow(window, 0);
    return std::make_unique<ProtectPromptDlg>(manager, window);
}
