/*
 * Finds the first visible part whose picture key is unknown by asking each object to fill a fresh
 * key. The search starts from the manager's window lists and goes down through controls and front
 * child windows, building the path on the way back.
 */
#include "ui/core/wsKeyCheck.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "ui/core/wsDialogBase.h"
#include "ui/core/wsWndMgr.h"

namespace {

std::string TypeName(const wsObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it must go back through free. If demangling
    // fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

std::string Describe(const wsObject& object) { return std::string(object.Name()) + " (" + TypeName(object) + ")"; }

bool Known(wsObject& object) {
    ekPictureKey key;
    object.AddPictureKey(key);
    return key.IsKnown();
}

}  // namespace

std::string wsUnkeyedPart(wsDialogBase* window) {
    if (!window || Known(*window))
        return "";
    for (wsControl* ctrl : window->m_vecCtrls)
        if (ctrl->IsVisible() && !Known(*ctrl))
            return std::string(window->Name()) + "/" + Describe(*ctrl);
    // Only the front visible child is searched. If neither a control nor that child is to blame,
    // the window itself is named.
    if (wsDialogBase* child = window->GetChildWindow(-1)) {
        const std::string inside = wsUnkeyedPart(child);
        if (!inside.empty())
            return std::string(window->Name()) + "/" + inside;
    }
    return Describe(*window);
}

std::string wsUnkeyedPart(wsWndMgr& windows) {
    for (const auto* list : {&windows.GetNormalList(), &windows.GetTopMostList()})
        for (wsDialogBase* w : *list)
            if (w->IsVisible()) {
                const std::string part = wsUnkeyedPart(w);
                if (!part.empty())
                    return part;
            }
    wsDialogBase* tip = windows.GetTipWindow();
    // The tip is dereferenced only after the manager confirms it as a window.
    return windows.IsWindow(tip) && tip->IsVisible() ? wsUnkeyedPart(tip) : "";
}
