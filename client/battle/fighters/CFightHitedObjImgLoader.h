// The marker images of target selection in a battle, held process-wide in
// the window manager's image cache: the hover marker of each side, the hint
// under the own figures, the foot rings of command targets and the marks
// of the player's target, the pet's and both on one fighter.
#pragma once
#include "include/ekPixelBuffer.h"

class wsImageSource;

class CFightHitedObjImgLoader {
public:
    // In load order. The hover pair is loaded twice, once per side.
    enum Image {
        kHoverSmallA,
        kHoverBigA,
        kHoverSmallB,
        kHoverBigB,
        kOwnHint,
        kRingAlliesSmall,
        kRingAlliesBig,
        kRingEnemiesSmall,
        kRingEnemiesBig,
        kPlayerAlliesSmall,
        kPlayerAlliesBig,
        kPlayerEnemySmall,
        kPlayerEnemyBig,
        kPetAlliesSmall,
        kPetAlliesBig,
        kPetEnemySmall,
        kPetEnemyBig,
        kBothAlliesSmall,
        kBothAlliesBig,
        kBothEnemySmall,
        kBothEnemyBig,
        kImageCount
    };

    // Frees what is held, keeps the source and loads the 21 images of
    // "UIGame\UISelFCmdTarget\"; 0 when the source is null or any image
    // fails (those that loaded are kept).
    static int InitRes(wsImageSource* source);
    // Every id back to the source, all -1.
    static void FreeRes();

    // -1 when not loaded or out of range.
    static int GetImage(int which);
    static const char* GetFileName(int which);
    // The image's current frame centred on (x, y) by its hot spot.
    static void DrawCentred(int which, int x, int y, ekPixelBuffer* surface);
    // The image's next frame, wrapping.
    static void Advance(int which);
};
