// 16 x 16, 256-colour BMP icons (the family icons players upload) turned
// into small RGB565 buffers through one fixed colour table, kept by id.
#pragma once
#include <cstdint>
#include <map>

#include "include/ekPixelBuffer.h"

enum { kIconSize = 16, kIconPixels = 256, kIconFileSize = 1334 };

// The fixed icon palette: index -> RGB565.
extern const uint16_t kIconPalette[256];

// The 256 colour indices of the icon at path, top row first, in one static
// buffer the next call overwrites; null when the file is missing, short or
// not a 16-pixel-wide 8-bit BMP. The file's own palette is not used.
const uint8_t* ekLoadIcon16(const char* path);
// Fills buffer (null: a new 16 x 16 buffer, pitch 32) through the icon
// palette; returns it. A smaller buffer takes what fits.
ekPixelBuffer* ekIconToPixelBuffer(ekPixelBuffer* buffer, const uint8_t* indices);

class ekIconList {
public:
    ekIconList() = default;
    ~ekIconList();
    ekIconList(const ekIconList&) = delete;
    ekIconList& operator=(const ekIconList&) = delete;

    // Converts into the id's buffer, made on first use; null for no indices.
    ekPixelBuffer* Set(int id, const uint8_t* indices);
    void Remove(int id);
    void Clear();
    ekPixelBuffer* Get(int id) const;

private:
    std::map<int, ekPixelBuffer*> m_icons;
};
