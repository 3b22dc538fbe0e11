// The software cursor: up to 100 shapes from MGFF images in a cache of its
// own, following the mouse through the event manager, the pressed image
// while the left button is down, animated shapes, and a drag image centred
// on the cursor. The scenes draw it last.
#pragma once
#include <cstdint>
#include <vector>

#include "base/ekObjectImpl.h"
#include "engine/core/IEventHandle.h"
#include "engine/image/ekDragImageSource.h"
#include "engine/raster/ekFrameSlots.h"
#include "engine/raster/ekPictureKey.h"
#include "engine/image/ekMGFF.h"
#include "include/ekPixelBuffer.h"

class ekCursor final : public ekObjectImpl<ekCursor, IEventHandle> {
public:
    static constexpr const char* kInterfaceName = "IEventHandle";
    static constexpr int kVersion = 1;
    enum { kShapeCount = 100, kFarAway = 0x32323232 };
    enum Kind { kNone = 0, kStatic = 1, kAnimated = 2 };
    enum Button { kButtonUnknown = 0, kButtonUp = 1, kButtonDown = 2 };

    struct Shape {
        int id;  // -1 free
        int kind;
        int imageA;  // normal or animation
        int imageB;  // pressed
    };

    ekCursor();

    // Follows class-2 events: position and the left button; never consumes.
    int OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int flags) override;
    int OnSubscribedEvent(const ekEvent*) override { return 0; }

    int Init();
    void Reset();
    int AddShape(int id, const char* normalImage, const char* pressedImage);
    int AddAnimatedShape(int id, const char* image);
    int Select(int id);
    int GetCurrentId() const;
    void SetPosition(int x, int y) {
        m_nX = x;
        m_nY = y;
    }
    void SetActive(int flag) { m_bActive = flag; }
    int Draw(ekPixelBuffer* surface);
    // What Draw would draw; unknown while a shape animates or an image is
    // dragged.
    void AddPictureKey(ekPictureKey& key);

    int CreateDragSlots(int n);
    int SetDragFrame(const ekSprite* sprite, int index);
    int IsDragging() const { return m_bDragging; }
    void ShowDragImage(int flag) { m_bShowDrag = flag; }
    int BeginDrag(ekDragImageSource* images, const char* imageName);
    int EndDrag();

    void SetUserData(void* data) { m_pUserData = data; }
    void* GetUserData() const { return m_pUserData; }

    // For the owner and tests.
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetButtonState() const { return m_nButton; }
    const Shape& GetShape(int index) const { return m_shapes[index]; }
    ekMGFF& GetImages() { return m_images; }
    int GetDragFrameCount() const { return m_drag.count; }

private:
    friend class ekObjectImpl<ekCursor, IEventHandle>;
    ~ekCursor();

    Shape* FreeShape();
    void CloseShapeImages(Shape& shape);
    void DrawFrame(const ekMGFFFrame* frame, ekPixelBuffer* surface);

    int m_bActive = 0;
    int m_nCurrent = -1;
    uint32_t m_nLastStep = 0;
    int m_nX = kFarAway;
    int m_nY = kFarAway;
    int m_nButton = kButtonUnknown;
    Shape m_shapes[kShapeCount];
    int m_bDragging = 0;
    int m_bShowDrag = 1;
    int m_nDragFrame = 0;
    ekFrameSlots m_drag;
    ekMGFF m_images;
    int m_nAnimFrame = 0;
    ekDragImageSource* m_pDragSource = nullptr;
    int m_nDragHandle = -1;
    void* m_pUserData = nullptr;
    // Images of shapes Reset forgot: they stay loaded until the cache is
    // made again or destroyed, and are closed then so the cache's release
    // check reports only real leaks.
    std::vector<int> m_forgotten;
};
