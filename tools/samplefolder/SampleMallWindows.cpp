/*
 * Paints the pictures of the mall, bank, account goods and market windows, with the scroll bar
 * parts kept in the common folder. AddMallWindowImages makes one BoxPainter over the caller's item
 * list and hands it to a function per window, which share nothing else. Each function gives the
 * painter a file path, a size, a colour, the rectangles of the fields and the words with their own
 * rectangles. Rectangles are x, y, width, height, counted from the panel's top left corner.
 */
#include "tools/samplefolder/SampleMallWindows.h"

#include <string>

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// State names for the buttons that come in four states; the order fixes which shade each state
// gets, so keep normal first.
const std::vector<std::string> kFour = {"(normal)", "(pass)", "(down)", "(disable)"};
constexpr uint16_t kGoldColour = 0xFE60, kSilverColour = 0xC618;

void Scroll(BoxPainter& p) {
    const std::string scroll = "UIGame\\UICommonRes\\滚动条\\";
    p.Panel(scroll + "滑块21.mgff", 15, 21, 0x8410, {}, {});
    // Two arrows with two states each; unlike the buttons they have no pass or disable picture.
    for (const char* arrow : {"向上按钮(normal)", "向上按钮(down)", "向下按钮(normal)", "向下按钮(down)"})
        p.Panel(scroll + arrow + ".mgff", 15, 15, kButton, {}, {});
    // This button has three states under names of its own, so kFour does not fit here.
    p.Button("UIGame\\UICommonRes\\", "close", {"Normal", "Active", "Pressed"}, 19, 19, "×");
}

// The goods field ends at x = 27 + 480 = 507 and y = 95 + 160 = 255, inside the 540 x 320 panel
// and above the row of the chosen goods at 266.
void Mall(BoxPainter& p) {
    const std::string f = "UIGame\\UIStore\\";
    // The goods at (27, 95), the chosen goods at (32, 266), the balances
    // beside their words, the quantity, prices and total below the goods.
    p.Panel(f + "Vantor商城bg.mgff", 540, 320, kPanel,
            {{27, 95, 480, 160}, {32, 266, 40, 40}, {350, 40, 57, 14}, {440, 40, 57, 14}, {116, 267, 33, 14},
             {200, 267, 33, 14}, {200, 289, 33, 14}, {382, 287, 57, 14}},
            {{"梦幻商城", 190, 6, 160, 20, 14, kTitleColour},
             {"金", 330, 40, 18, 14},
             {"银", 420, 40, 18, 14},
             {"数量", 80, 267, 34, 14},
             {"原价", 162, 267, 36, 14},
             {"现价", 162, 289, 36, 14},
             {"总价", 300, 287, 44, 14}});
    p.Button(f, "梦幻商城按钮-付帐", kFour, 64, 43, "付帐", 14);
    p.Button(f, "梦幻商城按钮-快速充值", kFour, 86, 22, "快速充值");
    p.Button(f, "梦幻商城按钮-商城指南", kFour, 86, 22, "商城指南");
    // Each pass makes a ticked box, an unticked box and a small tag for one currency, whose colour
    // is the pair's second value.
    for (const auto& box : {std::pair<const char*, uint16_t>{"金元宝", kGoldColour}, {"银元宝", kSilverColour}}) {
        const std::string words = std::string(box.first);
        // The tick shares the field's rectangle. The field ends at x = 16 and the caption runs
        // from 18 to 76, the panel's right edge, so a longer caption needs a wider panel.
        p.Panel(f + "checkbox-" + words + "钩.mgff", 76, 18, Lighter(kButton, 6), {{2, 2, 14, 14}},
                {{"√", 2, 2, 14, 14, 10, box.second}, {box.first, 18, 0, 58, 18}});
        // Same size, field and caption place as the ticked picture, so the words stay put when one
        // replaces the other.
        p.Panel(f + "checkbox-" + words + "未选中.mgff", 76, 18, kButton, {{2, 2, 14, 14}},
                {{box.first, 18, 0, 58, 18}});
        // The currency's colour fills the whole tag here, so the words are drawn in colour 0 to
        // stand out from it.
        p.Panel("UIGame\\UICommonRes\\" + words + ".mgff", 22, 14, box.second, {}, {{box.first, 0, 0, 22, 14, 9, 0}});
    }
    const char* categories[] = {"热卖商品", "人物专用", "宠物专用", "特殊用品", "强力药剂", "交通工具", "整人道具"};
    // Seven tabs of 63 pixels take 441 side by side, which fits the 540 wide window.
    for (const char* words : categories) {
        const std::string stem = f + "梦幻商城tab-" + words;
        p.Panel(stem + "(back).mgff", 63, 28, kButton, {}, {{words, 0, 0, 63, 28}});
        p.Panel(stem + "(front).mgff", 63, 28, Lighter(kButton, 6), {}, {{words, 0, 0, 63, 28, 12, kTitleColour}});
        p.Panel(stem + "(down).mgff", 63, 28, Lighter(kButton, 12), {}, {{words, 0, 0, 63, 28, 12, kTitleColour}});
    }
}

// Both grids are 200 x 160: the first ends at x = 227, the second runs from 259 to 459 of 473. The
// free places field ends at y = 46 + 19 = 65, just above them.
void Bank(BoxPainter& p) {
    const std::string f = "UIGame\\UIBank\\";
    // The bank's places at (27, 67), the bag's at (259, 67), the money
    // fields above their buttons and the free places beside the tabs.
    p.Panel(f + "bank-bg.mgff", 473, 262, kPanel,
            {{27, 67, 200, 160}, {259, 67, 200, 160}, {175, 235, 54, 22}, {382, 235, 54, 22}, {208, 46, 44, 19}},
            {{"银行", 150, 6, 173, 18, 14, kTitleColour},
             {"仓库", 27, 44, 60, 18},
             {"存款", 120, 237, 54, 18},
             {"现金", 330, 237, 50, 18}});
    p.Panel(f + "money-normal.mgff", 14, 14, 0xC580, {}, {{"钱", 0, 0, 14, 14, 10}});
    p.Panel(f + "money-down.mgff", 14, 14, Lighter(0xC580, 4), {}, {{"钱", 0, 0, 14, 14, 10}});
    const char* cancel[] = {"cancel-normal", "cancel-over", "cancel-down"};
    // Carried from one pass to the next, so each state is 3 steps lighter than the one before: the
    // array must run from normal to down.
    uint16_t colour = kButton;
    for (const char* state : cancel) {
        p.Panel(f + state + ".mgff", 19, 19, colour, {}, {{"×", 0, 0, 19, 19}});
        colour = Lighter(colour, 3);
    }
    // Same sizes as the common scroll bar's parts, under the bank's own file names.
    p.Panel(f + "scrollbar.mgff", 15, 21, 0x8410, {}, {});
    for (const char* arrow : {"scrollbarup-nor", "scrollbarup-down", "scrollbardown-nor", "scrollbardown-down"})
        p.Panel(f + arrow + ".mgff", 15, 15, kButton, {}, {});
}

// The list ends at x = 26 + 358 = 384, three pixels short of the scroll bar, which at 15 wide ends
// at 402 of 414.
void AccountBar(BoxPainter& p) {
    const std::string f = "UIGame\\UIAccountItemBar\\";
    // The list at (26, 34) beside its scroll bar at (387, 36).
    p.Panel(f + "接受邮件界面bg.mgff", 414, 409, kPanel, {{26, 34, 358, 336}},
            {{"帐号物品", 120, 6, 174, 20, 14, kTitleColour}});
    p.Button(f, "关闭", kFour, 89, 22, "关闭");
    // As wide as the list and 42 high, so 336 / 42 = 8 rows fill it exactly.
    p.Panel(f + "遮罩(move).mgff", 358, 42, 0x2945, {}, {});
    p.Panel(f + "遮罩(down).mgff", 358, 42, 0x4A69, {}, {});
}

void Market(BoxPainter& p) {
    const std::string f = "UIGame\\UIMarket\\";
    // The showcase at (27, 80), the bag usage and the gold below it.
    p.Panel(f + "bg.mgff", 260, 305, kPanel, {{27, 80, 200, 160}, {98, 249, 33, 14}, {170, 249, 57, 14}},
            {{"商场", 80, 6, 100, 20, 14, kTitleColour}, {"背包", 60, 249, 36, 14}, {"金", 150, 249, 18, 14}});
    p.Button(f, "关闭", kFour, 88, 18, "关闭");
    // File names count from 0 and captions from 1: the file with 0 in its name reads 橱窗1.
    for (int j = 0; j < 4; ++j) {
        const std::string stem = f + "橱窗" + std::to_string(j);
        // A named string, so the pointer from c_str() stays valid through the three calls below.
        const std::string words = "橱窗" + std::to_string(j + 1);
        p.Panel(stem + "(normal).mgff", 41, 39, kButton, {}, {{words.c_str(), 0, 0, 41, 39, 10}});
        p.Panel(stem + "(active).mgff", 41, 39, Lighter(kButton, 6), {}, {{words.c_str(), 0, 0, 41, 39, 10}});
        p.Panel(stem + "(down).mgff", 41, 39, Lighter(kButton, 12), {}, {{words.c_str(), 0, 0, 41, 39, 10}});
    }
    p.Panel(f + "ConfirmBG.mgff", 211, 95, kPanel, {{54, 31, 100, 15}, {169, 31, 17, 13}},
            {{"购买", 10, 4, 100, 18, 12, kTitleColour}});
    // The confirm box's buttons go to the common folder, not the market's.
    const std::string box = "UIGame\\UICommonRes\\确定取消框\\";
    p.Button(box, "确定", kFour, 46, 19, "确定");
    p.Button(box, "取消", kFour, 46, 19, "取消");
}

}  // namespace

// Adds to the caller's list through the painter, which lives just for this call.
void AddMallWindowImages(std::vector<ekArchiveItem>* items) {
    BoxPainter p(items);
    Scroll(p);
    Mall(p);
    Bank(p);
    AccountBar(p);
    Market(p);
}

}  // namespace samplefolder
