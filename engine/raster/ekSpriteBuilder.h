// Builds sprite blocks in memory: row by row from runs, or by RLE-encoding
// a picture. Blocks are malloc'd and freed with std::free (ekSpritePtr).
#pragma once
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/raster/ekSprite.h"
#include "include/ekPixelBuffer.h"

struct ekSpriteFree {
    void operator()(ekSprite* s) const { std::free(s); }
};
using ekSpritePtr = std::unique_ptr<ekSprite, ekSpriteFree>;

class ekSpriteBuilder {
public:
    ekSpriteBuilder(int width, int height) : width_(width), height_(height), rows_(size_t(height > 0 ? height : 0)) {}

    // Runs of the current row; counts above 255 are split into several heads.
    void Skip(int n);
    void Pixels(const uint16_t* pixels, int n);                        // op 2
    void AlphaPixels(const uint16_t* pixels, const uint8_t* alpha, int n);  // op 4
    // A raw run head, for end markers and odd data.
    void Head(uint8_t op, uint8_t count);
    // Ends the current row with op 8 and moves to the next.
    void EndRow();
    // Bytes of the third or fourth plane for one row (plane 2 or 3).
    void ExtraRow(int plane, int row, const std::vector<uint8_t>& bytes);

    // The block: header, the tables of the planes that have data, then the
    // data, every offset from the block start. Null when out of memory.
    ekSpritePtr Finish() const;

private:
    struct Row {
        std::vector<uint8_t> colour, alpha, extra[2];
    };
    Row& Current() { return rows_[size_t(row_ < height_ ? row_ : height_ - 1)]; }

    int width_;
    int height_;
    int row_ = 0;
    bool hasAlpha_ = false;
    bool hasExtra_[2] = {false, false};
    std::vector<Row> rows_;
};

// RLE-encodes a picture: pixels equal to key become skips, the rest op-2
// runs. With an alpha plane (width x height bytes) alpha 0 becomes a skip,
// 255 an op-2 pixel and anything else an op-4 pixel.
ekSpritePtr ekEncodeSprite(const ekPixelBuffer* picture, uint16_t key, const uint8_t* alpha = nullptr);
