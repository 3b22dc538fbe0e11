/*
 * Fills an archive list with placeholder pictures for the player trade, the player menu, the map's
 * function bar and the stall, each drawn as a flat panel with wells and captions at fixed pixel
 * places. One entry point makes a painter over the caller's list and hands it to one function per
 * window. Those functions hold the layout as literal numbers and tables, and the painter turns
 * each call into pictures. The blinking alerts take another way: they paint their own pixel
 * buffers, encode them and append the result to the same list.
 */
#include "tools/samplefolder/SampleTradeWindows.h"

#include <string>

#include "tools/samplefolder/BoxPainter.h"

namespace samplefolder {

namespace {

using namespace boxpaint;

// RGB565 colours: green for the player's own tick, yellow for the other side's, red for the
// alerts.
constexpr uint16_t kTick = 0x07E0, kOtherTick = 0xFFE0, kAlert = 0xF800;

// Each well begins one pixel up and left of the content it holds: the pages at (28, 71) get a well
// at (27, 70), the offer at (236, 103) one at (235, 102). Move a well and its content together.
void Trade(BoxPainter& p) {
    const std::string f = "UIGame\\UITrade\\";
    // The pages at (28, 71), the offers at (236, 103) and (236, 212); the
    // money fields beside their buttons.
    p.Panel(f + "background.mgff", 444, 312, kPanel,
            {{27, 70, 202, 162}, {235, 102, 202, 42}, {235, 211, 202, 42}, {150, 239, 58, 12}, {262, 77, 58, 12},
             {262, 187, 58, 12}},
            {{"交易", 45, 8, 346, 27, 14, kTitleColour},
             {"我的物品", 236, 60, 120, 14},
             {"对方物品", 236, 168, 120, 14},
             {"锁定", 344, 62, 60, 14},
             {"确认", 400, 62, 40, 14}});
    p.Panel(f + "moneyNormal.mgff", 14, 14, 0xC580, {}, {{"钱", 0, 0, 14, 14, 10}});
    p.Panel(f + "moneyActive.mgff", 14, 14, Lighter(0xC580, 4), {}, {{"钱", 0, 0, 14, 14, 10}});
    p.Panel(f + "SelfAffirmStatus.mgff", 15, 12, kTick, {}, {{"√", 0, 0, 15, 12, 10}});
    // The last number is the caption's colour, after its size of 10: a black tick on the yellow
    // ground.
    p.Panel(f + "OtherAffirmStatus.mgff", 15, 12, kOtherTick, {}, {{"√", 0, 0, 15, 12, 10, 0}});
    p.Panel(f + "ActiveTradeTitle.mgff", 30, 11, 0xFC00, {}, {{"已锁", 0, 0, 30, 11, 10}});
    p.Panel("UIGame\\UIUpdataCheck\\checkbox-未选中-交易.mgff", 15, 12, kFieldColour, {}, {});
}

void RequestBox(BoxPainter& p) {
    const std::string f = "UIGame\\UISysModalRequsetTrade\\";
    p.Panel(f + "RequestTradeBG.mgff", 211, 95, kPanel, {{24, 20, 164, 16}},
            {{"交易请求", 10, 2, 127, 18, 12, kTitleColour}});
    p.Button(f, "confirm", {"Normal", "Active", "Pressed"}, 46, 19, "接受");
    p.Button(f, "refuse", {"Normal", "Active", "Pressed"}, 46, 19, "拒绝");
}

void Menu(BoxPainter& p) {
    const std::string f = "UIGame\\UIMapPopMenu\\";
    const struct {
        const char* stem;
        // Kept per row because the endings differ: "TeamRequest" takes "Disable", giving
        // "TeamRequestDisable.mgff", where the other rows take "Disabled".
        const char* disabled;
        const char* words;
    } rows[] = {{"Lookup", "Disabled", "查看"},       {"Trade", "Disabled", "交易"},
                {"SendMsg", "Disabled", "发消息"},    {"Team", "Disabled", "组队"},
                {"TeamRequest", "Disable", "申请入队"}, {"AddGoodFirend", "Disabled", "加为好友"},
                {"JFamily", "Disabled", "邀请入族"},  {"PK", "Disabled", "切磋"},
                {"Watch", "Disabled", "观战"}};
    for (const auto& r : rows) {
        const std::string stem = f + r.stem;
        p.Panel(stem + "Normal.mgff", 59, 16, kButton, {}, {{r.words, 0, 0, 59, 16}});
        p.Panel(stem + "Active.mgff", 59, 16, Lighter(kButton, 6), {}, {{r.words, 0, 0, 59, 16, 12, kTitleColour}});
        p.Panel(stem + r.disabled + ".mgff", 59, 16, 0x4208, {}, {{r.words, 0, 0, 59, 16, 12, 0x8410}});
    }
    // The borders are 71 wide against the entries' 59, which leaves 12 pixels over, 6 a side if
    // the entries are centred.
    p.Panel(f + "topborder.mgff", 71, 6, Lighter(kPanel, 4), {}, {});
    p.Panel(f + "bottomborder.mgff", 71, 6, Lighter(kPanel, 4), {}, {});
}

// An alert of two frames standing on the icon: anchored 45 pixels up from
// its bottom-left corner, where the bar draws it.
void Alert(std::vector<ekArchiveItem>* out, const std::string& name, const char* words) {
    // Alert appends to the list itself, so it has to look for the name first. The comparison is
    // exact, case included.
    for (const ekArchiveItem& item : *out)
        if (item.name == name)
            return;
    CaptionFont font;
    std::vector<MgffPicture> frames;
    for (uint16_t colour : {kAlert, Lighter(kAlert, 8)}) {
        // The second argument is the row length in bytes: 45 pixels of two bytes make 90.
        ekPixelBuffer* picture = ekCreatePixelBuffer(45, 90, 45);
        if (!picture)
            return;
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 45; ++x) picture->rows[y][x] = x < 2 || y < 2 || x > 42 || y > 42 ? 0xFFE0 : colour;
        // Without a usable font the alert still gets its two coloured frames, only without words.
        if (font.Ready())
            font.Draw(picture, words, 0, 0, 45, 45, 12, kCaptionColour);
        frames.push_back({picture, 0, 45});
    }
    // The frames must be encoded before the loop below frees their buffers, since the list of
    // frames holds plain pointers and frees nothing by itself.
    out->push_back({name, MgffOf(frames), {}});
    for (MgffPicture& f : frames) ekFreePixelBuffer(&f.picture);
}

void DesktopIcons(BoxPainter& p) {
    const std::string f = "UIGame\\UIMapDesktop\\";
    const struct {
        // The name ending in "BG" is the icon at rest; the shorter one is the lighter picture with
        // the title-coloured words.
        const char* normal;
        const char* hover;
        const char* words;
    } icons[] = {{"propBG", "prop", "属性"},           {"petBG", "pet", "宠物"},
                 {"itemBG", "item", "物品"},           {"tradeBG", "trade", "交易"},
                 {"sellBG", "sell", "摆摊"},           {"magicBG", "magic", "技能"},
                 {"productBG", "product", "制造"},     {"taskBG", "task", "任务"},
                 {"goodfriendBG", "goodfriend", "好友"}, {"addGoodfriendBG", "addGoodfriend", "加友"},
                 {"teamBG", "team", "队伍"},           {"familyBG", "family", "家族"},
                 {"relationBG", "relation", "关系"},   {"shoppingbg", "shopping", "商城"},
                 {"systemBG", "system", "系统"},       {"helpBG", "help", "帮助"}};
    for (const auto& i : icons) {
        p.Panel(f + i.normal + ".mgff", 45, 45, kButton, {}, {{i.words, 0, 0, 45, 45}});
        p.Panel(f + i.hover + ".mgff", 45, 45, Lighter(kButton, 6), {}, {{i.words, 0, 0, 45, 45, 12, kTitleColour}});
    }
    // An alert is one item of two frames with an anchor of its own, so it goes straight into the
    // list behind the painter.
    Alert(p.Out(), f + "attribnorm.mgff", "升级");
    Alert(p.Out(), f + "tasknorm.mgff", "新任务");
    Alert(p.Out(), f + "teamnorm.mgff", "队伍");
}

// The stall's windows: the name box, the put-on window with its bag pages
// at (27, 65) and the stall at (27, 257), the price box, the minimise
// flag, the view of another stall and its buttons.
void Stall(BoxPainter& p) {
    const std::string f = "UIGame\\UIStall\\", upper = "UIGame\\UISTALL\\";
    p.Panel(f + "DlgInputNameBK.mgff", 164, 90, kPanel, {{14, 30, 134, 17}},
            {{"摊位名称", 10, 6, 144, 18, 12, kTitleColour}});
    // The small captions end where their wells begin: 30 + 18 = 48 and 133 + 18 = 151. Widening
    // one means shifting the other.
    p.Panel(f + "PutOnBK.mgff", 242, 485, kPanel,
            {{26, 64, 202, 162}, {26, 256, 202, 162}, {48, 426, 62, 12}, {151, 426, 62, 12}},
            {{"摆摊", 40, 2, 173, 28, 14, kTitleColour},
             {"出售物品", 30, 238, 120, 14},
             {"售", 30, 428, 18, 10, 10},
             {"钱", 133, 428, 18, 10, 10}});
    p.Panel(f + "QtyPriceBK.mgff", 193, 125, kPanel, {{45, 22, 77, 24}, {45, 57, 77, 24}},
            {{"价格", 6, 27, 38, 14}, {"数量", 6, 62, 38, 14}});
    p.Panel(f + "UIGetBK.mgff", 240, 286, kPanel, {{25, 60, 202, 162}, {64, 231, 62, 12}, {148, 231, 62, 12}},
            {{"摊位", 40, 2, 173, 28, 14, kTitleColour}, {"空位", 30, 233, 34, 10, 10}, {"钱", 130, 233, 18, 10, 10}});
    // The endings name one picture per state, in the order normal, active, pressed, disabled. Only
    // the flag goes without a disabled picture here.
    const std::vector<std::string> three = {"Normal", "Active", "Pressed"};
    const std::vector<std::string> four = {"Normal", "Active", "Pressed", "Disabled"};
    // The archive finds names whatever their case: "UISTALL\btnOk" is the
    // confirmation's "UIStall\btnOK".
    p.Button(upper, "btnStallOk", four, 88, 18, "最小化");
    p.Button(upper, "btnStallCancel", four, 88, 18, "收摊");
    p.Button(f, "StallInfo", four, 61, 18, "摊名");
    p.Button(f, "MinFlag", three, 48, 49, "摊");
    p.Button(f, "Refesh", four, 88, 18, "刷新");
    p.Button(f, "BtnClose", four, 88, 18, "关闭");
}

}  // namespace

// A null list is left alone. By the header's rule a name already present keeps its picture, so the
// order of callers matters: WorldImages also makes "UIGame\UITrade\background.mgff", and if its
// items are in the list first, that plainer background stays.
void AddTradeWindowImages(std::vector<ekArchiveItem>* items) {
    if (!items)
        return;
    BoxPainter painter(items);
    Trade(painter);
    RequestBox(painter);
    Menu(painter);
    DesktopIcons(painter);
    Stall(painter);
}

}  // namespace samplefolder
