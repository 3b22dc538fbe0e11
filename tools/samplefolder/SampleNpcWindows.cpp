/*
 * Draws the pictures of the NPC talk box, the shop's buying and selling pages and the repair
 * window, plus the buttons, tabs and scroll bar they share. AddNpcWindowImages wraps the caller's
 * list in one BoxPainter and passes it through four functions, each covering one folder or window.
 * The boxes drawn into the backgrounds follow the places where the windows put their text and
 * grids, so the two have to move together.
 */
#include "tools/samplefolder/SampleNpcWindows.h"

#include <cstdio>
#include <string>

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// Name endings for a button's states. The folders differ in style, words or brackets, and some
// buttons have no disabled picture, so each call picks the list that fits its file names.
const std::vector<std::string> kWordFour = {"Normal", "Active", "Pressed", "Disable"};
const std::vector<std::string> kWordThree = {"Normal", "Active", "Pressed"};
const std::vector<std::string> kBracketFour = {"(normal)", "(pass)", "(down)", "(disable)"};
const std::vector<std::string> kBracketThree = {"(normal)", "(pass)", "(down)"};

void Shared(BoxPainter& p) {
    p.Button("UIGame\\UICommonRes\\", "close", kWordThree, 19, 19, "×");
    // File names count from 0 but captions from 1: "TabPage0" shows 1 and "TabPage4" shows 5.
    for (int i = 0; i < 5; ++i) {
        char page[8];
        std::snprintf(page, sizeof page, "%d", i + 1);
        p.Button("UIGame\\UICommonRes\\", "TabPage" + std::to_string(i), kBracketThree, 32, 24, page);
    }
    const std::string task = "UIGame\\UITask\\";
    p.Panel(task + "scrollbar.mgff", 15, 21, 0x4A69, {}, {});
    // The pressed arrow has a stem of its own instead of an ending, so each one is drawn as a
    // button with a single, empty ending.
    p.Button(task, "scrollbarupbt", {""}, 15, 15, "▲", 10);
    p.Button(task, "scrollbarupbtdown", {""}, 15, 15, "▲", 10);
    p.Button(task, "scrollbardownbt", {""}, 15, 15, "▼", 10);
    p.Button(task, "scrollbardownbtdown", {""}, 15, 15, "▼", 10);
}

void NpcDialog(BoxPainter& p) {
    // The box at (28, 40), 354 x 162, leaves a rim of 2 pixels on every side of the text.
    const std::string f = "UIGame\\UISysModalNPCDialog\\";
    // The text at (30, 42) 350 x 158, its scroll bar at (397, 36).
    p.Panel(f + "background.mgff", 420, 214, kPanel, {{28, 40, 354, 162}, {49, 11, 206, 16}}, {});
    // Here the state's word comes first in the name, which a stem plus ending can't express, so
    // the three states are drawn as panels, each 3 steps lighter than the last.
    p.Panel(f + "NormalCloseBtn.mgff", 19, 19, kButton, {}, {{"×", 0, 0, 19, 19}});
    p.Panel(f + "ActiveCloseBtn.mgff", 19, 19, Lighter(kButton, 3), {}, {{"×", 0, 0, 19, 19}});
    p.Panel(f + "PressedCloseBtn.mgff", 19, 19, Lighter(kButton, 6), {}, {{"×", 0, 0, 19, 19}});
}

void Shop(BoxPainter& p) {
    // Each grid's box is one pixel larger on all sides: goods at (28, 40), 200 x 160, get the box
    // (27, 39), 202 x 162. The sale page below does the same for its grids.
    const std::string f = "UIGame\\UINPCTrade\\";
    // Goods at (28, 40) and the basket at (28, 232), 200 x 160; the amounts at y 404.
    p.Panel(f + "purchaseBackground.mgff", 263, 460, kPanel, {{27, 39, 202, 162}, {27, 231, 202, 162},
                                                               {60, 401, 60, 14}, {173, 401, 60, 14}},
            {{"购买", 46, 8, 205, 26, 14, kTitleColour}, {"购物栏", 28, 206, 200, 22}});
    p.Button(f, "commitPurchase", kWordFour, 101, 18, "确定购买");
    p.Button(f, "cancelPurchase", kWordFour, 101, 18, "取消");
    // The pages at (27, 65), the sale grid at (27, 257); the money at y 430.
    p.Panel(f + "saleBackground.mgff", 263, 485, kPanel, {{26, 64, 202, 162}, {26, 256, 202, 162},
                                                           {50, 427, 60, 14}, {154, 427, 60, 14}},
            {{"出售", 46, 8, 205, 26, 14, kTitleColour}, {"出售栏", 27, 231, 200, 22}});
    // The shop's currencies beside the amounts.
    p.Panel(f + "CoinImage\\Money.mgff", 14, 14, 0xFE60, {}, {{"钱", 0, 0, 14, 14, 12}});
    p.Panel(f + "CoinImage\\Moral.mgff", 14, 14, 0x65FF, {}, {{"德", 0, 0, 14, 14, 12}});
    p.Button(f, "commitSale", kWordFour, 88, 18, "确定出售");
    p.Button(f, "cancelSale", kWordFour, 88, 18, "取消");
}

void Repair(BoxPainter& p) {
    // The boxes for the piece and the material start one pixel up and left of the given places,
    // (73, 306) for (74, 307), so 42 x 42 leaves 40 x 40 inside the rim.
    const std::string f = "UIGame\\UIRepair\\";
    // The bag at (26, 64), the chosen piece at (74, 307), the material at (157, 326).
    p.Panel(f + "BG.mgff", 240, 416, kPanel, {{25, 63, 202, 162}, {73, 306, 42, 42}, {156, 325, 42, 42},
                                               {163, 283, 27, 14}, {169, 371, 57, 14}},
            {{"特修", 0, 0, 212, 32, 14, kTitleColour}, {"耐久", 120, 283, 40, 14}, {"金钱", 120, 371, 40, 14}});
    p.Button(f, "修理", kBracketFour, 88, 18, "修理");
    p.Button(f, "取消", kBracketThree, 88, 18, "取消");
    p.Panel(f + "RepairPlay.mgff", 100, 100, 0x8410, {{30, 30, 40, 40}}, {{"修理", 0, 40, 100, 20}});
}

}  // namespace

// A null list is accepted and nothing is drawn.
void AddNpcWindowImages(std::vector<ekArchiveItem>* items) {
    if (!items)
        return;
    BoxPainter painter(items);
    Shared(painter);
    NpcDialog(painter);
    Shop(painter);
    Repair(painter);
}

}  // namespace samplefolder
