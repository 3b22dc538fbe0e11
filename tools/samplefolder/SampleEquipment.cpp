/*
 * Adds the pictures of the equipment dialog, its item icons and the small team and fly boxes to
 * the caller's archive list. AddEquipmentImages runs Equipment and then SmallBoxes over one
 * BoxPainter. Panels and buttons go through the painter, but the selection frames need a
 * see-through middle, so Frame draws them itself and writes to the same list through p.Out().
 */
#include "tools/samplefolder/SampleEquipment.h"

#include <string>

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

const std::vector<std::string> kFour = {"(normal)", "(pass)", "(down)", "(disable)"};
// Differs from kFour only in the spelling of the last ending. The endings belong to the pictures'
// names, so a button must keep the set it is given.
const std::vector<std::string> kFourDistable = {"(normal)", "(pass)", "(down)", "(distable)"};
const std::vector<std::string> kThree = {"(normal)", "(pass)", "(down)"};

// A frame of one colour, see-through inside.
void Frame(std::vector<ekArchiveItem>* out, const std::string& name, int size, uint16_t colour) {
    // This search makes a repeated call harmless: the first picture of a name stays, whatever size
    // or colour the later call asks for.
    for (const ekArchiveItem& item : *out)
        if (item.name == name)
            return;
    ekPixelBuffer* picture = ekCreatePixelBuffer(size, 2 * size, size);
    if (!picture)
        return;
    // The rim is two pixels thick. With size 34, x and y of 0, 1, 32 and 33 are coloured and the
    // 30 x 30 pixels from 2 to 31 stay see-through.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture->rows[y][x] = x < 2 || y < 2 || x >= size - 2 || y >= size - 2 ? colour : kSeeThrough;
    out->push_back({name, MgffOf({{picture, 0, 0}}), {}});
    ekFreePixelBuffer(&picture);
}

void Equipment(BoxPainter& p) {
    const std::string e = "UIGame\\UIEquip\\";
    // The equipment grid at (27, 77) 200 x 120, the bag at (28, 244)
    // 200 x 160, the portrait at (72, 35), the money at (158, 418).
    p.Panel(e + "background.mgff", 250, 438, kPanel, {{27, 77, 200, 120}, {28, 244, 200, 160}, {156, 415, 58, 14}},
            {{"装备", 50, 12, 150, 16, 12, kTitleColour}, {"金钱", 60, 417, 60, 12, 12}});
    p.Button(e, "Tidy", kFour, 44, 27, "整理");
    p.Button(e, "摆摊", kFourDistable, 44, 27, "摆摊");
    p.Button(e, "toBaby", {"Normal", "Active", "Pressed", "Disable"}, 43, 34, "童");
    p.Button(e, "toAdult", {"Normal", "Active", "Pressed", "Disable"}, 43, 34, "成");
    p.Button("UIGame\\UICommonRes\\", "close", {"Normal", "Active", "Pressed"}, 19, 19, "×");
    // Names count from 0 and captions from 1, so TabPage0 shows "1". The caption's text is a
    // temporary that lives only until the call ends.
    for (int i = 0; i < 5; ++i)
        p.Button("UIGame\\UICommonRes\\", "TabPage" + std::to_string(i), {"(normal)", "(active)", "(down)"}, 32, 24,
                 std::to_string(i + 1).c_str());
    // The frames share the icons' size of 34, so one laid over an icon covers just its outer two
    // pixels.
    Frame(p.Out(), "UIGame\\selectActive.mgff", 34, 0xFFE0);
    Frame(p.Out(), "UIGame\\selectPressed.mgff", 34, 0xFD20);
    Frame(p.Out(), "UIGame\\selectWriteFor.mgff", 34, 0xFFFF);
    Frame(p.Out(), "UIGame\\selectUseing.mgff", 34, 0x07FF);
    p.Panel("UIGame\\Icon\\sword.mgff", 34, 34, 0x4A69, {}, {{"剑", 0, 0, 34, 34, 14}});
    p.Panel("UIGame\\Icon\\stone.mgff", 34, 34, 0x6B4D, {}, {{"石", 0, 0, 34, 34, 14}});
    p.Panel("UIGame\\Icon\\armour.mgff", 34, 34, 0x3A8C, {}, {{"甲", 0, 0, 34, 34, 14}});
    // The sample potion on the shortcut bar and the sample skill in the book.
    p.Panel("UIGame\\Icon\\potion.mgff", 34, 34, 0x8010, {}, {{"药", 0, 0, 34, 34, 14}});
    p.Panel("UIGame\\Icon\\skill1.mgff", 34, 34, 0x0410, {}, {{"击", 0, 0, 34, 34, 14}});

    const std::string fly = "UIGame\\UIKickout\\fly\\";
    p.Button(fly, "fly", {"-normal", "-over", "-down", "-disable"}, 43, 34, "飞");
    p.Panel(fly + "bg.mgff", 60, 52, kPanel, {}, {});
    p.Button(fly, "按钮记录", kFourDistable, 46, 19, "记录");
    p.Button(fly, "按钮返回", kFourDistable, 46, 19, "返回");
}

void SmallBoxes(BoxPainter& p) {
    // Both folders get the same two buttons; the backgrounds have different file names and so stay
    // outside the loop.
    for (const char* folder : {"UIGame\\UIKickout\\", "UIGame\\UILeaveTeam\\"}) {
        p.Button(folder, "ok-", kFourDistable, 46, 19, "确定");
        p.Button(folder, "cancel-", kThree, 46, 19, "取消");
    }
    p.Panel("UIGame\\UIKickout\\takeoutbgl.mgff", 211, 95, kPanel, {}, {});
    p.Panel("UIGame\\UILeaveTeam\\leaveteambg.mgff", 211, 95, kPanel, {}, {});
}

}  // namespace

void AddEquipmentImages(std::vector<ekArchiveItem>* items) {
    BoxPainter painter(items);
    Equipment(painter);
    SmallBoxes(painter);
}

}  // namespace samplefolder
