// The platform's debugger output: diagnostics meant for a developer at a
// debugger rather than for the log. Here it is the standard error stream.
#pragma once

void PlatformDebugOutput(const char* text);
