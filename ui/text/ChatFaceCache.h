// The chat faces, one process-wide table: face names ("#Tongue") to face
// numbers 0 to 96, and one loaded image per face so that every chat
// document measures, animates and draws them without loading them again.
// Face i is "UIGame\UIChat\ChatFace\%03d.mgff"; a face whose image is
// missing keeps the id -1 and draws nothing.
#pragma once
#include <cstdint>

#include "include/ekPixelBuffer.h"

class wsImageSource;

class ChatFaceCache {
public:
    enum { kFaceTotal = 97 };

    // Builds the table and loads the faces on the first call; later calls
    // answer 1 and keep what is loaded, whatever the source.
    static int Create(wsImageSource* source);
    // 0 for a null source; else the faces are loaded again through it.
    static int Load(wsImageSource* source);
    static void Unload();
    static void Destroy();
    static bool Exists();

    // Whole name, ASCII case ignored; -1 for none or before Create.
    static int FindFace(const char* name);
    static const char* GetFaceName(int number);
    static int GetFaceNameCount();
    // Image ids held: 97 once loaded, 0 before.
    static int GetFaceCount();
    static int GetFaceImage(uint32_t number);
    // The current frame's size; the outputs stay as they are without an image.
    static void GetFaceSize(uint32_t number, int32_t* width, int32_t* height);
    static int GetFaceFrameCount(uint32_t number);
    // Unless frame is -1 the face goes to that frame; then it steps once.
    static void SetFaceFrame(uint32_t number, int32_t frame);
    static void DrawFaceImage(int32_t x, int32_t y, int32_t imageId, ekPixelBuffer* surface);

private:
    struct Impl;
    static Impl* s_instance;
};
