/*
 * Adds the pictures of the skill study, the pet bank and the special statuses to the caller's
 * archive list. AddCharacterImages takes one BoxPainter through three steps; Study and PetBank
 * only describe panels and buttons, while Statuses also puts one picture into the list itself
 * through p.Out(). That picture therefore needs its own search for the name, its own pixel buffer
 * and its own release.
 */
#include "tools/samplefolder/SampleCharacter.h"

#include <string>

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

void Study(BoxPainter& p) {
    const std::string s = "UIGame\\UIStudy\\";
    p.Button(s, "learn", {"_over", "_down", "_disable"}, 90, 18, "学习");
    p.Button(s, "leave", {"_over", "_down"}, 90, 18, "离开");
    p.Button(s, "close", {"_normal", "_over", "_click"}, 19, 19, "×");
    const char* const tabs[] = {"一", "二", "三", "四"};
    // The stem is the tab's number, counted from 0, and the caption comes from tabs, so the 4 here
    // must match that array's length.
    for (int i = 0; i < 4; ++i)
        p.Button(s, std::to_string(i), {"down", "active", "disactive"}, 37, 35, tabs[i]);
    p.Panel(s + "Mask.mgff", 232, 44, 0x2965, {}, {});
    const std::string bar = s + "scrollbar\\";
    p.Button(bar, "scrollbar_top", {"", "_down"}, 15, 15, "▲", 10);
    p.Button(bar, "scrollbar_bottom", {"", "_down"}, 15, 15, "▼", 10);
    p.Panel(bar + "scrollbar.mgff", 15, 21, 0x8C71, {}, {});
    p.Panel("UIGame\\Icon\\strike.mgff", 40, 40, 0x0410, {}, {{"击", 0, 0, 40, 40, 14}});
}

void PetBank(BoxPainter& p) {
    const std::string b = "UIGame\\UIPetBank\\";
    // Names built on f carry the dialog's prefix; the head frame and the cage icon further down
    // use b alone.
    const std::string f = b + "宠物寄存界面-";
    p.Panel(f + "bg.mgff", 453, 448, kPanel, {}, {{"宠物寄存", 0, 4, 453, 18, 14, kTitleColour}});
    p.Panel(f + "携带bg.mgff", 133, 103, 0x2945, {{6, 7, 60, 59}}, {});
    p.Panel(f + "兽栏开启bg.mgff", 133, 103, 0x2104, {}, {{"空栏", 0, 40, 133, 20, 12}});
    p.Panel(f + "兽栏未开启bg.mgff", 133, 103, 0x18C3, {}, {{"未开启", 0, 40, 133, 20, 12}});
    const std::vector<std::string> states = {"(normal)", "(pass)", "(down)", "(distable)"};
    const struct {
        const char* stem;
        int w, h;
        const char* caption;
    } buttons[] = {{"购买", 114, 19, "购买兽栏"}, {"替换", 50, 30, "替换"}, {"察看", 50, 30, "察看"},
                   {"寄存", 50, 30, "寄存"},     {"取回", 50, 30, "取回"}, {"放置", 50, 30, "放置"}};
    for (const auto& button : buttons) p.Button(f, button.stem, states, button.w, button.h, button.caption);
    p.Panel(b + "宠物选择框-头像框.mgff", 60, 59, 0x4208, {{5, 5, 50, 49}}, {});
    p.Panel(b + "宠物喂养笼子icon.mgff", 28, 28, 0x6B4D, {}, {{"笼", 0, 0, 28, 28, 12}});
    const std::string d = b + "BuyDlg\\";
    p.Panel(d + "底图.mgff", 233, 134, kPanel, {}, {{"需要宠物喂养笼子", 0, 30, 233, 16, 12}, {"数量", 120, 52, 50, 14, 12}});
    p.Button(d, "购买", {"(normal)", "(pass)", "(down)"}, 84, 26, "购买");
    p.Button(d, "取消", {"(normal)", "(pass)", "(down)"}, 84, 26, "取消");
}

// The special-status strip's hover frame, a light rim see-through inside,
// and the sample status's icon.
void Statuses(BoxPainter& p) {
    // The sample status's icon (the poison, shown for the stall's effect too).
    p.Panel("UIGame\\Icon\\poison.mgff", 18, 18, 0x4A08, {}, {{"毒", 0, 0, 18, 18, 12}});
    // The painter is bypassed from here on, so the list is searched by hand and a picture already
    // there is kept.
    std::vector<ekArchiveItem>* out = p.Out();
    const std::string name = "UIGame\\UICommonRes\\MaskActive20.mgff";
    for (const ekArchiveItem& item : *out)
        if (item.name == name)
            return;
    // At two bytes a pixel a row of 20 takes 40 bytes. Without a buffer the frame is left out and
    // the icon above stays.
    ekPixelBuffer* picture = ekCreatePixelBuffer(20, 40, 20);
    if (!picture)
        return;
    // Only the outermost ring is coloured: in row 7 that is x 0 and x 19, while 1 to 18 stay
    // see-through.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture->rows[y][x] = x == 0 || y == 0 || x == 19 || y == 19 ? uint16_t(0xFFE0) : kSeeThrough;
    // MgffOf gets the buffer by pointer, so the item has to be built before the buffer is freed.
    out->push_back({name, MgffOf({{picture, 0, 0}}), {}});
    ekFreePixelBuffer(&picture);
}

}  // namespace

void AddCharacterImages(std::vector<ekArchiveItem>* items) {
    BoxPainter painter(items);
    Study(painter);
    PetBank(painter);
    Statuses(painter);
}

}  // namespace samplefolder
