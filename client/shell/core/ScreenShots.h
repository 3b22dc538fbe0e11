// Screenshots of the frame, asked for by every scene on the held Print
// Screen key. Until the picture writer is built a request is only counted.
#pragma once

void SaveScreenshot();
// Requests since the program started.
int GetScreenshotRequests();
