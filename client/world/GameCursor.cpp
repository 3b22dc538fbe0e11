/*
 * Fills a cursor object with the game's shapes from one table and puts it in place of the system
 * cursor. InitGameCursor initialises the cursor, has LoadGameCursorShapes add the rows of kShapes,
 * and only then hides the system cursor and activates its own. GameCursorImages reads the same
 * table to list the picture files, so a new row reaches both.
 */
#include "client/world/GameCursor.h"

#include "engine/image/ekCursor.h"
#include "ui/core/wsMainWindow.h"

namespace {

struct Shape {
    // The number the shape is registered under, distinct in each row.
    int id;
    // Chooses the loading call: true goes to AddAnimatedShape, which is given a single image, so
    // the loader uses pressed only in rows with false.
    bool animated;
    const char* image;
    const char* pressed;  // null: the image itself
};

// Rows are not sorted by id and are loaded from top to bottom. The paths go to the cursor as
// written, so their spelling has to match the files.
const Shape kShapes[] = {
    {4096, false, "UIGame\\Cursor\\StaticNormalNormal.mgff", "UIGame\\Cursor\\StaticNormalPressed.mgff"},
    {4097, false, "UIGame\\Cursor\\StaticNPCDialog.mgff", nullptr},
    {4098, false, "UIGame\\Cursor\\StaticTeam.mgff", nullptr},
    {4108, false, "UIGame\\Cursor\\StaticFamily.mgff", nullptr},
    {4099, false, "UIGame\\Cursor\\StaticFix.mgff", nullptr},
    {4100, false, "UIGame\\Cursor\\StaticAddFirend.mgff", nullptr},
    {4101, false, "UIGame\\Cursor\\StaticTrade.mgff", nullptr},
    {4102, false, "UIGame\\Cursor\\StaticPurchase.mgff", nullptr},
    {4103, false, "UIGame\\Cursor\\StaticUseProp.mgff", nullptr},
    {4105, false, "UIGame\\Cursor\\StaticDragAreaMapNormal.mgff", nullptr},
    {4106, false, "UIGame\\Cursor\\StaticDragAreaMapPressed.mgff", nullptr},
    {8192, false, "UIGame\\Cursor\\StaticAttact.mgff", nullptr},
    {8193, false, "UIGame\\Cursor\\StaticSkill.mgff", nullptr},
    {8194, false, "UIGame\\Cursor\\StaticMagic.mgff", nullptr},
    {8195, false, "UIGame\\Cursor\\StaticForbid.mgff", nullptr},
    {4107, false, "UIGame\\Cursor\\StaticTrick.mgff", nullptr},
    {4109, false, "UIGame\\Cursor\\StaticEnhancePoint.mgff", nullptr},
    {4110, false, "UIGame\\Cursor\\StaticAddFavor.mgff", nullptr},
    {40960, true, "UIGame\\Cursor\\DynamicNormal.mgff", nullptr},
    {40961, true, "UIGame\\Cursor\\DynamicNPCDialog.mgff", nullptr},
    {40962, true, "UIGame\\Cursor\\DynamicTeam.mgff", nullptr},
    {40978, true, "UIGame\\Cursor\\DynamicFamily.mgff", nullptr},
    {40963, true, "UIGame\\Cursor\\DynamicFix.mgff", nullptr},
    {40964, true, "UIGame\\Cursor\\DynamicAddFirend.mgff", nullptr},
    {40965, true, "UIGame\\Cursor\\DynamicTrade.mgff", nullptr},
    {40966, true, "UIGame\\Cursor\\DynamicPurchase.mgff", nullptr},
    {40967, true, "UIGame\\Cursor\\DynamicUseBeneficialProp.mgff", nullptr},
    {40968, true, "UIGame\\Cursor\\DynamicUseBalefulProp.mgff", nullptr},
    {40969, true, "UIGame\\Cursor\\DynamicDragAreaMapNormal.mgff", nullptr},
    {40970, true, "UIGame\\Cursor\\DynamicDragAreaMapPrssed.mgff", nullptr},
    {40971, true, "UIGame\\Cursor\\DynamicTrick.mgff", nullptr},
    {40972, true, "UIGame\\Cursor\\DynamicInterrogation.mgff", nullptr},
    {40973, true, "UIGame\\Cursor\\DynamicEyes.mgff", nullptr},
    {45056, true, "UIGame\\Cursor\\DynamicAttack.mgff", nullptr},
    {45057, true, "UIGame\\Cursor\\DynamicAttackSkill.mgff", nullptr},
    {45058, true, "UIGame\\Cursor\\DynamicAssisantSkill.mgff", nullptr},
    {45059, true, "UIGame\\Cursor\\DynamicAttackMagic.mgff", nullptr},
    {45060, true, "UIGame\\Cursor\\DynamicAssisantMagic.mgff", nullptr},
    {40974, true, "UIGame\\Cursor\\DynamicCollection.mgff", nullptr},
    {40975, true, "UIGame\\Cursor\\DynamicShikar.mgff", nullptr},
    {40976, true, "UIGame\\Cursor\\DynamicMining.mgff", nullptr},
    {40977, true, "UIGame\\Cursor\\DynamicCarryWay.mgff", nullptr},
    {40980, true, "UIGame\\Cursor\\DynamicFollowMouse.mgff", nullptr},
    {40979, true, "UIGame\\Cursor\\Dynamicstall.mgff", nullptr},
    {40981, true, "UIGame\\Cursor\\DynamicEnhancePoint.mgff", nullptr},
    {40982, true, "UIGame\\Cursor\\DynamicAddFavor.mgff", nullptr},
};

}  // namespace

// Stops at the first shape that fails and returns 0, with the rows before it already added;
// undoing that is left to the caller.
int LoadGameCursorShapes(ekCursor* cursor) {
    if (!cursor)
        return 0;
    for (const Shape& s : kShapes) {
        const int loaded = s.animated ? cursor->AddAnimatedShape(s.id, s.image)
                                      : cursor->AddShape(s.id, s.image, s.pressed ? s.pressed : s.image);
        if (!loaded)
            return 0;
    }
    return 1;
}

std::vector<SGameCursorImage> GameCursorImages() {
    std::vector<SGameCursorImage> images;
    for (const Shape& s : kShapes) {
        images.push_back({s.image, s.animated});
        // Only a row with its own pressed picture adds a second entry, right after its normal one:
        // shape 4096 gives two, the others one each.
        if (s.pressed)
            images.push_back({s.pressed, s.animated});
    }
    return images;
}

int InitGameCursor(ekCursor* cursor, platform::Window* window) {
    if (!cursor || !window || !cursor->Init())
        return 0;
    // A partly loaded cursor is reset and initialised again. The system cursor has not been hidden
    // at this point, so it stays as it was.
    if (!LoadGameCursorShapes(cursor)) {
        cursor->Reset();
        cursor->Init();
        return 0;
    }
    platform::ShowSystemCursor(false);
    // Select comes before SetActive, so that the normal shape is already chosen when the cursor
    // becomes active.
    cursor->Select(kCursorNormal);
    cursor->SetActive(1);
    return 1;
}
