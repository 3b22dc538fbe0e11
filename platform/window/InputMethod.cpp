/*
 * Holds the current input method and the base class's context switching and message queue. Posted
 * messages leave in the order they came, and g_pCurrent is never null because installing null
 * restores the plain keyboard.
 */
#include "platform/window/InputMethod.h"

namespace platform {
namespace {

InputMethod g_plainKeyboard;
InputMethod* g_pCurrent = &g_plainKeyboard;

}  // namespace

// The object's own address serves as the token.
InputContext InputMethod::GetContext(Window*) { return this; }

InputContext InputMethod::Associate(Window*, InputContext context) {
    InputContext previous = m_pAssociated;
    m_pAssociated = context;
    return previous;
}

bool InputMethod::TakePosted(WinMessage* message) {
    if (m_posted.empty())
        return false;
    *message = m_posted.front();
    m_posted.pop_front();
    return true;
}

InputMethod& CurrentInputMethod() { return *g_pCurrent; }

InputMethod* SetInputMethod(InputMethod* inputMethod) {
    InputMethod* previous = g_pCurrent;
    g_pCurrent = inputMethod ? inputMethod : &g_plainKeyboard;
    return previous;
}

}  // namespace platform
