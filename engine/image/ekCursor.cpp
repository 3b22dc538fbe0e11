/*
 * Keeps the state of the mouse cursor and draws it. Mouse events store the position and button,
 * Select picks one of the loaded shapes, and Draw combines these into a picture, with the drag
 * image underneath. Init must come before shapes are added, and again after Reset, because only
 * Init marks the slots free. AddPictureKey repeats Draw's decisions without drawing, so the two
 * must change together.
 */
#include "engine/image/ekCursor.h"

#include "base/ekClock.h"
#include "engine/raster/ekSpriteDraw.h"

namespace {

constexpr uint32_t kLeftDown = 0xFF0100FF;
constexpr uint32_t kLeftUp = 0xFF0200FF;
constexpr uint32_t kAnimationStep = 100;  // ms

}  // namespace

// An id of 0 is not free, so adding a shape fails until Init sets the ids to -1.
ekCursor::ekCursor() {
    for (Shape& s : m_shapes) s = {0, kNone, -1, -1};
}

// Reset moves the shapes' handles to m_forgotten, so closing that list gives back all of them
// while the cache still exists.
ekCursor::~ekCursor() {
    Reset();
    for (int h : m_forgotten) m_images.Close(h);
}

// The position is packed as x in the low 16 bits and y in the high ones: 0x00C80064 gives x 100, y
// 200. It is taken from every mouse event, while codes other than the two for the left button
// leave the button state alone.
int ekCursor::OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int) {
    if (eventClass != kEventMouse)
        return 0;
    const uint32_t p = uint32_t(param);
    m_nX = int(p & 0xFFFF);
    m_nY = int(p >> 16);
    if (code == kLeftDown)
        m_nButton = kButtonDown;
    else if (code == kLeftUp)
        m_nButton = kButtonUp;
    return 0;
}

void ekCursor::CloseShapeImages(Shape& s) {
    if (s.imageA != -1)
        m_images.Close(s.imageA);
    if (s.imageB != -1)
        m_images.Close(s.imageB);
    s.imageA = s.imageB = -1;
}

int ekCursor::Init() {
    // The cache is made anew; give back what it still holds first.
    for (Shape& s : m_shapes) CloseShapeImages(s);
    for (int h : m_forgotten) m_images.Close(h);
    m_forgotten.clear();
    if (!m_images.Init(0x100000, 64))
        return 0;
    for (Shape& s : m_shapes) s = {-1, kNone, -1, -1};
    m_nButton = kButtonUp;
    return 1;
}

// Shape images are not closed here, only remembered for Init or the destructor. The unknown button
// state keeps a static shape from choosing either image until Init or a button event.
void ekCursor::Reset() {
    EndDrag();
    m_bActive = 0;
    m_nCurrent = -1;
    m_nX = m_nY = kFarAway;
    m_nButton = kButtonUnknown;
    m_nAnimFrame = 0;
    for (Shape& s : m_shapes) {
        if (s.imageA != -1)
            m_forgotten.push_back(s.imageA);
        if (s.imageB != -1)
            m_forgotten.push_back(s.imageB);
        s = {0, kNone, -1, -1};
    }
    m_pLogicTask = nullptr;
}

ekCursor::Shape* ekCursor::FreeShape() {
    for (Shape& s : m_shapes)
        if (s.id == -1)
            return &s;
    return nullptr;
}

int ekCursor::AddShape(int id, const char* normalImage, const char* pressedImage) {
    Shape* s = FreeShape();
    if (!s)
        return 0;
    // An earlier add that failed on its pressed image leaves the normal one open in a slot that is
    // still free; it is closed here.
    CloseShapeImages(*s);
    if (normalImage && (s->imageA = m_images.Open(normalImage)) == -1)
        return 0;
    if (pressedImage && (s->imageB = m_images.Open(pressedImage)) == -1)
        return 0;
    // The id is set last, so a failed add leaves the slot free.
    s->kind = kStatic;
    s->id = id;
    return 1;
}

int ekCursor::AddAnimatedShape(int id, const char* image) {
    Shape* s = FreeShape();
    if (!s)
        return 0;
    if (s->imageA != -1)
        m_images.Close(s->imageA);
    s->imageA = -1;
    if (!image || (s->imageA = m_images.Open(image)) == -1)
        return 0;
    s->kind = kAnimated;
    s->id = id;
    return 1;
}

// A shape added without a normal image cannot be selected. If the id is duplicated the lowest slot
// wins, and on failure the current shape stays.
int ekCursor::Select(int id) {
    for (int i = 0; i < kShapeCount; ++i) {
        const Shape& s = m_shapes[i];
        if (s.id == id && (s.kind == kStatic || s.kind == kAnimated) && s.imageA != -1) {
            m_nCurrent = i;
            m_nAnimFrame = 0;
            return 1;
        }
    }
    return 0;
}

int ekCursor::GetCurrentId() const { return m_nCurrent >= 0 ? m_shapes[m_nCurrent].id : -1; }

void ekCursor::DrawFrame(const ekMGFFFrame* f, ekPixelBuffer* surface) {
    // The frame's anchor is the hotspot.
    if (f && f->sprite)
        ekDrawSprite(m_nX + int32_t(f->left) - int32_t(f->anchorX), m_nY + int32_t(f->top) - int32_t(f->anchorY),
                     f->sprite, surface, 255);
}

// The drag image is drawn first so that the cursor lies on top of it.
int ekCursor::Draw(ekPixelBuffer* surface) {
    if (!m_bActive)
        return 0;
    if (m_bShowDrag && m_drag.count > 0)
        if (ekFrameSlot* slot = m_drag.Get(m_nDragFrame))
            if (const ekSprite* s = slot->Sprite())
                ekDrawSprite(m_nX - s->width / 2, m_nY - s->height / 2, s, surface, 255);
    if (m_nCurrent < 0)
        return 1;
    const Shape& shape = m_shapes[m_nCurrent];
    if (shape.kind == kStatic) {
        // An unknown button state, or a press on a shape without a pressed image, gives handle -1.
        const int image = m_nButton == kButtonUp ? shape.imageA : m_nButton == kButtonDown ? shape.imageB : -1;
        DrawFrame(m_images.GetCurrentFrame(image), surface);
    } else if (shape.kind == kAnimated) {
        // The frame shown is the one taken before the step: it lags one
        // step behind the counter.
        const ekMGFFFrame* shown = m_images.GetCurrentFrame(shape.imageA);
        const uint32_t now = ekGetTime();
        // The unsigned difference stays right when the clock wraps: 0x10 - 0xFFFFFFF0 is 32 ms. A
        // long pause still advances one frame only, as the step time is set to now.
        if (now - m_nLastStep > kAnimationStep) {
            m_nLastStep = now;
            // With 4 frames the counter runs 0, 1, 2, 3 and returns to 0 when it reaches 4.
            if (++m_nAnimFrame >= m_images.GetFrameCount(shape.imageA))
                m_nAnimFrame = 0;
            m_images.SetFrame(shape.imageA, m_nAnimFrame);
        }
        DrawFrame(shown, surface);
    }
    return 1;
}

void ekCursor::AddPictureKey(ekPictureKey& key) {
    key.Add(m_bActive);
    if (!m_bActive)
        return;
    if (m_bShowDrag && m_drag.count > 0) {
        key.MarkUnknown();
        return;
    }
    key.Add(m_nCurrent);
    if (m_nCurrent < 0)
        return;
    const Shape& shape = m_shapes[m_nCurrent];
    if (shape.kind != kStatic) {
        key.MarkUnknown();
        return;
    }
    // Must choose the image exactly as Draw does, or the key would describe another picture.
    const int image = m_nButton == kButtonUp ? shape.imageA : m_nButton == kButtonDown ? shape.imageB : -1;
    const ekMGFFFrame* frame = m_images.GetCurrentFrame(image);
    key.Add(m_nX);
    key.Add(m_nY);
    key.Add(frame);
    // The record's contents are added as well as its address, so a change inside the same record
    // also counts.
    if (frame) {
        key.Add(frame->sprite);
        key.Add(frame->left);
        key.Add(frame->top);
        key.Add(frame->anchorX);
        key.Add(frame->anchorY);
    }
}

// Asks for at least one slot. If creation fails, the drag flag and frame stay as they were.
int ekCursor::CreateDragSlots(int n) {
    if (n < 1)
        n = 1;
    if (!m_drag.Create(n))
        return 0;
    m_nDragFrame = 0;
    m_bDragging = 1;
    return 1;
}

int ekCursor::SetDragFrame(const ekSprite* sprite, int index) {
    if (index < 0 || index >= m_drag.count)
        return 0;
    return m_drag.SetSprite(sprite, index);
}

// Returns the open handle even if no slots could be made; the drag then has no picture, but
// EndDrag still closes the handle. The source is not owned and must live until EndDrag, which
// calls it again.
int ekCursor::BeginDrag(ekDragImageSource* images, const char* imageName) {
    EndDrag();
    if (!images || !imageName)
        return -1;
    const int handle = images->OpenImage(imageName, 0);
    if (handle == -1)
        return -1;
    const int n = images->GetFrameCount(handle);
    if (n > 0 && CreateDragSlots(n)) {
        // Each frame has to be made current before its sprite can be fetched; frame 0 is restored
        // afterwards. A frame without a sprite leaves its slot unset.
        for (int i = 0; i < n; ++i) {
            images->SetCurrentFrame(handle, i);
            const ekMGFFFrame* f = images->GetCurrentFrame(handle);
            if (f && f->sprite)
                SetDragFrame(f->sprite, i);
        }
        images->SetCurrentFrame(handle, 0);
    }
    m_pDragSource = images;
    m_nDragHandle = handle;
    return handle;
}

// May be called with no drag under way: the null source skips the close, and the rest only resets
// state.
int ekCursor::EndDrag() {
    if (m_pDragSource && m_nDragHandle != -1)
        m_pDragSource->CloseImage(m_nDragHandle);
    m_pDragSource = nullptr;
    m_nDragHandle = -1;
    m_drag.Clear();
    m_bDragging = 0;
    return 0;
}
