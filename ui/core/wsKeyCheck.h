// Which part of the screen's windows cannot tell what it draws: the first
// visible window, child window or control whose picture key is unknown.
// For the scripted run and tests that hold a settled screen to being kept.
#pragma once
#include <string>

class wsWndMgr;
class wsDialogBase;

// "" when every visible window's key is known; otherwise the part that
// marks it unknown, as "Window/Child/control (type)".
std::string wsUnkeyedPart(wsWndMgr& windows);
std::string wsUnkeyedPart(wsDialogBase* window);
