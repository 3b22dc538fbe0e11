/*
 * Draws the panels and captioned buttons of the common question and input boxes into a list of
 * archive items. AddCommonBoxImages wraps the caller's list in one BoxPainter and passes it
 * through CommonRes and then Quantity, which hold only the names, sizes, field frames and
 * captions. The painter lives for that one call; what it drew stays in the list.
 */
#include "tools/samplefolder/SampleBoxes.h"

#include <string>

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// State endings, handed to the painter together with a button's stem. The bracketed and the
// plain-word sets are not interchangeable, and the sets of three are for buttons without a
// disabled picture.
const std::vector<std::string> kBracketFour = {"(normal)", "(pass)", "(down)", "(disable)"};
const std::vector<std::string> kBracketThree = {"(normal)", "(pass)", "(down)"};
const std::vector<std::string> kWordFour = {"Normal", "Active", "Pressed", "Disabled"};
const std::vector<std::string> kWordThree = {"Normal", "Active", "Pressed"};

void CommonRes(BoxPainter& p) {
    const std::string confirm = "UIGame\\UICommonRes\\确定取消框\\";
    // The owner writes its question at (64, 22); the invitation's at (26, 22).
    p.Panel(confirm + "背景.mgff", 211, 95, kPanel, {}, {{"确认", 0, 3, 211, 16, 12, kTitleColour}});
    p.Panel(confirm + "邀请.mgff", 211, 95, 0x2A69, {}, {{"邀请", 0, 3, 211, 16, 12, kTitleColour}});
    p.Button(confirm, "确定", kBracketFour, 46, 19, "确定");
    p.Button(confirm, "取消", kBracketThree, 46, 19, "取消");

    const std::string desc = "UIGame\\UICommonRes\\描述输入框\\";
    p.Panel(desc + "背景.mgff", 214, 148, kPanel, {{10, 10, 193, 111}}, {});
    p.Button(desc, "确定", kBracketThree, 16, 13, "√");
    p.Button(desc, "取消", kBracketThree, 16, 13, "×");

    const std::string name = "UIGame\\UICommonRes\\名称输入框\\";
    p.Panel(name + "背景.mgff", 164, 84, kPanel, {{13, 29, 136, 19}}, {});
    p.Button(name, "确定", kBracketThree, 46, 19, "确定");
    p.Button(name, "取消", kBracketThree, 46, 19, "取消");

    const std::string use = "UIGame\\UICommonRes\\使用或装备框\\";
    p.Panel(use + "bg.mgff", 211, 95, kPanel, {}, {{"使用还是装备?", 0, 6, 211, 16, 12, kTitleColour}});
    p.Button(use, "装备", kBracketFour, 48, 21, "装备");
    p.Button(use, "使用", kBracketFour, 48, 21, "使用");
    p.Button(use, "取消", kBracketFour, 48, 21, "取消");
}

void Quantity(BoxPainter& p) {
    const std::string q = "UIGame\\UISysModalQuantity\\";
    // The edit at (25, 52) 68 x 12, the money's at (21, 52) 73 x 12.
    p.Panel(q + "BackGroundQuantity.mgff", 145, 124, kPanel, {{23, 50, 72, 16}},
            {{"数量", 10, 10, 127, 26, 14, kTitleColour}});
    // A field frame starts 2 pixels left of and above its edit and is 4 larger each way: the money
    // edit at x 21, 73 wide, gets a frame at x 19, 77 wide. Move the two together.
    p.Panel(q + "BackGroundMoney.mgff", 145, 124, kPanel, {{19, 50, 77, 16}},
            {{"金钱", 10, 10, 127, 26, 14, kTitleColour}});
    p.Button(q, "NumberUpButton", kWordThree, 15, 12, "▲", 10);
    p.Button(q, "NumberDownButton", kWordThree, 15, 12, "▼", 10);
    p.Button(q, "MaxValueButton", kWordThree, 25, 22, "最大");
    p.Button(q, "OK", kWordThree, 44, 18, "确定");
    p.Button(q, "Cancel", kWordThree, 44, 18, "取消");

    const std::string t = "UIGame\\UIThrowAwayItem\\";
    p.Panel(t + "ThrowAwayItemBG.mgff", 211, 95, kPanel, {}, {{"丢弃", 0, 3, 211, 16, 12, kTitleColour}});
    p.Button(t, "confirm", kWordFour, 46, 19, "确定");
    p.Button(t, "Cancel", kWordThree, 46, 19, "取消");
}

}  // namespace

void AddCommonBoxImages(std::vector<ekArchiveItem>* items) {
    // Checked before the painter takes the pointer, so a null list adds nothing.
    if (!items)
        return;
    BoxPainter painter(items);
    CommonRes(painter);
    Quantity(painter);
}

}  // namespace samplefolder
