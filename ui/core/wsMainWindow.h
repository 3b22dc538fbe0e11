// The platform's window as the game's main frame, its start-up and its
// software cursor use it: the window and its messages, the translator to
// raw window messages, the system cursor and the message boxes on the
// display. The client reaches the window layer only through the window
// system; this is its door for the main window itself and the detached
// chat window beside it.
#pragma once
#include "platform/window/Message.h"
#include "platform/window/SdlMessageBox.h"
#include "platform/window/WinMessage.h"
#include "platform/window/Window.h"
