// The window-manager image ids the user interface shares: three sets of
// digits, the selection frames and the frame of the pet property page.
#pragma once
#include <cstdint>

class wsImageSource;

class clGameImage {
public:
    enum { kDigits = 10, kFurther = 15, kSelectFrames = 4 };

    clGameImage();
    ~clGameImage() { Release(); }

    // Keeps the image manager and loads what it finds; always 1.
    int LoadAllImage(wsImageSource* images);
    // Gives every loaded id back to the manager and forgets it.
    void Release();

    wsImageSource* GetImageManager() const { return m_pImages; }

    wsImageSource* m_pImages;
    int32_t m_nWhite12[kDigits];
    int32_t m_nWhite10[kDigits];
    int32_t m_nRed10[kDigits];
    int32_t m_nFurther[kFurther];
    int32_t m_nSelectFrames[kSelectFrames];
    int32_t m_nPetSkillFrame;

    clGameImage(const clGameImage&) = delete;
    clGameImage& operator=(const clGameImage&) = delete;
};
