// One image id of an image source, released through that source when the
// handle goes. Handles move and are never copied, so an id is released
// exactly once.
#pragma once
#include "ui/core/wsImageSource.h"

class wsImageHandle {
public:
    wsImageHandle() = default;
    ~wsImageHandle() { Release(); }
    wsImageHandle(wsImageHandle&& other) noexcept : m_pSource(other.m_pSource), m_nId(other.m_nId) {
        other.m_pSource = nullptr;
        other.m_nId = -1;
    }
    wsImageHandle& operator=(wsImageHandle&& other) noexcept {
        if (this != &other) {
            Release();
            m_pSource = other.m_pSource;
            m_nId = other.m_nId;
            other.m_pSource = nullptr;
            other.m_nId = -1;
        }
        return *this;
    }
    wsImageHandle(const wsImageHandle&) = delete;
    wsImageHandle& operator=(const wsImageHandle&) = delete;

    // Releases what is held, then loads path through source; the id, -1
    // when either is missing or the image does not load.
    int Load(wsImageSource* source, const char* path, const ekRecolorKey* key = nullptr) {
        Release();
        m_pSource = source;
        if (source && path)
            m_nId = source->LoadImage(path, key);
        return m_nId;
    }
    void Release() {
        if (m_pSource && m_nId >= 1)
            m_pSource->ReleaseImage(m_nId);
        m_nId = -1;
    }

    int Id() const { return m_nId; }
    wsImageSource* Source() const { return m_pSource; }
    explicit operator bool() const { return m_nId >= 1; }

private:
    wsImageSource* m_pSource = nullptr;
    int m_nId = -1;
};
