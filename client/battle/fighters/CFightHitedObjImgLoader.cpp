/*
 * Keeps one process-wide set of marker images and draws or steps them by index. InitRes fills
 * g_ids through the given source, and the drawing calls look their id up with GetImage, so they do
 * nothing for an index that is out of range or not loaded. FreeRes calls into the stored source,
 * so it has to run while that source still exists.
 */
#include "client/battle/fighters/CFightHitedObjImgLoader.h"

#include <cstdio>

#include "engine/image/ekImageSource.h"
#include "engine/image/ekMGFFFormat.h"
#include "ui/core/wsImageSource.h"

namespace {

const char* const kFolder = "UIGame\\UISelFCmdTarget\\";

// Rows follow the Image enum by index. A missing row would still compile and leave a null name at
// the end.
const char* const kFiles[CFightHitedObjImgLoader::kImageCount] = {
    "SelEnemySmallImg.mgff",
    "SelEnemyBigImg.mgff",
    "SelEnemySmallImg.mgff",
    "SelEnemyBigImg.mgff",
    "SelClewImg.mgff",
    "PlantarApertureOfAlliesSmall.mgff",
    "PlantarApertureOfAlliesBig.mgff",
    "PlantarApertureOfEnemiesSmall.mgff",
    "PlantarApertureOfEnemiesBig.mgff",
    "PlayerHitAlliesSmall.mgff",
    "PlayerHitAlliesBig.mgff",
    "PlayerHitEnemySmall.mgff",
    "PlayerHitEnemyBig.mgff",
    "PlayerPetHitAlliesSmall.mgff",
    "PlayerPetHitAlliesBig.mgff",
    "PlayerPetHitEnemySmall.mgff",
    "PlayerPetHitEnemyBig.mgff",
    "PlayerAndPetHitAlliesSmall.mgff",
    "PlayerAndPetHitAlliesBig.mgff",
    "PlayerAndPetHitEnemySmall.mgff",
    "PlayerAndPetHitEnemyBig.mgff",
};

wsImageSource* g_source = nullptr;
int g_ids[CFightHitedObjImgLoader::kImageCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

bool Valid(int which) { return which >= 0 && which < CFightHitedObjImgLoader::kImageCount; }

}  // namespace

int CFightHitedObjImgLoader::InitRes(wsImageSource* source) {
    // Must come before the new source is stored, because the held ids belong to the old one.
    FreeRes();
    g_source = source;
    if (!source)
        return 0;
    int ok = 1;
    for (int i = 0; i < kImageCount; ++i) {
        char path[260];
        std::snprintf(path, sizeof path, "%s%s", kFolder, kFiles[i]);
        g_ids[i] = source->LoadImage(path, nullptr);
        // An id below 1 counts as a failure and is stored as -1; the loop goes on, so later images
        // still load.
        if (g_ids[i] < 1) {
            g_ids[i] = -1;
            ok = 0;
        }
    }
    return ok;
}

void CFightHitedObjImgLoader::FreeRes() {
    for (int& id : g_ids) {
        if (id >= 1 && g_source)
            g_source->ReleaseImage(id);
        id = -1;
    }
}

int CFightHitedObjImgLoader::GetImage(int which) { return Valid(which) ? g_ids[which] : -1; }

const char* CFightHitedObjImgLoader::GetFileName(int which) { return Valid(which) ? kFiles[which] : ""; }

void CFightHitedObjImgLoader::DrawCentred(int which, int x, int y, ekPixelBuffer* surface) {
    const int id = GetImage(which);
    if (id < 1 || !g_source)
        return;
    const ekMGFFFrame* f = g_source->GetFrameRecord(id);
    if (!f || !f->sprite)
        return;
    g_source->DrawImage(id, ekFramePlace(x, f->left, f->anchorX), ekFramePlace(y, f->top, f->anchorY), surface);
}

void CFightHitedObjImgLoader::Advance(int which) {
    const int id = GetImage(which);
    if (id >= 1 && g_source)
        g_source->AdvanceFrame(id, 0);
}
