// Screenshots of the frame, asked for by every scene on the held Print
// Screen key: baseline JPEG files "ScreenShots\Screen%04d.jpg" in the
// client folder, numbered by a counter that only grows during the run.
#pragma once
#include <cstdint>
#include <cstdio>

class IChatChannels;
class IVideo;
struct ekPixelBuffer;

// Every pixel of every row, top to bottom, as R, G, B bytes, in packed
// rows of width x 3 bytes. Nothing for a null destination, a buffer
// without rows or a height of 0 or less.
void ConvertRgb565ToRgb24(uint8_t* destination, const ekPixelBuffer* buffer);

// Writes packed RGB rows (width x 3 bytes each) as a baseline JPEG into an
// open file, which stays open: 0 written, -1 no file, -2 no pixels, -3 the
// encoder gave up (a write error).
int WriteJpegFile(const uint8_t* rows, FILE* file, int width, int height, int quality);

class ScreenShotWriter {
public:
    static constexpr const char* kFolder = "ScreenShots";
    enum { kQuality = 90, kErrorBeep = 0x10, kChatChannel = 9, kMessageSize = 259 };

    explicit ScreenShotWriter(int counter = 0) : m_nCounter(counter < 0 ? 0 : counter) {}

    // Saves the frame in video's render buffer under the first free number
    // from the counter on and tells chat the number (when there is a chat).
    // 1 saved; 0 after the error beep, with no file left behind.
    int Save(IVideo* video, IChatChannels* chat);

private:
    int m_nCounter;
};

// The program's screenshot: the published "IVideo", the chat window while
// it exists and one counter for the whole run.
void SaveScreenshot();
