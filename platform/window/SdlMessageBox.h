// Message boxes on SDL, for a program with a display.
#pragma once
#include "platform/MessageBox.h"

namespace platform {

// Shows boxes with SDL; without a display (no video driver that can show
// one, or SDL refuses) a box goes to the stderr back end instead.
MessageBoxBackend* SdlMessageBoxBackend();

}  // namespace platform
