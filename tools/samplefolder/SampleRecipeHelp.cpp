/*
 * Draws the pictures of two dialogs and their tree from plain data: for each picture an archive
 * name, a size, a back colour, the boxes and the words. One BoxPainter, bound to the caller's item
 * list, goes through Tree, Recipe and Help in turn. The three use different picture names, so
 * their order does not decide which picture is kept. The boxes start one pixel left of and above
 * the controls named in the layout notes, so a control and its box have to move together.
 */
#include "tools/samplefolder/SampleRecipeHelp.h"

#include <string>

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// The state words are part of the picture names. The recipe buttons call the third state "Press"
// and the help buttons "Down", so the two lists cannot be merged.
const std::vector<std::string> kRecipeFour = {"Normal", "Pass", "Press", "Disable"};
const std::vector<std::string> kHelpFour = {"Normal", "Pass", "Down", "Disable"};

void Tree(BoxPainter& p) {
    const std::string f = "UIGame\\UITree\\";
    p.Panel(f + "folder.mgff", 16, 16, 0xC440, {}, {{"+", 0, 0, 16, 16, 12}});
    p.Panel(f + "folderopen.mgff", 16, 16, 0xE5A0, {}, {{"-", 0, 0, 16, 16, 12}});
    p.Panel(f + "page.mgff", 16, 16, 0x6B5F, {}, {{"·", 0, 0, 16, 16, 12}});
}

void Recipe(BoxPainter& p) {
    const std::string f = "UIGame\\UIRecipe\\";
    // The careers at y 38 and 74, the tree at (28, 136), the product at
    // (32, 292), the materials at (32, 356) and the count at (123, 412).
    p.Panel(f + "BkImage.mgff", 292, 443, kPanel,
            {{27, 135, 232, 141}, {31, 291, 42, 42}, {31, 355, 242, 42}, {122, 411, 27, 17}},
            {{"配方", 40, 6, 200, 24, 14, kTitleColour}, {"采", 26, 38, 31, 29}, {"产", 26, 74, 31, 29}});
    p.Panel(f + "ProgBarBkImage.mgff", 219, 14, kFieldColour, {}, {});
    // The bar is 6 pixels narrower and 8 lower than its trough (219 x 14), which leaves 3 at each
    // side and 4 above and below when centred.
    p.Panel(f + "PrograssBar.mgff", 213, 6, 0x07E0, {}, {});
    // The sample recipes' materials.
    p.Panel("UIGame\\Icon\\wood.mgff", 34, 34, 0x8A22, {}, {{"木", 0, 0, 34, 34, 14}});
    p.Panel("UIGame\\Icon\\ore.mgff", 34, 34, 0x52AA, {}, {{"矿", 0, 0, 34, 34, 14}});
    p.Button(f, "NumUp", kRecipeFour, 13, 13, "+", 10);
    p.Button(f, "NumDown", kRecipeFour, 13, 13, "-", 10);
    p.Button(f, "AProd", kRecipeFour, 67, 19, "全部制造");
    p.Button(f, "Prod", kRecipeFour, 46, 19, "制造");
    p.Button(f, "Exit", kRecipeFour, 46, 19, "退出");
    p.Button(f, "Close", {"Normal", "Pass", "Press"}, 19, 19, "×");
    // The experience digits and their slash.
    for (int d = 0; d < 10; ++d) {
        // A named string, because the word entry takes digit.c_str(), which must stay valid until
        // Panel returns.
        const std::string digit = std::to_string(d);
        p.Panel("UIGame\\UIHeadImage\\data\\" + digit + ".mgff", 7, 10, kSeeThrough, {},
                {{digit.c_str(), 0, 0, 7, 10, 10}});
    }
    p.Panel("UIGame\\UIHeadImage\\data\\反斜线.mgff", 7, 10, kSeeThrough, {}, {{"/", 0, 0, 7, 10, 10}});
    // The material counts' slash and asterisk.
    p.Panel("UIGame\\Digital\\white12\\47.mgff", 7, 10, kSeeThrough, {}, {{"/", 0, 0, 7, 10, 10}});
    // These two file names are character codes: 47 is "/" and 42 is "*".
    p.Panel("UIGame\\Digital\\white12\\42.mgff", 7, 10, kSeeThrough, {}, {{"*", 0, 0, 7, 10, 10}});
}

void Help(BoxPainter& p) {
    const std::string f = "UIGame\\UIHelp\\";
    // The tree at (29, 60), the text at (293, 44), the search at (33, 39).
    p.Panel(f + "HelpBkImage.mgff", 614, 460, kPanel, {{28, 59, 230, 367}, {292, 43, 280, 397}, {32, 38, 196, 15}},
            {{"帮助", 250, 6, 120, 24, 14, kTitleColour}});
    p.Button(f, "SearchButton", kHelpFour, 47, 16, "搜索");
    p.Button(f, "CloseButton", {"Normal", "Pass", "Down"}, 19, 19, "×");
}

}  // namespace

void AddRecipeHelpImages(std::vector<ekArchiveItem>* items) {
    if (!items)
        return;
    BoxPainter painter(items);
    Tree(painter);
    Recipe(painter);
    Help(painter);
}

}  // namespace samplefolder
