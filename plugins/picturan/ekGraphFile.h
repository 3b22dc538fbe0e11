// The image-file object behind "IGraphFile": one TGA file open at a time.
#pragma once
#include <memory>
#include "base/ekObjectImpl.h"
#include "include/IGraphFile.h"
#include "plugins/picturan/ekTgaFile.h"

// Open replaces the file held before, and the getters may be called repeatedly until Close, since
// decoding leaves the loaded bytes alone.
class ekGraphFile final : public ekObjectImpl<ekGraphFile, IGraphFile> {
public:
    static constexpr const char* kInterfaceName = "IGraphFile";
    static constexpr int kVersion = 1;

    ekGraphFile() = default;
    ~ekGraphFile();

    void SetSearchPath(const char* folder) override;
    int Open(const char* path, int flag) override;
    int GetImage(ekPixelBuffer* target, int* width, int* height) override;
    int GetAlpha(ekAlphaPlane* target, int* width, int* height) override;
    void Close() override;

private:
    // Null while no file is open, which is what the getters test; owned here and freed by Close.
    std::unique_ptr<ekTgaFile> m_loader;
};

IEngineObject* ekGraphFileFactory(int);
