/*
 * Loads a fixed set of shared interface images through an image manager and keeps their ids in
 * public arrays. An id of -1 means nothing is held, from construction until loading and again
 * after release. The manager is kept only as a pointer, so it must still exist when Release or the
 * destructor runs.
 */
#include "client/world/clGameImage.h"

#include <cstdio>

#include "base/ekFile.h"
#include "ui/core/wsImageSource.h"

namespace {

void SetNone(int32_t* ids, int count) {
    for (int i = 0; i < count; ++i) ids[i] = -1;
}

// Digit files are named by the digit's character code, 48 to 57.
void LoadDigits(wsImageSource* images, const char* folder, int32_t* ids, bool onlyIfPresent) {
    for (int d = 0; d < clGameImage::kDigits; ++d) {
        char path[259];
        std::snprintf(path, sizeof path, "%s\\%d.mgff", folder, '0' + d);
        // A digit without a file keeps the id it had, -1 after construction, and the loop goes on
        // with the next.
        if (onlyIfPresent && !ekFileExists(path))
            continue;
        ids[d] = images->LoadImage(path, nullptr);
    }
}

void ReleaseAll(wsImageSource* images, int32_t* ids, int count) {
    for (int i = 0; i < count; ++i) {
        if (ids[i] != -1)
            images->ReleaseImage(ids[i]);
        // Resetting the id keeps a later pass from releasing it twice.
        ids[i] = -1;
    }
}

}  // namespace

clGameImage::clGameImage() : m_pImages(nullptr), m_nPetSkillFrame(-1) {
    SetNone(m_nWhite12, kDigits);
    SetNone(m_nWhite10, kDigits);
    SetNone(m_nRed10, kDigits);
    SetNone(m_nFurther, kFurther);
    SetNone(m_nSelectFrames, kSelectFrames);
}

int clGameImage::LoadAllImage(wsImageSource* images) {
    m_pImages = images;
    if (!images)
        return 1;
    LoadDigits(images, "UIGame\\Digital\\white12", m_nWhite12, true);
    LoadDigits(images, "UIGame\\Digital\\white10", m_nWhite10, true);
    LoadDigits(images, "UIGame\\Digital\\red10", m_nRed10, false);
    m_nPetSkillFrame = images->LoadImage("UIGame\\UIPetBaseProperty\\宠物选择框-技能(disable).mgff", nullptr);
    // The order here fixes what each index of m_nSelectFrames means to its users.
    static const char* const kFrames[kSelectFrames] = {
        "UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff", "UIGame\\selectWriteFor.mgff",
        "UIGame\\selectUseing.mgff"};
    for (int i = 0; i < kSelectFrames; ++i) m_nSelectFrames[i] = images->LoadImage(kFrames[i], nullptr);
    return 1;
}

void clGameImage::Release() {
    if (!m_pImages)
        return;
    ReleaseAll(m_pImages, m_nWhite12, kDigits);
    // Ids that other code puts into this public array are released here too, so they must come
    // from the same manager.
    ReleaseAll(m_pImages, m_nFurther, kFurther);
    ReleaseAll(m_pImages, m_nWhite10, kDigits);
    ReleaseAll(m_pImages, m_nRed10, kDigits);
    ReleaseAll(m_pImages, &m_nPetSkillFrame, 1);
    ReleaseAll(m_pImages, m_nSelectFrames, kSelectFrames);
    // With the manager forgotten, the destructor does nothing more after an explicit Release.
    m_pImages = nullptr;
}
