/*
 * Serves colour and alpha from one loaded TGA file. Open puts a loader in m_loader, GetImage and
 * GetAlpha pass their calls to it, and Close drops it; with no loader both getters answer 0 and a
 * size of 0.
 */
#include "plugins/picturan/ekGraphFile.h"

#include <new>

#include "base/ekFile.h"
#include "base/ekReport.h"

ekGraphFile::~ekGraphFile() {
    if (GetRefCount() > 0)
        ekReport(kLevelWarning, "ekGraphFile:Delete object before Release!");
    Close();
}

void ekGraphFile::SetSearchPath(const char* folder) { ekSetSearchPath(folder); }

int ekGraphFile::Open(const char* path, int flag) {
    // The previous file goes even when this Open is then refused.
    Close();
    if (!path || !*path || flag != 0)
        return 0;
    std::unique_ptr<ekTgaFile> loader(new (std::nothrow) ekTgaFile);
    if (!loader || !loader->LoadFile(path))
        return 0;
    // Kept only after a full load, so a non-null m_loader has its bytes in memory.
    m_loader = std::move(loader);
    return 1;
}

int ekGraphFile::GetImage(ekPixelBuffer* target, int* width, int* height) {
    if (!m_loader) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return 0;
    }
    return m_loader->DecodeColor(target, width, height);
}

int ekGraphFile::GetAlpha(ekAlphaPlane* target, int* width, int* height) {
    if (!m_loader) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return 0;
    }
    return m_loader->DecodeAlpha(target, width, height);
}

void ekGraphFile::Close() {
    if (m_loader) {
        m_loader->Destroy();
        m_loader.reset();
    }
}

IEngineObject* ekGraphFileFactory(int) { return new (std::nothrow) ekGraphFile; }
