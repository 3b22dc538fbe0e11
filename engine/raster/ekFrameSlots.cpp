/*
 * Holds sprites and pixel buffers in an array and releases them by the way they were allocated.
 * The storing methods share one path: Choose finds the slot, the arguments are checked, Free
 * empties the slot, and the new pointer goes in with its type. That type must match the
 * allocation, since Free picks the release by it.
 */
#include "engine/raster/ekFrameSlots.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/raster/ekPixelBufferOps.h"

ekFrameSlots::~ekFrameSlots() { Clear(); }

// The old slots go even when n is refused. Zero succeeds without an array; a negative n gives 0.
// The value-initialised slots have type 0 and null data, which is the empty state.
int ekFrameSlots::Create(int n) {
    Clear();
    if (n <= 0) return n == 0 ? 1 : 0;
    slots = new (std::nothrow) ekFrameSlot[size_t(n)]();
    if (!slots) return 0;
    count = n;
    return 1;
}

void ekFrameSlots::Free(ekFrameSlot* slot) {
    if (slot->type == ekFrameSlot::kBuffer) {
        ekPixelBuffer* b = static_cast<ekPixelBuffer*>(slot->data);
        ekFreePixelBuffer(&b);
    } else {
        // One block, released whole; an empty slot also comes here, where freeing null does
        // nothing.
        std::free(slot->data);  // a sprite or a buffer block
    }
    slot->type = ekFrameSlot::kSprite;
    slot->data = nullptr;
}

void ekFrameSlots::Clear() {
    for (int32_t i = 0; i < count; ++i) Free(&slots[i]);
    delete[] slots;
    slots = nullptr;
    count = 0;
}

ekFrameSlot* ekFrameSlots::Get(int index) { return index >= 0 && index < count ? &slots[index] : nullptr; }

// A negative index searches for the first slot without data and gives null when all are full; an
// index past the end gives null too.
ekFrameSlot* ekFrameSlots::Choose(int index) {
    if (index >= count) return nullptr;
    if (index >= 0) return &slots[index];
    for (int32_t i = 0; i < count; ++i)
        if (!slots[i].data) return &slots[i];
    return nullptr;
}

int ekFrameSlots::SetSprite(const ekSprite* sprite, int index) {
    ekFrameSlot* slot = Choose(index);
    if (!slot || !sprite) return 0;
    // The old content is gone from here on, so a failed allocation or copy below leaves the slot
    // empty.
    Free(slot);
    const size_t size = ekSprite::GetSize(sprite) + kSpriteSlack;
    void* block = std::calloc(1, size);
    if (!block) return 0;
    std::memcpy(block, sprite, ekSprite::kHeaderSize);
    if (!ekSprite::CopyTo(block, sprite, size)) {
        std::free(block);
        return 0;
    }
    slot->type = ekFrameSlot::kSprite;
    slot->data = block;
    return 1;
}

int ekFrameSlots::TakeSprite(ekSprite* sprite, int index) {
    ekFrameSlot* slot = Choose(index);
    if (!slot || !sprite) return 0;
    Free(slot);
    slot->type = ekFrameSlot::kSprite;
    slot->data = sprite;
    return 1;
}

int ekFrameSlots::TakeBuffer(int index, ekPixelBuffer* buffer) {
    ekFrameSlot* slot = Choose(index);
    // Refused before Free, so the slot keeps its old content and the caller its buffer.
    if (!slot || !buffer || !buffer->rows) return 0;
    Free(slot);
    slot->type = ekFrameSlot::kBuffer;
    slot->data = buffer;
    return 1;
}

int ekFrameSlots::TakeBufferBlock(int index, ekPixelBuffer* buffer) {
    ekFrameSlot* slot = Choose(index);
    if (!slot || !buffer || !buffer->rows) return 0;
    Free(slot);
    slot->type = ekFrameSlot::kBufferBlock;
    slot->data = buffer;
    return 1;
}

int ekFrameSlots::SetBuffer(int index, const ekPixelBuffer* buffer) {
    ekFrameSlot* slot = Choose(index);
    if (!slot || !buffer || !buffer->rows) return 0;
    Free(slot);
    // Keeps the source's pitch but lays the rows back to back in a block of its own, even if the
    // source's rows are scattered.
    ekPixelBuffer* copy = ekCreatePixelBuffer(buffer->width, buffer->pitch, buffer->height);
    if (!copy) return 0;
    ekBltPixelBuffer(copy, 0, 0, buffer, 255);
    slot->type = ekFrameSlot::kBuffer;
    slot->data = copy;
    return 1;
}
