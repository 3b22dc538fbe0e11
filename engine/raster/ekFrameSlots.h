// A fixed number of slots, each empty or owning a private copy of a sprite
// or of a pixel buffer, so the caller may free its own right after storing.
#pragma once
#include <cstdint>

#include "engine/raster/ekSprite.h"
#include "include/ekPixelBuffer.h"

struct ekFrameSlot {
    // kBufferBlock: a buffer whose descriptor, row table and rows share
    // one block.
    enum Type : int32_t { kSprite = 0, kBuffer = 1, kBufferBlock = 2 };
    int32_t type;  // kSprite with a null pointer: empty
    void* data;

    ekSprite* Sprite() const { return type == kSprite ? static_cast<ekSprite*>(data) : nullptr; }
    ekPixelBuffer* Buffer() const {
        return type == kBuffer || type == kBufferBlock ? static_cast<ekPixelBuffer*>(data) : nullptr;
    }
};

class ekFrameSlots {
public:
    ekFrameSlots() = default;
    virtual ~ekFrameSlots();
    ekFrameSlots(const ekFrameSlots&) = delete;
    ekFrameSlots& operator=(const ekFrameSlots&) = delete;

    // Clears, then makes n empty slots; 0 when they cannot be allocated.
    int Create(int n);
    void Clear();
    // Index < 0 takes the first empty slot. A slot's old copy is freed
    // first. 1 when the copy was stored.
    int SetSprite(const ekSprite* sprite, int index);
    int SetBuffer(int index, const ekPixelBuffer* buffer);
    // Stores the block itself instead of a copy: one from std::malloc or
    // std::calloc with kSpriteSlack bytes past the sprite, as a copy has.
    // 1 when stored (the slot owns it); 0 leaves it with the caller.
    enum : size_t { kSpriteSlack = 16 };
    int TakeSprite(ekSprite* sprite, int index);
    // The same for a buffer from ekCreatePixelBuffer.
    int TakeBuffer(int index, ekPixelBuffer* buffer);
    // The same for one block from std::malloc: the descriptor, its row
    // table right after it and the rows after the table; freed as a whole.
    int TakeBufferBlock(int index, ekPixelBuffer* buffer);
    // Null outside 0 .. count - 1.
    ekFrameSlot* Get(int index);

    int32_t count = 0;
    ekFrameSlot* slots = nullptr;

private:
    ekFrameSlot* Choose(int index);
    static void Free(ekFrameSlot* slot);
};
