/*
 * Reads a whole file into m_data and lets m_image view those bytes, so the two must change
 * together. LoadFile drops the old pair first; the decoders test m_data and pass the call on.
 */
#include "plugins/picturan/ekTgaFile.h"

#include <new>

#include "base/ekFile.h"

int ekTgaFile::LoadFile(const char* path) {
    Destroy();
    ekFile file;
    if (!path || !file.OpenRead(path))
        return 0;
    const int size = file.GetSize();
    if (size <= 0)
        return 0;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
    if (!data || !file.Read(data.get(), size))  // 1 only for all size bytes
        return 0;
    file.Close();
    m_data = std::move(data);
    // A file shorter than a header still loads; the decoders then answer 0.
    m_image.Attach(m_data.get(), static_cast<size_t>(size));
    return 1;
}

int ekTgaFile::DecodeColor(ekPixelBuffer* target, int* width, int* height) {
    if (!m_data) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return 0;
    }
    return m_image.DecodeColor(target, width, height);
}

int ekTgaFile::DecodeAlpha(ekAlphaPlane* target, int* width, int* height) {
    if (!m_data) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return 0;
    }
    return m_image.DecodeAlpha(target, width, height);
}

void ekTgaFile::Destroy() {
    // The view is cleared before the bytes it points to are freed.
    m_image.Attach(nullptr, 0);
    m_data.reset();
}
