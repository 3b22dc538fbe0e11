// The clipboard as the game's windows and scenes copy to it: GBK text,
// bounded by the caller, on the platform's clipboard.
#pragma once
#include <string_view>

#include "platform/window/Clipboard.h"

// False when the system refused.
inline bool CopyTextToClipboard(std::string_view gbk) { return platform::SetClipboardText(gbk); }
